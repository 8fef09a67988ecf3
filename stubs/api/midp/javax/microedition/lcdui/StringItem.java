package javax.microedition.lcdui;

public class StringItem extends Item {
    private String text;
    private final int appearanceMode;
    private Font font = Font.getDefaultFont();

    public StringItem(String label, String text) {
        this(label, text, PLAIN);
    }

    public StringItem(String label, String text, int appearanceMode) {
        super(label);
        checkAppearanceMode(appearanceMode);
        this.text = text;
        this.appearanceMode = appearanceMode;
    }

    public String getText() {
        return text;
    }

    public void setText(String text) {
        this.text = text;
    }

    public int getAppearanceMode() {
        return appearanceMode;
    }

    public void setFont(Font font) {
        this.font = font == null ? Font.getDefaultFont() : font;
    }

    public Font getFont() {
        return font;
    }

    // The text wraps again at a new preferred width; the layout reads the size from Item.
    public void setPreferredSize(int width, int height) {
        super.setPreferredSize(width, height);
    }

    // The text wraps at the screen's width.
    int minimumContentWidth() {
        return Math.min(textWidth(), Displayable.SCREEN_WIDTH);
    }

    int minimumContentHeight() {
        int width = textWidth();
        if (width == 0) {
            return 0;
        }
        int lines = (width + Displayable.SCREEN_WIDTH - 1) / Displayable.SCREEN_WIDTH;
        return lines * font.getHeight();
    }

    private int textWidth() {
        return text == null ? 0 : font.stringWidth(text);
    }

    static void checkAppearanceMode(int appearanceMode) {
        if (appearanceMode != PLAIN && appearanceMode != HYPERLINK && appearanceMode != BUTTON) {
            throw new IllegalArgumentException("bad appearance mode: " + appearanceMode);
        }
    }
}
