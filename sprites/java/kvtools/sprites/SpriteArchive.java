package kvtools.sprites;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

import javax.microedition.lcdui.Image;

/**
 * The sprites of one archive written by pixbake (<code>grr</code>), by the ids the tile table
 * gave them.
 *
 * <p>The archive is read once, when it is opened; a sprite's record is decoded only when the
 * sprite is asked for, so a game pays for the sprites it draws. Each image holds only the
 * trimmed part of its sprite: from its first to its last column with a visible pixel, and from
 * the topmost to the bottommost visible row of those columns. Draw it at
 * <code>(x + getOffsetX(id), y + getOffsetY(id))</code> and it stands where the whole picture
 * drawn at <code>(x, y)</code> would have it. A sprite without a visible pixel is the one column
 * its record keeps, wholly transparent.
 *
 * <p>A damaged or truncated archive gives an <code>IOException</code>, when it is opened or when
 * a sprite whose record is damaged is decoded. The methods that decode are synchronized: one
 * archive may be shared by the game's threads.
 */
public class SpriteArchive {
    // An id has 8 bits in the archive's head.
    private static final int IDS = 256;
    // The index of each value in a sprite's cached geometry.
    private static final int FULL_WIDTH = 0;
    private static final int FULL_HEIGHT = 1;
    private static final int LEFT = 2;
    private static final int TOP = 3;

    private final int count;
    // The records, as they follow the head.
    private final byte[] data;
    // Per id: where its record starts in the data and the first byte it may not reach (the next
    // record's start, or the end of the data), or -1 for an id the archive lacks.
    private final int[] start = new int[IDS];
    private final int[] end = new int[IDS];
    // Per id: the geometry of its sprite, once decoded.
    private final int[][] geometry = new int[IDS][];

    // The bit reader over the record being decoded: the next bit and the first bit past it.
    private int bit;
    private int limit;

    /**
     * Reads an archive from <code>in</code> up to the end of the stream. The stream is left
     * open.
     *
     * @throws IOException when the stream fails, ends inside the head, or the head points at a
     *         record past the end of the data
     */
    public SpriteArchive(InputStream in) throws IOException {
        count = in.read();
        if (count < 0) {
            throw new IOException("sprite archive is empty");
        }
        byte[] head = new byte[3 * count];
        for (int done = 0; done < head.length;) {
            int n = in.read(head, done, head.length - done);
            if (n < 0) {
                throw new IOException("sprite archive ends inside its head");
            }
            done += n;
        }
        ByteArrayOutputStream rest = new ByteArrayOutputStream();
        byte[] buffer = new byte[1024];
        for (int n; (n = in.read(buffer)) >= 0;) {
            rest.write(buffer, 0, n);
        }
        data = rest.toByteArray();

        for (int id = 0; id < IDS; id++) {
            start[id] = -1;
        }
        for (int e = 0; e < count; e++) {
            int id = head[3 * e] & 0xFF;
            int pos = position(head, e);
            if (pos >= data.length) {
                throw new IOException("sprite " + id + " starts past the end of the archive");
            }
            // pixbake gives every image without an id 0; the first sprite of an id is its own.
            if (start[id] >= 0) {
                continue;
            }
            int stop = data.length;
            for (int other = 0; other < count; other++) {
                int p = position(head, other);
                if (p > pos && p < stop) {
                    stop = p;
                }
            }
            start[id] = pos;
            end[id] = stop;
        }
    }

    private static int position(byte[] head, int entry) {
        return (head[3 * entry + 1] & 0xFF) | (head[3 * entry + 2] & 0xFF) << 8;
    }

    /** The number of sprites in the archive's head, ids given twice counted twice. */
    public int size() {
        return count;
    }

    /** Whether the archive has a sprite of that id. */
    public boolean contains(int id) {
        return id >= 0 && id < IDS && start[id] >= 0;
    }

    /**
     * The trimmed sprite of that id, visible pixels opaque and the rest fully transparent, or
     * null when the archive has no sprite of that id. Every call makes a new image.
     *
     * @throws IOException when the sprite's record is damaged or cut short
     */
    public synchronized Image getImage(int id) throws IOException {
        return contains(id) ? decode(id, true) : null;
    }

    /**
     * The columns left of the trimmed image: the first column of the picture that holds a
     * visible pixel. 0 for an id the archive lacks or whose record is damaged.
     */
    public int getOffsetX(int id) {
        return geometry(id, LEFT);
    }

    /**
     * The rows above the trimmed image: the topmost row of the picture that holds a visible
     * pixel. 0 for an id the archive lacks or whose record is damaged.
     */
    public int getOffsetY(int id) {
        return geometry(id, TOP);
    }

    /**
     * The width of the whole picture the sprite was cut from. 0 for an id the archive lacks or
     * whose record is damaged.
     */
    public int getFullWidth(int id) {
        return geometry(id, FULL_WIDTH);
    }

