package javax.microedition.lcdui;

import java.io.IOException;
import java.io.InputStream;

// An image keeps its size, whether it can be drawn on, and its pixels where they are known:
// those of a new mutable image (all white, as drawing does not change them yet), of an RGB
// image and of the parts and copies of those. Images read from the suite take their size from
// the PNG header, so a missing or broken resource fails here as on a phone; their pixels are
// not decoded and read back as transparent.
public class Image {
    // The signature, then the IHDR chunk's length, type, width and height.
    private static final int PNG_HEADER_LENGTH = 24;
    private static final int[] PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    private static final int OPAQUE_WHITE = 0xffffffff;
    // The largest transform, TRANS_MIRROR_ROT90 of the game package's Sprite. The transforms
    // with this bit set turn the image by a quarter, which swaps its sides.
    private static final int LAST_TRANSFORM = 7;
    private static final int QUARTER_TURN = 4;

    private final int width;
    private final int height;
    private final boolean mutable;
    // ARGB, row by row; null when not known.
    private final int[] pixels;

    private Image(int width, int height, boolean mutable, int[] pixels) {
        this.width = width;
        this.height = height;
        this.mutable = mutable;
        this.pixels = pixels;
    }

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        int[] white = new int[width * height];
        for (int i = 0; i < white.length; i++) {
            white[i] = OPAQUE_WHITE;
        }
        return new Image(width, height, true, white);
    }

    public static Image createImage(Image source) {
        if (!source.mutable) {
            return source;
        }
        return new Image(source.width, source.height, false, copy(source.pixels));
    }

    public static Image createImage(String name) throws IOException {
        if (name == null) {
            throw new NullPointerException();
        }
        InputStream in = Image.class.getResourceAsStream(name);
        if (in == null) {
            throw new IOException("no such resource: " + name);
        }
        try {
            return createImage(in);
        } finally {
            in.close();
        }
    }

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        if (imageOffset < 0 || imageLength < 0 || imageOffset + imageLength > imageData.length
                || imageOffset + imageLength < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        Image image = fromPngHeader(imageData, imageOffset, imageLength);
        if (image == null) {
            throw new IllegalArgumentException("not a PNG image");
        }
        return image;
    }

    public static Image createImage(Image image, int x, int y, int width, int height,
            int transform) {
        if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > image.width
                || y + height > image.height || transform < 0 || transform > LAST_TRANSFORM) {
            throw new IllegalArgumentException();
        }
        boolean turned = (transform & QUARTER_TURN) != 0;
        int newWidth = turned ? height : width;
        int newHeight = turned ? width : height;
        int[] region = null;
        if (image.pixels != null) {
            region = new int[width * height];
            for (int row = 0; row < height; row++) {
                for (int col = 0; col < width; col++) {
                    int target = transformed(transform, col, row, width, height);
                    region[target] = image.pixels[(y + row) * image.width + x + col];
                }
            }
        }
        return new Image(newWidth, newHeight, false, region);
    }

    public static Image createImage(InputStream stream) throws IOException {
        byte[] header = new byte[PNG_HEADER_LENGTH];
        int length = 0;
        while (length < header.length) {
            int n = stream.read(header, length, header.length - length);
            if (n < 0) {
                break;
            }
            length += n;
        }
        Image image = fromPngHeader(header, 0, length);
        if (image == null) {
            throw new IOException("not a PNG image");
        }
        return image;
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        if (rgb.length < width * height || width * height / width != height) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int[] argb = new int[width * height];
        for (int i = 0; i < argb.length; i++) {
            argb[i] = processAlpha ? rgb[i] : rgb[i] | 0xff000000;
        }
        return new Image(width, height, false, argb);
    }

    public Graphics getGraphics() {
        if (!mutable) {
            throw new IllegalStateException();
        }
        return new Graphics(this, width, height);
    }

    public int getWidth() {
        return width;
    }

    public int getHeight() {
        return height;
    }

    public boolean isMutable() {
        return mutable;
    }

    public void getRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width,
            int height) {
        if (rgbData == null) {
            throw new NullPointerException();
        }
        if (width <= 0 || height <= 0) {
            return;
        }
        if (x < 0 || y < 0 || x + width > this.width || y + height > this.height) {
            throw new IllegalArgumentException("the area is not inside the image");
        }
        if (Math.abs(scanlength) < width) {
            throw new IllegalArgumentException("the scan length is shorter than a row");
        }
        checkArrayArea(rgbData.length, offset, scanlength, width, height);
        for (int row = 0; row < height; row++) {
            for (int col = 0; col < width; col++) {
                int pixel = pixels == null ? 0 : pixels[(y + row) * this.width + x + col];
                rgbData[offset + row * scanlength + col] = pixel;
            }
        }
    }

    // Returns IMG, or an immutable copy of it when it can change: screens and items show the
    // image as it was when they were given it.
    static Image snapshot(Image img) {
        return img == null ? null : createImage(img);
    }

    // Refuses an array of LENGTH that the rows of a WIDTH x HEIGHT area, SCANLENGTH apart and
    // the first at OFFSET, do not fit in. A negative scan length runs the rows upwards.
    static void checkArrayArea(int length, int offset, int scanlength, int width, int height) {
        long first = offset;
        long last = offset + (long) scanlength * (height - 1);
        long lowest = Math.min(first, last);
        long highest = Math.max(first, last) + width - 1;
        if (lowest < 0 || highest >= length) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    // The index in the transformed region of the pixel at COL, ROW of the W x H region.
    private static int transformed(int transform, int col, int row, int w, int h) {
        switch (transform) {
        case 1: // TRANS_MIRROR_ROT180: upside down
            return (h - 1 - row) * w + col;
        case 2: // TRANS_MIRROR: left and right swapped
            return row * w + (w - 1 - col);
        case 3: // TRANS_ROT180
            return (h - 1 - row) * w + (w - 1 - col);
        case 4: // TRANS_MIRROR_ROT270: rows become columns
            return col * h + row;
        case 5: // TRANS_ROT90, clockwise
            return col * h + (h - 1 - row);
        case 6: // TRANS_ROT270
            return (w - 1 - col) * h + row;
        case 7: // TRANS_MIRROR_ROT90
            return (w - 1 - col) * h + (h - 1 - row);
        default: // TRANS_NONE
            return row * w + col;
        }
    }

    private static int[] copy(int[] pixels) {
        if (pixels == null) {
            return null;
        }
        int[] copy = new int[pixels.length];
        System.arraycopy(pixels, 0, copy, 0, pixels.length);
        return copy;
    }

    // Returns the image the header describes, or null when the bytes are not a PNG header.
    private static Image fromPngHeader(byte[] data, int offset, int length) {
        if (length < PNG_HEADER_LENGTH) {
            return null;
        }
        for (int i = 0; i < PNG_SIGNATURE.length; i++) {
            if ((data[offset + i] & 0xff) != PNG_SIGNATURE[i]) {
                return null;
            }
        }
        int width = readInt(data, offset + 16);
        int height = readInt(data, offset + 20);
        if (width <= 0 || height <= 0) {
            return null;
        }
        return new Image(width, height, false, null);
    }

    private static int readInt(byte[] data, int offset) {
        return (data[offset] & 0xff) << 24 | (data[offset + 1] & 0xff) << 16
                | (data[offset + 2] & 0xff) << 8 | (data[offset + 3] & 0xff);
    }

    // The image's own pixels as 0xAARRGGBB, width * height of them, rows from the top: what
    // Graphics draws into and what the runtime shows.
    int[] pixels() {
        return pixels;
    }
}
