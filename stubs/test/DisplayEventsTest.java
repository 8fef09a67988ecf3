import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.midlet.MIDlet;

/**
 * The display of a running MIDlet, in this process: what happens on its event thread and in
 * which order (shown and hidden, painting, serial calls, sizes), and the device's answers.
 */
public class DisplayEventsTest {
    static final List<String> failures = new ArrayList<>();
    static final List<String> log = new ArrayList<>();

    static void note(String event) {
        synchronized (log) {
            log.add(event);
        }
    }

    static List<String> taken() {
        synchronized (log) {
            List<String> copy = new ArrayList<>(log);
            log.clear();
            return copy;
        }
    }

    static void expect(String what, Object got, Object wanted) {
        if (!String.valueOf(got).equals(String.valueOf(wanted))) {
            failures.add(what + ": got " + got + ", expected " + wanted);
        }
    }

    /** A canvas that notes what the event thread does to it. */
    static class Noting extends Canvas {
        final String name;

        Noting(String name) {
            this.name = name;
        }

        protected void paint(Graphics g) {
            note(name + " paint " + g.getClipWidth() + "x" + g.getClipHeight());
        }

        protected void showNotify() {
            note(name + " shown");
        }

        protected void hideNotify() {
            note(name + " hidden");
        }

        protected void sizeChanged(int w, int h) {
            note(name + " size " + w + "x" + h);
        }
    }

    static class Midlet extends MIDlet {
        protected void startApp() {}

        protected void pauseApp() {}

        protected void destroyApp(boolean unconditional) {}
    }

    // Waits until everything queued on the event thread so far has been done.
    static void settle(Display display) throws InterruptedException {
        CountDownLatch done = new CountDownLatch(1);
        display.callSerially(done::countDown);
        if (!done.await(10, TimeUnit.SECONDS)) {
            failures.add("the event thread did not run a serial call");
        }
    }

    public static void main(String[] args) throws Exception {
        Display display = Display.getDisplay(new Midlet());
        deviceAnswers(display);
        showingAndPainting(display);
        serialCallsAfterRepaints(display);
        fullScreenSize(display);
        alertTimesOut(display);
        gameCanvasKeysAtRest(display);
        if (!failures.isEmpty()) {
            failures.forEach(System.out::println);
            System.exit(1);
        }
    }

    static void deviceAnswers(Display display) {
        expect("isColor", display.isColor(), true);
        expect("numColors", display.numColors(), 1 << 24);
        expect("numAlphaLevels", display.numAlphaLevels(), 256);
        expect("vibrate", display.vibrate(100), true);
        expect("flashBacklight", display.flashBacklight(0), true);
        int[] kinds = {Display.COLOR_BACKGROUND, Display.COLOR_FOREGROUND,
            Display.COLOR_HIGHLIGHTED_BACKGROUND, Display.COLOR_HIGHLIGHTED_FOREGROUND,
            Display.COLOR_BORDER, Display.COLOR_HIGHLIGHTED_BORDER};
        for (int s : kinds) {
            int color = display.getColor(s);
            expect("getColor(" + s + ") is 0xRRGGBB", color & 0xff000000, 0);
        }
        expect("background and foreground differ",
                display.getColor(Display.COLOR_BACKGROUND)
                        != display.getColor(Display.COLOR_FOREGROUND), true);
        Runnable[] refused = {() -> display.getColor(6), () -> display.vibrate(-1),
            () -> display.flashBacklight(-1), () -> display.getBestImageWidth(0)};
        for (int i = 0; i < refused.length; i++) {
            try {
                refused[i].run();
                failures.add("bad argument " + i + " was taken");
            } catch (IllegalArgumentException expected) {
                // as documented
            }
        }
    }

    static void showingAndPainting(Display display) throws InterruptedException {
        Noting first = new Noting("first");
        Noting second = new Noting("second");
        display.setCurrent(first);
        expect("getCurrent right after setCurrent", display.getCurrent() == first, true);
        first.repaint();
        first.serviceRepaints();
        settle(display);
        int width = first.getWidth();
        int height = first.getHeight();
        // The paint that showing asks for may come before or after the repaint above, so there
        // are one or two paints; each covers the whole canvas, and none comes before the show.
        List<String> shown = taken();
        String whole = "first paint " + width + "x" + height;
        expect("shown, then painted whole",
                shown.size() >= 2 && shown.size() <= 3 && shown.get(0).equals("first shown")
                        && shown.subList(1, shown.size()).stream().allMatch(whole::equals),
                true);
        // Repaints of parts before the paint are painted once, their union.
        display.callSerially(() -> {
            first.repaint(10, 10, 5, 5);
            first.repaint(20, 30, 10, 10);
        });
        settle(display);
        settle(display);
        expect("two repaints, one paint of their union", taken(), List.of("first paint 20x30"));
        display.setCurrent(second);
        settle(display);
        expect("the old one hidden before the new one is shown", taken(),
                List.of("first hidden", "second shown", "second paint " + width + "x" + height));
        expect("isShown", first.isShown() + " " + second.isShown(), "false true");
        // A repaint of what is not shown paints nothing.
        first.repaint();
        settle(display);
        expect("repaint while hidden", taken(), List.of());
    }

    static void serialCallsAfterRepaints(Display display) throws InterruptedException {
        Noting canvas = new Noting("canvas");
        display.setCurrent(canvas);
        settle(display);
        taken();
        display.callSerially(() -> {
            display.callSerially(() -> note("call 1"));
            canvas.repaint();
            display.callSerially(() -> note("call 2"));
            // From the event thread, serviceRepaints paints at once.
            canvas.serviceRepaints();
            note("serviced");
        });
        settle(display);
        settle(display);
        List<String> events = taken();
        expect("serviceRepaints on the event thread, then the calls in order", events,
                List.of("canvas paint " + canvas.getWidth() + "x" + canvas.getHeight(),
                        "serviced", "call 1", "call 2"));
    }

    static void fullScreenSize(Display display) throws InterruptedException {
        Noting canvas = new Noting("full");
        int width = canvas.getWidth();
        int normal = canvas.getHeight();
        display.setCurrent(canvas);
        settle(display);
        taken();
        canvas.setFullScreenMode(true);
        settle(display);
        int full = canvas.getHeight();
        expect("full screen is taller", full > normal, true);
        expect("the new size reported before the paint", taken(),
                List.of("full size " + width + "x" + full, "full paint " + width + "x" + full));
    }

    static void alertTimesOut(Display display) throws InterruptedException {
        Noting next = new Noting("next");
        Alert alert = new Alert("Note", "saved", null, null);
        alert.setTimeout(100);
        display.setCurrent(alert, next);
        expect("the alert is current", display.getCurrent() == alert, true);
        long deadline = System.currentTimeMillis() + 10_000;
        while (display.getCurrent() != next && System.currentTimeMillis() < deadline) {
            Thread.sleep(20);
        }
        settle(display);
        expect("after the timeout, what follows the alert", display.getCurrent() == next, true);
        List<String> events = taken();
        expect("what follows the alert is shown", events.contains("next shown"), true);
    }

    static void gameCanvasKeysAtRest(Display display) throws InterruptedException {
        GameCanvas game = new GameCanvas(false) {};
        display.setCurrent(game);
        settle(display);
        expect("no key down", game.getKeyStates(), 0);
        expect("the buffer is as wide as the screen", game.getWidth(), display.getCurrent()
                .getWidth());
    }
}
