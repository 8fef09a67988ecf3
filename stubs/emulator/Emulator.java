package kvtools.emulator;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.HashSet;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarFile;
import java.util.jar.Manifest;
import javax.imageio.ImageIO;
import javax.microedition.lcdui.JdkPlatformBridge;
import javax.microedition.midlet.MIDlet;

/**
 * Runs the first MIDlet of a suite on the JDK, headless unless a window is asked for. The
 * platform API comes from midpapi.jar and cldcapi.jar on the class path (the JDK's java.*
 * classes stand in for cldcapi.jar's), the suite's classes from its JAR in a loader of their
 * own. The MIDlet is created and started on the event thread, which then paints, hands on keys
 * and runs the game's callbacks.
 *
 * <pre>
 *   emulator [options] -Xdescriptor:JAD    the JAD names the JAR (MIDlet-Jar-URL) beside it
 *   emulator [options] JAR                 the JAR's manifest describes the suite
 * </pre>
 *
 * A run lasts until the MIDlet destroys itself, the time (-Xtime) or frame (-Xframes) limit is
 * reached, or Ctrl-C. Exit status: 0 for such an end; 1 when the suite cannot be run, or the
 * MIDlet or one of its threads throws (one line naming the game's class and method, then the
 * stack trace); 2 for a bad command line.
 */
public final class Emulator {
    /** A suite that cannot run; the message is the whole error line after "emulator: ". */
    static final class Failure extends Exception {
        private static final long serialVersionUID = 1L;

        Failure(String message) {
            super(message);
        }
    }

    /** The JAR to load from, the class of its first MIDlet and the suite's attributes. */
    private record Suite(Path jar, String midletClass, Map<String, String> attributes) {}

    // How long the MIDlet's destroyApp may take at the end of a run.
    private static final long DESTROY_MILLIS = 1000;

    private static final Object runLock = new Object();
    // The exit status once the run has ended, or null while it goes on.
    private static Integer endStatus;
    private static boolean destroyedItself;
    private static int[] lastFrame;
    private static int frameCount;
    private static Options options;
    private static Set<String> suiteClasses = Set.of();
    private static volatile String midletClass = "";
    // The life-cycle method being called, for failures outside the game's own frames.
    private static volatile String step = "<init>";

    private Emulator() {}

    public static void main(String[] args) {
        int status;
        try {
            status = run(args);
        } catch (Options.BadOption bad) {
            System.err.println(bad.getMessage());
            if (!bad.getMessage().equals(Options.USAGE)) {
                System.err.println(Options.USAGE);
            }
            status = 2;
        } catch (Failure failure) {
            System.out.flush();
            System.err.println("emulator: " + failure.getMessage());
            status = 1;
        }
        System.out.flush();
        // A game's own threads (its main loop, timers) would keep the JVM alive forever.
        System.exit(status);
    }

    private static int run(String[] args) throws Options.BadOption, Failure {
        options = Options.parse(args);
        long start = System.nanoTime();
        Suite suite = options.descriptor != null ? fromDescriptor(options.descriptor)
                : fromJar(options.jar);
        List<KeyScript.Event> keys =
                options.keys == null ? List.of() : KeyScript.read(options.keys);
        midletClass = suite.midletClass();
        suiteClasses = classesOf(suite.jar());
        setDeviceProperties(suite);

        ClassLoader loader = new URLClassLoader(new URL[] {toUrl(suite.jar())},
                Emulator.class.getClassLoader());
        Thread.currentThread().setContextClassLoader(loader);
        Thread.setDefaultUncaughtExceptionHandler(Emulator::uncaught);
        JdkPlatformBridge.setSuiteLoader(loader);
        JdkPlatformBridge.setScreenSize(options.screenWidth, options.screenHeight);
        javax.microedition.midlet.JdkPlatformBridge.setAttributes(suite.attributes());
        javax.microedition.midlet.JdkPlatformBridge.setListener(new MidletListener());
        Window window = options.window ? Window.open(options.screenWidth, options.screenHeight)
                : null;
        JdkPlatformBridge.setWindowed(window != null);
        JdkPlatformBridge.setFrameListener((pixels, width, height) -> {
            if (window != null) {
                window.show(pixels, width, height);
            }
            frame(pixels);
        });

        Class<?> type = load(loader, suite);
        JdkPlatformBridge.post(() -> startMidlet(type));
        for (KeyScript.Event key : keys) {
            int kind = key.press() ? JdkPlatformBridge.PRESSED : JdkPlatformBridge.RELEASED;
            JdkPlatformBridge.postAt(start + key.atMillis() * 1_000_000L,
                    () -> JdkPlatformBridge.key(kind, key.keyCode()));
        }
        int status = waitForEnd(start);
        finish(status);
        return status;
    }