    /**
     * The height of the whole picture the sprite was cut from. 0 for an id the archive lacks or
     * whose record is damaged.
     */
    public int getFullHeight(int id) {
        return geometry(id, FULL_HEIGHT);
    }

    // One value of the sprite's geometry, read from its record without making its image the
    // first time it is asked for.
    private synchronized int geometry(int id, int which) {
        if (!contains(id)) {
            return 0;
        }
        if (geometry[id] == null) {
            try {
                decode(id, false);
            } catch (IOException e) {
                return 0;
            }
        }
        return geometry[id][which];
    }

    // The next n bits of the record, least significant first.
    private int bits(int n) throws IOException {
        skip(n);
        int value = 0;
        for (int i = 0, b = bit - n; i < n; i++, b++) {
            value |= ((data[b >> 3] >> (b & 7)) & 1) << i;
        }
        return value;
    }

    private void skip(int n) throws IOException {
        if (n > limit - bit) {
            throw new IOException("sprite record is cut short");
        }
        bit += n;
    }

    private static IOException damaged(int id) {
        return new IOException("sprite " + id + " is damaged");
    }

    // Reads the record of id, notes its geometry, and with pixels returns its trimmed image.
    //
    // A record: index width W (4 bits), width (8), height (7), colour count - 1 (W), the palette
    // (red, green, blue, 6 bits each), first and last column (6 each), then per column its start
    // row (5), run length (6) and one W-bit index per pixel of the run, from the top down. The
    // fields hold their values whole only within those bits: a width of 0 or a height of 0 is a
    // picture too large for them, and so cannot be drawn as it was meant.
    private Image decode(int id, boolean pixels) throws IOException {
        bit = start[id] * 8;
        limit = end[id] * 8;
        int w = bits(4);
        int width = bits(8);
        int height = bits(7);
        if (w < 1 || w > 11 || width == 0 || height == 0) {
            throw damaged(id);
        }
        int colours = bits(w) + 1;
        int[] palette = new int[colours];
        for (int i = 0; i < colours; i++) {
            palette[i] = colour(bits(6), bits(6), bits(6));
        }
        int first = bits(6);
        int last = bits(6);
        if (first > last || last >= width) {
            throw damaged(id);
        }

        // The column blocks settle the trimmed rows before the image is made: the rows of the
        // runs of the columns that show a pixel (a column without one is stored whole), or of
        // every run when none does. Each block's indices are found again by where they start.
        int columns = last - first + 1;
        int[] blocks = new int[3 * columns];
        int top = height;
        int bottom = 0;
        int shownTop = height;
        int shownBottom = 0;
        for (int c = 0; c < columns; c++) {
            int row = bits(5);
            int run = bits(6);
            if (run < 1 || row + run > height) {
                throw damaged(id);
            }
            blocks[3 * c] = row;
            blocks[3 * c + 1] = run;
            blocks[3 * c + 2] = bit;
            boolean shown = false;
            for (int y = 0; y < run; y++) {
                int index = bits(w);
                if (index >= colours) {
                    throw damaged(id);
                }
                shown = shown || palette[index] != 0;
            }
            top = Math.min(top, row);
            bottom = Math.max(bottom, row + run);
            if (shown) {
                shownTop = Math.min(shownTop, row);
                shownBottom = Math.max(shownBottom, row + run);
            }
        }
        if (shownTop < shownBottom) {
            top = shownTop;
            bottom = shownBottom;
        }
        geometry[id] = new int[] {width, height, first, top};
        if (!pixels) {
            return null;
        }

        int rows = bottom - top;
        int[] argb = new int[columns * rows];
        for (int c = 0; c < columns; c++) {
            int row = blocks[3 * c];
            bit = blocks[3 * c + 2];
            for (int y = row; y < row + blocks[3 * c + 1]; y++) {
                int pixel = palette[bits(w)];
                // A run of a column without a visible pixel may reach past the trimmed rows.
                if (y >= top && y < bottom) {
                    argb[(y - top) * columns + c] = pixel;
                }
            }
        }
        return Image.createRGBImage(argb, columns, rows, true);
    }

    // A palette colour as the game draws it: each 6-bit channel widened to 8 bits with its top
    // bits repeated below, so that 0 stays black and 63 becomes full 255. The artists' key colour
    // (red above 235, green at most 15, blue above 235 in the picture) is transparent: pixbake
    // dropped the two lowest bits, so that is red and blue of at least 59 and green of at most 3.
    private static int colour(int r, int g, int b) {
        if (r >= 59 && g <= 3 && b >= 59) {
            return 0;
        }
        return 0xFF000000 | widen(r) << 16 | widen(g) << 8 | widen(b);
    }

    private static int widen(int v) {
        return v << 2 | v >> 4;
    }
}
