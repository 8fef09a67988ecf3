package javax.microedition.lcdui;

import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.midlet.MIDlet;

// Each MIDlet has its own display. What the game makes current is shown by the event thread,
// which the device runs (PlatformBridge): it tells the old displayable it is hidden and the new
// one it is shown, hands on keys, runs commands, paints the screen and then the calls queued
// with callSerially, one piece of work at a time. The screen is an image of the device's size;
// a Canvas in full-screen mode gets all of it, anything else all but the soft-key bar at the
// bottom, which shows the labels of the first two commands.
public class Display {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int LIST_ELEMENT = 1;
    public static final int CHOICE_GROUP_ELEMENT = 2;
    public static final int ALERT = 3;
    public static final int COLOR_BACKGROUND = 0;
    public static final int COLOR_FOREGROUND = 1;
    public static final int COLOR_HIGHLIGHTED_BACKGROUND = 2;
    public static final int COLOR_HIGHLIGHTED_FOREGROUND = 3;
    public static final int COLOR_BORDER = 4;
    public static final int COLOR_HIGHLIGHTED_BORDER = 5;

    // The colours of the phone's own screens, indexed by the COLOR_ constants.
    private static final int[] COLORS = {0xffffff, 0x000000, 0x3366cc, 0xffffff, 0x808080,
        0x000000};
    // The icon size that fits a list or choice line: the default font's height.
    private static final int ELEMENT_IMAGE_SIZE = 16;
    private static final int SOFT_KEY_BAR_COLOR = 0x202020;
    private static final int SOFT_KEY_LABEL_COLOR = 0xffffff;
    private static final int SOFT_KEY_MARGIN = 2;

    private static final Hashtable displays = new Hashtable();
    // The display that last made something current: the one the device shows.
    private static Display active;

    private Displayable current;
    // What the event thread last told it was shown; differs from current until it catches up.
    private Displayable shown;
    private Displayable afterAlert;
    private final Vector serialCalls = new Vector();
    // Work for the event thread besides painting: commands, size changes.
    private final Vector events = new Vector();

    // Guards the screen, the pending repaint and the frame count; serviceRepaints waits on it.
    private final Object screenLock = new Object();
    private Image screen;
    private boolean repaintPending;
    private int frames;

    private Display() {}

    public static Display getDisplay(MIDlet m) {
        if (m == null) {
            throw new NullPointerException();
        }
        synchronized (displays) {
            Display display = (Display) displays.get(m);
            if (display == null) {
                display = new Display();
                displays.put(m, display);
            }
            return display;
        }
    }

    public int getColor(int colorKind) {
        if (colorKind < COLOR_BACKGROUND || colorKind > COLOR_HIGHLIGHTED_BORDER) {
            throw new IllegalArgumentException();
        }
        return COLORS[colorKind];
    }

    public int getBorderStyle(boolean highlighted) {
        return highlighted ? Graphics.SOLID : Graphics.DOTTED;
    }

    public boolean isColor() {
        return true;
    }

    public int numColors() {
        return 1 << 24;
    }

    public int numAlphaLevels() {
        return 256;
    }

    public Displayable getCurrent() {
        return current;
    }

    public void setCurrent(Displayable nextDisplayable) {
        if (nextDisplayable == null) {
            return;
        }
        if (nextDisplayable instanceof Alert) {
            // An alert shown on its own gives way to what was current before it.
            afterAlert = current instanceof Alert ? afterAlert : current;
        } else {
            afterAlert = null;
        }
        show(nextDisplayable);
    }

    public void setCurrent(Alert alert, Displayable nextDisplayable) {
        if (alert == null || nextDisplayable == null) {
            throw new NullPointerException();
        }
        if (nextDisplayable instanceof Alert) {
            throw new IllegalArgumentException();
        }
        afterAlert = nextDisplayable;
        show(alert);
    }

    public void setCurrentItem(Item item) {
        Screen owner = item.getOwner();
        if (owner == null || owner instanceof Alert) {
            throw new IllegalStateException();
        }
        setCurrent(owner);
    }

    public void callSerially(Runnable r) {
        if (r != null) {
            serialCalls.addElement(r);
            bridge().wake(this);
        }
    }

    public boolean flashBacklight(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        return bridge().flashBacklight(duration);
    }

    public boolean vibrate(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        return bridge().vibrate(duration);
    }

    public int getBestImageWidth(int imageType) {
        return imageType == ALERT ? screenWidth() : elementImageSize(imageType);
    }

    public int getBestImageHeight(int imageType) {
        return imageType == ALERT ? screenHeight() / 2 : elementImageSize(imageType);
    }

    // What becomes current when the shown alert is dismissed, or null when no alert is shown.
    Displayable getAfterAlert() {
        return current instanceof Alert ? afterAlert : null;
    }