    // --- The suite. ---

    private static Suite fromDescriptor(Path jad) throws Failure {
        Map<String, String> descriptor = readDescriptor(jad);
        String url = descriptor.get("MIDlet-Jar-URL");
        if (url == null || url.isBlank()) {
            throw new Failure("no MIDlet-Jar-URL in " + jad);
        }
        // A URL that names a server ends in the JAR's file name; the JAR lies beside the JAD.
        String name = url.contains("://") ? url.substring(url.lastIndexOf('/') + 1) : url;
        Path jar = jad.toAbsolutePath().getParent().resolve(name);
        // A phone reads the JAD first: its attributes take the place of the manifest's.
        Map<String, String> attributes = manifestOf(jar);
        attributes.putAll(descriptor);
        String midlet = attributes.get("MIDlet-1");
        if (midlet == null) {
            throw new Failure("no MIDlet-1 in " + jad + " or the manifest of " + jar);
        }
        return new Suite(jar, midletClass(midlet), attributes);
    }

    private static Suite fromJar(Path jar) throws Failure {
        Map<String, String> attributes = manifestOf(jar);
        String midlet = attributes.get("MIDlet-1");
        if (midlet == null) {
            throw new Failure("no MIDlet-1 in the manifest of " + jar);
        }
        return new Suite(jar, midletClass(midlet), attributes);
    }

    /** Reads the "Name: value" lines of a JAD; lines without a colon say nothing and are skipped. */
    private static Map<String, String> readDescriptor(Path jad) throws Failure {
        byte[] bytes;
        try {
            bytes = Files.readAllBytes(jad);
        } catch (NoSuchFileException e) {
            throw new Failure("cannot read " + jad + ": no such file");
        } catch (IOException e) {
            throw new Failure("cannot read " + jad + ": " + e.getMessage());
        }
        Map<String, String> attributes = new LinkedHashMap<>();
        for (String line : new String(bytes, StandardCharsets.UTF_8).split("\r\n|\r|\n")) {
            int colon = line.indexOf(':');
            if (colon > 0) {
                attributes.put(line.substring(0, colon).trim(), line.substring(colon + 1).trim());
            }
        }
        return attributes;
    }

    private static Map<String, String> manifestOf(Path jar) throws Failure {
        if (!Files.isRegularFile(jar)) {
            throw new Failure("cannot open " + jar + ": no such file");
        }
        Map<String, String> attributes = new LinkedHashMap<>();
        try (JarFile file = new JarFile(jar.toFile())) {
            Manifest manifest = file.getManifest();
            if (manifest != null) {
                for (Map.Entry<Object, Object> e : manifest.getMainAttributes().entrySet()) {
                    attributes.put(e.getKey().toString(), e.getValue().toString());
                }
            }
        } catch (IOException e) {
            throw new Failure("cannot open " + jar + ": " + e.getMessage());
        }
        return attributes;
    }

    // The names of the suite's own classes, to tell its stack frames from the platform's.
    private static Set<String> classesOf(Path jar) throws Failure {
        Set<String> names = new HashSet<>();
        try (JarFile file = new JarFile(jar.toFile())) {
            for (Enumeration<JarEntry> e = file.entries(); e.hasMoreElements();) {
                String entry = e.nextElement().getName();
                if (entry.endsWith(".class")) {
                    names.add(entry.substring(0, entry.length() - 6).replace('/', '.'));
                }
            }
        } catch (IOException e) {
            throw new Failure("cannot open " + jar + ": " + e.getMessage());
        }
        return names;
    }

    /** Returns the class of a MIDlet-n value, "Name, Icon, Class". */
    private static String midletClass(String midlet) throws Failure {
        String[] fields = midlet.split(",", -1);
        String name = fields.length == 3 ? fields[2].trim() : "";
        if (name.isEmpty()) {
            throw new Failure("MIDlet-1 is not \"Name, Icon, Class\": " + midlet);
        }
        return name;
    }

