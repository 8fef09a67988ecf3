package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Image;

// What GameCanvas needs from the device beyond the public lcdui classes: the keys held on its
// canvas, the choice to keep game keys from keyPressed, and copying its buffer to the screen.
// A runtime provides the subclass javax.microedition.lcdui.game.JdkPlatformBridge, found by
// name; without one no key is ever down and flushing shows nothing.
abstract class PlatformBridge {
    private static PlatformBridge instance;

    PlatformBridge() {}

    static synchronized PlatformBridge get() {
        if (instance == null) {
            try {
                instance = (PlatformBridge) Class.forName(
                        "javax.microedition.lcdui.game.JdkPlatformBridge").newInstance();
            } catch (Throwable none) {
                instance = new Headless();
            }
        }
        return instance;
    }

    // The screen's height, the most a canvas can get; 0 when not known.
    abstract int screenHeight();

    // The game actions held down on `canvas` or pressed since the last call, as bits
    // 1 << action (GameCanvas's UP_PRESSED and the rest).
    abstract int keyStates(Canvas canvas);

    // Whether keys with a game action still reach `canvas`'s keyPressed and the rest.
    abstract void suppressKeyEvents(Canvas canvas, boolean suppress);

    // Copies the area (x, y, width, height) of `buffer` to the same place on the screen at once
    // when `canvas` is shown, and returns when it is there.
    abstract void flush(Canvas canvas, Image buffer, int x, int y, int width, int height);

    private static final class Headless extends PlatformBridge {
        int screenHeight() {
            return 0;
        }

        int keyStates(Canvas canvas) {
            return 0;
        }

        void suppressKeyEvents(Canvas canvas, boolean suppress) {}

        void flush(Canvas canvas, Image buffer, int x, int y, int width, int height) {}
    }
}
