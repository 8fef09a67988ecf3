package javax.microedition.lcdui;

// A face, style and size of the device's built-in font (BitmapFont). Every face is the same
// fixed-pitch design, so a character's width depends only on the size and on bold.
public final class Font {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int STYLE_PLAIN = 0;
    public static final int STYLE_BOLD = 1;
    public static final int STYLE_ITALIC = 2;
    public static final int STYLE_UNDERLINED = 4;
    public static final int SIZE_MEDIUM = 0;
    public static final int SIZE_SMALL = 8;
    public static final int SIZE_LARGE = 16;
    public static final int FACE_SYSTEM = 0;
    public static final int FACE_MONOSPACE = 32;
    public static final int FACE_PROPORTIONAL = 64;
    public static final int FONT_STATIC_TEXT = 0;
    public static final int FONT_INPUT_TEXT = 1;

    private static final Font DEFAULT = new Font(FACE_SYSTEM, STYLE_PLAIN, SIZE_MEDIUM);

    private final int face;
    private final int style;
    private final int size;

    private Font(int face, int style, int size) {
        this.face = face;
        this.style = style;
        this.size = size;
    }

    public static Font getDefaultFont() {
        return DEFAULT;
    }

    public static Font getFont(int kind) {
        if (kind != FONT_STATIC_TEXT && kind != FONT_INPUT_TEXT) {
            throw new IllegalArgumentException();
        }
        return DEFAULT;
    }

    public static Font getFont(int face, int style, int size) {
        if (face != FACE_SYSTEM && face != FACE_MONOSPACE && face != FACE_PROPORTIONAL) {
            throw new IllegalArgumentException();
        }
        if (size != SIZE_MEDIUM && size != SIZE_SMALL && size != SIZE_LARGE) {
            throw new IllegalArgumentException();
        }
        if ((style & ~(STYLE_BOLD | STYLE_ITALIC | STYLE_UNDERLINED)) != 0) {
            throw new IllegalArgumentException();
        }
        return new Font(face, style, size);
    }

    public int getFace() {
        return face;
    }

    public int getStyle() {
        return style;
    }

    public int getSize() {
        return size;
    }

    public boolean isPlain() {
        return style == STYLE_PLAIN;
    }

    public boolean isBold() {
        return (style & STYLE_BOLD) != 0;
    }

    public boolean isItalic() {
        return (style & STYLE_ITALIC) != 0;
    }

    public boolean isUnderlined() {
        return (style & STYLE_UNDERLINED) != 0;
    }

    public int getHeight() {
        return BitmapFont.forSize(size).height();
    }

    public int getBaselinePosition() {
        return BitmapFont.forSize(size).baseline();
    }

    public int charWidth(char ch) {
        return BitmapFont.forSize(size).charWidth(style);
    }

    public int charsWidth(char[] ch, int offset, int length) {
        if (offset < 0 || length < 0 || offset + length > ch.length || offset + length < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return length * charWidth(' ');
    }

    public int stringWidth(String str) {
        return str.length() * charWidth(' ');
    }

    public int substringWidth(String str, int offset, int len) {
        if (offset < 0 || len < 0 || offset + len > str.length() || offset + len < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        return len * charWidth(' ');
    }

    // Draws CHARS[offset, offset + length) with G's colour in this font, the top left corner of
    // the text at X, Y on G's target.
    void draw(Graphics g, char[] chars, int offset, int length, int x, int y) {
        BitmapFont.forSize(size).draw(g, chars, offset, length, x, y, style);
    }
}
