package javax.microedition.lcdui;

// Drawing goes nowhere yet; the state that games read back (colour, font, translation, clip)
// is kept so that code which saves and restores it behaves as on a phone, and the arguments
// are checked as a phone checks them, so that a game that would fail there fails here too.
public class Graphics {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int HCENTER = 1;
    public static final int VCENTER = 2;
    public static final int LEFT = 4;
    public static final int RIGHT = 8;
    public static final int TOP = 16;
    public static final int BOTTOM = 32;
    public static final int BASELINE = 64;
    public static final int SOLID = 0;
    public static final int DOTTED = 1;

    // The anchor bits that place text and images: one horizontal and one vertical each.
    private static final int HORIZONTAL = LEFT | HCENTER | RIGHT;
    private static final int TEXT_VERTICAL = TOP | BASELINE | BOTTOM;
    private static final int IMAGE_VERTICAL = TOP | VCENTER | BOTTOM;
    // The largest transform, TRANS_MIRROR_ROT90 of the game package's Sprite.
    private static final int LAST_TRANSFORM = 7;

    // The image drawn on, or null for the screen.
    private final Image target;
    private int color;
    private int strokeStyle = SOLID;
    private Font font = Font.getDefaultFont();
    private int translateX;
    private int translateY;
    private int clipX;
    private int clipY;
    private int clipWidth;
    private int clipHeight;

    // Draws into the pixels of `target`, with the whole image as the clip, the origin at its top
    // left, black, the default font and a solid stroke.
    Graphics(Image target) {
        this(target, target.getWidth(), target.getHeight());
    }

    Graphics(Image target, int width, int height) {
        this.target = target;
        clipWidth = width;
        clipHeight = height;
    }

    public void translate(int x, int y) {
        translateX += x;
        translateY += y;
        clipX -= x;
        clipY -= y;
    }

    public int getTranslateX() {
        return translateX;
    }

    public int getTranslateY() {
        return translateY;
    }

    public int getColor() {
        return color;
    }

    public int getRedComponent() {
        return (color >> 16) & 0xff;
    }

    public int getGreenComponent() {
        return (color >> 8) & 0xff;
    }

    public int getBlueComponent() {
        return color & 0xff;
    }

    public int getGrayScale() {
        return (getRedComponent() + getGreenComponent() + getBlueComponent()) / 3;
    }

    public void setColor(int red, int green, int blue) {
        if ((red | green | blue) < 0 || red > 255 || green > 255 || blue > 255) {
            throw new IllegalArgumentException();
        }
        color = (red << 16) | (green << 8) | blue;
    }

    public void setColor(int rgb) {
        color = rgb & 0xffffff;
    }

    public void setGrayScale(int value) {
        setColor(value, value, value);
    }

    public Font getFont() {
        return font;
    }

    public void setStrokeStyle(int style) {
        if (style != SOLID && style != DOTTED) {
            throw new IllegalArgumentException();
        }
        strokeStyle = style;
    }

    public int getStrokeStyle() {
        return strokeStyle;
    }

    public void setFont(Font font) {
        this.font = font == null ? Font.getDefaultFont() : font;
    }

    public int getClipX() {
        return clipX;
    }

    public int getClipY() {
        return clipY;
    }

    public int getClipWidth() {
        return clipWidth;
    }

    public int getClipHeight() {
        return clipHeight;
    }

    public void clipRect(int x, int y, int width, int height) {
        int right = Math.min(clipX + clipWidth, x + width);
        int bottom = Math.min(clipY + clipHeight, y + height);
        clipX = Math.max(clipX, x);
        clipY = Math.max(clipY, y);
        clipWidth = Math.max(0, right - clipX);
        clipHeight = Math.max(0, bottom - clipY);
    }

    public void setClip(int x, int y, int width, int height) {
        clipX = x;
        clipY = y;
        clipWidth = width;
        clipHeight = height;
    }

    public void drawLine(int x1, int y1, int x2, int y2) {}

    public void fillRect(int x, int y, int width, int height) {}

    public void drawRect(int x, int y, int width, int height) {}

    public void drawRoundRect(int x, int y, int width, int height, int arcWidth,
            int arcHeight) {}

    public void fillRoundRect(int x, int y, int width, int height, int arcWidth,
            int arcHeight) {}

    public void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) {}

    public void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) {}

    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {}

    public void drawString(String str, int x, int y, int anchor) {
        if (str == null) {
            throw new NullPointerException();
        }
        checkAnchor(anchor, TEXT_VERTICAL);
    }

    public void drawSubstring(String str, int offset, int len, int x, int y, int anchor) {
        if (offset < 0 || len < 0 || offset + len > str.length() || offset + len < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        checkAnchor(anchor, TEXT_VERTICAL);
    }

    public void drawChar(char character, int x, int y, int anchor) {
        checkAnchor(anchor, TEXT_VERTICAL);
    }

    public void drawChars(char[] data, int offset, int length, int x, int y, int anchor) {
        if (offset < 0 || length < 0 || offset + length > data.length || offset + length < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        checkAnchor(anchor, TEXT_VERTICAL);
    }

    public void drawImage(Image img, int x, int y, int anchor) {
        if (img == null) {
            throw new NullPointerException();
        }
        checkAnchor(anchor, IMAGE_VERTICAL);
    }

    public void drawRegion(Image src, int xSrc, int ySrc, int width, int height, int transform,
            int xDest, int yDest, int anchor) {
        if (src == null) {
            throw new NullPointerException();
        }
        if (src == target) {
            throw new IllegalArgumentException("an image cannot be drawn onto itself");
        }
        if (transform < 0 || transform > LAST_TRANSFORM) {
            throw new IllegalArgumentException("bad transform: " + transform);
        }
        checkAnchor(anchor, IMAGE_VERTICAL);
        checkInside(xSrc, ySrc, width, height, src.getWidth(), src.getHeight());
    }

    public void copyArea(int x_src, int y_src, int width, int height, int x_dest, int y_dest,
            int anchor) {
        if (target == null) {
            throw new IllegalStateException("the screen's contents cannot be copied");
        }
        checkInside(x_src + translateX, y_src + translateY, width, height, target.getWidth(),
                target.getHeight());
        checkAnchor(anchor, IMAGE_VERTICAL);
    }

    public void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width,
            int height, boolean processAlpha) {
        if (rgbData == null) {
            throw new NullPointerException();
        }
        if (width > 0 && height > 0) {
            Image.checkArrayArea(rgbData.length, offset, scanlength, width, height);
        }
    }

    public int getDisplayColor(int color) {
        return color & 0xffffff;
    }

    // Refuses an anchor that is not 0 (the top left corner) or one horizontal bit with one of
    // the VERTICAL bits: text has a baseline where images have a vertical centre.
    private static void checkAnchor(int anchor, int vertical) {
        if (anchor == 0) {
            return;
        }
        int h = anchor & HORIZONTAL;
        int v = anchor & vertical;
        if ((anchor & ~(HORIZONTAL | vertical)) != 0 || !isOneBit(h) || !isOneBit(v)) {
            throw new IllegalArgumentException("bad anchor: " + anchor);
        }
    }

    private static boolean isOneBit(int bits) {
        return bits != 0 && (bits & (bits - 1)) == 0;
    }

    // Refuses an area that does not lie inside an image of IMAGE_WIDTH x IMAGE_HEIGHT.
    private static void checkInside(int x, int y, int width, int height, int imageWidth,
            int imageHeight) {
        if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > imageWidth
                || y + height > imageHeight) {
            throw new IllegalArgumentException("the area is not inside the image");
        }
    }
}
