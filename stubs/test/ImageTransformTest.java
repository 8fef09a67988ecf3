import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Sprite;

/**
 * The eight transforms, through Image.createImage(image, x, y, w, h, transform) and
 * Graphics.drawRegion, on a 3 x 2 region whose pixels are told apart by the letters A..F.
 */
public final class ImageTransformTest {
    private static final List<String> failures = new ArrayList<>();
    private static final String LETTERS = "ABCDEF";

    record Case(String name, int transform, String... rows) {}

    public static void main(String[] args) {
        Case[] cases = {
            new Case("TRANS_NONE", Sprite.TRANS_NONE, "ABC", "DEF"),
            new Case("TRANS_ROT90", Sprite.TRANS_ROT90, "DA", "EB", "FC"),
            new Case("TRANS_ROT180", Sprite.TRANS_ROT180, "FED", "CBA"),
            new Case("TRANS_ROT270", Sprite.TRANS_ROT270, "CF", "BE", "AD"),
            new Case("TRANS_MIRROR", Sprite.TRANS_MIRROR, "CBA", "FED"),
            new Case("TRANS_MIRROR_ROT90", Sprite.TRANS_MIRROR_ROT90, "FC", "EB", "DA"),
            new Case("TRANS_MIRROR_ROT180", Sprite.TRANS_MIRROR_ROT180, "DEF", "ABC"),
            new Case("TRANS_MIRROR_ROT270", Sprite.TRANS_MIRROR_ROT270, "AD", "BE", "CF"),
        };
        // The region sits at 1, 1 of a larger image framed in black.
        int[] argb = new int[5 * 4];
        java.util.Arrays.fill(argb, 0xff000000);
        for (int i = 0; i < 6; i++) {
            argb[(1 + i / 3) * 5 + 1 + i % 3] = colour(i);
        }
        Image source = Image.createRGBImage(argb, 5, 4, true);
        for (Case c : cases) {
            Image region = Image.createImage(source, 1, 1, 3, 2, c.transform());
            if (region.isMutable()) {
                failures.add(c.name() + ": the region is mutable");
            }
            compare(c.name() + " createImage", region, 0, 0, c.rows());
            // Drawn with each anchor: the anchor places the turned region.
            int w = c.rows()[0].length();
            int h = c.rows().length;
            int[][] anchors = {
                {Graphics.TOP | Graphics.LEFT, 0, 0},
                {Graphics.BOTTOM | Graphics.RIGHT, w, h},
                {Graphics.VCENTER | Graphics.HCENTER, w / 2, h / 2},
            };
            for (int[] anchor : anchors) {
                Image target = Image.createImage(10, 10);
                target.getGraphics().drawRegion(source, 1, 1, 3, 2, c.transform(), 5, 5,
                        anchor[0]);
                compare(c.name() + " drawRegion anchor " + anchor[0], target, 5 - anchor[1],
                        5 - anchor[2], c.rows());
            }
        }
        checkRefusals(source);
        for (String failure : failures) {
            System.out.println(failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static int colour(int letter) {
        return 0xff000000 | (letter + 1) * 0x102030;
    }

    // Whether IMAGE holds ROWS (letters) at X, Y.
    private static void compare(String name, Image image, int x, int y, String[] rows) {
        int w = rows[0].length();
        int h = rows.length;
        int[] argb = new int[w * h];
        try {
            image.getRGB(argb, 0, w, x, y, w, h);
        } catch (RuntimeException e) {
            failures.add(name + ": " + e);
            return;
        }
        StringBuilder got = new StringBuilder();
        for (int i = 0; i < argb.length; i++) {
            if (i > 0 && i % w == 0) got.append('/');
            int letter = -1;
            for (int l = 0; l < 6; l++) {
                if (argb[i] == colour(l)) letter = l;
            }
            got.append(letter < 0 ? '?' : LETTERS.charAt(letter));
        }
        String expected = String.join("/", rows);
        if (!got.toString().equals(expected)) {
            failures.add(name + ": " + got + ", expected " + expected);
        }
    }

    private static void checkRefusals(Image source) {
        Image target = Image.createImage(4, 4);
        Graphics g = target.getGraphics();
        Object[][] cases = {
            {"transform 8", (Runnable) () -> Image.createImage(source, 0, 0, 1, 1, 8)},
            {"region outside", (Runnable) () -> Image.createImage(source, 3, 0, 3, 1, 0)},
            {"empty region", (Runnable) () -> Image.createImage(source, 0, 0, 0, 1, 0)},
            {"drawRegion transform -1", (Runnable) () -> g.drawRegion(source, 0, 0, 1, 1, -1, 0,
                    0, 0)},
            {"drawRegion outside", (Runnable) () -> g.drawRegion(source, 4, 3, 2, 1, 0, 0, 0,
                    0)},
            {"drawRegion onto itself", (Runnable) () -> g.drawRegion(target, 0, 0, 1, 1, 0, 0,
                    0, 0)},
            {"drawRegion BASELINE", (Runnable) () -> g.drawRegion(source, 0, 0, 1, 1, 0, 0, 0,
                    Graphics.BASELINE | Graphics.LEFT)},
        };
        for (Object[] c : cases) {
            try {
                ((Runnable) c[1]).run();
                failures.add(c[0] + ": accepted");
            } catch (IllegalArgumentException expected) {
            }
        }
    }
}
