package javax.microedition.lcdui;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.imageio.ImageIO;

/**
 * The device beneath the lcdui classes when they run on the JDK: images are decoded by ImageIO
 * and resources come from the suite's class loader, which the emulator sets before it starts the
 * MIDlet. Loaded by name by {@link PlatformBridge#get()}.
 */
public class JdkPlatformBridge extends PlatformBridge {
    private static volatile ClassLoader suite = JdkPlatformBridge.class.getClassLoader();

    public JdkPlatformBridge() {}

    /** Where the running suite's resources are found: the loader of its JAR. */
    public static void setSuiteLoader(ClassLoader loader) {
        suite = loader;
    }

    @Override
    int[] decodeImage(byte[] data, int offset, int length, int[] size) {
        BufferedImage image;
        try {
            image = ImageIO.read(new ByteArrayInputStream(data, offset, length));
        } catch (IOException | RuntimeException e) {
            throw new IllegalArgumentException("not an image: " + e.getMessage());
        }
        if (image == null) throw new IllegalArgumentException("not an image");
        size[0] = image.getWidth();
        size[1] = image.getHeight();
        return image.getRGB(0, 0, size[0], size[1], null, 0, size[0]);
    }

    @Override
    InputStream openResource(String name) {
        String path = name.startsWith("/") ? name.substring(1) : name;
        return suite.getResourceAsStream(path);
    }
}
