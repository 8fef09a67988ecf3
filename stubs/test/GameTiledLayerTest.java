import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.TiledLayer;

// Tiled layers as a game sees them: the grid of cells, static and animated tiles, the checks on
// every index, and a new tile set keeping or clearing the cells.
public class GameTiledLayerTest {
    private static final List<String> failures = new ArrayList<>();

    interface Action {
        void run() throws Exception;
    }

    public static void main(String[] args) {
        grid();
        refusedLayers();
        cellsAndTiles();
        refusedIndices();
        newTileSets();
        if (!failures.isEmpty()) {
            for (String failure : failures) {
                System.out.println("FAIL " + failure);
            }
            System.exit(1);
        }
    }

    static void grid() {
        // Six tiles of 2 x 3 in a 6 x 6 image.
        TiledLayer t = new TiledLayer(5, 3, blank(6, 6), 2, 3);
        check("grid", "5x3 cells of 2x3", shape(t));
        check("size", "0,0 10x9 visible", state(t));
        check("a new layer is empty", "0 0 0 0 0/0 0 0 0 0/0 0 0 0 0/", cells(t));
        t.setPosition(-4, 6);
        t.move(1, -1);
        t.setVisible(false);
        check("moved and hidden", "-3,5 10x9 hidden", state(t));
    }

    static void refusedLayers() {
        Image six = blank(6, 6);
        Object[][] cases = {
            {0, 3, 2, 3}, {5, 0, 2, 3}, {-1, 3, 2, 3}, {5, 3, 0, 3}, {5, 3, 2, 0}, {5, 3, -2, 3},
            {5, 3, 4, 3}, {5, 3, 2, 4}, {5, 3, 12, 6},
        };
        for (Object[] c : cases) {
            int columns = (Integer) c[0];
            int rows = (Integer) c[1];
            int w = (Integer) c[2];
            int h = (Integer) c[3];
            expectThrows(columns + "x" + rows + " cells of " + w + "x" + h,
                    IllegalArgumentException.class, () -> new TiledLayer(columns, rows, six, w, h));
        }
        expectThrows("no image", NullPointerException.class,
                () -> new TiledLayer(5, 3, null, 2, 3));
        check("the whole image as one tile", "1x1 cells of 6x6",
                shape(new TiledLayer(1, 1, six, 6, 6)));
    }

    static void cellsAndTiles() {
        TiledLayer t = new TiledLayer(5, 3, blank(6, 6), 2, 3);
        t.setCell(0, 0, 6);
        t.setCell(4, 2, 1);
        check("two cells set", "6 0 0 0 0/0 0 0 0 0/0 0 0 0 1/", cells(t));
        t.fillCells(1, 1, 3, 2, 2);
        check("a block filled", "6 0 0 0 0/0 2 2 2 0/0 2 2 2 1/", cells(t));
        t.fillCells(0, 0, 0, 3, 5);
        t.fillCells(4, 0, 1, 0, 5);
        check("empty blocks change nothing", "6 0 0 0 0/0 2 2 2 0/0 2 2 2 1/", cells(t));
        t.fillCells(0, 0, 5, 1, 0);
        check("a row emptied", "0 0 0 0 0/0 2 2 2 0/0 2 2 2 1/", cells(t));

        check("first animated tile", -1, t.createAnimatedTile(3));
        check("second animated tile", -2, t.createAnimatedTile(0));
        check("third animated tile", -3, t.createAnimatedTile(6));
        check("animated tiles' static tiles", "3 0 6", animated(t, 3));
        t.setAnimatedTile(-2, 5);
        check("an animated tile changed", "3 5 6", animated(t, 3));
        t.setCell(2, 0, -2);
        t.fillCells(3, 2, 2, 1, -3);
        check("cells keep animated tiles", "0 0 -2 0 0/0 2 2 2 0/0 2 2 -3 -3/", cells(t));
        t.setAnimatedTile(-3, 0);
        check("changing an animated tile leaves the cells", "0 0 -2 0 0/0 2 2 2 0/0 2 2 -3 -3/",
                cells(t));
    }

