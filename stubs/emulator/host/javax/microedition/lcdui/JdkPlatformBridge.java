package javax.microedition.lcdui;

import java.awt.image.BufferedImage;
import java.io.ByteArrayInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayDeque;
import java.util.PriorityQueue;
import javax.imageio.ImageIO;

/**
 * The device beneath the lcdui classes when they run on the JDK: images are decoded by ImageIO,
 * resources come from the suite's class loader, and one event thread does the displays' work
 * (showing, keys, commands, painting, serial calls) and the runtime's own tasks, in order. The
 * thread starts with the first work and sleeps until there is more or a timed task is due.
 * Loaded by name by {@link PlatformBridge#get()}; the emulator configures it through the static
 * methods before the MIDlet starts.
 */
public class JdkPlatformBridge extends PlatformBridge {
    /** Event kinds for {@link #key} and {@link #pointer}. */
    public static final int PRESSED = Displayable.KEY_PRESSED;
    public static final int RELEASED = Displayable.KEY_RELEASED;
    /** A held key repeating, or the pointer dragged. */
    public static final int REPEATED = Displayable.KEY_REPEATED;

    /** Told of every frame, on the thread that drew it, with the screen locked. */
    public interface FrameListener {
        void framePainted(int[] pixels, int width, int height);
    }

    private record Timed(long due, long order, Runnable work) {}

    private static volatile ClassLoader suite = JdkPlatformBridge.class.getClassLoader();
    private static volatile int screenWidth = Displayable.SCREEN_WIDTH;
    private static volatile int screenHeight = Displayable.SCREEN_HEIGHT;
    private static volatile boolean windowed;
    private static volatile FrameListener frameListener;

    private static final Object lock = new Object();
    private static final ArrayDeque<Runnable> tasks = new ArrayDeque<>();
    private static final PriorityQueue<Timed> timed = new PriorityQueue<>((a, b) ->
            a.due() != b.due() ? Long.compare(a.due(), b.due()) : Long.compare(a.order(), b.order()));
    private static long order;
    private static Thread eventThread;

    public JdkPlatformBridge() {}

    /** Where the running suite's resources are found: the loader of its JAR. */
    public static void setSuiteLoader(ClassLoader loader) {
        suite = loader;
    }

    /** The screen's size; set before anything is shown. */
    public static void setScreenSize(int width, int height) {
        screenWidth = width;
        screenHeight = height;
    }

    public static int screenHeightInPixels() {
        return screenHeight;
    }

    /** Whether a window shows the screen: it has a pointer, and held keys repeat. */
    public static void setWindowed(boolean window) {
        windowed = window;
    }

    public static void setFrameListener(FrameListener listener) {
        frameListener = listener;
    }

    /** Runs `task` on the event thread after the work already queued. */
    public static void post(Runnable task) {
        synchronized (lock) {
            tasks.add(task);
            startEventThread();
            lock.notifyAll();
        }
    }

    /** Runs `task` on the event thread once System.nanoTime() reaches `due`. */
    public static void postAt(long due, Runnable task) {
        synchronized (lock) {
            timed.add(new Timed(due, order++, task));
            startEventThread();
            lock.notifyAll();
        }
    }

    /** A key event (PRESSED, RELEASED or REPEATED) with Canvas's key code, for what is shown. */
    public static void key(int kind, int keyCode) {
        post(() -> {
            Display display = Display.active();
            if (display != null) {
                display.key(kind, keyCode);
            }
        });
    }

    /** A pointer event (PRESSED, RELEASED, or REPEATED for a drag) at a point of the screen. */
    public static void pointer(int kind, int x, int y) {
        post(() -> {
            Display display = Display.active();
            if (display != null) {
                display.pointer(kind, x, y);
            }
        });
    }

    /** Copies the screen into `into` (width * height pixels); false when nothing was shown. */
    public static boolean copyScreen(int[] into) {
        Display display = Display.active();
        return display != null && display.copyScreen(into);
    }

    /** The game actions held on `canvas` or pressed since the last call, as 1 << action. */
    public static int keyStates(Canvas canvas) {
        return canvas.takeKeyStates();
    }

    public static void suppressGameKeys(Canvas canvas, boolean suppress) {
        canvas.setSuppressGameKeys(suppress);
    }

    /** Copies an area of `canvas`'s off-screen `buffer` to the screen as one frame. */
    public static void flush(Canvas canvas, Image buffer, int x, int y, int width, int height) {
        Display display = canvas.getDisplay();
        if (display != null) {
            display.flush(canvas, buffer, x, y, width, height);
        }
    }

    private static void startEventThread() {
        if (eventThread == null) {
            eventThread = new Thread(JdkPlatformBridge::runEvents, "event thread");
            eventThread.setDaemon(true);
            eventThread.start();
        }
    }

    // Waits for the next piece of work: a due timed task, a posted task, or a display with
    // work; returns the task, or null for the display's work.
    private static Runnable nextWork() throws InterruptedException {
        synchronized (lock) {
            while (true) {
                Timed head = timed.peek();
                long now = System.nanoTime();
                if (head != null && head.due() <= now) {
                    return timed.poll().work();
                }
                if (!tasks.isEmpty()) {
                    return tasks.poll();
                }
                Display display = Display.active();
                if (display != null && display.hasWork()) {
                    return null;
                }
                if (head == null) {
                    lock.wait();
                } else {
                    long nanos = head.due() - now;
                    lock.wait(nanos / 1_000_000, (int) (nanos % 1_000_000));
                }
            }
        }
    }

    private static void runEvents() {
        while (true) {
            try {
                Runnable task = nextWork();
                if (task != null) {
                    task.run();
                } else {
                    Display.active().service();
                }
            } catch (InterruptedException e) {
                return;
            } catch (Throwable t) {
                // A game's callback threw: the runtime decides what that means; the thread goes
                // on with the next piece of work.
                Thread.UncaughtExceptionHandler handler =
                        Thread.getDefaultUncaughtExceptionHandler();
                if (handler != null) {
                    handler.uncaughtException(Thread.currentThread(), t);
                } else {
                    t.printStackTrace();
                }
            }
        }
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

    @Override
    int screenWidth() {
        return screenWidth;
    }

    @Override
    int screenHeight() {
        return screenHeight;
    }

    @Override
    boolean hasPointer() {
        return windowed;
    }

    @Override
    boolean hasRepeatEvents() {
        return windowed;
    }

    @Override
    boolean hasEventThread() {
        return true;
    }

    @Override
    void wake(Display display) {
        synchronized (lock) {
            startEventThread();
            lock.notifyAll();
        }
    }

    @Override
    boolean isEventThread() {
        synchronized (lock) {
            return Thread.currentThread() == eventThread;
        }
    }

    @Override
    void postLater(Display display, Runnable work, int delay) {
        postAt(System.nanoTime() + delay * 1_000_000L, work);
    }

    @Override
    void framePainted(int[] pixels, int width, int height) {
        FrameListener listener = frameListener;
        if (listener != null) {
            listener.framePainted(pixels, width, height);
        }
    }

    // The screen is silent and dark: the request is taken, and nothing shows it.
    @Override
    boolean vibrate(int duration) {
        return true;
    }

    @Override
    boolean flashBacklight(int duration) {
        return true;
    }
}
