package javax.microedition.lcdui;

import java.io.IOException;
import java.io.InputStream;

// An image keeps only its size and whether it can be drawn on. Images read from the suite take
// their size from the PNG header, so a missing or broken resource fails here as on a phone.
public class Image {
    // The signature, then the IHDR chunk's length, type, width and height.
    private static final int PNG_HEADER_LENGTH = 24;
    private static final int[] PNG_SIGNATURE = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    private final int width;
    private final int height;
    private final boolean mutable;

    private Image(int width, int height, boolean mutable) {
        this.width = width;
        this.height = height;
        this.mutable = mutable;
    }

    public static Image createImage(int width, int height) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        return new Image(width, height, true);
    }

    public static Image createImage(Image source) {
        return new Image(source.width, source.height, false);
    }

    public static Image createImage(String name) throws IOException {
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

    public static Image createImage(byte[] imageData, int imageOffset, int imageLength) {
        if (imageOffset < 0 || imageLength < 0 || imageOffset + imageLength > imageData.length) {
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
                || y + height > image.height || transform < 0 || transform > 7) {
            throw new IllegalArgumentException();
        }
        // Transforms 4 to 7 turn the region by a quarter, which swaps its sides.
        boolean turned = (transform & 4) != 0;
        return new Image(turned ? height : width, turned ? width : height, false);
    }

    public static Image createRGBImage(int[] rgb, int width, int height, boolean processAlpha) {
        if (width <= 0 || height <= 0) {
            throw new IllegalArgumentException();
        }
        if (rgb.length < width * height) {
            throw new ArrayIndexOutOfBoundsException();
        }
        return new Image(width, height, false);
    }

    public Graphics getGraphics() {
        if (!mutable) {
            throw new IllegalStateException();
        }
        return new Graphics(width, height);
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
        return new Image(width, height, false);
    }

    private static int readInt(byte[] data, int offset) {
        return (data[offset] & 0xff) << 24 | (data[offset + 1] & 0xff) << 16
                | (data[offset + 2] & 0xff) << 8 | (data[offset + 3] & 0xff);
    }
}