    // Each refused call leaves the layer as it was.
    static void refusedIndices() {
        TiledLayer t = new TiledLayer(5, 3, blank(6, 6), 2, 3);
        t.fillCells(0, 0, 5, 3, 1);
        t.createAnimatedTile(2);
        t.createAnimatedTile(3);
        Object[][] cases = {
            {"getCell(-1, 0)", (Action) () -> t.getCell(-1, 0)},
            {"getCell(5, 0)", (Action) () -> t.getCell(5, 0)},
            {"getCell(0, -1)", (Action) () -> t.getCell(0, -1)},
            {"getCell(0, 3)", (Action) () -> t.getCell(0, 3)},
            {"setCell(-1, 0, 1)", (Action) () -> t.setCell(-1, 0, 1)},
            {"setCell(5, 2, 1)", (Action) () -> t.setCell(5, 2, 1)},
            {"setCell(0, 3, 1)", (Action) () -> t.setCell(0, 3, 1)},
            {"setCell with a tile past the last", (Action) () -> t.setCell(0, 0, 7)},
            {"setCell with an animated tile not made", (Action) () -> t.setCell(0, 0, -3)},
            {"fillCells from column -1", (Action) () -> t.fillCells(-1, 0, 1, 1, 2)},
            {"fillCells from row -1", (Action) () -> t.fillCells(0, -1, 1, 1, 2)},
            {"fillCells past the last column", (Action) () -> t.fillCells(4, 0, 2, 1, 2)},
            {"fillCells past the last row", (Action) () -> t.fillCells(0, 2, 1, 2, 2)},
            {"fillCells with a tile past the last", (Action) () -> t.fillCells(0, 0, 1, 1, 7)},
            {"fillCells with an animated tile not made",
                (Action) () -> t.fillCells(0, 0, 1, 1, -3)},
            {"createAnimatedTile(-1)", (Action) () -> t.createAnimatedTile(-1)},
            {"createAnimatedTile(7)", (Action) () -> t.createAnimatedTile(7)},
            {"setAnimatedTile(-3, 1)", (Action) () -> t.setAnimatedTile(-3, 1)},
            {"setAnimatedTile(0, 1)", (Action) () -> t.setAnimatedTile(0, 1)},
            {"setAnimatedTile(1, 1)", (Action) () -> t.setAnimatedTile(1, 1)},
            {"setAnimatedTile(-1, 7)", (Action) () -> t.setAnimatedTile(-1, 7)},
            {"setAnimatedTile(-1, -2)", (Action) () -> t.setAnimatedTile(-1, -2)},
            {"getAnimatedTile(-3)", (Action) () -> t.getAnimatedTile(-3)},
            {"getAnimatedTile(0)", (Action) () -> t.getAnimatedTile(0)},
        };
        for (Object[] c : cases) {
            expectThrows((String) c[0], IndexOutOfBoundsException.class, (Action) c[1]);
        }
        expectThrows("fillCells with negative columns", IllegalArgumentException.class,
                () -> t.fillCells(0, 0, -1, 1, 2));
        expectThrows("fillCells with negative rows", IllegalArgumentException.class,
                () -> t.fillCells(0, 0, 1, -1, 2));
        check("refused calls change no cell", "1 1 1 1 1/1 1 1 1 1/1 1 1 1 1/", cells(t));
        check("refused calls change no animated tile", "2 3", animated(t, 2));
        check("refused calls make no animated tile", -3, t.createAnimatedTile(6));
    }

