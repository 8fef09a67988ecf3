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

    // The screen's size in pixels; a device without a runtime reports the common 240 x 320.
    int screenWidth() {
        return Displayable.SCREEN_WIDTH;
    }

    int screenHeight() {
        return Displayable.SCREEN_HEIGHT;
    }

    // Whether the screen reports pointer presses and drags, and whether held keys repeat.
    boolean hasPointer() {
        return false;
    }

    boolean hasRepeatEvents() {
        return false;
    }

    // Whether an event thread runs the displays' work; without one, nothing waits for it.
    boolean hasEventThread() {
        return false;
    }

    // `display` has work for the event thread (a repaint, a call, a change of what is shown).
    void wake(Display display) {}

    // Runs `work` on the event thread `delay` milliseconds from now, as if `display` had posted
    // it then. Without an event thread it never runs.
    void postLater(Display display, Runnable work, int delay) {}

    // Whether the calling thread is the event thread.
    boolean isEventThread() {
        return false;
    }

    // A new frame is on the screen, `pixels` being the screen's own (width * height, rows from
    // the top). Called with the display's screen locked, from whichever thread drew the frame.
    void framePainted(int[] pixels, int width, int height) {}

    // The device's vibrator and backlight; false when it has none.
    boolean vibrate(int duration) {
        return false;
    }

    boolean flashBacklight(int duration) {
        return false;
    }

    private static final class Headless extends PlatformBridge {
        int[] decodeImage(byte[] data, int offset, int length, int[] size) {
            throw new IllegalArgumentException("no image decoder on this device");
        }

        InputStream openResource(String name) {
            return null;
        }
    }
}
