import java.awt.image.BufferedImage;
import java.io.ByteArrayOutputStream;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.Image;

/** Images made from PNG bytes hold the pixels of the file, transparency included. */
public final class ImageDecodeTest {
    public static void main(String[] args) throws Exception {
        BufferedImage png = new BufferedImage(3, 2, BufferedImage.TYPE_INT_ARGB);
        int[] argb = {0xffff0000, 0x8000ff00, 0x00000000, 0xff0000ff, 0xffffffff, 0xff123456};
        png.setRGB(0, 0, 3, 2, argb, 0, 3);
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        ImageIO.write(png, "png", bytes);
        byte[] data = bytes.toByteArray();

        Image image = Image.createImage(data, 0, data.length);
        int[] read = new int[6];
        image.getRGB(read, 0, 3, 0, 0, 3, 2);
        int failures = 0;
        if (image.getWidth() != 3 || image.getHeight() != 2 || image.isMutable()) {
            System.out.println("size or mutability wrong");
            failures++;
        }
        for (int i = 0; i < argb.length; i++) {
            // A fully transparent pixel's colour carries no meaning.
            boolean same = argb[i] >>> 24 == 0 ? read[i] >>> 24 == 0 : read[i] == argb[i];
            if (!same) {
                System.out.printf("pixel %d: %08x, expected %08x%n", i, read[i], argb[i]);
                failures++;
            }
        }
        try {
            Image.createImage(new byte[] {1, 2, 3}, 0, 3);
            System.out.println("bytes that are no image were accepted");
            failures++;
        } catch (IllegalArgumentException expected) {
        }
        System.exit(failures == 0 ? 0 : 1);
    }
}