    static void newTileSets() {
        Object[][] cases = {
            // Image, tile size, then the cells, the animated tiles and the size afterwards.
            {blank(6, 6), 3, 2, "6 -1/0 2/", "4", "6x4 cells of 3x2"},
            {blank(6, 6), 1, 1, "6 -1/0 2/", "4", "2x2 cells of 1x1"},
            {blank(12, 3), 2, 3, "6 -1/0 2/", "4", "4x6 cells of 2x3"},
            {blank(6, 6), 3, 3, "0 0/0 0/", "", "6x6 cells of 3x3"},
            {blank(2, 3), 2, 3, "0 0/0 0/", "", "4x6 cells of 2x3"},
        };
        for (Object[] c : cases) {
            TiledLayer t = new TiledLayer(2, 2, blank(6, 6), 2, 3);
            t.setCell(0, 0, 6);
            t.setCell(1, 1, 2);
            t.setCell(1, 0, t.createAnimatedTile(4));
            Image image = (Image) c[0];
            int w = (Integer) c[1];
            int h = (Integer) c[2];
            t.setStaticTileSet(image, w, h);
            String name = "tiles of " + w + "x" + h + " from " + image.getWidth() + "x"
                    + image.getHeight();
            check(name + ": cells", c[3], cells(t));
            check(name + ": animated tiles", c[4], animatedTiles(t));
            check(name + ": size", c[5], t.getWidth() + "x" + t.getHeight() + " cells of "
                    + t.getCellWidth() + "x" + t.getCellHeight());
        }

        TiledLayer t = new TiledLayer(2, 2, blank(6, 6), 2, 3);
        t.setStaticTileSet(blank(6, 6), 1, 1);
        t.setCell(0, 0, 36);
        check("a tile of the larger set", 36, t.getCell(0, 0));
        t.setStaticTileSet(blank(6, 6), 3, 3);
        check("animated tiles start again after they were dropped", -1, t.createAnimatedTile(4));
        expectThrows("a tile only the old set had", IndexOutOfBoundsException.class,
                () -> t.setCell(0, 0, 5));
        t.setCell(0, 1, 4);
        expectThrows("no new image", NullPointerException.class,
                () -> t.setStaticTileSet(null, 3, 3));
        expectThrows("tiles that do not divide the image", IllegalArgumentException.class,
                () -> t.setStaticTileSet(blank(6, 6), 4, 3));
        expectThrows("tiles of no width", IllegalArgumentException.class,
                () -> t.setStaticTileSet(blank(6, 6), 0, 3));
        check("a refused tile set keeps the cells", "0 0/4 0/", cells(t));
        check("a refused tile set keeps the size", "6x6 cells of 3x3", t.getWidth() + "x"
                + t.getHeight() + " cells of " + t.getCellWidth() + "x" + t.getCellHeight());
    }

    // Fixtures and probes.

    static Image blank(int width, int height) {
        return Image.createRGBImage(new int[width * height], width, height, true);
    }

    static String cells(TiledLayer t) {
        StringBuilder out = new StringBuilder();
        for (int row = 0; row < t.getRows(); row++) {
            for (int col = 0; col < t.getColumns(); col++) {
                out.append(col == 0 ? "" : " ").append(t.getCell(col, row));
            }
            out.append('/');
        }
        return out.toString();
    }

    static String animated(TiledLayer t, int count) {
        StringBuilder out = new StringBuilder();
        for (int i = 1; i <= count; i++) {
            out.append(i == 1 ? "" : " ").append(t.getAnimatedTile(-i));
        }
        return out.toString();
    }

    // The static tiles of all the animated tiles there are.
    static String animatedTiles(TiledLayer t) {
        StringBuilder out = new StringBuilder();
        for (int i = 1;; i++) {
            try {
                int tile = t.getAnimatedTile(-i);
                out.append(i == 1 ? "" : " ").append(tile);
            } catch (IndexOutOfBoundsException e) {
                return out.toString();
            }
        }
    }

    static String shape(TiledLayer t) {
        return t.getColumns() + "x" + t.getRows() + " cells of " + t.getCellWidth() + "x"
                + t.getCellHeight();
    }

    static String state(TiledLayer t) {
        return t.getX() + "," + t.getY() + " " + t.getWidth() + "x" + t.getHeight()
                + (t.isVisible() ? " visible" : " hidden");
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
