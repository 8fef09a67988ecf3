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
        changed();
    }

    public int getAppearanceMode() {
        return appearanceMode;
    }

    public void setFont(Font font) {
        this.font = font == null ? Font.getDefaultFont() : font;
        changed();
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

    // The text wraps at the form's width; a button is framed.
    int contentHeight(int width) {
        if (text == null || text.length() == 0) {
            return 0;
        }
        return lines(width).length * font.getHeight() + 2 * frame();
    }

    void paintContent(Graphics g, int width, int height, boolean focused) {
        if (text == null || text.length() == 0) {
            return;
        }
        String[] lines = lines(width);
        int inset = frame();
        int x = ScreenKit.MARGIN + inset;
        g.setFont(font);
        for (int i = 0; i < lines.length; i++) {
            int y = inset + i * font.getHeight();
            g.drawString(lines[i], x, y, Graphics.TOP | Graphics.LEFT);
            if (appearanceMode == HYPERLINK) {
                int base = y + font.getBaselinePosition() + 1;
                g.drawLine(x, base, x + font.stringWidth(lines[i]), base);
            }
        }
        if (appearanceMode == BUTTON) {
            g.drawRect(ScreenKit.MARGIN, 0, width - 2 * ScreenKit.MARGIN - 1, height - 1);
        }
    }

    private String[] lines(int width) {
        return ScreenKit.wrap(text, font, width - 2 * (ScreenKit.MARGIN + frame()));
    }

    // The room a button's frame takes on each side.
    private int frame() {
        return appearanceMode == BUTTON ? ScreenKit.MARGIN + 1 : 0;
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