    // Where the record stores and files live, and which suite this is, before any class of the
    // suite loads.
    private static void setDeviceProperties(Suite suite) {
        Path rms = options.rms != null ? options.rms : Path.of("rms");
        System.setProperty("kvtools.rms", rms.toAbsolutePath().toString());
        if (System.getProperty("kvtools.files") == null) {
            System.setProperty("kvtools.files", Path.of("files").toAbsolutePath().toString());
        }
        Map<String, String> a = suite.attributes();
        System.setProperty("kvtools.suite", safeName(a.get("MIDlet-Vendor")) + "/"
                + safeName(a.get("MIDlet-Name")));
    }

    // A name that is one plain file name: bytes other than letters, digits, '-', '_' and '.'
    // become '_', and a name of dots or none at all becomes '_' too.
    static String safeName(String name) {
        if (name == null || name.isEmpty() || name.chars().allMatch(c -> c == '.')) {
            return "_";
        }
        StringBuilder safe = new StringBuilder();
        for (byte b : name.getBytes(StandardCharsets.UTF_8)) {
            boolean plain = b >= 'a' && b <= 'z' || b >= 'A' && b <= 'Z' || b >= '0' && b <= '9'
                    || b == '-' || b == '_' || b == '.';
            safe.append(plain ? (char) b : '_');
        }
        return safe.toString();
    }

    private static URL toUrl(Path path) throws Failure {
        try {
            return path.toUri().toURL();
        } catch (IOException e) {
            throw new Failure("cannot use " + path + ": " + e.getMessage());
        }
    }

    private static Class<?> load(ClassLoader loader, Suite suite) throws Failure {
        Class<?> type;
        try {
            type = Class.forName(suite.midletClass(), false, loader);
        } catch (ClassNotFoundException e) {
            throw new Failure("class " + suite.midletClass() + " not found in " + suite.jar());
        } catch (LinkageError e) {
            // A class the MIDlet's class needs is missing from the platform.
            uncaught(Thread.currentThread(), e);
            throw new AssertionError(e);
        }
        if (!MIDlet.class.isAssignableFrom(type)) {
            throw new Failure(suite.midletClass() + " is not a MIDlet");
        }
        return type;
    }

    // --- The MIDlet's life. ---

    private static volatile MIDlet midlet;

    private static void startMidlet(Class<?> type) {
        step = "<init>";
        Constructor<?> constructor;
        try {
            constructor = type.getDeclaredConstructor();
            constructor.setAccessible(true);
            midlet = (MIDlet) constructor.newInstance();
        } catch (InvocationTargetException e) {
            throw sneaky(e.getCause());
        } catch (NoSuchMethodException e) {
            fail(type.getName() + " has no constructor without arguments");
            return;
        } catch (ReflectiveOperationException e) {
            fail("cannot create " + type.getName() + ": " + e);
            return;
        }
        step = "startApp";
        try {
            javax.microedition.midlet.JdkPlatformBridge.startApp(midlet);
        } catch (Exception e) {
            throw sneaky(e);
        }
    }

    /** Hears the MIDlet end or pause itself. */
    private static final class MidletListener
            implements javax.microedition.midlet.JdkPlatformBridge.Listener {
        @Override
        public void destroyed(MIDlet m) {
            synchronized (runLock) {
                destroyedItself = true;
            }
            end(0);
        }

        @Override
        public void paused(MIDlet m) {}

        @Override
        public void resumeRequested(MIDlet m) {}
    }

    private static void end(int status) {
        synchronized (runLock) {
            if (endStatus == null) {
                endStatus = status;
                runLock.notifyAll();
            }
        }
    }

    // Counts a frame; the frame that reaches the limit is the last one the run shows.
    private static void frame(int[] pixels) {
        synchronized (runLock) {
            if (endStatus != null) {
                return;
            }
            frameCount++;
            if (options.frames > 0 && frameCount >= options.frames) {
                lastFrame = pixels.clone();
                endStatus = 0;
                runLock.notifyAll();
            }
        }
    }