    // Takes the oldest Runnable queued with callSerially, or null when none waits.
    Runnable nextSerialCall() {
        return (Runnable) take(serialCalls);
    }

    // The alert `alert`, shown by this display, has timed out or been dismissed: the displayable
    // that was to follow it is shown. An alert no longer current is left alone, so a late
    // timeout cannot undo what the game showed since.
    void dismissAlert(Alert alert) {
        Displayable next;
        synchronized (this) {
            if (current != alert || afterAlert == null) {
                return;
            }
            next = afterAlert;
            afterAlert = null;
        }
        show(next);
    }

    private void show(Displayable next) {
        synchronized (this) {
            current = next;
        }
        next.shownBy(this);
        synchronized (displays) {
            active = this;
        }
        bridge().wake(this);
    }

    private static int elementImageSize(int imageType) {
        if (imageType != LIST_ELEMENT && imageType != CHOICE_GROUP_ELEMENT) {
            throw new IllegalArgumentException();
        }
        return ELEMENT_IMAGE_SIZE;
    }

    private static PlatformBridge bridge() {
        return PlatformBridge.get();
    }

    private static Object take(Vector queue) {
        synchronized (queue) {
            if (queue.isEmpty()) {
                return null;
            }
            Object first = queue.elementAt(0);
            queue.removeElementAt(0);
            return first;
        }
    }

    // --- The screen's geometry. ---

    static int screenWidth() {
        return bridge().screenWidth();
    }

    static int screenHeight() {
        return bridge().screenHeight();
    }

    static int softKeyBarHeight() {
        return Font.getDefaultFont().getHeight() + 2 * SOFT_KEY_MARGIN;
    }

    // Whether the display draws the soft-key bar below `d` and answers its soft keys: for a
    // Canvas that is not in full-screen mode. A Screen draws its own bar, since it also offers
    // the commands of the item in focus, and answers its soft keys itself.
    static boolean hasSoftKeyBar(Displayable d) {
        return d instanceof Canvas && !((Canvas) d).isFullScreen();
    }

    // The height of the area `d` paints: the screen above the soft-key bar when the display
    // draws one, else the whole screen.
    static int contentHeight(Displayable d) {
        return hasSoftKeyBar(d) ? screenHeight() - softKeyBarHeight() : screenHeight();
    }

    // The command the soft key `keyCode` (SOFT1 or SOFT2) stands for on `d`, or null; the keys
    // choose as on a Screen, so that a game's commands sit where the screens put them.
    static Command softKeyCommand(Displayable d, int keyCode) {
        int index = keyCode == Keypad.KEY_SOFT1 ? 0 : keyCode == Keypad.KEY_SOFT2 ? 1 : -1;
        if (index < 0 || !hasSoftKeyBar(d)) {
            return null;
        }
        return ScreenKit.softKeys(d.getCommands())[index];
    }

    // --- What the device's event thread calls. ---

    // The display that the device shows: the one that last made something current, or null.
    static Display active() {
        synchronized (displays) {
            return active;
        }
    }

    // Whether the event thread has work here: call service() when it has.
    boolean hasWork() {
        synchronized (screenLock) {
            if (repaintPending) {
                return true;
            }
        }
        return current != shown || !events.isEmpty() || !serialCalls.isEmpty();
    }

    // Does the work due, on the event thread: catches up with what is current, runs the queued
    // events, paints when asked to, then runs the calls queued with callSerially until now (a
    // call that queues another leaves it for the next round, after the next paint).
    void service() {
        catchUp();
        Runnable event;
        while ((event = (Runnable) take(events)) != null) {
            event.run();
        }
        paintIfPending();
        for (int n = serialCalls.size(); n > 0; n--) {
            Runnable call = nextSerialCall();
            if (call == null) {
                break;
            }
            call.run();
        }
    }

    // Shows what is current if the event thread has not shown it yet, so that a key or pointer
    // event reaches what the game made current before it.
    private void catchUp() {
        Displayable next = current;
        if (next != shown) {
            Displayable old = shown;
            shown = next;
            if (old != null) {
                old.platformShown(false);
            }
            if (next != null) {
                next.platformShown(true);
                requestRepaint(next);
            }
        }
    }

    // A key of the device, on the event thread: a soft key chooses its command; everything else
    // goes to what is shown.
    void key(int kind, int keyCode) {
        catchUp();
        Displayable d = shown;
        if (d == null) {
            return;
        }
        Command command = softKeyCommand(d, keyCode);
        if (command != null) {
            if (kind == Displayable.KEY_PRESSED) {
                d.fireCommand(command);
            }
            return;
        }
        d.platformKey(kind, keyCode);
    }

    // A pointer event on the screen, on the event thread; presses on the soft-key bar are not
    // the displayable's.
    void pointer(int kind, int x, int y) {
        catchUp();
        Displayable d = shown;
        if (d != null && y < contentHeight(d)) {
            d.platformPointer(kind, x, y);
        }
    }

