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
        requestRepaint();
    }

    public int getChars(char[] data) {
        return content.getChars(data);
    }

    public void setChars(char[] data, int offset, int length) {
        content.setChars(data, offset, length);
        requestRepaint();
    }

    public void insert(String src, int position) {
        content.insert(src, position);
        requestRepaint();
    }

    public void insert(char[] data, int offset, int length, int position) {
        content.insert(data, offset, length, position);
        requestRepaint();
    }

    public void delete(int offset, int length) {
        content.delete(offset, length);
        requestRepaint();
    }

    public int getMaxSize() {
        return content.getMaxSize();
    }

    public int setMaxSize(int maxSize) {
        int size = content.setMaxSize(maxSize);
        requestRepaint();
        return size;
    }

    public int size() {
        return content.size();
    }

    public int getCaretPosition() {
        return content.getCaretPosition();
    }

    public void setConstraints(int constraints) {
        content.setConstraints(constraints);
        requestRepaint();
    }

    public int getConstraints() {
        return content.getConstraints();
    }

    public void setInitialInputMode(String characterSubset) {
        content.setInitialInputMode(characterSubset);
    }

    // A new title or ticker is drawn at once.
    public void setTitle(String s) {
        super.setTitle(s);
        requestRepaint();
    }

    public void setTicker(Ticker ticker) {
        super.setTicker(ticker);
        requestRepaint();
    }

    // The text fills the screen in a box, wrapped, with the caret.
    void paintContent(Graphics g, int width, int height) {
        content.paint(g, ScreenKit.MARGIN, ScreenKit.MARGIN, width - 2 * ScreenKit.MARGIN,
                height - 2 * ScreenKit.MARGIN, true, content.isEditable());
    }

    // Characters are typed at the caret, CLEAR deletes the one before it, LEFT and RIGHT move
    // it; UP and DOWN move it a line's worth of characters.
    boolean contentKey(int keyCode, boolean repeated) {
        if (keyCode == Keypad.KEY_UP || keyCode == Keypad.KEY_DOWN) {
            int perLine = Math.max(1, (getWidth() - 4 * ScreenKit.MARGIN)
                    / Font.getFont(Font.FONT_INPUT_TEXT).charWidth('m'));
            return content.moveCaret(keyCode == Keypad.KEY_UP ? -perLine : perLine);
        }
        return content.key(keyCode) != TextContent.KEY_UNUSED;
    }
}