    // Sleeps until the run ends, writing the timed screenshots as their times come.
    private static int waitForEnd(long start) throws Failure {
        List<Options.Screenshot> timed = new ArrayList<>();
        for (Options.Screenshot s : options.screenshots) {
            if (s.atMillis() >= 0) {
                timed.add(s);
            }
        }
        timed.sort((a, b) -> Long.compare(a.atMillis(), b.atMillis()));
        int next = 0;
        while (true) {
            long now = (System.nanoTime() - start) / 1_000_000;
            Options.Screenshot due = next < timed.size() ? timed.get(next) : null;
            if (due != null && due.atMillis() <= now) {
                writeScreenshot(due.file(), screen());
                next++;
                continue;
            }
            if (options.timeMillis >= 0 && options.timeMillis <= now) {
                end(0);
            }
            synchronized (runLock) {
                if (endStatus != null) {
                    return endStatus;
                }
                long wake = Long.MAX_VALUE;
                if (due != null) {
                    wake = due.atMillis();
                }
                if (options.timeMillis >= 0) {
                    wake = Math.min(wake, options.timeMillis);
                }
                try {
                    if (wake == Long.MAX_VALUE) {
                        runLock.wait();
                    } else {
                        runLock.wait(Math.max(1, wake - now));
                    }
                } catch (InterruptedException e) {
                    return 0;
                }
            }
        }
    }

    // The run is over: the screenshot of its end, then the MIDlet is destroyed unless it ended
    // itself.
    private static void finish(int status) throws Failure {
        int[] pixels;
        synchronized (runLock) {
            pixels = lastFrame;
        }
        for (Options.Screenshot s : options.screenshots) {
            if (s.atMillis() < 0) {
                writeScreenshot(s.file(), pixels != null ? pixels : screen());
            }
        }
        boolean destroy;
        synchronized (runLock) {
            destroy = !destroyedItself;
        }
        if (destroy) {
            // Queued after the MIDlet's start, so a MIDlet still starting is destroyed after it.
            CountDownLatch done = new CountDownLatch(1);
            JdkPlatformBridge.post(() -> {
                step = "destroyApp";
                try {
                    if (midlet != null) {
                        javax.microedition.midlet.JdkPlatformBridge.destroyApp(midlet, true);
                    }
                } catch (Exception e) {
                    throw sneaky(e);
                } finally {
                    done.countDown();
                }
            });
            try {
                done.await(DESTROY_MILLIS, TimeUnit.MILLISECONDS);
            } catch (InterruptedException e) {
                // the run ends anyway
            }
        }
    }

    // The screen as it is now; white when nothing has been shown.
    private static int[] screen() {
        int[] pixels = new int[options.screenWidth * options.screenHeight];
        if (!JdkPlatformBridge.copyScreen(pixels)) {
            Arrays.fill(pixels, 0xffffffff);
        }
        return pixels;
    }

    private static void writeScreenshot(Path file, int[] pixels) throws Failure {
        int width = options.screenWidth;
        int height = options.screenHeight;
        BufferedImage image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, width, height, pixels, 0, width);
        try {
            if (!ImageIO.write(image, "png", file.toFile())) {
                throw new IOException("no PNG writer");
            }
        } catch (IOException e) {
            throw new Failure("cannot write " + file + ": " + e.getMessage());
        }
    }

    // --- Failures. ---

    private static void fail(String message) {
        System.out.flush();
        System.err.println("emulator: " + message);
        System.exit(1);
    }

    // Ends the run for a throwable the game did not catch: one line naming the game's innermost
    // class and method on the stack, then the stack down to the game's outermost frame.
    private static void uncaught(Thread thread, Throwable thrown) {
        synchronized (Emulator.class) {
            StackTraceElement[] frames = thrown.getStackTrace();
            int inner = -1;
            int outer = -1;
            for (int i = 0; i < frames.length; i++) {
                if (suiteClasses.contains(frames[i].getClassName())) {
                    if (inner < 0) {
                        inner = i;
                    }
                    outer = i;
                }
            }
            String where = inner >= 0 ? frames[inner].getClassName() : midletClass;
            String method = inner >= 0 ? frames[inner].getMethodName() : step;
            if (outer >= 0) {
                thrown.setStackTrace(Arrays.copyOf(frames, outer + 1));
            }
            System.out.flush();
            System.err.println("emulator: " + where + " threw " + thrown + " in " + method);
            thrown.printStackTrace();
            System.err.flush();
            Runtime.getRuntime().halt(1);
        }
    }

    // Rethrows a checked throwable unchanged, for the event thread's handler to report.
    @SuppressWarnings("unchecked")
    private static <T extends Throwable> RuntimeException sneaky(Throwable t) throws T {
        throw (T) t;
    }
}
