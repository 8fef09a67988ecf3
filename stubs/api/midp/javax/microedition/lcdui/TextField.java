package javax.microedition.lcdui;

public class TextField extends Item {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int ANY = 0;
    public static final int EMAILADDR = 1;
    public static final int NUMERIC = 2;
    public static final int PHONENUMBER = 3;
    public static final int URL = 4;
    public static final int DECIMAL = 5;
    public static final int PASSWORD = 0x10000;
    public static final int UNEDITABLE = 0x20000;
    public static final int SENSITIVE = 0x40000;
    public static final int NON_PREDICTIVE = 0x80000;
    public static final int INITIAL_CAPS_WORD = 0x100000;
    public static final int INITIAL_CAPS_SENTENCE = 0x200000;
    public static final int CONSTRAINT_MASK = 0xffff;

    private final TextContent content;

    public TextField(String label, String text, int maxSize, int constraints) {
        super(label);
        content = new TextContent(text, maxSize, constraints);
    }

    public String getString() {
        return content.getString();
    }

    public void setString(String text) {
        content.setString(text);
        changed();
    }

    public int getChars(char[] data) {
        return content.getChars(data);
    }

    public void setChars(char[] data, int offset, int length) {
        content.setChars(data, offset, length);
        changed();
    }

    public void insert(String src, int position) {
        content.insert(src, position);
        changed();
    }

    public void insert(char[] data, int offset, int length, int position) {
        content.insert(data, offset, length, position);
        changed();
    }

    public void delete(int offset, int length) {
        content.delete(offset, length);
        changed();
    }

    public int getMaxSize() {
        return content.getMaxSize();
    }

    public int setMaxSize(int maxSize) {
        int size = content.setMaxSize(maxSize);
        changed();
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
        changed();
    }

    public int getConstraints() {
        return content.getConstraints();
    }

    public void setInitialInputMode(String characterSubset) {
        content.setInitialInputMode(characterSubset);
    }

    // An editable field takes the focus to be typed into; an uneditable one only for its
    // commands.
    boolean isFocusable() {
        return content.isEditable() || hasCommands();
    }

    boolean takesText() {
        return content.isEditable();
    }

    int contentHeight(int width) {
        return Font.getFont(Font.FONT_INPUT_TEXT).getHeight() + 2 * ScreenKit.MARGIN;
    }

    void paintContent(Graphics g, int width, int height, boolean focused) {
        content.paint(g, ScreenKit.MARGIN, 0, width - 2 * ScreenKit.MARGIN, height, false,
                focused && content.isEditable());
    }

    // Typing changes the text (which the form's listener hears of); the arrows LEFT and RIGHT
    // move the caret.
    boolean itemKey(int keyCode, boolean repeated) {
        int result = content.key(keyCode);
        if (result == TextContent.KEY_EDITED) {
            userChanged();
        } else if (result == TextContent.KEY_USED) {
            changed();
        }
        return result != TextContent.KEY_UNUSED;
    }

    // One line of text as wide as the screen.
    int minimumContentWidth() {
        return Displayable.SCREEN_WIDTH;
    }

    int minimumContentHeight() {
        return Font.getFont(Font.FONT_INPUT_TEXT).getHeight();
    }
}
