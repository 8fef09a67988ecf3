package javax.microedition.lcdui;

// The device's one typeface: fixed pitch, designed on a 5 x 9 grid (7 rows above the baseline,
// 2 below for descenders) for the printable ASCII characters; any other character is drawn as a
// box. SIZE_SMALL draws the design as it is, SIZE_MEDIUM the same with more room around each
// character, SIZE_LARGE every dot as 2 x 2 pixels. Bold draws every character twice, one pixel
// apart, and is one pixel wider; italic moves the upper rows to the right; underlined adds a
// line on the row under the baseline. Font's metrics come from here, so that what a game
// measures is exactly what is drawn.
final class BitmapFont {
    private static final int GLYPH_WIDTH = 5;
    private static final int GLYPH_ROWS = 9;
    // Rows of the design above the baseline: capitals fill them.
    private static final int ASCENT_ROWS = 7;
    private static final int FIRST = 32;
    private static final int LAST = 126;
    // The design of each character from FIRST to LAST: its rows from the top, 5 bits each, the
    // leftmost column the highest bit and the first row the highest 5 bits of the 45.
    private static final long[] GLYPHS = {
        0x000000000000L, 0x042108401000L, 0x0a5280000000L, 0x0a57d5f52800L, 0x047d1c5f1000L, 0x18c888898c00L,
        0x0c9511593400L, 0x042200000000L, 0x022210820800L, 0x082084222000L, 0x00255d520000L, 0x00213e420000L,
        0x000000063088L, 0x00003e000000L, 0x000000063000L, 0x000888880000L, 0x0e8ceb98b800L, 0x046108423800L,
        0x0e8844447c00L, 0x1f110418b800L, 0x0232a5f10800L, 0x1f878218b800L, 0x06443d18b800L, 0x1f0888842000L,
        0x0e8c5d18b800L, 0x0e8c5e113000L, 0x006300c60000L, 0x006300c61100L, 0x022220820800L, 0x0007c1f00000L,
        0x082082222000L, 0x0e8844401000L, 0x0e885b5ab800L, 0x0e8c7f18c400L, 0x1e8c7d18f800L, 0x0e8c2108b800L,
        0x1c9463197000L, 0x1f843d087c00L, 0x1f843d084000L, 0x0e8c2f18bc00L, 0x118c7f18c400L, 0x0e2108423800L,
        0x071084293000L, 0x119531494400L, 0x108421087c00L, 0x11dd6b18c400L, 0x118e6b38c400L, 0x0e8c6318b800L,
        0x1e8c7d084000L, 0x0e8c63593400L, 0x1e8c7d494400L, 0x0f841c10f800L, 0x1f2108421000L, 0x118c6318b800L,
        0x118c63151000L, 0x118c6b5aa800L, 0x118a88a8c400L, 0x118a88421000L, 0x1f0888887c00L, 0x0e4210843800L,
        0x008208208000L, 0x0e1084213800L, 0x045440000000L, 0x0000000003e0L, 0x082080000000L, 0x000382f8bc00L,
        0x1085b318f800L, 0x0003a108b800L, 0x010b6718bc00L, 0x0003a3f83800L, 0x064a38842000L, 0x0003e317862eL,
        0x1085b318c400L, 0x040308423800L, 0x020184210a4cL, 0x1084a98a4800L, 0x0c2108423800L, 0x0006ab58c400L,
        0x0005b318c400L, 0x0003a318b800L, 0x0007a318fa10L, 0x0003e318bc21L, 0x0005b3084000L, 0x0003e0e0f800L,
        0x084710849800L, 0x00046319b400L, 0x000463151000L, 0x0004635aa800L, 0x000454454400L, 0x00046317862eL,
        0x0007c4447c00L, 0x022110420800L, 0x042108421000L, 0x082104422000L, 0x00022a200000L,
    };

    private static final BitmapFont SMALL = new BitmapFont(1, 6, 1, 10);
    private static final BitmapFont MEDIUM = new BitmapFont(1, 7, 2, 12);
    private static final BitmapFont LARGE = new BitmapFont(2, 12, 2, 20);

    // Pixels per dot of the design.
    private final int scale;
    // From one character's left edge to the next one's, without bold.
    private final int advance;
    // Empty rows of pixels above the design.
    private final int top;
    private final int height;

    private BitmapFont(int scale, int advance, int top, int height) {
        this.scale = scale;
        this.advance = advance;
        this.top = top;
        this.height = height;
    }

    static BitmapFont forSize(int size) {
        return size == Font.SIZE_SMALL ? SMALL : size == Font.SIZE_LARGE ? LARGE : MEDIUM;
    }

    int height() {
        return height;
    }

    int baseline() {
        return top + ASCENT_ROWS * scale;
    }

    int charWidth(int style) {
        return (style & Font.STYLE_BOLD) != 0 ? advance + 1 : advance;
    }

    // Draws CHARS[offset, offset + length) with G's colour, the top left corner of the first
    // character's cell at X, Y on G's target (translation already applied).
    void draw(Graphics g, char[] chars, int offset, int length, int x, int y, int style) {
        int width = charWidth(style);
        boolean bold = (style & Font.STYLE_BOLD) != 0;
        boolean italic = (style & Font.STYLE_ITALIC) != 0;
        for (int i = 0; i < length; i++) {
            int cx = x + i * width;
            drawGlyph(g, chars[offset + i], cx, y, italic);
            if (bold) {
                drawGlyph(g, chars[offset + i], cx + 1, y, italic);
            }
        }
        if ((style & Font.STYLE_UNDERLINED) != 0) {
            g.fillOnTarget(x, y + baseline(), length * width, scale);
        }
    }

    private void drawGlyph(Graphics g, char ch, int x, int y, boolean italic) {
        long bits = ch >= FIRST && ch <= LAST ? GLYPHS[ch - FIRST] : 0;
        boolean box = ch < FIRST || ch > LAST;
        for (int row = 0; row < GLYPH_ROWS; row++) {
            int slant = italic ? slant(row) * scale : 0;
            int py = y + top + row * scale;
            for (int col = 0; col < GLYPH_WIDTH; col++) {
                boolean on;
                if (box) {
                    on = row < ASCENT_ROWS && (row == 0 || row == ASCENT_ROWS - 1 || col == 0
                            || col == GLYPH_WIDTH - 1);
                } else {
                    int bit = GLYPH_ROWS * GLYPH_WIDTH - 1 - (row * GLYPH_WIDTH + col);
                    on = ((bits >> bit) & 1) != 0;
                }
                if (on) {
                    g.fillOnTarget(x + col * scale + slant, py, scale, scale);
                }
            }
        }
    }

    // How far italic moves a row of the design to the right: the upper rows by one dot, which
    // the column left free between characters takes, so that italic text stays in its cells.
    private static int slant(int row) {
        return row <= 2 ? 1 : 0;
    }
}
