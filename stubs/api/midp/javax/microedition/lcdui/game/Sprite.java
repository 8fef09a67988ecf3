package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// The reference pixel and the collision rectangle are kept in the coordinates of the raw,
// untransformed frame; the sprite's position is the upper-left corner of the frame as
// transformed. A transform moves each pixel of the frame to another pixel, so a reference pixel
// stays on the same pixel of the picture whichever way it is turned. The sprite moves itself
// through Layer's own setPosition, so that a game's override of it may call back in here.
public class Sprite extends Layer {
    // Games pass these to Graphics.drawRegion too, so the values are the ones phones use.
    public static final int TRANS_NONE = 0;
    public static final int TRANS_ROT90 = 5;
    public static final int TRANS_ROT180 = 3;
    public static final int TRANS_ROT270 = 6;
    public static final int TRANS_MIRROR = 2;
    public static final int TRANS_MIRROR_ROT90 = 7;
    public static final int TRANS_MIRROR_ROT180 = 1;
    public static final int TRANS_MIRROR_ROT270 = 4;

    private Image image;
    private int frameWidth;
    private int frameHeight;
    private int rawFrameCount;
    // Raw frame numbers; a custom sequence survives a new image with at least as many frames.
    private int[] sequence;
    private boolean customSequence;
    private int frame;
    private int refX;
    private int refY;
    private int transform = TRANS_NONE;
    private int collisionX;
    private int collisionY;
    private int collisionWidth;
    private int collisionHeight;

    public Sprite(Image image) {
        this(image, image.getWidth(), image.getHeight());
    }

    public Sprite(Image image, int frameWidth, int frameHeight) {
        super(frameWidth, frameHeight);
        setFrames(image, frameWidth, frameHeight);
        sequence = defaultSequence(rawFrameCount);
        collisionWidth = frameWidth;
        collisionHeight = frameHeight;
    }

    public Sprite(Sprite s) {
        super(s.getWidth(), s.getHeight());
        image = s.image;
        frameWidth = s.frameWidth;
        frameHeight = s.frameHeight;
        rawFrameCount = s.rawFrameCount;
        sequence = copy(s.sequence);
        customSequence = s.customSequence;
        frame = s.frame;
        refX = s.refX;
        refY = s.refY;
        transform = s.transform;
        collisionX = s.collisionX;
        collisionY = s.collisionY;
        collisionWidth = s.collisionWidth;
        collisionHeight = s.collisionHeight;
        super.setPosition(s.getX(), s.getY());
        super.setVisible(s.isVisible());
    }

    public void defineReferencePixel(int x, int y) {
        refX = x;
        refY = y;
    }

    public void setRefPixelPosition(int x, int y) {
        placeRefPixel(x, y);
    }

    public int getRefPixelX() {
        return getX() + transformedX(transform, refX, refY, frameWidth, frameHeight);
    }

    public int getRefPixelY() {
        return getY() + transformedY(transform, refX, refY, frameWidth, frameHeight);
    }

    public void setFrame(int sequenceIndex) {
        if (sequenceIndex < 0 || sequenceIndex >= sequence.length) {
            throw new IndexOutOfBoundsException("no frame " + sequenceIndex + " in the sequence");
        }
        frame = sequenceIndex;
    }

    public final int getFrame() {
        return frame;
    }

    public int getRawFrameCount() {
        return rawFrameCount;
    }

    public int getFrameSequenceLength() {
        return sequence.length;
    }

    public void nextFrame() {
        frame = (frame + 1) % sequence.length;
    }

    public void prevFrame() {
        frame = (frame + sequence.length - 1) % sequence.length;
    }

