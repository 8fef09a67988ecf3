package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// A game draws into its own off-screen image, which starts white and is as large as the
// canvas can get (the whole screen). Flushing copies it to the screen as one frame; the keys come
// from the device through the game package's PlatformBridge.
public abstract class GameCanvas extends Canvas {
    // Each is 1 shifted by the game action's value, so the values are the ones phones use.
    public static final int UP_PRESSED = 1 << Canvas.UP;
    public static final int DOWN_PRESSED = 1 << Canvas.DOWN;
    public static final int LEFT_PRESSED = 1 << Canvas.LEFT;
    public static final int RIGHT_PRESSED = 1 << Canvas.RIGHT;
    public static final int FIRE_PRESSED = 1 << Canvas.FIRE;
    public static final int GAME_A_PRESSED = 1 << Canvas.GAME_A;
    public static final int GAME_B_PRESSED = 1 << Canvas.GAME_B;
    public static final int GAME_C_PRESSED = 1 << Canvas.GAME_C;
    public static final int GAME_D_PRESSED = 1 << Canvas.GAME_D;

    private final Image buffer;

    protected GameCanvas(boolean suppressKeyEvents) {
        // Full-screen mode may be set later, so the buffer fits the whole screen from the start.
        PlatformBridge bridge = PlatformBridge.get();
        buffer = Image.createImage(getWidth(), Math.max(getHeight(), bridge.screenHeight()));
        bridge.suppressKeyEvents(this, suppressKeyEvents);
    }

    // Every call gives a new Graphics with its own translation, clip, colour and font.
    protected Graphics getGraphics() {
        return buffer.getGraphics();
    }

    public int getKeyStates() {
        return PlatformBridge.get().keyStates(this);
    }

    public void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        g.drawImage(buffer, 0, 0, Graphics.TOP | Graphics.LEFT);
    }

    public void flushGraphics(int x, int y, int width, int height) {
        if (width > 0 && height > 0) {
            PlatformBridge.get().flush(this, buffer, x, y, width, height);
        }
    }

    public void flushGraphics() {
        PlatformBridge.get().flush(this, buffer, 0, 0, buffer.getWidth(), buffer.getHeight());
    }
}
