import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

// What sprites, tiled layers and layer managers draw, painted onto a white mutable image and
// read back as pictures: 'r', 'g', 'b' for pure red, green and blue, '.' for white (or, in a
// source image, a wholly transparent pixel), '?' for anything else.
public class GamePaintTest {
    private static final List<String> failures = new ArrayList<>();

    public static void main(String[] args) {
        spriteTransforms();
        spriteFramesAndClip();
        tiledLayer();
        layerManager();
        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAIL " + failure);
            }
            System.exit(1);
        }
    }

    // Frame 0 of "rg." / "b.." painted at (1, 1) under each transform.
    static void spriteTransforms() {
        Object[][] cases = {
            {Sprite.TRANS_NONE, new String[] {"rg.", "b.."}},
            {Sprite.TRANS_MIRROR, new String[] {".gr", "..b"}},
            {Sprite.TRANS_ROT180, new String[] {"..b", ".gr"}},
            {Sprite.TRANS_MIRROR_ROT180, new String[] {"b..", "rg."}},
            {Sprite.TRANS_ROT90, new String[] {"br", ".g", ".."}},
            {Sprite.TRANS_ROT270, new String[] {"..", "g.", "rb"}},
            {Sprite.TRANS_MIRROR_ROT90, new String[] {"..", ".g", "br"}},
            {Sprite.TRANS_MIRROR_ROT270, new String[] {"rb", "g.", ".."}},
        };
        for (Object[] c : cases) {
            Sprite s = new Sprite(image("rg.g..", "b....r"), 3, 2);
            s.setTransform((Integer) c[0]);
            s.setPosition(1, 1);
            Image canvas = Image.createImage(5, 5);
            s.paint(canvas.getGraphics());
            check("transform " + c[0], placed(5, 5, 1, 1, (String[]) c[1]), picture(canvas));
        }
    }

    static void spriteFramesAndClip() {
        Sprite s = new Sprite(image("rg.g..", "b....r"), 3, 2);
        s.setPosition(1, 1);
        s.nextFrame();
        Image canvas = Image.createImage(5, 4);
        s.paint(canvas.getGraphics());
        check("second frame", picture(".....", ".g...", "...r.", "....."), picture(canvas));

        s.setFrame(0);
        canvas = Image.createImage(5, 4);
        Graphics g = canvas.getGraphics();
        g.translate(1, 0);
        g.clipRect(0, 0, 2, 4);
        s.paint(g);
        check("translated and clipped", picture(".....", "..r..", "..b..", "....."),
                picture(canvas));

        s.setVisible(false);
        canvas = Image.createImage(5, 4);
        s.paint(canvas.getGraphics());
        check("hidden", picture(".....", ".....", ".....", "....."), picture(canvas));

        // A mutable image is painted as it is now, not as it was when the sprite was made.
        Image source = Image.createImage(2, 1);
        Sprite live = new Sprite(source);
        Graphics paper = source.getGraphics();
        paper.setColor(0x0000ff);
        paper.fillRect(1, 0, 1, 1);
        canvas = Image.createImage(3, 1);
        live.paint(canvas.getGraphics());
        check("mutable frames", picture(".b."), picture(canvas));
    }

    // Tiles of 2 x 2: solid red, solid green, solid blue, and one with a red and a blue pixel on
    // a transparent ground. The layer is 3 x 2 cells at (1, 1).
    static void tiledLayer() {
        Image tiles = image("rrgg", "rrgg", "bbr.", "bb.b");
        TiledLayer t = new TiledLayer(3, 2, tiles, 2, 2);
        t.setPosition(1, 1);
        int animated = t.createAnimatedTile(2);
        t.setCell(0, 0, 1);
        t.setCell(2, 0, animated);
        t.setCell(0, 1, 4);
        t.setCell(1, 1, 3);

        Image canvas = Image.createImage(8, 6);
        t.paint(canvas.getGraphics());
        check("tiled layer", picture("........", ".rr..gg.", ".rr..gg.", ".r.bb...", "..bbb...",
                "........"), picture(canvas));

        t.setAnimatedTile(animated, 3);
        canvas = Image.createImage(8, 6);
        t.paint(canvas.getGraphics());
        check("animated tile changed", picture("........", ".rr..bb.", ".rr..bb.", ".r.bb...",
                "..bbb...", "........"), picture(canvas));

        canvas = Image.createImage(8, 6);
        Graphics g = canvas.getGraphics();
        g.setClip(2, 2, 3, 2);
        t.paint(g);
        check("clipped", picture("........", "........", "..r.....", "...bb...", "........",
                "........"), picture(canvas));

        t.setPosition(-1, -1);
        canvas = Image.createImage(8, 6);
        t.paint(canvas.getGraphics());
        check("partly off the image", picture("r..bb...", ".bb.....", "bbb.....", "........",
                "........", "........"), picture(canvas));

        t.setVisible(false);
        canvas = Image.createImage(3, 2);
        t.paint(canvas.getGraphics());
        check("hidden", picture("...", "..."), picture(canvas));
    }

    // A green background of 4 x 3 one-pixel cells with a blue cell at (3, 0), under a red 2 x 2
    // sprite at (1, 1); the view window (1, 0) 3 x 2 is shown at (2, 3).
    static void layerManager() {
        TiledLayer ground = new TiledLayer(4, 3, image("gb"), 1, 1);
        ground.fillCells(0, 0, 4, 3, 1);
        ground.setCell(3, 0, 2);
        Sprite s = new Sprite(image("rr", "rr"));
        s.setPosition(1, 1);
        LayerManager m = new LayerManager();
        m.append(s);
        m.append(ground);
        m.setViewWindow(1, 0, 3, 2);

        Object[][] cases = {
            {"", new String[] {"........", "........", "........", "..ggb...", "..rrg...",
                "........"}},
            {"ground on top", new String[] {"........", "........", "........", "..ggb...",
                "..ggg...", "........"}},
            {"sprite hidden", new String[] {"........", "........", "........", "..ggb...",
                "..ggg...", "........"}},
            {"caller's clip", new String[] {"........", "........", "........", "..g.....",
                "..r.....", "........"}},
            {"caller's translation", new String[] {"........", "........", "........",
                "........", "...ggb..", "...rrg.."}},
            {"no view window", new String[] {"........", "........", "........", "..gggb..",
                "..grrg..", "..grrg.."}},
        };
        for (Object[] c : cases) {
            String change = (String) c[0];
            LayerManager shown = m;
            Image canvas = Image.createImage(8, 6);
            Graphics g = canvas.getGraphics();
            s.setVisible(!change.equals("sprite hidden"));
            if (change.equals("ground on top")) {
                shown = new LayerManager();
                shown.append(ground);
                shown.append(s);
                shown.setViewWindow(1, 0, 3, 2);
            } else if (change.equals("caller's clip")) {
                g.setClip(0, 0, 3, 6);
            } else if (change.equals("caller's translation")) {
                g.translate(1, 1);
            } else if (change.equals("no view window")) {
                shown = new LayerManager();
                shown.append(s);
                shown.append(ground);
            }
            shown.paint(g, 2, 3);
            check("layer manager" + (change.isEmpty() ? "" : ", " + change),
                    picture((String[]) c[1]), picture(canvas));
        }
    }

    // Fixtures and probes.

    static Image image(String... rows) {
        int width = rows[0].length();
        int[] argb = new int[width * rows.length];
        for (int y = 0; y < rows.length; y++) {
            for (int x = 0; x < width; x++) {
                argb[y * width + x] = switch (rows[y].charAt(x)) {
                    case 'r' -> 0xffff0000;
                    case 'g' -> 0xff00ff00;
                    case 'b' -> 0xff0000ff;
                    default -> 0;
                };
            }
        }
        return Image.createRGBImage(argb, width, rows.length, true);
    }

    static String picture(Image image) {
        int w = image.getWidth();
        int h = image.getHeight();
        int[] argb = new int[w * h];
        image.getRGB(argb, 0, w, 0, 0, w, h);
        StringBuilder out = new StringBuilder();
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                out.append(switch (argb[y * w + x]) {
                    case 0xffffffff -> '.';
                    case 0xffff0000 -> 'r';
                    case 0xff00ff00 -> 'g';
                    case 0xff0000ff -> 'b';
                    default -> '?';
                });
            }
            out.append('\n');
        }
        return out.toString();
    }

    static String picture(String... rows) {
        return String.join("\n", rows) + "\n";
    }

    // ROWS drawn at (X, Y) on a white W x H picture.
    static String placed(int w, int h, int x, int y, String[] rows) {
        StringBuilder out = new StringBuilder();
        for (int row = 0; row < h; row++) {
            for (int col = 0; col < w; col++) {
                int r = row - y;
                int c = col - x;
                boolean inside = r >= 0 && r < rows.length && c >= 0 && c < rows[r].length();
                out.append(inside ? rows[r].charAt(c) : '.');
            }
            out.append('\n');
        }
        return out.toString();
    }

    static void check(String what, String expected, String actual) {
        if (!expected.equals(actual)) {
            failures.add(what + ": expected\n" + expected + "got\n" + actual);
        }
    }
}
