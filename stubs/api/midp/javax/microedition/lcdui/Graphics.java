package javax.microedition.lcdui;

// Draws into the pixels of an image: the screen (owned by Display) or a mutable image. Shapes
// are drawn in the current colour, fully opaque; images and RGB data are laid over what is
// there by their alpha. Everything is clipped to the clip rectangle and to the image. The
// arguments are checked as a phone checks them, so that a game that would fail there fails here
// too.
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
    private static final int OPAQUE = 0xff000000;

    private final Image target;
    private final int[] pixels;
    private final int targetWidth;
    private final int targetHeight;
    // Whether the target is the screen, whose contents cannot be copied.
    private final boolean screen;
    private int color;
    // The value setGrayScale was given, or -1 when the colour was set otherwise.
    private int gray = -1;
    private int strokeStyle = SOLID;
    private Font font = Font.getDefaultFont();
    private int translateX;
    private int translateY;
    private int clipX;
    private int clipY;
    private int clipWidth;
    private int clipHeight;
    // The clip on the target, translation applied and cut to the image: the pixels from
    // clipLeft up to but not including clipRight, and likewise for the rows.
    private int clipLeft;
    private int clipTop;
    private int clipRight;
    private int clipBottom;

    // Draws into the pixels of `target`, with the whole image as the clip, the origin at its top
    // left, black, the default font and a solid stroke.
    Graphics(Image target) {
        this(target, target.getWidth(), target.getHeight(), false);
    }

    // The same with the clip WIDTH x HEIGHT at the top left corner.
    Graphics(Image target, int width, int height) {
        this(target, width, height, false);
    }

    private Graphics(Image target, int width, int height, boolean screen) {
        this.target = target;
        this.screen = screen;
        pixels = target.pixels();
        targetWidth = target.getWidth();
        targetHeight = target.getHeight();
        clipWidth = width;
        clipHeight = height;
        updateClip();
    }

    // A Graphics that draws on the screen's image SCREEN: like any other, except that copyArea
    // refuses to work on it.
    static Graphics forScreen(Image screen) {
        return forScreen(screen, screen.getHeight());
    }

    // The same for the top `height` rows of the screen: the area above a soft-key bar.
    static Graphics forScreen(Image screen, int height) {
        return new Graphics(screen, screen.getWidth(), height, true);
    }

    public void translate(int x, int y) {
        translateX += x;
        translateY += y;
        clipX -= x;
        clipY -= y;
        updateClip();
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
        if (gray >= 0) {
            return gray;
        }
        // The brightness the eye sees: green counts most, blue least.
        return (getRedComponent() * 299 + getGreenComponent() * 587 + getBlueComponent() * 114
                + 500) / 1000;
    }

    public void setColor(int red, int green, int blue) {
        if ((red | green | blue) < 0 || red > 255 || green > 255 || blue > 255) {
            throw new IllegalArgumentException();
        }
        color = (red << 16) | (green << 8) | blue;
        gray = -1;
    }

    public void setColor(int rgb) {
        color = rgb & 0xffffff;
        gray = -1;
    }

    public void setGrayScale(int value) {
        setColor(value, value, value);
        gray = value;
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
        updateClip();
    }

    public void setClip(int x, int y, int width, int height) {
        clipX = x;
        clipY = y;
        clipWidth = width;
        clipHeight = height;
        updateClip();
    }

    public void drawLine(int x1, int y1, int x2, int y2) {
        x1 += translateX;
        y1 += translateY;
        x2 += translateX;
        y2 += translateY;
        int argb = OPAQUE | color;
        if (strokeStyle == SOLID && y1 == y2) {
            fillOnTarget(Math.min(x1, x2), y1, Math.abs((long) x2 - x1) + 1, 1);
            return;
        }
        if (strokeStyle == SOLID && x1 == x2) {
            fillOnTarget(x1, Math.min(y1, y2), 1, Math.abs((long) y2 - y1) + 1);
            return;
        }
        // Nothing to do when the whole line lies on one side of the clip.
        if (Math.max(x1, x2) < clipLeft || Math.min(x1, x2) >= clipRight || Math.max(y1, y2) < clipTop
                || Math.min(y1, y2) >= clipBottom) {
            return;
        }
        long dx = Math.abs((long) x2 - x1);
        long dy = -Math.abs((long) y2 - y1);
        int sx = x1 < x2 ? 1 : -1;
        int sy = y1 < y2 ? 1 : -1;
        long error = dx + dy;
        int x = x1;
        int y = y1;
        // DOTTED leaves out every other pixel along the line, from its first end.
        for (long step = 0;; step++) {
            if (strokeStyle == SOLID || (step & 1) == 0) {
                plot(x, y, argb);
            }
            if (x == x2 && y == y2) {
                break;
            }
            long twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += sx;
            }
            if (twice <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    public void fillRect(int x, int y, int width, int height) {
        if (width <= 0 || height <= 0) {
            return;
        }
        fillOnTarget(x + translateX, y + translateY, width, height);
    }

    // The outline goes round the pixels x..x + width and y..y + height, both ends included.
    public void drawRect(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            return;
        }
        if (strokeStyle == DOTTED) {
            drawLine(x, y, x + width, y);
            drawLine(x + width, y, x + width, y + height);
            drawLine(x + width, y + height, x, y + height);
            drawLine(x, y + height, x, y);
            return;
        }
        int left = x + translateX;
        int top = y + translateY;
        fillOnTarget(left, top, width + 1L, 1);
        fillOnTarget(left, top + height, width + 1L, 1);
        fillOnTarget(left, top, 1, height + 1L);
        fillOnTarget(left + width, top, 1, height + 1L);
    }

    public void drawRoundRect(int x, int y, int width, int height, int arcWidth,
            int arcHeight) {
        if (width < 0 || height < 0) {
            return;
        }
        outline(Shape.outline(x + translateX, y + translateY, width, height,
                clamp(arcWidth, 0, width), clamp(arcHeight, 0, height)), null);
    }

    public void fillRoundRect(int x, int y, int width, int height, int arcWidth,
            int arcHeight) {
        if (width <= 0 || height <= 0) {
            return;
        }
        fill(Shape.filled(x + translateX, y + translateY, width, height,
                clamp(arcWidth, 0, width), clamp(arcHeight, 0, height)), null);
    }

    public void fillArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
        if (width <= 0 || height <= 0 || arcAngle == 0) {
            return;
        }
        int left = x + translateX;
        int top = y + translateY;
        fill(Shape.filled(left, top, width, height, width, height),
                Sector.of(left, top, width, height, startAngle, arcAngle));
    }

    // The arc lies on the ellipse through the pixels x..x + width and y..y + height.
    public void drawArc(int x, int y, int width, int height, int startAngle, int arcAngle) {
        if (width < 0 || height < 0 || arcAngle == 0) {
            return;
        }
        int left = x + translateX;
        int top = y + translateY;
        outline(Shape.outline(left, top, width, height, width, height),
                Sector.of(left, top, width, height, startAngle, arcAngle));
    }

    // Fills the pixels whose centres lie inside the triangle. A centre on an edge belongs to
    // the triangle on whose left or upper side it lies, so that triangles sharing an edge
    // neither overlap nor leave a gap.
    public void fillTriangle(int x1, int y1, int x2, int y2, int x3, int y3) {
        double[] xs = {x1 + translateX, x2 + translateX, x3 + translateX};
        double[] ys = {y1 + translateY, y2 + translateY, y3 + translateY};
        double top = Math.min(ys[0], Math.min(ys[1], ys[2]));
        double bottom = Math.max(ys[0], Math.max(ys[1], ys[2]));
        int firstRow = (int) Math.max(clipTop, top);
        int lastRow = (int) Math.min(clipBottom - 1, bottom);
        int argb = OPAQUE | color;
        for (int row = firstRow; row <= lastRow; row++) {
            double centre = row + 0.5;
            double left = Double.MAX_VALUE;
            double right = -Double.MAX_VALUE;
            for (int i = 0; i < 3; i++) {
                int j = (i + 1) % 3;
                double ya = ys[i];
                double yb = ys[j];
                if (ya == yb || centre < Math.min(ya, yb) || centre >= Math.max(ya, yb)) {
                    continue;
                }
                double x = xs[i] + (xs[j] - xs[i]) * (centre - ya) / (yb - ya);
                left = Math.min(left, x);
                right = Math.max(right, x);
            }
            if (left > right) {
                continue;
            }
            // The pixels whose centres lie in [left, right).
            double from = Math.max(clipLeft, Math.ceil(left - 0.5));
            double to = Math.min(clipRight - 1, Math.ceil(right - 0.5) - 1);
            for (int x = (int) from; x <= to; x++) {
                pixels[row * targetWidth + x] = argb;
            }
        }
    }

    public void drawString(String str, int x, int y, int anchor) {
        if (str == null) {
            throw new NullPointerException();
        }
        checkAnchor(anchor, TEXT_VERTICAL);
        drawText(str.toCharArray(), 0, str.length(), x, y, anchor);
    }

    public void drawSubstring(String str, int offset, int len, int x, int y, int anchor) {
        if (offset < 0 || len < 0 || offset + len > str.length() || offset + len < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        checkAnchor(anchor, TEXT_VERTICAL);
        drawText(str.toCharArray(), offset, len, x, y, anchor);
    }

    public void drawChar(char character, int x, int y, int anchor) {
        checkAnchor(anchor, TEXT_VERTICAL);
        drawText(new char[] {character}, 0, 1, x, y, anchor);
    }

    public void drawChars(char[] data, int offset, int length, int x, int y, int anchor) {
        if (offset < 0 || length < 0 || offset + length > data.length || offset + length < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
        checkAnchor(anchor, TEXT_VERTICAL);
        drawText(data, offset, length, x, y, anchor);
    }

    public void drawImage(Image img, int x, int y, int anchor) {
        if (img == null) {
            throw new NullPointerException();
        }
        checkAnchor(anchor, IMAGE_VERTICAL);
        int[] source = img.pixels();
        if (source == pixels) {
            // Drawn onto itself: read the image as it was before the drawing began.
            source = new int[pixels.length];
            System.arraycopy(pixels, 0, source, 0, pixels.length);
        }
        drawPixels(source, img.getWidth(), 0, 0, img.getWidth(), img.getHeight(), 0, x, y,
                anchor);
    }

    public void drawRegion(Image src, int xSrc, int ySrc, int width, int height, int transform,
            int xDest, int yDest, int anchor) {
        if (src == null) {
            throw new NullPointerException();
        }
        if (src == target) {
            throw new IllegalArgumentException("an image cannot be drawn onto itself");
        }
        if (transform < 0 || transform > Raster.LAST_TRANSFORM) {
            throw new IllegalArgumentException("bad transform: " + transform);
        }
        checkAnchor(anchor, IMAGE_VERTICAL);
        checkInside(xSrc, ySrc, width, height, src.getWidth(), src.getHeight());
        drawPixels(src.pixels(), src.getWidth(), xSrc, ySrc, width, height, transform, xDest,
                yDest, anchor);
    }

    public void copyArea(int x_src, int y_src, int width, int height, int x_dest, int y_dest,
            int anchor) {
        if (screen) {
            throw new IllegalStateException("the screen's contents cannot be copied");
        }
        checkInside(x_src + translateX, y_src + translateY, width, height, targetWidth,
                targetHeight);
        checkAnchor(anchor, IMAGE_VERTICAL);
        if (width == 0 || height == 0) {
            return;
        }
        // The source as it was, so that overlapping areas copy correctly.
        int[] area = Raster.region(pixels, targetWidth, x_src + translateX, y_src + translateY,
                width, height, 0);
        int left = x_dest + translateX - anchorDx(anchor, width);
        int top = y_dest + translateY - anchorDy(anchor, height);
        int fromX = Math.max(clipLeft, left);
        int toX = (int) Math.min(clipRight, (long) left + width);
        int fromY = Math.max(clipTop, top);
        int toY = (int) Math.min(clipBottom, (long) top + height);
        for (int y = fromY; y < toY; y++) {
            for (int x = fromX; x < toX; x++) {
                pixels[y * targetWidth + x] = area[(y - top) * width + x - left];
            }
        }
    }

    public void drawRGB(int[] rgbData, int offset, int scanlength, int x, int y, int width,
            int height, boolean processAlpha) {
        if (rgbData == null) {
            throw new NullPointerException();
        }
        if (width <= 0 || height <= 0) {
            return;
        }
        Image.checkArrayArea(rgbData.length, offset, scanlength, width, height);
        int left = x + translateX;
        int top = y + translateY;
        int fromX = Math.max(clipLeft, left);
        int toX = (int) Math.min(clipRight, (long) left + width);
        int fromY = Math.max(clipTop, top);
        int toY = (int) Math.min(clipBottom, (long) top + height);
        for (int row = fromY; row < toY; row++) {
            int in = offset + (row - top) * scanlength - left;
            int out = row * targetWidth;
            for (int col = fromX; col < toX; col++) {
                int pixel = rgbData[in + col];
                pixels[out + col] = processAlpha ? Raster.over(pixel, pixels[out + col])
                        : pixel | OPAQUE;
            }
        }
    }

    public int getDisplayColor(int color) {
        return color & 0xffffff;
    }

    // Fills WIDTH x HEIGHT pixels at X, Y of the target (translation applied) with the current
    // colour, within the clip.
    void fillOnTarget(int x, int y, long width, long height) {
        int fromX = Math.max(clipLeft, x);
        int toX = (int) Math.min(clipRight, x + width);
        int fromY = Math.max(clipTop, y);
        int toY = (int) Math.min(clipBottom, y + height);
        int argb = OPAQUE | color;
        for (int row = fromY; row < toY; row++) {
            int base = row * targetWidth;
            for (int col = fromX; col < toX; col++) {
                pixels[base + col] = argb;
            }
        }
    }

    private void plot(int x, int y, int argb) {
        if (x >= clipLeft && x < clipRight && y >= clipTop && y < clipBottom) {
            pixels[y * targetWidth + x] = argb;
        }
    }

    private void updateClip() {
        long left = (long) clipX + translateX;
        long top = (long) clipY + translateY;
        clipLeft = (int) Math.max(0, Math.min(targetWidth, left));
        clipTop = (int) Math.max(0, Math.min(targetHeight, top));
        clipRight = (int) Math.max(clipLeft, Math.min(targetWidth, left + Math.max(0, clipWidth)));
        clipBottom = (int) Math.max(clipTop, Math.min(targetHeight, top + Math.max(0, clipHeight)));
    }

    private void drawText(char[] chars, int offset, int length, int x, int y, int anchor) {
        int width = font.charsWidth(chars, offset, length);
        int left = x + translateX;
        if ((anchor & HCENTER) != 0) {
            left -= width / 2;
        } else if ((anchor & RIGHT) != 0) {
            left -= width;
        }
        int top = y + translateY;
        if ((anchor & BASELINE) != 0) {
            top -= font.getBaselinePosition();
        } else if ((anchor & BOTTOM) != 0) {
            top -= font.getHeight();
        }
        font.draw(this, chars, offset, length, left, top);
    }

    // How far left of the anchor point a WIDTH wide area placed by ANCHOR begins.
    private static int anchorDx(int anchor, int width) {
        return (anchor & HCENTER) != 0 ? width / 2 : (anchor & RIGHT) != 0 ? width : 0;
    }

    private static int anchorDy(int anchor, int height) {
        return (anchor & VCENTER) != 0 ? height / 2 : (anchor & BOTTOM) != 0 ? height : 0;
    }

    // Lays the W x H region at SX, SY of SOURCE (SOURCE_WIDTH wide), turned by TRANSFORM, over
    // the target, the turned region placed by ANCHOR at X, Y.
    private void drawPixels(int[] source, int sourceWidth, int sx, int sy, int w, int h,
            int transform, int x, int y, int anchor) {
        int tw = Raster.turnedWidth(transform, w, h);
        int th = Raster.turnedHeight(transform, w, h);
        int left = x + translateX - anchorDx(anchor, tw);
        int top = y + translateY - anchorDy(anchor, th);
        int fromX = Math.max(clipLeft, left);
        int toX = (int) Math.min(clipRight, (long) left + tw);
        int fromY = Math.max(clipTop, top);
        int toY = (int) Math.min(clipBottom, (long) top + th);
        int[] xy = new int[2];
        for (int row = fromY; row < toY; row++) {
            int out = row * targetWidth;
            for (int col = fromX; col < toX; col++) {
                Raster.sourceOf(transform, col - left, row - top, w, h, xy);
                int pixel = source[(sy + xy[1]) * sourceWidth + sx + xy[0]];
                pixels[out + col] = Raster.over(pixel, pixels[out + col]);
            }
        }
    }

    // Fills SHAPE, only where SECTOR (when not null) holds.
    private void fill(Shape shape, Sector sector) {
        int argb = OPAQUE | color;
        int[] span = new int[2];
        int fromRow = Math.max(clipTop, shape.firstRow());
        int toRow = Math.min(clipBottom - 1, shape.lastRow());
        for (int row = fromRow; row <= toRow; row++) {
            if (!shape.span(row, span)) {
                continue;
            }
            int from = Math.max(clipLeft, span[0]);
            int to = Math.min(clipRight - 1, span[1]);
            int base = row * targetWidth;
            for (int col = from; col <= to; col++) {
                if (sector == null || sector.contains(col, row, 1)) {
                    pixels[base + col] = argb;
                }
            }
        }
    }

    // Draws the edge of SHAPE: its pixels that have a neighbour above, below, left or right
    // outside it; only where SECTOR (when not null) holds.
    private void outline(Shape shape, Sector sector) {
        int argb = OPAQUE | color;
        int[] above = new int[2];
        int[] span = new int[2];
        int[] below = new int[2];
        int fromRow = Math.max(clipTop, shape.firstRow());
        int toRow = Math.min(clipBottom - 1, shape.lastRow());
        for (int row = fromRow; row <= toRow; row++) {
            if (!shape.span(row, span)) {
                continue;
            }
            // The columns whose four neighbours are all inside.
            int innerFrom = span[0] + 1;
            int innerTo = span[1] - 1;
            if (shape.span(row - 1, above) && shape.span(row + 1, below)) {
                innerFrom = Math.max(innerFrom, Math.max(above[0], below[0]));
                innerTo = Math.min(innerTo, Math.min(above[1], below[1]));
            } else {
                innerFrom = innerTo + 1;
            }
            int from = Math.max(clipLeft, span[0]);
            int to = Math.min(clipRight - 1, span[1]);
            for (int col = from; col <= to; col++) {
                if (col >= innerFrom && col <= innerTo) {
                    col = innerTo;
                    continue;
                }
                if (strokeStyle == DOTTED && ((col + row) & 1) != 0) {
                    continue;
                }
                if (sector == null || sector.contains(col, row, 0)) {
                    pixels[row * targetWidth + col] = argb;
                }
            }
        }
    }

    private static int clamp(int value, int low, int high) {
        return Math.max(low, Math.min(high, value));
    }

    // A box with rounded corners, in doubled coordinates so that the centres and edges of
    // pixels are whole numbers: pixel column c spans 2c..2c + 2. The corners are quarters of an
    // ellipse with the radii rx and ry; with the radii half the box's sides it is an ellipse.
    // A pixel belongs to the shape when its sample point (its centre for filled shapes, its top
    // left corner for outlines, whose box reaches half a pixel beyond the outermost pixels)
    // lies inside.
    private static final class Shape {
        final long left;
        final long top;
        final long right;
        final long bottom;
        final long rx;
        final long ry;
        // Added to twice a pixel's column or row to give its sample point.
        final int offset;

        private Shape(long left, long top, long right, long bottom, long rx, long ry,
                int offset) {
            this.left = left;
            this.top = top;
            this.right = right;
            this.bottom = bottom;
            this.rx = rx;
            this.ry = ry;
            this.offset = offset;
        }

        // The W x H pixels at X, Y, with corners ARC_W x ARC_H.
        static Shape filled(int x, int y, int w, int h, int arcW, int arcH) {
            return new Shape(2L * x, 2L * y, 2L * x + 2L * w, 2L * y + 2L * h, arcW, arcH, 1);
        }

        // The (W + 1) x (H + 1) pixels at X, Y whose edge is the outline.
        static Shape outline(int x, int y, int w, int h, int arcW, int arcH) {
            return new Shape(2L * x - 1, 2L * y - 1, 2L * x + 2L * w + 1, 2L * y + 2L * h + 1,
                    arcW + 1, arcH + 1, 0);
        }

        int firstRow() {
            return (int) Math.max(Integer.MIN_VALUE + 1, floorHalf(top - offset) - 1);
        }

        int lastRow() {
            return (int) Math.min(Integer.MAX_VALUE - 1, floorHalf(bottom - offset) + 1);
        }

        boolean inside(long col, long row) {
            long x = 2 * col + offset;
            long y = 2 * row + offset;
            if (x < left || x > right || y < top || y > bottom) {
                return false;
            }
            long dx = x - Math.max(left + rx, Math.min(right - rx, x));
            long dy = y - Math.max(top + ry, Math.min(bottom - ry, y));
            if (dx == 0 && dy == 0 || rx == 0 || ry == 0) {
                return true;
            }
            double rx2 = (double) rx * rx;
            double ry2 = (double) ry * ry;
            return (double) dx * dx * ry2 + (double) dy * dy * rx2 <= rx2 * ry2;
        }

        // The first and last column of ROW inside the shape, into SPAN; false when none is.
        boolean span(int row, int[] span) {
            long y = 2L * row + offset;
            if (y < top || y > bottom) {
                return false;
            }
            double reach = rx;
            long dy = y - Math.max(top + ry, Math.min(bottom - ry, y));
            if (dy != 0 && ry != 0) {
                double t = (double) dy / ry;
                reach = rx * Math.sqrt(Math.max(0, 1 - t * t));
            }
            long from = (long) Math.ceil((left + rx - reach - offset) / 2);
            long to = (long) Math.floor((right - rx + reach - offset) / 2);
            // The estimate may be a pixel out either way; the exact test settles it.
            while (from <= to && !inside(from, row)) {
                from++;
            }
            while (inside(from - 1, row)) {
                from--;
            }
            while (to >= from && !inside(to, row)) {
                to--;
            }
            while (inside(to + 1, row)) {
                to++;
            }
            if (from > to) {
                return false;
            }
            span[0] = (int) Math.max(Integer.MIN_VALUE, from);
            span[1] = (int) Math.min(Integer.MAX_VALUE, to);
            return true;
        }

        private static long floorHalf(long value) {
            return value >= 0 ? value / 2 : -((1 - value) / 2);
        }
    }

    // The part of an ellipse between two angles, counted counter-clockwise from 3 o'clock.
    // Angles are measured on the ellipse squeezed into a circle, so that 45 degrees always
    // points at the corner of its box.
    private static final class Sector {
        // The ellipse's centre in doubled coordinates, and its box's sides.
        private final long centreX;
        private final long centreY;
        private final long width;
        private final long height;
        // Where the sector begins and ends, as directions.
        private final double startX;
        private final double startY;
        private final double endX;
        private final double endY;
        private final boolean wide;

        private Sector(long centreX, long centreY, long width, long height, int start,
                int sweep) {
            this.centreX = centreX;
            this.centreY = centreY;
            this.width = Math.max(1, width);
            this.height = Math.max(1, height);
            startX = cos(start);
            startY = sin(start);
            endX = cos(start + sweep);
            endY = sin(start + sweep);
            wide = sweep > 180;
        }

        // The sector of the ellipse in the W x H box at X, Y from START for ARC degrees
        // (clockwise when negative), or null for the whole ellipse.
        static Sector of(int x, int y, int w, int h, int start, int arc) {
            if (arc >= 360 || arc <= -360) {
                return null;
            }
            if (arc < 0) {
                start += arc;
                arc = -arc;
            }
            start %= 360;
            if (start < 0) {
                start += 360;
            }
            return new Sector(2L * x + w, 2L * y + h, w, h, start, arc);
        }

        // Whether the pixel at COL, ROW (its sample point OFFSET added to twice each) is in
        // the sector.
        boolean contains(int col, int row, int offset) {
            double u = (double) (2L * col + offset - centreX) * height;
            double v = (double) (centreY - 2L * row - offset) * width;
            if (u == 0 && v == 0) {
                return true;
            }
            // A little slack keeps the points on the edges in.
            double slack = 1e-9 * (Math.abs(u) + Math.abs(v));
            double afterStart = startX * v - startY * u;
            double beforeEnd = u * endY - v * endX;
            if (!wide) {
                return afterStart >= -slack && beforeEnd >= -slack;
            }
            return afterStart >= -slack || beforeEnd >= -slack;
        }

        private static double cos(int degrees) {
            return sin(degrees + 90);
        }

        // Exact at the quarters, so that pixels on the axes fall on the right side.
        private static double sin(int degrees) {
            int d = degrees % 360;
            if (d < 0) {
                d += 360;
            }
            switch (d) {
            case 0:
            case 180:
                return 0;
            case 90:
                return 1;
            case 270:
                return -1;
            default:
                return Math.sin(Math.toRadians(d));
            }
        }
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
