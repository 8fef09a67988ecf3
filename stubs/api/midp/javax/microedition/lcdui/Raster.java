package javax.microedition.lcdui;

// Pixel arithmetic shared by Image and Graphics: how the eight transforms of the game package's
// Sprite turn a region, and how a pixel with alpha is laid over another.
final class Raster {
    // The largest transform, TRANS_MIRROR_ROT90. The transforms with the QUARTER_TURN bit set
    // turn the region by a quarter, which swaps its sides.
    static final int LAST_TRANSFORM = 7;
    static final int QUARTER_TURN = 4;

    private Raster() {}

    // The width of a W x H region after TRANSFORM.
    static int turnedWidth(int transform, int w, int h) {
        return (transform & QUARTER_TURN) != 0 ? h : w;
    }

    static int turnedHeight(int transform, int w, int h) {
        return (transform & QUARTER_TURN) != 0 ? w : h;
    }

    // The column (in xy[0]) and row (in xy[1]) of the W x H source region whose pixel lands at
    // X, Y of the region turned by TRANSFORM. Mirroring comes first, then the clockwise turn.
    static void sourceOf(int transform, int x, int y, int w, int h, int[] xy) {
        switch (transform) {
        case 1: // TRANS_MIRROR_ROT180: upside down
            xy[0] = x;
            xy[1] = h - 1 - y;
            break;
        case 2: // TRANS_MIRROR: left and right swapped
            xy[0] = w - 1 - x;
            xy[1] = y;
            break;
        case 3: // TRANS_ROT180
            xy[0] = w - 1 - x;
            xy[1] = h - 1 - y;
            break;
        case 4: // TRANS_MIRROR_ROT270: rows become columns
            xy[0] = y;
            xy[1] = x;
            break;
        case 5: // TRANS_ROT90: the left column becomes the top row
            xy[0] = y;
            xy[1] = h - 1 - x;
            break;
        case 6: // TRANS_ROT270: the top row becomes the left column
            xy[0] = w - 1 - y;
            xy[1] = x;
            break;
        case 7: // TRANS_MIRROR_ROT90
            xy[0] = w - 1 - y;
            xy[1] = h - 1 - x;
            break;
        default: // TRANS_NONE
            xy[0] = x;
            xy[1] = y;
            break;
        }
    }

    // The pixels of the W x H region at X, Y of the IMAGE_WIDTH wide PIXELS, turned by
    // TRANSFORM, as a new array of turnedWidth x turnedHeight.
    static int[] region(int[] pixels, int imageWidth, int x, int y, int w, int h,
            int transform) {
        int tw = turnedWidth(transform, w, h);
        int th = turnedHeight(transform, w, h);
        int[] out = new int[w * h];
        int[] xy = new int[2];
        for (int row = 0; row < th; row++) {
            for (int col = 0; col < tw; col++) {
                sourceOf(transform, col, row, w, h, xy);
                out[row * tw + col] = pixels[(y + xy[1]) * imageWidth + x + xy[0]];
            }
        }
        return out;
    }

    // SRC laid over DST: SRC's alpha says how much of it covers DST (0 none, 255 all).
    static int over(int src, int dst) {
        int a = src >>> 24;
        if (a == 0xff) {
            return src;
        }
        if (a == 0) {
            return dst;
        }
        int rest = 255 - a;
        int da = dst >>> 24;
        int outA = a + (da * rest + 127) / 255;
        if (outA == 0) {
            return 0;
        }
        // The colours weighted by how much each contributes to the result.
        int dw = da * rest; // dst's weight, scaled by 255
        int sw = a * 255;
        int total = sw + dw;
        int r = (((src >> 16) & 0xff) * sw + ((dst >> 16) & 0xff) * dw + total / 2) / total;
        int g = (((src >> 8) & 0xff) * sw + ((dst >> 8) & 0xff) * dw + total / 2) / total;
        int b = ((src & 0xff) * sw + (dst & 0xff) * dw + total / 2) / total;
        return outA << 24 | r << 16 | g << 8 | b;
    }
}
