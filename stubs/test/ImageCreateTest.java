import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.JdkPlatformBridge;

/** The ways to make an image, what each gives, and how each refuses. */
public final class ImageCreateTest {
    private static final List<String> failures = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        Image blank = Image.createImage(3, 2);
        expect("new image is mutable", blank.isMutable(), true);
        expect("new image size", blank.getWidth() + "x" + blank.getHeight(), "3x2");
        expect("new image is white", argb(blank)[5], 0xffffffff);

        // An immutable copy keeps the pixels the mutable image had.
        blank.getGraphics().fillRect(0, 0, 1, 1);
        Image copy = Image.createImage(blank);
        blank.getGraphics().fillRect(0, 0, 3, 2);
        expect("copy is immutable", copy.isMutable(), false);
        expect("copy keeps the old pixels", argb(copy)[1], 0xffffffff);
        expect("copy keeps the drawn pixel", argb(copy)[0], 0xff000000);

        int[] rgb = {0x10203040, 0x00000000, 0xff112233, 0x80808080};
        Image withAlpha = Image.createRGBImage(rgb, 2, 2, true);
        Image withoutAlpha = Image.createRGBImage(rgb, 2, 2, false);
        expect("RGB image keeps alpha", argb(withAlpha)[0], 0x10203040);
        expect("RGB image without alpha is opaque", argb(withoutAlpha)[0], 0xff203040);
        expect("RGB image is immutable", withAlpha.isMutable(), false);
        rgb[0] = 0;
        expect("RGB image copies the array", argb(withAlpha)[0], 0x10203040);

        // getRGB with an offset and a scan length wider than the area.
        int[] out = new int[7];
        withAlpha.getRGB(out, 1, 3, 0, 0, 2, 2);
        expect("getRGB places rows", java.util.Arrays.toString(out),
                java.util.Arrays.toString(new int[] {0, 0x10203040, 0, 0, 0xff112233,
                    0x80808080, 0}));

        // Resources come from the suite's JAR through the platform bridge.
        Path suite = Files.createTempDirectory("suite");
        Files.createDirectories(suite.resolve("gfx"));
        Files.write(suite.resolve("gfx/dot.png"), png(0xff00ff00));
        Files.write(suite.resolve("broken.png"), new byte[] {1, 2, 3});
        JdkPlatformBridge.setSuiteLoader(new URLClassLoader(new URL[] {suite.toUri().toURL()},
                null));
        Image dot = Image.createImage("/gfx/dot.png");
        expect("resource image", argb(dot)[0], 0xff00ff00);
        expect("resource image is immutable", dot.isMutable(), false);
        Image streamed = Image.createImage(new ByteArrayInputStream(png(0xff0000ff)));
        expect("stream image", argb(streamed)[0], 0xff0000ff);

        Object[][] refusals = {
            {"missing resource", IOException.class, (Task) () -> Image.createImage("/none.png")},
            {"undecodable resource", IOException.class, (Task) () ->
                    Image.createImage("/broken.png")},
            {"undecodable stream", IOException.class, (Task) () ->
                    Image.createImage(new ByteArrayInputStream(new byte[] {9, 9}))},
            {"null name", NullPointerException.class, (Task) () ->
                    Image.createImage((String) null)},
            {"bytes beyond the array", ArrayIndexOutOfBoundsException.class, (Task) () ->
                    Image.createImage(new byte[4], 2, 3)},
            {"zero width", IllegalArgumentException.class, (Task) () ->
                    Image.createImage(0, 5)},
            {"negative height", IllegalArgumentException.class, (Task) () ->
                    Image.createImage(5, -1)},
            {"RGB array too short", ArrayIndexOutOfBoundsException.class, (Task) () ->
                    Image.createRGBImage(new int[3], 2, 2, false)},
            {"RGB null", NullPointerException.class, (Task) () ->
                    Image.createRGBImage(null, 1, 1, false)},
            {"RGB zero size", IllegalArgumentException.class, (Task) () ->
                    Image.createRGBImage(new int[1], 0, 1, false)},
            {"graphics of an immutable image", IllegalStateException.class, (Task) () ->
                    dot.getGraphics()},
            {"getRGB outside", IllegalArgumentException.class, (Task) () ->
                    dot.getRGB(new int[4], 0, 2, 0, 0, 2, 2)},
            {"getRGB short scan", IllegalArgumentException.class, (Task) () ->
                    withAlpha.getRGB(new int[4], 0, 1, 0, 0, 2, 2)},
            {"getRGB beyond the array", ArrayIndexOutOfBoundsException.class, (Task) () ->
                    withAlpha.getRGB(new int[3], 0, 2, 0, 0, 2, 2)},
            {"getRGB null", NullPointerException.class, (Task) () ->
                    withAlpha.getRGB(null, 0, 2, 0, 0, 2, 2)},
        };
        for (Object[] c : refusals) {
            try {
                ((Task) c[2]).run();
                failures.add(c[0] + ": accepted");
            } catch (Exception e) {
                if (!((Class<?>) c[1]).isInstance(e)) {
                    failures.add(c[0] + ": threw " + e);
                }
            }
        }
        // A mutable image's Graphics starts with the whole image as its clip.
        Graphics g = Image.createImage(5, 4).getGraphics();
        expect("initial clip", g.getClipX() + "," + g.getClipY() + " " + g.getClipWidth() + "x"
                + g.getClipHeight(), "0,0 5x4");

        for (String failure : failures) {
            System.out.println(failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    interface Task {
        void run() throws Exception;
    }

    private static byte[] png(int pixel) throws IOException {
        BufferedImage image = new BufferedImage(1, 1, BufferedImage.TYPE_INT_ARGB);
        image.setRGB(0, 0, pixel);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ImageIO.write(image, "png", bytes);
        return bytes.toByteArray();
    }

    private static int[] argb(Image image) {
        int w = image.getWidth();
        int[] argb = new int[w * image.getHeight()];
        image.getRGB(argb, 0, w, 0, 0, w, image.getHeight());
        return argb;
    }

    private static void expect(String what, Object got, Object expected) {
        if (!got.equals(expected)) {
            failures.add(what + ": " + (got instanceof Integer i ? Integer.toHexString(i) : got)
                    + ", expected " + (expected instanceof Integer i
                            ? Integer.toHexString(i) : expected));
        }
    }
}
