import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Font metrics, and text drawn where the metrics and the anchor say. */
public final class FontTextTest {
    private static final List<String> failures = new ArrayList<>();
    private static final int[] SIZES = {Font.SIZE_SMALL, Font.SIZE_MEDIUM, Font.SIZE_LARGE};
    private static final int[] STYLES = {Font.STYLE_PLAIN, Font.STYLE_BOLD, Font.STYLE_ITALIC,
        Font.STYLE_UNDERLINED, Font.STYLE_BOLD | Font.STYLE_ITALIC | Font.STYLE_UNDERLINED};
    private static final String TEXT = "Wg|_H\u00e9";

    public static void main(String[] args) {
        for (int size : SIZES) {
            for (int style : STYLES) {
                Font font = Font.getFont(Font.FACE_PROPORTIONAL, style, size);
                String name = "size " + size + " style " + style;
                checkMetrics(name, font);
                checkInk(name, font);
                checkAnchors(name, font);
            }
        }
        Font font = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD | Font.STYLE_ITALIC,
                Font.SIZE_LARGE);
        if (font.getFace() != Font.FACE_SYSTEM || font.getSize() != Font.SIZE_LARGE
                || !font.isBold() || !font.isItalic() || font.isUnderlined() || font.isPlain()) {
            failures.add("getters do not give back the font asked for");
        }
        if (Font.getDefaultFont() == null || Font.getFont(Font.FONT_INPUT_TEXT) == null
                || !Font.getDefaultFont().isPlain()) {
            failures.add("no plain default font");
        }
        if (Font.getFont(0, 0, Font.SIZE_SMALL).getHeight()
                >= Font.getFont(0, 0, Font.SIZE_LARGE).getHeight()) {
            failures.add("small is not smaller than large");
        }
        checkRefusals();
        for (String failure : failures) {
            System.out.println(failure);
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    private static void checkMetrics(String name, Font font) {
        int sum = 0;
        for (int i = 0; i < TEXT.length(); i++) {
            sum += font.charWidth(TEXT.charAt(i));
        }
        char[] chars = ("x" + TEXT).toCharArray();
        if (font.stringWidth(TEXT) != sum || font.charsWidth(chars, 1, TEXT.length()) != sum
                || font.substringWidth("x" + TEXT + "y", 1, TEXT.length()) != sum) {
            failures.add(name + ": widths disagree");
        }
        int baseline = font.getBaselinePosition();
        if (baseline <= 0 || baseline >= font.getHeight()) {
            failures.add(name + ": baseline " + baseline + " of " + font.getHeight());
        }
    }

    // The ink of text drawn at the top left corner lies in stringWidth x getHeight; capitals
    // stand on the baseline, and an underline runs the whole width.
    private static void checkInk(String name, Font font) {
        int[] box = ink(font, TEXT);
        int width = font.stringWidth(TEXT);
        if (box == null || box[0] < 0 || box[1] < 0 || box[2] >= width
                || box[3] >= font.getHeight()) {
            failures.add(name + ": ink " + java.util.Arrays.toString(box) + " outside " + width
                    + "x" + font.getHeight());
        }
        int[] capital = ink(font, "H");
        if (capital == null || capital[3] != font.getBaselinePosition() - 1
                && !font.isUnderlined()) {
            failures.add(name + ": H does not stand on the baseline: "
                    + java.util.Arrays.toString(capital));
        }
        if (font.isUnderlined() && (box == null || box[0] != 0 || box[2] != width - 1)) {
            failures.add(name + ": underline does not run the whole width");
        }
        if (ink(font, "\u00e9") == null) {
            failures.add(name + ": a character outside ASCII draws nothing");
        }
    }

    // Each anchor puts the text where TOP | LEFT at the corner the metrics give puts it.
    private static void checkAnchors(String name, Font font) {
        int w = font.stringWidth(TEXT);
        int h = font.getHeight();
        int[][] anchors = {
            {0, 0, 0},
            {Graphics.TOP | Graphics.LEFT, 0, 0},
            {Graphics.TOP | Graphics.HCENTER, w / 2, 0},
            {Graphics.TOP | Graphics.RIGHT, w, 0},
            {Graphics.BASELINE | Graphics.LEFT, 0, font.getBaselinePosition()},
            {Graphics.BASELINE | Graphics.HCENTER, w / 2, font.getBaselinePosition()},
            {Graphics.BOTTOM | Graphics.RIGHT, w, h},
        };
        for (int[] a : anchors) {
            Image anchored = Image.createImage(w * 2 + 4, h * 2 + 4);
            Graphics g = anchored.getGraphics();
            g.setFont(font);
            g.drawString(TEXT, w + 2, h + 2, a[0]);
            Image plain = Image.createImage(w * 2 + 4, h * 2 + 4);
            g = plain.getGraphics();
            g.setFont(font);
            g.drawChars(TEXT.toCharArray(), 0, TEXT.length(), w + 2 - a[1], h + 2 - a[2],
                    Graphics.TOP | Graphics.LEFT);
            if (!java.util.Arrays.equals(argb(anchored), argb(plain))) {
                failures.add(name + ": anchor " + a[0] + " misplaces the text");
            }
        }
    }

    // The smallest box around the non-white pixels of STR drawn at 0, 0 in black, as
    // {left, top, right, bottom}, or null when there are none.
    private static int[] ink(Font font, String str) {
        int w = font.stringWidth(str) + 8;
        int h = font.getHeight() + 8;
        Image image = Image.createImage(w, h);
        Graphics g = image.getGraphics();
        g.setFont(font);
        g.translate(4, 4);
        g.setColor(0x123456);
        g.drawString(str, 0, 0, Graphics.TOP | Graphics.LEFT);
        int[] argb = argb(image);
        int[] box = null;
        for (int i = 0; i < argb.length; i++) {
            if (argb[i] == 0xffffffff) continue;
            if (argb[i] != 0xff123456) {
                failures.add("text drawn in " + Integer.toHexString(argb[i]));
            }
            int x = i % w - 4;
            int y = i / w - 4;
            if (box == null) box = new int[] {x, y, x, y};
            box[0] = Math.min(box[0], x);
            box[1] = Math.min(box[1], y);
            box[2] = Math.max(box[2], x);
            box[3] = Math.max(box[3], y);
        }
        return box;
    }

    private static int[] argb(Image image) {
        int w = image.getWidth();
        int[] argb = new int[w * image.getHeight()];
        image.getRGB(argb, 0, w, 0, 0, w, image.getHeight());
        return argb;
    }

    private static void checkRefusals() {
        Graphics g = Image.createImage(4, 4).getGraphics();
        Font font = Font.getDefaultFont();
        Object[][] cases = {
            {"face 1", IllegalArgumentException.class, (Runnable) () -> Font.getFont(1, 0, 0)},
            {"style 8", IllegalArgumentException.class, (Runnable) () -> Font.getFont(0, 8, 0)},
            {"size 4", IllegalArgumentException.class, (Runnable) () -> Font.getFont(0, 0, 4)},
            {"font kind 2", IllegalArgumentException.class, (Runnable) () -> Font.getFont(2)},
            {"text VCENTER", IllegalArgumentException.class, (Runnable) () ->
                    g.drawString("a", 0, 0, Graphics.VCENTER | Graphics.LEFT)},
            {"text without horizontal anchor", IllegalArgumentException.class, (Runnable) () ->
                    g.drawString("a", 0, 0, Graphics.TOP)},
            {"text with two vertical anchors", IllegalArgumentException.class, (Runnable) () ->
                    g.drawChar('a', 0, 0, Graphics.TOP | Graphics.BOTTOM | Graphics.LEFT)},
            {"drawString null", NullPointerException.class, (Runnable) () ->
                    g.drawString(null, 0, 0, 0)},
            {"drawSubstring beyond", StringIndexOutOfBoundsException.class, (Runnable) () ->
                    g.drawSubstring("abc", 2, 2, 0, 0, 0)},
            {"drawChars beyond", ArrayIndexOutOfBoundsException.class, (Runnable) () ->
                    g.drawChars(new char[2], 1, 2, 0, 0, 0)},
            {"substringWidth beyond", StringIndexOutOfBoundsException.class, (Runnable) () ->
                    font.substringWidth("abc", -1, 2)},
            {"charsWidth beyond", ArrayIndexOutOfBoundsException.class, (Runnable) () ->
                    font.charsWidth(new char[2], 0, 3)},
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
}