    // Copies the screen's pixels into `into` (width * height of them); false when nothing has
    // been shown yet.
    boolean copyScreen(int[] into) {
        synchronized (screenLock) {
            if (screen == null) {
                return false;
            }
            int[] pixels = screen.pixels();
            System.arraycopy(pixels, 0, into, 0, Math.min(pixels.length, into.length));
            return true;
        }
    }

    int frameCount() {
        synchronized (screenLock) {
            return frames;
        }
    }

    // --- What displayables call. ---

    // Queues `event` for the event thread.
    void post(Runnable event) {
        events.addElement(event);
        bridge().wake(this);
    }

    // `d` asks to be painted; nothing happens unless it is current.
    void requestRepaint(Displayable d) {
        if (d != current) {
            return;
        }
        synchronized (screenLock) {
            repaintPending = true;
        }
        bridge().wake(this);
    }

    // Paints `d` now if a repaint of it is pending. On the event thread it paints itself; from
    // another thread it waits until the event thread has painted.
    void serviceRepaints(Displayable d) {
        PlatformBridge bridge = bridge();
        if (bridge.isEventThread()) {
            if (d == shown) {
                paintIfPending();
            }
            return;
        }
        if (!bridge.hasEventThread()) {
            return;
        }
        synchronized (screenLock) {
            while (repaintPending && d == current) {
                try {
                    screenLock.wait();
                } catch (InterruptedException e) {
                    return;
                }
            }
        }
    }

    // Copies the area (x, y, width, height) of `buffer`, drawn for `canvas`, to the same place on
    // the screen at once, as one frame; nothing happens while the canvas is not current.
    void flush(Canvas canvas, Image buffer, int x, int y, int width, int height) {
        if (canvas != current) {
            return;
        }
        synchronized (screenLock) {
            Image target = screenImage();
            int areaHeight = Math.min(contentHeight(canvas), buffer.getHeight());
            int areaWidth = Math.min(target.getWidth(), buffer.getWidth());
            int left = Math.max(x, 0);
            int top = Math.max(y, 0);
            int right = Math.min(x + width, areaWidth);
            int bottom = Math.min(y + height, areaHeight);
            int[] from = buffer.pixels();
            int[] to = target.pixels();
            if (from != null) {
                for (int row = top; row < bottom; row++) {
                    if (right > left) {
                        System.arraycopy(from, row * buffer.getWidth() + left, to,
                                row * target.getWidth() + left, right - left);
                    }
                }
            }
            if (!canvas.isFullScreen()) {
                paintSoftKeys(canvas, target);
            }
            frameDone(target);
        }
    }

    private Image screenImage() {
        int width = screenWidth();
        int height = screenHeight();
        if (screen == null || screen.getWidth() != width || screen.getHeight() != height) {
            screen = Image.createImage(width, height);
        }
        return screen;
    }

    private void paintIfPending() {
        synchronized (screenLock) {
            if (!repaintPending) {
                return;
            }
            repaintPending = false;
            Displayable d = shown;
            if (d == null) {
                screenLock.notifyAll();
                return;
            }
            Image target = screenImage();
            int height = contentHeight(d);
            try {
                d.platformPaint(Graphics.forScreen(target, height), target.getWidth(), height);
            } finally {
                if (height < target.getHeight()) {
                    paintSoftKeys(d, target);
                }
                frameDone(target);
            }
        }
    }

    private void frameDone(Image target) {
        frames++;
        screenLock.notifyAll();
        bridge().framePainted(target.pixels(), target.getWidth(), target.getHeight());
    }

    // The bar below the content with the first command's label on the left and the second's on
    // the right: the soft keys beneath choose them.
    private static void paintSoftKeys(Displayable d, Image target) {
        int barHeight = softKeyBarHeight();
        int top = target.getHeight() - barHeight;
        Graphics g = new Graphics(target);
        g.setColor(SOFT_KEY_BAR_COLOR);
        g.fillRect(0, top, target.getWidth(), barHeight);
        g.setColor(SOFT_KEY_LABEL_COLOR);
        g.setFont(Font.getDefaultFont());
        Command left = softKeyCommand(d, Keypad.KEY_SOFT1);
        Command right = softKeyCommand(d, Keypad.KEY_SOFT2);
        if (left != null) {
            g.drawString(left.getLabel(), SOFT_KEY_MARGIN, top + SOFT_KEY_MARGIN,
                    Graphics.TOP | Graphics.LEFT);
        }
        if (right != null) {
            g.drawString(right.getLabel(), target.getWidth() - SOFT_KEY_MARGIN,
                    top + SOFT_KEY_MARGIN, Graphics.TOP | Graphics.RIGHT);
        }
    }
}
