package javax.microedition.lcdui;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;

// An image is its pixels, its size and whether it can be drawn on. Encoded images (PNG from the
// suite's JAR, a stream or an array) are decoded by the device through PlatformBridge; every
// other image is made here from pixels the game gives or draws.
public class Image {
    private static final int OPAQUE_WHITE = 0xffffffff;
    private static final int OPAQUE = 0xff000000;
    private static final int READ_CHUNK = 4096;

    private final int width;
    private final int height;
    private final boolean mutable;
    // ARGB, row by row from the top.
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
        InputStream in = PlatformBridge.get().openResource(name);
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
        int[] size = new int[2];
        int[] argb = PlatformBridge.get().decodeImage(imageData, imageOffset, imageLength, size);
        return new Image(size[0], size[1], false, argb);
    }

    public static Image createImage(Image image, int x, int y, int width, int height,
            int transform) {
        if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > image.width
                || y + height > image.height || transform < 0
                || transform > Raster.LAST_TRANSFORM) {
            throw new IllegalArgumentException();
        }
        int[] region = Raster.region(image.pixels, image.width, x, y, width, height, transform);
        return new Image(Raster.turnedWidth(transform, width, height),
                Raster.turnedHeight(transform, width, height), false, region);
    }

    public static Image createImage(InputStream stream) throws IOException {
        if (stream == null) {
            throw new NullPointerException();
        }
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] chunk = new byte[READ_CHUNK];
        int n;
        while ((n = stream.read(chunk, 0, chunk.length)) > 0) {
            bytes.write(chunk, 0, n);
        }
        byte[] data = bytes.toByteArray();
        try {
            return createImage(data, 0, data.length);
        } catch (IllegalArgumentException e) {
            // A stream that holds no image is an input failure here, not a bad argument.
            throw new IOException(e.getMessage());
        }
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (rgb == null) {
            throw new NullPointerException();
        }
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        if (rgb.length < (long) width * height) {
            throw new ArrayIndexOutOfBoundsException();
        }
        int[] argb = new int[width * height];
        for (int i = 0; i < argb.length; i++) {
            argb[i] = processAlpha ? rgb[i] : rgb[i] | OPAQUE;
        }
        return new Image(width, height, false, argb);
    }

    public Graphics getGraphics() {
        if (!mutable) {
            throw new IllegalStateException();
        }
        return new Graphics(this);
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
            System.arraycopy(pixels, (y + row) * this.width + x, rgbData,
                    offset + row * scanlength, width);
        }
    }

    // The image as screens and items show it: a copy of it when it can change, so that they
    // show the image as it was when they were given it.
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

    private static int[] copy(int[] pixels) {
        int[] copy = new int[pixels.length];
        System.arraycopy(pixels, 0, copy, 0, pixels.length);
        return copy;
    }

    // The image's own pixels as 0xAARRGGBB, width * height of them, rows from the top: what
    // Graphics draws into and what the runtime shows.
    int[] pixels() {
        return pixels;
    }
}
