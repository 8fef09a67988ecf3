import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Images and RGB data drawn onto a mutable image: placement, clipping and alpha. */
public final class GraphicsImageTest {
    private static final List<String> failures = new ArrayList<>();
    private static final int WHITE = 0xffffffff;
    private static final int RED = 0xffff0000;
    private static final int BLUE = 0xff0000ff;

    public static void main(String[] args) {
        // Alpha: 0 leaves white, 255 covers it, 0x80 mixes about half of each.
        int[] pixels = {0x00ff0000, 0xffff0000, 0x800000ff, 0x4000ff00};
        int[] blended = {WHITE, RED, 0xff7f7fff, 0xffbfffbf};
        Image rgba = Image.createRGBImage(pixels, 4, 1, true);
        Image target = Image.createImage(4, 1);
        target.getGraphics().drawImage(rgba, 0, 0, 0);
        expectRow("drawImage blends by alpha", target, 0, blended, 1);
        target = Image.createImage(4, 1);
        target.getGraphics().drawRGB(pixels, 0, 4, 0, 0, 4, 1, true);
        expectRow("drawRGB with alpha blends", target, 0, blended, 1);
        target = Image.createImage(4, 1);
        target.getGraphics().drawRGB(pixels, 0, 4, 0, 0, 4, 1, false);
        expectRow("drawRGB without alpha is opaque", target, 0,
                new int[] {RED, RED, BLUE, 0xff00ff00}, 0);
        Image opaque = Image.createRGBImage(pixels, 4, 1, false);
        target = Image.createImage(4, 1);
        target.getGraphics().drawImage(opaque, 0, 0, 0);
        expectRow("RGB image made without alpha", target, 0,
                new int[] {RED, RED, BLUE, 0xff00ff00}, 0);

        // drawRGB reads rows scanlength apart from offset; negative runs upwards.
        int[] data = {0, 0, RED, BLUE, 0, BLUE, RED, 0};
        target = Image.createImage(2, 2);
        target.getGraphics().drawRGB(data, 2, 4, 0, 0, 2, 2, false);
        expectRow("drawRGB first row", target, 0, new int[] {RED, BLUE}, 0);
        expectRow("drawRGB second row", target, 1, new int[] {RED, 0xff000000}, 0);
        target = Image.createImage(2, 2);
        target.getGraphics().drawRGB(data, 6, -4, 0, 0, 2, 2, false);
        expectRow("drawRGB upwards first row", target, 0, new int[] {RED, 0xff000000}, 0);
        expectRow("drawRGB upwards second row", target, 1, new int[] {RED, BLUE}, 0);

        // Anchors for images: VCENTER is allowed, the point moves by half the size.
        Image dot = Image.createRGBImage(new int[] {RED, RED, RED, RED}, 2, 2, false);
        int[][] anchors = {
            {0, 3, 3},
            {Graphics.TOP | Graphics.LEFT, 3, 3},
            {Graphics.VCENTER | Graphics.HCENTER, 2, 2},
            {Graphics.BOTTOM | Graphics.RIGHT, 1, 1},
            {Graphics.TOP | Graphics.RIGHT, 1, 3},
            {Graphics.VCENTER | Graphics.LEFT, 3, 2},
        };
        for (int[] a : anchors) {
            target = Image.createImage(6, 6);
            target.getGraphics().drawImage(dot, 3, 3, a[0]);
            expectBox("drawImage anchor " + a[0], target, a[1], a[2], 2, 2);
        }

        // Clipped and translated.
        target = Image.createImage(6, 6);
        Graphics g = target.getGraphics();
        g.translate(1, 1);
        g.clipRect(0, 0, 3, 2);
        g.drawImage(Image.createRGBImage(new int[25], 5, 5, false), -1, -1, 0);
        expectBox("drawImage clipped", target, 1, 1, 3, 2);
        target = Image.createImage(6, 6);
        g = target.getGraphics();
        g.setClip(2, 2, 1, 1);
        g.drawRGB(new int[36], 0, 6, 0, 0, 6, 6, false);
        expectBox("drawRGB clipped", target, 2, 2, 1, 1);

        // copyArea, overlapping areas too.
        target = Image.createImage(4, 1);
        g = target.getGraphics();
        g.drawRGB(new int[] {RED, BLUE}, 0, 2, 0, 0, 2, 1, false);
        g.copyArea(0, 0, 2, 1, 1, 0, 0);
        expectRow("copyArea overlapping", target, 0, new int[] {RED, RED, BLUE, WHITE}, 0);
        g.copyArea(0, 0, 2, 1, 4, 0, Graphics.TOP | Graphics.RIGHT);
        expectRow("copyArea anchored", target, 0, new int[] {RED, RED, RED, RED}, 0);

        refusals();
        for (String failure : failures) {
            System.out.println(failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static void refusals() {
        Image target = Image.createImage(4, 4);
        Graphics g = target.getGraphics();
        Image dot = Image.createImage(1, 1);
        Object[][] cases = {
            {"drawImage null", NullPointerException.class, (Runnable) () ->
                    g.drawImage(null, 0, 0, 0)},
            {"drawImage BASELINE", IllegalArgumentException.class, (Runnable) () ->
                    g.drawImage(dot, 0, 0, Graphics.BASELINE | Graphics.LEFT)},
            {"drawImage two horizontal anchors", IllegalArgumentException.class, (Runnable) () ->
                    g.drawImage(dot, 0, 0, Graphics.LEFT | Graphics.RIGHT | Graphics.TOP)},
            {"drawImage no vertical anchor", IllegalArgumentException.class, (Runnable) () ->
                    g.drawImage(dot, 0, 0, Graphics.LEFT)},
            {"drawRGB null", NullPointerException.class, (Runnable) () ->
                    g.drawRGB(null, 0, 1, 0, 0, 1, 1, false)},
            {"drawRGB beyond the array", ArrayIndexOutOfBoundsException.class, (Runnable) () ->
                    g.drawRGB(new int[3], 0, 2, 0, 0, 2, 2, false)},
            {"copyArea outside", IllegalArgumentException.class, (Runnable) () ->
                    g.copyArea(3, 3, 2, 1, 0, 0, 0)},
        };
        for (Object[] c : cases) {
            try {
                ((Runnable) c[2]).run();
                failures.add(c[0] + ": accepted");
            } catch (RuntimeException e) {
                if (!((Class<?>) c[1]).isInstance(e)) {
                    failures.add(c[0] + ": threw " + e);
                }
            }
        }
    }

    // Whether ROW of IMAGE is EXPECTED, each channel within SLACK.
    private static void expectRow(String name, Image image, int row, int[] expected,
            int slack) {
        int[] got = new int[expected.length];
        image.getRGB(got, 0, got.length, 0, row, got.length, 1);
        for (int i = 0; i < got.length; i++) {
            for (int shift = 0; shift < 32; shift += 8) {
                int a = (got[i] >>> shift) & 0xff;
                int b = (expected[i] >>> shift) & 0xff;
                if (Math.abs(a - b) > slack) {
                    failures.add(String.format("%s: pixel %d is %08x, expected %08x", name, i,
                            got[i], expected[i]));
                    break;
                }
            }
        }
    }

    // Whether exactly the W x H pixels at X, Y of IMAGE are not white.
    private static void expectBox(String name, Image image, int x, int y, int w, int h) {
        int width = image.getWidth();
        int[] argb = new int[width * image.getHeight()];
        image.getRGB(argb, 0, width, 0, 0, width, image.getHeight());
        for (int i = 0; i < argb.length; i++) {
            int px = i % width;
            int py = i / width;
            boolean inside = px >= x && px < x + w && py >= y && py < y + h;
            if (inside == (argb[i] == WHITE)) {
                failures.add(name + ": pixel " + px + "," + py + " is "
                        + Integer.toHexString(argb[i]));
                return;
            }
        }
    }
}