    public final void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        if (isVisible()) {
            g.drawRegion(image, frameX(), frameY(), frameWidth, frameHeight, transform, getX(),
                    getY(), Graphics.TOP | Graphics.LEFT);
        }
    }

    public void setFrameSequence(int[] sequence) {
        if (sequence == null) {
            this.sequence = defaultSequence(rawFrameCount);
            customSequence = false;
        } else {
            if (sequence.length == 0) {
                throw new IllegalArgumentException("empty frame sequence");
            }
            for (int i = 0; i < sequence.length; i++) {
                if (sequence[i] < 0 || sequence[i] >= rawFrameCount) {
                    throw new ArrayIndexOutOfBoundsException("no raw frame " + sequence[i]);
                }
            }
            this.sequence = copy(sequence);
            customSequence = true;
        }
        frame = 0;
    }

    public void setImage(Image img, int frameWidth, int frameHeight) {
        int oldCount = rawFrameCount;
        boolean resized = frameWidth != this.frameWidth || frameHeight != this.frameHeight;
        int x = getRefPixelX();
        int y = getRefPixelY();
        setFrames(img, frameWidth, frameHeight);
        if (rawFrameCount < oldCount) {
            sequence = defaultSequence(rawFrameCount);
            customSequence = false;
            frame = 0;
        } else if (!customSequence) {
            sequence = defaultSequence(rawFrameCount);
        }
        if (resized) {
            collisionX = 0;
            collisionY = 0;
            collisionWidth = frameWidth;
            collisionHeight = frameHeight;
            updateSize();
            placeRefPixel(x, y);
        }
    }

    public void defineCollisionRectangle(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            throw new IllegalArgumentException("negative collision rectangle size");
        }
        collisionX = x;
        collisionY = y;
        collisionWidth = width;
        collisionHeight = height;
    }

    public void setTransform(int transform) {
        if (transform < TRANS_NONE || transform > TRANS_MIRROR_ROT90) {
            throw new IllegalArgumentException("invalid transform: " + transform);
        }
        int x = getRefPixelX();
        int y = getRefPixelY();
        this.transform = transform;
        updateSize();
        placeRefPixel(x, y);
    }

    public final boolean collidesWith(Sprite s, boolean pixelLevel) {
        // A missing sprite is refused even when this one is hidden and could not collide.
        if (s == null) {
            throw new NullPointerException();
        }
        if (!isVisible() || !s.isVisible()) {
            return false;
        }
        int[] area = intersection(collisionBounds(), s.collisionBounds());
        if (pixelLevel) {
            area = intersection(intersection(area, frameBounds()), s.frameBounds());
        }
        if (isEmpty(area)) {
            return false;
        }
        if (!pixelLevel) {
            return true;
        }
        return overlapOpaque(pixels(area), s.pixels(area));
    }

    public final boolean collidesWith(TiledLayer t, boolean pixelLevel) {
        if (t == null) {
            throw new NullPointerException();
        }
        if (!isVisible() || !t.isVisible()) {
            return false;
        }
        int[] area = intersection(collisionBounds(), bounds(t));
        if (pixelLevel) {
            area = intersection(area, frameBounds());
        }
        if (isEmpty(area)) {
            return false;
        }
        int[] mine = pixelLevel ? pixels(area) : null;
        int cellWidth = t.getCellWidth();
        int cellHeight = t.getCellHeight();
        int lastColumn = (area[2] - 1 - t.getX()) / cellWidth;
        int lastRow = (area[3] - 1 - t.getY()) / cellHeight;
        for (int row = (area[1] - t.getY()) / cellHeight; row <= lastRow; row++) {
            for (int column = (area[0] - t.getX()) / cellWidth; column <= lastColumn; column++) {
                int tile = t.getCell(column, row);
                if (tile < 0) {
                    tile = t.getAnimatedTile(tile);
                }
                if (tile == 0) {
                    continue;
                }
                if (!pixelLevel) {
                    return true;
                }
                int left = t.getX() + column * cellWidth;
                int top = t.getY() + row * cellHeight;
                int[] cell = {left, top, left + cellWidth, top + cellHeight};
                int[] overlap = intersection(area, cell);
                if (overlapOpaque(crop(mine, area, overlap),
                        crop(t.tilePixels(tile), cell, overlap))) {
                    return true;
                }
            }
        }
        return false;
    }

    public final boolean collidesWith(Image image, int x, int y, boolean pixelLevel) {
        int[] picture = {x, y, x + image.getWidth(), y + image.getHeight()};
        if (!isVisible()) {
            return false;
        }
        int[] area = intersection(collisionBounds(), picture);
        if (pixelLevel) {
            area = intersection(area, frameBounds());
        }
        if (isEmpty(area)) {
            return false;
        }
        if (!pixelLevel) {
            return true;
        }
        int width = area[2] - area[0];
        int height = area[3] - area[1];
        int[] theirs = new int[width * height];
        image.getRGB(theirs, 0, width, area[0] - x, area[1] - y, width, height);
        return overlapOpaque(pixels(area), theirs);
    }

    private void setFrames(Image img, int frameWidth, int frameHeight) {
        int width = img.getWidth();
        int height = img.getHeight();
        if (frameWidth < 1 || frameHeight < 1 || width % frameWidth != 0
                || height % frameHeight != 0) {
            throw new IllegalArgumentException(
                    "frames of " + frameWidth + "x" + frameHeight + " do not tile the image");
        }
        image = img;
        this.frameWidth = frameWidth;
        this.frameHeight = frameHeight;
        rawFrameCount = (width / frameWidth) * (height / frameHeight);
    }

    private void placeRefPixel(int x, int y) {
        super.setPosition(x - transformedX(transform, refX, refY, frameWidth, frameHeight),
                y - transformedY(transform, refX, refY, frameWidth, frameHeight));
    }

    // The transforms from TRANS_MIRROR_ROT270 on turn the frame by a quarter, swapping its sides.
    private void updateSize() {
        if (transform >= TRANS_MIRROR_ROT270) {
            setSize(frameHeight, frameWidth);
        } else {
            setSize(frameWidth, frameHeight);
        }
    }

    private int frameX() {
        return sequence[frame] % (image.getWidth() / frameWidth) * frameWidth;
    }

    private int frameY() {
        return sequence[frame] / (image.getWidth() / frameWidth) * frameHeight;
    }

    // Rectangles below are {left, top, right, bottom} in the painter's coordinates, right and
    // bottom exclusive.
    private int[] frameBounds() {
        return bounds(this);
    }

    private int[] collisionBounds() {
        if (collisionWidth == 0 || collisionHeight == 0) {
            return new int[] {getX(), getY(), getX(), getY()};
        }
        int right = collisionX + collisionWidth - 1;
        int bottom = collisionY + collisionHeight - 1;
        int x1 = transformedX(transform, collisionX, collisionY, frameWidth, frameHeight);
        int y1 = transformedY(transform, collisionX, collisionY, frameWidth, frameHeight);
        int x2 = transformedX(transform, right, bottom, frameWidth, frameHeight);
        int y2 = transformedY(transform, right, bottom, frameWidth, frameHeight);
        return new int[] {getX() + Math.min(x1, x2), getY() + Math.min(y1, y2),
            getX() + Math.max(x1, x2) + 1, getY() + Math.max(y1, y2) + 1};
    }

    // Returns the colours of the transformed frame over AREA, which lies within the frame.
    private int[] pixels(int[] area) {
        int[] raw = new int[frameWidth * frameHeight];
        image.getRGB(raw, 0, frameWidth, frameX(), frameY(), frameWidth, frameHeight);
        // A quarter turn is undone by the opposite one; every other transform undoes itself.
        int back = transform;
        if (transform == TRANS_ROT90) {
            back = TRANS_ROT270;
        } else if (transform == TRANS_ROT270) {
            back = TRANS_ROT90;
        }
        int width = area[2] - area[0];
        int height = area[3] - area[1];
        int[] result = new int[width * height];
        for (int row = 0; row < height; row++) {
            for (int column = 0; column < width; column++) {
                int x = area[0] + column - getX();
                int y = area[1] + row - getY();
                int rawX = transformedX(back, x, y, getWidth(), getHeight());
                int rawY = transformedY(back, x, y, getWidth(), getHeight());
                result[row * width + column] = raw[rawY * frameWidth + rawX];
            }
        }
        return result;
    }

    // Where pixel (x, y) of a WIDTH x HEIGHT picture lands, counted from the upper-left corner of
    // the picture as turned and mirrored by TRANSFORM: mirrored first, then turned clockwise.
    private static int transformedX(int transform, int x, int y, int width, int height) {
        switch (transform) {
            case TRANS_NONE:
            case TRANS_MIRROR_ROT180:
                return x;
            case TRANS_MIRROR:
            case TRANS_ROT180:
                return width - 1 - x;
            case TRANS_MIRROR_ROT270:
            case TRANS_ROT270:
                return y;
            default: // TRANS_ROT90, TRANS_MIRROR_ROT90
                return height - 1 - y;
        }
    }

    private static int transformedY(int transform, int x, int y, int width, int height) {
        switch (transform) {
            case TRANS_NONE:
            case TRANS_MIRROR:
                return y;
            case TRANS_MIRROR_ROT180:
            case TRANS_ROT180:
                return height - 1 - y;
            case TRANS_MIRROR_ROT270:
            case TRANS_ROT90:
                return x;
            default: // TRANS_ROT270, TRANS_MIRROR_ROT90
                return width - 1 - x;
        }
    }

    private static int[] bounds(Layer layer) {
        return new int[] {layer.getX(), layer.getY(), layer.getX() + layer.getWidth(),
            layer.getY() + layer.getHeight()};
    }

    private static int[] intersection(int[] a, int[] b) {
        return new int[] {Math.max(a[0], b[0]), Math.max(a[1], b[1]), Math.min(a[2], b[2]),
            Math.min(a[3], b[3])};
    }

    private static boolean isEmpty(int[] area) {
        return area[0] >= area[2] || area[1] >= area[3];
    }

    // Returns the part PART of the pixels PIXELS, which cover AREA.
    private static int[] crop(int[] pixels, int[] area, int[] part) {
        int width = part[2] - part[0];
        int height = part[3] - part[1];
        int areaWidth = area[2] - area[0];
        int[] result = new int[width * height];
        for (int row = 0; row < height; row++) {
            System.arraycopy(pixels, (part[1] - area[1] + row) * areaWidth + part[0] - area[0],
                    result, row * width, width);
        }
        return result;
    }

    // A pixel that is not wholly transparent counts as solid.
    private static boolean overlapOpaque(int[] a, int[] b) {
        for (int i = 0; i < a.length; i++) {
            if ((a[i] >>> 24) != 0 && (b[i] >>> 24) != 0) {
                return true;
            }
        }
        return false;
    }

    private static int[] defaultSequence(int frames) {
        int[] result = new int[frames];
        for (int i = 0; i < frames; i++) {
            result[i] = i;
        }
        return result;
    }

    private static int[] copy(int[] array) {
        int[] result = new int[array.length];
        System.arraycopy(array, 0, result, 0, array.length);
        return result;
    }
}
