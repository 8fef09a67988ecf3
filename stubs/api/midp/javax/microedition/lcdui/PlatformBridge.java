package javax.microedition.lcdui;

import java.io.InputStream;

// What the lcdui classes need from the device they run on: its image decoder, the running suite's
// resources and, through the subclass, its screen and keys. A runtime provides the subclass
// javax.microedition.lcdui.JdkPlatformBridge, found by name so that these classes still build for
// a phone without it; without one nothing can be decoded, which is all that compiling against
// these classes needs.
abstract class PlatformBridge {
    private static PlatformBridge instance;

    PlatformBridge() {}

    static synchronized PlatformBridge get() {
        if (instance == null) {
            try {
                instance = (PlatformBridge) Class.forName(
                        "javax.microedition.lcdui.JdkPlatformBridge").newInstance();
            } catch (Throwable none) {
                instance = new Headless();
            }
        }
        return instance;
    }

    // The pixels of the image encoded in data[offset, offset + length) as 0xAARRGGBB, rows from
    // the top; size[0] and size[1] receive its width and height. Throws IllegalArgumentException
    // when the bytes are no image this device reads.
    abstract int[] decodeImage(byte[] data, int offset, int length, int[] size);

    // The resource `name` of the running suite (absolute: "/icon.png" is at the root of its JAR),
    // or null when the suite has none of that name.
    abstract InputStream openResource(String name);

    private static final class Headless extends PlatformBridge {
        int[] decodeImage(byte[] data, int offset, int length, int[] size) {
            throw new IllegalArgumentException("no image decoder on this device");
        }

        InputStream openResource(String name) {
            return null;
        }
    }
}
