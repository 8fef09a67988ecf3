import java.util.ArrayList;
import java.util.List;
import java.util.function.Consumer;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/**
 * Shapes drawn in black on a white mutable image, read back with getRGB and compared with
 * pictures: '#' is black, '.' white.
 */
public final class GraphicsShapesTest {
    private static final List<String> failures = new ArrayList<>();

    record Case(String name, Consumer<Graphics> draw, String... picture) {}

    public static void main(String[] args) {
        Case[] cases = {
            // Lines in each octant, from the first corner named.
            new Case("line right, shallow down", g -> g.drawLine(0, 0, 3, 1),
                    "##..", "..##", "....", "...."),
            new Case("line down, steep right", g -> g.drawLine(0, 0, 1, 3),
                    "#...", "#...", ".#..", ".#.."),
            new Case("line left, shallow down", g -> g.drawLine(3, 0, 0, 1),
                    "..##", "##..", "....", "...."),
            new Case("line down, steep left", g -> g.drawLine(3, 0, 2, 3),
                    "...#", "...#", "..#.", "..#."),
            new Case("line right, shallow up", g -> g.drawLine(0, 3, 3, 2),
                    "....", "....", "..##", "##.."),
            new Case("line up, steep right", g -> g.drawLine(0, 3, 1, 0),
                    ".#..", ".#..", "#...", "#..."),
            new Case("line left, shallow up", g -> g.drawLine(3, 3, 0, 2),
                    "....", "....", "##..", "..##"),
            new Case("line up, steep left", g -> g.drawLine(3, 3, 2, 0),
                    "..#.", "..#.", "...#", "...#"),
            new Case("line diagonal", g -> g.drawLine(3, 0, 0, 3),
                    "...#", "..#.", ".#..", "#..."),
            new Case("line of one pixel", g -> g.drawLine(2, 1, 2, 1),
                    "....", "..#.", "....", "...."),
            new Case("vertical line, both ends", g -> g.drawLine(1, 3, 1, 1),
                    "....", ".#..", ".#..", ".#.."),
            new Case("dotted line leaves every other pixel out", g -> {
                g.setStrokeStyle(Graphics.DOTTED);
                g.drawLine(0, 0, 4, 0);
                g.drawLine(0, 2, 4, 4);
            }, "#.#.#", ".....", "#....", "..#..", "....#"),
            // Rectangles: the outline takes one pixel more each way than the fill.
            new Case("fillRect", g -> g.fillRect(1, 1, 3, 2),
                    ".....", ".###.", ".###.", "....."),
            new Case("drawRect", g -> g.drawRect(0, 0, 3, 2),
                    "####.", "#..#.", "####.", "....."),
            new Case("drawRect of no size is one pixel", g -> g.drawRect(1, 1, 0, 0),
                    "...", ".#.", "..."),
            new Case("negative sizes draw nothing", g -> {
                g.fillRect(2, 2, -2, 2);
                g.fillRect(0, 0, 2, 0);
                g.drawRect(2, 2, 1, -1);
            }, "...", "...", "..."),
            new Case("drawRoundRect", g -> g.drawRoundRect(1, 1, 9, 6, 4, 4),
                    "............",
                    "..########..",
                    ".#........#.",
                    ".#........#.",
                    ".#........#.",
                    ".#........#.",
                    ".#........#.",
                    "..########..",
                    "............"),
            new Case("fillRoundRect", g -> g.fillRoundRect(1, 1, 9, 6, 4, 4),
                    "...........",
                    "..#######..",
                    ".#########.",
                    ".#########.",
                    ".#########.",
                    ".#########.",
                    "..#######..",
                    "..........."),
            new Case("drawRoundRect without arcs is drawRect",
                    g -> g.drawRoundRect(0, 0, 3, 2, 0, 0),
                    "####", "#..#", "####"),
            // Arcs: angles counter-clockwise from 3 o'clock.
            new Case("drawArc circle", g -> g.drawArc(1, 1, 4, 4, 0, 360),
                    ".......",
                    "..###..",
                    ".#...#.",
                    ".#...#.",
                    ".#...#.",
                    "..###..",
                    "......."),
            new Case("fillArc circle", g -> g.fillArc(1, 1, 4, 4, 0, 360),
                    "......",
                    "..##..",
                    ".####.",
                    ".####.",
                    "..##..",
                    "......"),
            new Case("drawArc ellipse", g -> g.drawArc(1, 1, 9, 6, 0, 360),
                    "............",
                    "...######...",
                    "..#......#..",
                    ".#........#.",
                    ".#........#.",
                    ".#........#.",
                    "..#......#..",
                    "...######...",
                    "............"),
            new Case("fillArc upper right quarter", g -> g.fillArc(1, 1, 10, 7, 0, 90),
                    "............",
                    "......###...",
                    "......####..",
                    "......#####.",
                    "......#####.",
                    "............",
                    "............",
                    "............",
                    "............"),
            new Case("fillArc negative arc runs clockwise", g -> g.fillArc(1, 1, 10, 7, 90, -180),
                    "............",
                    "......###...",
                    "......####..",
                    "......#####.",
                    "......#####.",
                    "......#####.",
                    "......####..",
                    "......###...",
                    "............"),
            new Case("fillArc left half from a negative start",
                    g -> g.fillArc(0, 0, 4, 4, -270, 180),
                    ".#..", "##..", "##..", ".#.."),
            new Case("drawArc from 45 degrees for 270", g -> g.drawArc(1, 1, 10, 7, 45, 270),
                    "............",
                    "....#####...",
                    "..##.....#..",
                    ".#..........",
                    ".#..........",
                    ".#..........",
                    ".#..........",
                    "..##.....#..",
                    "....#####..."),
            new Case("fillArc of no width draws nothing", g -> g.fillArc(0, 0, 0, 3, 0, 360),
                    "...", "...", "..."),
            new Case("fillTriangle", g -> g.fillTriangle(1, 1, 6, 1, 1, 6),
                    "........",
                    ".####...",
                    ".###....",
                    ".##.....",
                    ".#......",
                    "........"),
            new Case("two triangles sharing an edge fill a rectangle exactly", g -> {
                g.fillTriangle(0, 0, 4, 0, 4, 3);
                g.fillTriangle(0, 0, 4, 3, 0, 3);
            }, "####.", "####.", "####.", "....."),
            // Translation and clip.
            new Case("translated", g -> {
                g.translate(2, 1);
                g.fillRect(0, 0, 2, 1);
            }, ".....", "..##.", "....."),
            new Case("clipped to the clip rectangle", g -> {
                g.clipRect(1, 1, 2, 2);
                g.fillRect(-10, -10, 30, 30);
            }, "....", ".##.", ".##.", "...."),
            new Case("clipRect intersects, setClip replaces", g -> {
                g.clipRect(0, 0, 2, 4);
                g.clipRect(1, 0, 3, 4);
                g.fillRect(0, 0, 4, 1);
                g.setClip(0, 2, 4, 1);
                g.fillRect(0, 0, 4, 4);
            }, ".#..", "....", "####", "...."),
            new Case("the clip moves with the translation", g -> {
                g.clipRect(0, 0, 2, 2);
                g.translate(1, 1);
                g.drawLine(-1, 0, 3, 0);
            }, "....", "##..", "....", "...."),
            new Case("clip outside the image", g -> {
                g.setClip(-5, -5, 7, 7);
                g.drawArc(-3, -3, 9, 9, 0, 360);
                g.fillRect(3, 3, 1, 1);
            }, "....", "....", "....", "...."),
        };
        for (Case c : cases) {
            check(c);
        }
        checkColours();
        for (String failure : failures) {
            System.out.println(failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static void check(Case c) {
        int width = c.picture()[0].length();
        int height = c.picture().length;
        Image image = Image.createImage(width, height);
        Graphics g = image.getGraphics();
        g.setColor(0);
        try {
            c.draw().accept(g);
        } catch (RuntimeException e) {
            failures.add(c.name() + ": threw " + e);
            return;
        }
        String got = picture(image);
        String expected = String.join("\n", c.picture());
        if (!got.equals(expected)) {
            failures.add(c.name() + ": got\n" + got + "\nexpected\n" + expected);
        }
    }

    private static String picture(Image image) {
        int w = image.getWidth();
        int h = image.getHeight();
        int[] argb = new int[w * h];
        image.getRGB(argb, 0, w, 0, 0, w, h);
        StringBuilder out = new StringBuilder();
        for (int y = 0; y < h; y++) {
            if (y > 0) out.append('\n');
            for (int x = 0; x < w; x++) {
                int p = argb[y * w + x];
                out.append(p == 0xff000000 ? '#' : p == 0xffffffff ? '.' : '?');
            }
        }
        return out.toString();
    }

    // Colours: 24 bits kept, drawn fully opaque.
    private static void checkColours() {
        Image image = Image.createImage(2, 1);
        Graphics g = image.getGraphics();
        g.setColor(0x7f123456);
        g.fillRect(0, 0, 1, 1);
        g.setColor(1, 2, 3);
        g.drawLine(1, 0, 1, 0);
        int[] argb = new int[2];
        image.getRGB(argb, 0, 2, 0, 0, 2, 1);
        expect("colour drawn", argb[0], 0xff123456);
        expect("colour from components drawn", argb[1], 0xff010203);
        expect("getColor", g.getColor(), 0x010203);
        g.setGrayScale(77);
        expect("getGrayScale", g.getGrayScale(), 77);
        expect("grey colour", g.getColor(), 0x4d4d4d);
        g.setColor(0xffffff);
        expect("white's grey", g.getGrayScale(), 255);
        g.setColor(0x0000ff);
        if (g.getGrayScale() >= 128) {
            failures.add("blue is as bright as " + g.getGrayScale());
        }
        Runnable[] refused = {
            () -> g.setColor(256, 0, 0),
            () -> g.setColor(0, -1, 0),
            () -> g.setGrayScale(256),
            () -> g.setStrokeStyle(2),
        };
        for (int i = 0; i < refused.length; i++) {
            try {
                refused[i].run();
                failures.add("bad argument " + i + " accepted");
            } catch (IllegalArgumentException expected) {
            }
        }
    }

    private static void expect(String what, int got, int expected) {
        if (got != expected) {
            failures.add(String.format("%s: %08x, expected %08x", what, got, expected));
        }
    }
}
