package javax.microedition.lcdui;

public class TextBox extends Screen {
    private final TextContent content;

    public TextBox(String title, String text, int maxSize, int constraints) {
        content = new TextContent(text, maxSize, constraints);
        setTitle(title);
    }

    public String getString() {
        return content.getString();
    }

    public void setString(String text) {
        content.setString(text);
    }

    public int getChars(char[] data) {
        return content.getChars(data);
    }

    public void setChars(char[] data, int offset, int length) {
        content.setChars(data, offset, length);
    }

    public void insert(String src, int position) {
        content.insert(src, position);
    }

    public void insert(char[] data, int offset, int length, int position) {
        content.insert(data, offset, length, position);
    }

    public void delete(int offset, int length) {
        content.delete(offset, length);
    }

    public int getMaxSize() {
        return content.getMaxSize();
    }

    public int setMaxSize(int maxSize) {
        return content.setMaxSize(maxSize);
    }

    public int size() {
        return content.size();
    }

    public int getCaretPosition() {
        return content.getCaretPosition();
    }

    public void setConstraints(int constraints) {
        content.setConstraints(constraints);
    }

    public int getConstraints() {
        return content.getConstraints();
    }

    public void setInitialInputMode(String characterSubset) {
        content.setInitialInputMode(characterSubset);
    }

    // A text box is edited in the phone's own editor, which shows the title and ticker; these
    // are where it will be told of new ones.
    public void setTitle(String s) {
        super.setTitle(s);
    }

    public void setTicker(Ticker ticker) {
        super.setTicker(ticker);
    }
}
