package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Image;

/**
 * GameCanvas's door to the device on the JDK: it goes through the lcdui package's own bridge,
 * which holds the display and the keys. Loaded by name by {@link PlatformBridge#get()}.
 */
public class JdkPlatformBridge extends PlatformBridge {
    public JdkPlatformBridge() {}

    @Override
    int screenHeight() {
        return javax.microedition.lcdui.JdkPlatformBridge.screenHeightInPixels();
    }

    @Override
    int keyStates(Canvas canvas) {
        return javax.microedition.lcdui.JdkPlatformBridge.keyStates(canvas);
    }

    @Override
    void suppressKeyEvents(Canvas canvas, boolean suppress) {
        javax.microedition.lcdui.JdkPlatformBridge.suppressGameKeys(canvas, suppress);
    }

    @Override
    void flush(Canvas canvas, Image buffer, int x, int y, int width, int height) {
        javax.microedition.lcdui.JdkPlatformBridge.flush(canvas, buffer, x, y, width, height);
    }
}
