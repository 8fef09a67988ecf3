import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

// Sprites as a game sees them: frames and frame sequences, the reference pixel and the position
// under each transform, collision rectangles and collisions with sprites, tiled layers and
// images. What a sprite shows is read back through pixel-level collisions with a one-pixel
// probe, so no drawing is needed.
public class GameSpriteTest {
    private static final List<String> failures = new ArrayList<>();

    private static final int[] TRANSFORMS = {Sprite.TRANS_NONE, Sprite.TRANS_ROT90,
        Sprite.TRANS_ROT180, Sprite.TRANS_ROT270, Sprite.TRANS_MIRROR, Sprite.TRANS_MIRROR_ROT90,
        Sprite.TRANS_MIRROR_ROT180, Sprite.TRANS_MIRROR_ROT270};

    // An asymmetric frame: each of the eight transforms shows it differently.
    private static final String[] ELL = {"##.", "#.."};

    interface Action {
        void run() throws Exception;
    }

    public static void main(String[] args) {
        layerState();
        framesAndSequences();
        refusedFrameSizes();
        newImage();
        transforms();
        transformsAreAbsolute();
        collisionRectangles();
        spriteCollisions();
        tiledLayerCollisions();
        imageCollisions();
        copies();
        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAIL " + failure);
            }
            System.exit(1);
        }
    }

    static void layerState() {
        Sprite s = new Sprite(image(ELL));
        check("new sprite", "0,0 3x2 visible", state(s));
        s.setPosition(5, -7);
        s.move(-2, 3);
        s.setVisible(false);
        check("moved and hidden", "3,-4 3x2 hidden", state(s));
        check("a hidden sprite collides with nothing", framed("...", "..."), picture(s));
    }

    static void framesAndSequences() {
        Sprite s = new Sprite(numbered(3, 2), 3, 3);
        check("raw frames", 6, s.getRawFrameCount());
        check("default sequence", 6, s.getFrameSequenceLength());
        check("size of a frame", "3x3", s.getWidth() + "x" + s.getHeight());
        check("first frame", "0 shows 0", frame(s));
        // Each step: the call, then the sequence index and the raw frame shown after it.
        Object[][] steps = {
            {"next", "1 shows 1"}, {"next", "2 shows 2"}, {"next", "3 shows 3"},
            {"next", "4 shows 4"}, {"next", "5 shows 5"}, {"next", "0 shows 0"},
            {"prev", "5 shows 5"}, {"prev", "4 shows 4"}, {"set 2", "2 shows 2"},
            {"sequence 5 0 0 3", "0 shows 5"}, {"next", "1 shows 0"}, {"next", "2 shows 0"},
            {"next", "3 shows 3"}, {"next", "0 shows 5"}, {"prev", "3 shows 3"},
            {"set 1", "1 shows 0"}, {"default sequence", "0 shows 0"}, {"prev", "5 shows 5"},
        };
        for (Object[] step : steps) {
            String call = (String) step[0];
            if (call.equals("next")) {
                s.nextFrame();
            } else if (call.equals("prev")) {
                s.prevFrame();
            } else if (call.startsWith("set ")) {
                s.setFrame(Integer.parseInt(call.substring(4)));
            } else if (call.equals("default sequence")) {
                s.setFrameSequence(null);
            } else {
                s.setFrameSequence(new int[] {5, 0, 0, 3});
            }
            check("after " + call, step[1], frame(s));
        }
        check("length of the default sequence again", 6, s.getFrameSequenceLength());

        int[] mine = {1, 2};
        s.setFrameSequence(mine);
        mine[0] = 4;
        check("the sprite keeps its own copy of the sequence", "0 shows 1", frame(s));

        Object[][] refused = {
            {new int[0], IllegalArgumentException.class},
            {new int[] {6}, ArrayIndexOutOfBoundsException.class},
            {new int[] {-1}, ArrayIndexOutOfBoundsException.class},
            {new int[] {0, 7, 1}, ArrayIndexOutOfBoundsException.class},
        };
        for (Object[] c : refused) {
            int[] sequence = (int[]) c[0];
            expectThrows("sequence of " + sequence.length, throwable(c[1]),
                    () -> s.setFrameSequence(sequence));
        }
        check("a refused sequence leaves the old one", 2, s.getFrameSequenceLength());
        for (int index : new int[] {-1, 2}) {
            expectThrows("setFrame(" + index + ")", IndexOutOfBoundsException.class,
                    () -> s.setFrame(index));
        }
        check("a single-frame sprite", 1, new Sprite(numbered(3, 2)).getRawFrameCount());
    }

    static void refusedFrameSizes() {
        Image nine = numbered(3, 2); // 9 x 6
        Object[][] cases = {
            {0, 3, IllegalArgumentException.class}, {3, 0, IllegalArgumentException.class},
            {-3, 3, IllegalArgumentException.class}, {4, 3, IllegalArgumentException.class},
            {3, 4, IllegalArgumentException.class}, {18, 6, IllegalArgumentException.class},
        };
        Sprite s = new Sprite(nine, 3, 3);
        for (Object[] c : cases) {
            int w = (Integer) c[0];
            int h = (Integer) c[1];
            expectThrows("frames of " + w + "x" + h, throwable(c[2]), () -> new Sprite(nine, w, h));
            expectThrows("new image with frames of " + w + "x" + h, throwable(c[2]),
                    () -> s.setImage(nine, w, h));
        }
        check("a refused image leaves the frames", "6 frames of 3x3",
                s.getRawFrameCount() + " frames of " + s.getWidth() + "x" + s.getHeight());
        check("the whole image as one frame", 1, new Sprite(nine, 9, 6).getRawFrameCount());
        expectThrows("no image", NullPointerException.class, () -> new Sprite((Image) null));
        expectThrows("no image, framed", NullPointerException.class,
                () -> new Sprite(null, 1, 1));
        expectThrows("no sprite to copy", NullPointerException.class,
                () -> new Sprite((Sprite) null));
        expectThrows("no new image", NullPointerException.class, () -> s.setImage(null, 3, 3));
    }

    static void newImage() {
        Image six = numbered(3, 2);
        Image nine = numbered(3, 3);
        Image two = numbered(2, 1);

        Sprite s = new Sprite(six, 3, 3);
        s.setFrame(2);
        s.setImage(nine, 3, 3);
        check("more frames: the default sequence grows", 9, s.getFrameSequenceLength());
        check("more frames: the frame stays", "2 shows 2", frame(s));

        s.setFrameSequence(new int[] {5, 4});
        s.setFrame(1);
        s.setImage(nine, 3, 3);
        check("as many frames: a custom sequence stays", 2, s.getFrameSequenceLength());
        check("as many frames: the frame stays", "1 shows 4", frame(s));

        s.setImage(two, 3, 3);
        check("fewer frames: back to the default sequence", 2, s.getFrameSequenceLength());
        check("fewer frames: back to the first", "0 shows 0", frame(s));

        // A new frame size keeps the reference pixel where it was on the screen, and resets the
        // collision rectangle to the whole new frame.
        Sprite t = new Sprite(six, 3, 3);
        t.defineReferencePixel(2, 0);
        t.setTransform(Sprite.TRANS_ROT90);
        t.setRefPixelPosition(10, 20);
        t.defineCollisionRectangle(0, 0, 1, 1);
        t.setImage(image("####....", "####...."), 4, 2);
        check("turned sprite with wider frames", "9,18 2x4 visible", state(t));
        check("reference pixel after the new image", "10,20", refPixel(t));
        check("collision rectangle after the new image", "9,18 2x4", collisionArea(t));

        Sprite u = new Sprite(six, 3, 3);
        u.setTransform(Sprite.TRANS_MIRROR);
        u.setPosition(4, 4);
        u.defineCollisionRectangle(0, 0, 1, 1);
        u.setImage(nine, 3, 3);
        check("same frame size: the collision rectangle stays", "6,4 1x1", collisionArea(u));
        check("same frame size: the position stays", "4,4 3x3 visible", state(u));
    }

    // The reference pixel is the raw frame's upper right corner, placed at (10, 20); each
    // transform shows the frame turned, and moves the sprite so that this pixel stays put.
    static void transforms() {
        Object[][] cases = {
            {Sprite.TRANS_NONE, "8,20 3x2", new String[] {"##.", "#.."}},
            {Sprite.TRANS_MIRROR, "10,20 3x2", new String[] {".##", "..#"}},
            {Sprite.TRANS_ROT180, "10,19 3x2", new String[] {"..#", ".##"}},
            {Sprite.TRANS_MIRROR_ROT180, "8,19 3x2", new String[] {"#..", "##."}},
            {Sprite.TRANS_ROT90, "9,18 2x3", new String[] {"##", ".#", ".."}},
            {Sprite.TRANS_ROT270, "10,20 2x3", new String[] {"..", "#.", "##"}},
            {Sprite.TRANS_MIRROR_ROT90, "9,20 2x3", new String[] {"..", ".#", "##"}},
            {Sprite.TRANS_MIRROR_ROT270, "10,18 2x3", new String[] {"##", "#.", ".."}},
        };
        for (Object[] c : cases) {
            int transform = (Integer) c[0];
            Sprite s = new Sprite(image(ELL));
            s.defineReferencePixel(2, 0);
            s.setRefPixelPosition(10, 20);
            s.setTransform(transform);
            String name = "transform " + transform;
            check(name + ": position and size", c[1] + " visible", state(s));
            check(name + ": reference pixel", "10,20", refPixel(s));
            check(name + ": picture", framed((String[]) c[2]), picture(s));
        }

        Sprite s = new Sprite(image(ELL));
        s.setPosition(5, 5);
        s.defineReferencePixel(7, -3);
        check("defining the reference pixel does not move the sprite", "5,5 3x2 visible",
                state(s));
        check("a reference pixel outside the frame", "12,2", refPixel(s));
        s.setRefPixelPosition(0, 0);
        check("placed by a reference pixel outside the frame", "-7,3 3x2 visible", state(s));
        for (int transform : new int[] {-1, 8}) {
            expectThrows("transform " + transform, IllegalArgumentException.class,
                    () -> s.setTransform(transform));
        }
        check("a refused transform leaves the sprite", "-7,3 3x2 visible", state(s));
    }

    // A transform replaces the previous one rather than adding to it.
    static void transformsAreAbsolute() {
        for (int first : TRANSFORMS) {
            for (int second : TRANSFORMS) {
                Sprite twice = new Sprite(image(ELL));
                twice.defineReferencePixel(1, 1);
                twice.setRefPixelPosition(3, 4);
                twice.setTransform(first);
                twice.setTransform(second);
                Sprite once = new Sprite(image(ELL));
                once.defineReferencePixel(1, 1);
                once.setRefPixelPosition(3, 4);
                once.setTransform(second);
                check("transform " + first + " then " + second,
                        state(once) + " " + picture(once), state(twice) + " " + picture(twice));
            }
        }
    }

    // The collision rectangle is given on the raw frame and turns with the sprite; it may reach
    // past the frame.
    static void collisionRectangles() {
        Object[][] cases = {
            {Sprite.TRANS_NONE, new int[] {1, 0, 2, 1}, "1,0 2x1"},
            {Sprite.TRANS_MIRROR, new int[] {1, 0, 2, 1}, "0,0 2x1"},
            {Sprite.TRANS_ROT180, new int[] {1, 0, 2, 1}, "0,1 2x1"},
            {Sprite.TRANS_MIRROR_ROT180, new int[] {1, 0, 2, 1}, "1,1 2x1"},
            {Sprite.TRANS_ROT90, new int[] {1, 0, 2, 1}, "1,1 1x2"},
            {Sprite.TRANS_ROT270, new int[] {1, 0, 2, 1}, "0,0 1x2"},
            {Sprite.TRANS_MIRROR_ROT90, new int[] {1, 0, 2, 1}, "1,0 1x2"},
            {Sprite.TRANS_MIRROR_ROT270, new int[] {1, 0, 2, 1}, "0,1 1x2"},
            {Sprite.TRANS_NONE, new int[] {-1, -1, 2, 2}, "-1,-1 2x2"},
            {Sprite.TRANS_MIRROR, new int[] {-1, -1, 2, 2}, "2,-1 2x2"},
            {Sprite.TRANS_ROT90, new int[] {-1, -1, 2, 2}, "1,-1 2x2"},
            {Sprite.TRANS_ROT180, new int[] {-1, -1, 2, 2}, "2,1 2x2"},
            {Sprite.TRANS_NONE, new int[] {0, 0, 3, 2}, "0,0 3x2"},
            {Sprite.TRANS_ROT270, new int[] {0, 0, 3, 2}, "0,0 2x3"},
            {Sprite.TRANS_NONE, new int[] {1, 1, 0, 1}, "none"},
            {Sprite.TRANS_NONE, new int[] {1, 1, 1, 0}, "none"},
        };
        for (Object[] c : cases) {
            int[] r = (int[]) c[1];
            Sprite s = new Sprite(image(ELL));
            s.defineCollisionRectangle(r[0], r[1], r[2], r[3]);
            s.setTransform((Integer) c[0]);
            s.setPosition(0, 0);
            check("rectangle " + r[0] + "," + r[1] + " " + r[2] + "x" + r[3] + " under transform "
                    + c[0], c[2], collisionArea(s));
        }
        Sprite s = new Sprite(image(ELL));
        check("default collision rectangle", "0,0 3x2", collisionArea(s));
        s.setPosition(-3, 7);
        check("the collision rectangle moves with the sprite", "-3,7 3x2", collisionArea(s));
        expectThrows("negative width", IllegalArgumentException.class,
                () -> s.defineCollisionRectangle(0, 0, -1, 1));
        expectThrows("negative height", IllegalArgumentException.class,
                () -> s.defineCollisionRectangle(0, 0, 1, -1));
    }

    // The sprite A (the ell at 0,0) against a sprite B; each case sets them up, then gives
    // the answers without and with pixel level. Collisions go both ways.
    static void spriteCollisions() {
        Object[][] cases = {
            {"opaque on opaque", "#", 1, 0, "", "true true"},
            {"on a transparent pixel", "#", 2, 1, "", "true false"},
            {"touching the right edge", "#", 3, 0, "", "false false"},
            {"touching the top edge", "#", 1, -1, "", "false false"},
            {"A hidden", "#", 1, 0, "hide A", "false false"},
            {"B hidden", "#", 1, 0, "hide B", "false false"},
            {"opaque pixel outside A's rectangle", "#", 1, 0, "A rect 0,0,1,1", "false false"},
            {"A's rectangle past its frame", "#", 3, 0, "A rect 0,0,5,2", "true false"},
            {"A turned, on a transparent pixel", "#", 0, 1, "A turned", "true false"},
            {"A turned, on an opaque pixel", "#", 1, 1, "A turned", "true true"},
            {"barely visible pixel", "+", 1, 0, "", "true true"},
            {"B's rectangle empty", "#", 1, 0, "B rect 0,0,0,0", "false false"},
            // B shows ".#" mirrored with its rectangle on the transparent pixel: its opaque
            // pixel is over A's but outside the rectangle.
            {"B mirrored, rectangle on its transparent pixel", "#.", 0, 0, "B mirrored",
                "true false"},
        };
        for (Object[] c : cases) {
            Sprite a = new Sprite(image(ELL));
            Sprite b = new Sprite(image((String) c[1]));
            b.setPosition((Integer) c[2], (Integer) c[3]);
            switch ((String) c[4]) {
                case "hide A" -> a.setVisible(false);
                case "hide B" -> b.setVisible(false);
                case "A rect 0,0,1,1" -> a.defineCollisionRectangle(0, 0, 1, 1);
                case "A rect 0,0,5,2" -> a.defineCollisionRectangle(0, 0, 5, 2);
                case "B rect 0,0,0,0" -> b.defineCollisionRectangle(0, 0, 0, 0);
                case "A turned" -> {
                    a.setTransform(Sprite.TRANS_ROT90); // "##", ".#", ".."
                    a.setPosition(0, 0);
                }
                case "B mirrored" -> {
                    b.defineCollisionRectangle(1, 0, 1, 1);
                    b.setTransform(Sprite.TRANS_MIRROR);
                    b.setPosition(0, 0);
                }
                default -> {}
            }
            String name = (String) c[0];
            check(name, c[5], a.collidesWith(b, false) + " " + a.collidesWith(b, true));
            check(name + ", the other way", c[5],
                    b.collidesWith(a, false) + " " + b.collidesWith(a, true));
        }
        Sprite hidden = new Sprite(image(ELL));
        hidden.setVisible(false);
        expectThrows("no sprite", NullPointerException.class,
                () -> hidden.collidesWith((Sprite) null, false));
    }

    // A 3 x 2 layer of 2 x 2 tiles at (4, 4): tile 1 is solid, tile 2 has one opaque pixel at
    // its lower right, tile 3 is transparent. Cells: row 0 holds 1 2 3; row 1 holds an empty
    // cell, animated tile -1 (showing tile 1) and an empty cell.
    static void tiledLayerCollisions() {
        Object[][] cases = {
            {"solid tile", "#", 4, 4, "", "true true"},
            {"transparent pixel of a tile", "#", 6, 4, "", "true false"},
            {"opaque pixel of a tile", "#", 7, 5, "", "true true"},
            {"transparent tile", "#", 8, 4, "", "true false"},
            {"empty cell", "#", 4, 6, "", "false false"},
            {"animated tile", "#", 6, 6, "", "true true"},
            {"animated tile changed", "#", 6, 6, "animate to 3", "true false"},
            {"left of the layer", "#", 3, 4, "", "false false"},
            {"right of the layer", "#", 10, 4, "", "false false"},
            {"below the layer", "#", 6, 8, "", "false false"},
            {"layer hidden", "#", 4, 4, "hide layer", "false false"},
            {"sprite hidden", "#", 4, 4, "hide sprite", "false false"},
            {"across an empty cell into a tile", "###", 5, 6, "", "true true"},
            {"opaque pixels over empty cells only", "#....#", 4, 7, "", "true false"},
            // The turned ell ("##", ".#", "..") at (6, 4) lays its lower opaque pixel on tile
            // 2's; with its rectangle on the raw upper left pixel only the top right counts.
            {"turned sprite", ELL, 6, 4, "turn", "true true"},
            {"turned sprite, small rectangle", ELL, 6, 4, "turn, rect 0,0,1,1", "true false"},
            {"layer moved", "#", -1, -1, "move layer to -4,-4", "true true"},
        };
        for (Object[] c : cases) {
            TiledLayer t = new TiledLayer(3, 2, image("##....", "##.#.."), 2, 2);
            t.setPosition(4, 4);
            t.setCell(0, 0, 1);
            t.setCell(1, 0, 2);
            t.setCell(2, 0, 3);
            t.setCell(1, 1, t.createAnimatedTile(1));
            Sprite s = new Sprite(c[1] instanceof String ? image((String) c[1])
                    : image((String[]) c[1]));
            switch ((String) c[4]) {
                case "animate to 3" -> t.setAnimatedTile(-1, 3);
                case "hide layer" -> t.setVisible(false);
                case "hide sprite" -> s.setVisible(false);
                case "turn" -> s.setTransform(Sprite.TRANS_ROT90);
                case "turn, rect 0,0,1,1" -> {
                    s.defineCollisionRectangle(0, 0, 1, 1);
                    s.setTransform(Sprite.TRANS_ROT90);
                }
                case "move layer to -4,-4" -> t.setPosition(-4, -4);
                default -> {}
            }
            s.setPosition((Integer) c[2], (Integer) c[3]);
            check((String) c[0], c[5], s.collidesWith(t, false) + " " + s.collidesWith(t, true));
        }
        Sprite hidden = new Sprite(image("#"));
        hidden.setVisible(false);
        expectThrows("no tiled layer", NullPointerException.class,
                () -> hidden.collidesWith((TiledLayer) null, true));
    }

    static void imageCollisions() {
        Image picture = image("#.", ".+");
        Object[][] cases = {
            {5, 5, true, "true true"}, {6, 5, true, "true false"}, {6, 6, true, "true true"},
            {7, 5, true, "false false"}, {4, 5, true, "false false"}, {5, 7, true, "false false"},
            {5, 5, false, "false false"},
        };
        for (Object[] c : cases) {
            Sprite s = new Sprite(image("#"));
            s.setPosition((Integer) c[0], (Integer) c[1]);
            s.setVisible((Boolean) c[2]);
            check("dot at " + c[0] + "," + c[1] + (s.isVisible() ? "" : " hidden"), c[3],
                    s.collidesWith(picture, 5, 5, false) + " "
                            + s.collidesWith(picture, 5, 5, true));
        }
        Sprite s = new Sprite(image(ELL));
        s.setTransform(Sprite.TRANS_MIRROR); // ".##", "..#"
        s.setPosition(0, 0);
        check("mirrored sprite over an image", "true false",
                s.collidesWith(picture, 0, 0, false) + " " + s.collidesWith(picture, 0, 0, true));
        expectThrows("no image", NullPointerException.class,
                () -> s.collidesWith((Image) null, 0, 0, false));
    }

    static void copies() {
        Sprite s = new Sprite(numbered(3, 2), 3, 3);
        s.setFrameSequence(new int[] {4, 1, 3});
        s.nextFrame();
        s.defineReferencePixel(2, 0);
        s.setTransform(Sprite.TRANS_MIRROR);
        s.setRefPixelPosition(10, 20);
        s.defineCollisionRectangle(0, 0, 2, 1);
        s.setVisible(false);
        Sprite copy = new Sprite(s);
        check("copy: place and visibility", state(s), state(copy));
        check("copy: reference pixel", "10,20", refPixel(copy));
        check("copy: frame", "1 of 3", copy.getFrame() + " of " + copy.getFrameSequenceLength());
        copy.setVisible(true);
        check("copy: picture", framed(".#.", "...", "..."), picture(copy));
        check("copy: collision rectangle", "11,20 2x1", collisionArea(copy));
        copy.nextFrame();
        copy.setTransform(Sprite.TRANS_NONE);
        check("the original keeps its frame", 1, s.getFrame());
        check("the original keeps its transform", "10,20 3x3 hidden", state(s));
    }

    // Fixtures and probes.

    // '#' is opaque black, '.' wholly transparent and '+' barely visible (alpha 1).
    static Image image(String... rows) {
        int width = rows[0].length();
        int[] argb = new int[width * rows.length];
        for (int y = 0; y < rows.length; y++) {
            for (int x = 0; x < width; x++) {
                char c = rows[y].charAt(x);
                argb[y * width + x] = c == '#' ? 0xff000000 : c == '+' ? 0x01ffffff : 0;
            }
        }
        return Image.createRGBImage(argb, width, rows.length, true);
    }

    // COLUMNS x ROWS frames of 3 x 3 pixels; frame k (counted row by row) has its one opaque
    // pixel at (k % 3, k / 3), so that the pixel tells which frame is shown.
    static Image numbered(int columns, int rows) {
        int width = columns * 3;
        int[] argb = new int[width * rows * 3];
        for (int k = 0; k < columns * rows; k++) {
            int x = k % columns * 3 + k % 3;
            int y = k / columns * 3 + k / 3;
            argb[y * width + x] = 0xff000000;
        }
        return Image.createRGBImage(argb, width, rows * 3, true);
    }

    // "<sequence index> shows <raw frame>" for an untransformed sprite of numbered frames.
    static String frame(Sprite s) {
        Image dot = image("#");
        for (int y = 0; y < 3; y++) {
            for (int x = 0; x < 3; x++) {
                if (s.collidesWith(dot, s.getX() + x, s.getY() + y, true)) {
                    return s.getFrame() + " shows " + (y * 3 + x);
                }
            }
        }
        return s.getFrame() + " shows nothing";
    }

    // The opaque pixels of the sprite over its bounds and a one-pixel margin around them.
    static String picture(Sprite s) {
        Image dot = image("#");
        StringBuilder out = new StringBuilder();
        for (int y = s.getY() - 1; y <= s.getY() + s.getHeight(); y++) {
            for (int x = s.getX() - 1; x <= s.getX() + s.getWidth(); x++) {
                out.append(s.collidesWith(dot, x, y, true) ? '#' : '.');
            }
            out.append('/');
        }
        return out.toString();
    }

    // ROWS as picture() gives them, the margin included.
    static String framed(String... rows) {
        String blank = ".".repeat(rows[0].length() + 2);
        StringBuilder out = new StringBuilder(blank).append('/');
        for (String row : rows) {
            if (!row.isEmpty()) {
                out.append('.').append(row).append("./");
            }
        }
        return out.append(blank).append('/').toString();
    }

    // The collision rectangle as "x,y wxh", found by rectangle-level collisions with a dot
    // around the sprite; "none" when there is none, "ragged" when the hits are no rectangle.
    static String collisionArea(Sprite s) {
        Image dot = image("#");
        int left = Integer.MAX_VALUE;
        int top = Integer.MAX_VALUE;
        int right = Integer.MIN_VALUE;
        int bottom = Integer.MIN_VALUE;
        int hits = 0;
        for (int y = s.getY() - 4; y < s.getY() + s.getHeight() + 4; y++) {
            for (int x = s.getX() - 4; x < s.getX() + s.getWidth() + 4; x++) {
                if (s.collidesWith(dot, x, y, false)) {
                    hits++;
                    left = Math.min(left, x);
                    top = Math.min(top, y);
                    right = Math.max(right, x);
                    bottom = Math.max(bottom, y);
                }
            }
        }
        if (hits == 0) {
            return "none";
        }
        int width = right - left + 1;
        int height = bottom - top + 1;
        return hits == width * height ? left + "," + top + " " + width + "x" + height : "ragged";
    }

    static String state(Sprite s) {
        return s.getX() + "," + s.getY() + " " + s.getWidth() + "x" + s.getHeight()
                + (s.isVisible() ? " visible" : " hidden");
    }

    static String refPixel(Sprite s) {
        return s.getRefPixelX() + "," + s.getRefPixelY();
    }

    @SuppressWarnings("unchecked")
    static Class<? extends Throwable> throwable(Object type) {
        return (Class<? extends Throwable>) type;
    }

    static void check(String what, Object expected, Object actual) {
        if (!String.valueOf(expected).equals(String.valueOf(actual))) {
            failures.add(what + ": expected " + expected + ", got " + actual);
        }
    }

    static void expectThrows(String what, Class<? extends Throwable> type, Action action) {
        try {
            action.run();
            failures.add(what + ": no " + type.getSimpleName());
        } catch (Throwable e) {
            if (!type.isInstance(e)) {
                failures.add(what + ": " + e + " instead of " + type.getSimpleName());
            }
        }
    }
}
