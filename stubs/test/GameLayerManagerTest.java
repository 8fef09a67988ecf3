import java.util.ArrayList;
import java.util.IdentityHashMap;
import java.util.List;
import java.util.Map;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Layer;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

// The layer manager's list of layers (index 0 nearest the viewer), and that painting leaves the
// Graphics as it found it. What painting shows is checked with the other drawing tests.
public class GameLayerManagerTest {
    private static final List<String> failures = new ArrayList<>();
    private static final Map<Layer, String> names = new IdentityHashMap<>();

    interface Action {
        void run() throws Exception;
    }

    public static void main(String[] args) {
        order();
        refusals();
        graphicsRestored();
        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAIL " + failure);
            }
            System.exit(1);
        }
    }

    static void order() {
        Layer a = layer("a");
        Layer b = layer("b");
        Layer c = layer("c");
        Layer d = layer("d");
        LayerManager m = new LayerManager();
        check("a new manager", "", order(m));
        // Each step, then the layers from index 0 on.
        Object[][] steps = {
            {"append a", "a"}, {"append b", "a b"}, {"append c", "a b c"},
            {"append a", "b c a"}, {"insert a 0", "a b c"}, {"insert d 2", "a b d c"},
            {"insert c 0", "c a b d"}, {"insert c 3", "a b d c"}, {"insert d 3", "a b c d"},
            {"remove b", "a c d"}, {"remove b", "a c d"}, {"insert b 3", "a c d b"},
            {"append b", "a c d b"}, {"remove a", "c d b"}, {"insert a 1", "c a d b"},
        };
        Map<String, Layer> byName = Map.of("a", a, "b", b, "c", c, "d", d);
        for (Object[] step : steps) {
            String[] words = ((String) step[0]).split(" ");
            Layer l = byName.get(words[1]);
            switch (words[0]) {
                case "append" -> m.append(l);
                case "insert" -> m.insert(l, Integer.parseInt(words[2]));
                default -> m.remove(l);
            }
            check("after " + step[0], step[1], order(m));
        }
        check("size", 4, m.getSize());

        // One layer may be managed by two managers at once.
        LayerManager other = new LayerManager();
        other.append(a);
        check("the other manager", "a", order(other));
        check("the first manager keeps its layers", "c a d b", order(m));
    }

    static void refusals() {
        Layer a = layer("a");
        Layer b = layer("b");
        Layer c = layer("c");
        LayerManager m = new LayerManager();
        m.append(a);
        m.append(b);
        Object[][] cases = {
            {"insert a new layer at -1", (Action) () -> m.insert(c, -1)},
            {"insert a new layer past the end", (Action) () -> m.insert(c, 3)},
            {"insert a layer already there past the end", (Action) () -> m.insert(a, 2)},
            {"getLayerAt(-1)", (Action) () -> m.getLayerAt(-1)},
            {"getLayerAt(2)", (Action) () -> m.getLayerAt(2)},
        };
        for (Object[] c2 : cases) {
            expectThrows((String) c2[0], IndexOutOfBoundsException.class, (Action) c2[1]);
        }
        Object[][] missing = {
            {"append(null)", (Action) () -> m.append(null)},
            {"insert(null, 0)", (Action) () -> m.insert(null, 0)},
            {"remove(null)", (Action) () -> m.remove(null)},
            {"paint(null, 0, 0)", (Action) () -> m.paint(null, 0, 0)},
        };
        for (Object[] c2 : missing) {
            expectThrows((String) c2[0], NullPointerException.class, (Action) c2[1]);
        }
        check("refused calls leave the layers", "a b", order(m));
        expectThrows("a view window of negative width", IllegalArgumentException.class,
                () -> m.setViewWindow(0, 0, -1, 5));
        expectThrows("a view window of negative height", IllegalArgumentException.class,
                () -> m.setViewWindow(0, 0, 5, -1));
        m.setViewWindow(-3, -3, 0, 0);
    }

    // Whatever the view window and where it is shown, the caller's translation and clip come
    // back as they were.
    static void graphicsRestored() {
        Object[][] cases = {
            // View window (x, y, width, height), then where it is painted.
            {new int[] {0, 0, 10, 10}, 0, 0},
            {new int[] {5, 6, 4, 3}, 7, 8},
            {new int[] {-20, -20, 8, 8}, -5, 30},
            {new int[] {0, 0, 0, 0}, 2, 2},
            {new int[] {100, 100, 50, 50}, 100, 100},
            {null, 0, 0},
            {null, -7, 3},
        };
        for (Object[] c : cases) {
            int[] view = (int[]) c[0];
            LayerManager m = new LayerManager();
            Sprite s = new Sprite(Image.createRGBImage(new int[] {0xff000000}, 1, 1, true));
            s.setPosition(6, 6);
            m.append(s);
            m.append(new TiledLayer(4, 4,
                    Image.createRGBImage(new int[] {0xff000000}, 1, 1, true), 1, 1));
            if (view != null) {
                m.setViewWindow(view[0], view[1], view[2], view[3]);
            }
            Graphics g = Image.createImage(20, 20).getGraphics();
            g.translate(3, 4);
            g.setClip(1, 2, 10, 11);
            m.paint(g, (Integer) c[1], (Integer) c[2]);
            String name = (view == null ? "no view window" : "view window " + view[0] + ","
                    + view[1] + " " + view[2] + "x" + view[3]) + " at " + c[1] + "," + c[2];
            check(name, "translated 3,4 clip 1,2 10x11",
                    "translated " + g.getTranslateX() + "," + g.getTranslateY() + " clip "
                            + g.getClipX() + "," + g.getClipY() + " " + g.getClipWidth() + "x"
                            + g.getClipHeight());
        }
    }

    // Fixtures and probes.

    static Layer layer(String name) {
        Layer l = new Sprite(Image.createRGBImage(new int[4], 2, 2, true));
        names.put(l, name);
        return l;
    }

    static String order(LayerManager m) {
        StringBuilder out = new StringBuilder();
        for (int i = 0; i < m.getSize(); i++) {
            out.append(i == 0 ? "" : " ").append(names.get(m.getLayerAt(i)));
        }
        return out.toString();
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
