package kvtools.emulator;

import java.io.IOException;
import java.lang.reflect.Constructor;
import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.Arrays;
import java.util.jar.Attributes;
import java.util.jar.JarFile;
import java.util.jar.Manifest;

/**
 * Runs the first MIDlet of a suite without a device. Its class comes from the suite's JAR,
 * the platform API from the stub midpapi.jar and cldcapi.jar and everything else from the JDK
 * (whose java.* classes stand in for cldcapi.jar's, as they load first); the MIDlet is
 * started and then destroyed, so a run shows what the game prints while it starts.
 *
 * <pre>
 *   emulator -Xdescriptor:JAD    the JAD names the JAR (MIDlet-Jar-URL) beside it
 *   emulator JAR                 the JAR's manifest describes the suite
 * </pre>
 *
 * The paths of midpapi.jar and cldcapi.jar come in the system properties kvtools.midpapi and
 * kvtools.cldcapi. Exit status: 0 after a run, 1 when the suite cannot be run or the MIDlet
 * throws, 2 for a bad command line.
 */
public final class Emulator {
    private static final String USAGE = "usage: emulator -Xdescriptor:JAD | emulator JAR";
    private static final String DESCRIPTOR_OPTION = "-Xdescriptor:";
    private static final String MIDP_PROPERTY = "kvtools.midpapi";
    private static final String CLDC_PROPERTY = "kvtools.cldcapi";
    private static final String MIDLET_BASE = "javax.microedition.midlet.MIDlet";

    /** A suite that cannot run; the message is the whole error line after "emulator: ". */
    private static final class Failure extends Exception {
        private static final long serialVersionUID = 1L;

        Failure(String message) {
            super(message);
        }
    }

    /** The JAR to load from and the class of its first MIDlet. */
    private record Suite(Path jar, String midletClass) {}

    private Emulator() {}

    public static void main(String[] args) {
        int status;
        try {
            status = run(args);
        } catch (Failure failure) {
            System.err.println("emulator: " + failure.getMessage());
            status = 1;
        }
        System.out.flush();
        // A game's own threads (its main loop, timers) would keep the JVM alive forever; the
        // run is over once the MIDlet has been destroyed.
        System.exit(status);
    }

    private static int run(String[] args) throws Failure {
        if (args.length != 1 || args[0].isEmpty()) {
            System.err.println(USAGE);
            return 2;
        }
        Suite suite;
        if (args[0].startsWith(DESCRIPTOR_OPTION)) {
            suite = fromDescriptor(Path.of(args[0].substring(DESCRIPTOR_OPTION.length())));
        } else if (args[0].startsWith("-")) {
            System.err.println("emulator: unknown option " + args[0]);
            System.err.println(USAGE);
            return 2;
        } else {
            suite = fromJar(Path.of(args[0]));
        }
        runMidlet(suite);
        return 0;
    }

    private static Suite fromDescriptor(Path jad) throws Failure {
        Attributes descriptor = readDescriptor(jad);
        String url = descriptor.getValue("MIDlet-Jar-URL");
        if (url == null || url.isBlank()) {
            throw new Failure("no MIDlet-Jar-URL in " + jad);
        }
        // A URL that names a server ends in the JAR's file name; the JAR lies beside the JAD.
        String name = url.contains("://") ? url.substring(url.lastIndexOf('/') + 1) : url;
        Path parent = jad.toAbsolutePath().getParent();
        Path jar = parent.resolve(name);
        String midlet = descriptor.getValue("MIDlet-1");
        if (midlet == null) {
            midlet = manifestOf(jar).getValue("MIDlet-1");
        }
        if (midlet == null) {
            throw new Failure("no MIDlet-1 in " + jad + " or the manifest of " + jar);
        }
        return new Suite(jar, midletClass(midlet));
    }

    private static Suite fromJar(Path jar) throws Failure {
        String midlet = manifestOf(jar).getValue("MIDlet-1");
        if (midlet == null) {
            throw new Failure("no MIDlet-1 in the manifest of " + jar);
        }
        return new Suite(jar, midletClass(midlet));
    }

    /** Reads the "Name: value" lines of a JAD; lines without a colon say nothing and are skipped. */
    private static Attributes readDescriptor(Path jad) throws Failure {
        byte[] bytes;
        try {
            bytes = Files.readAllBytes(jad);
        } catch (NoSuchFileException e) {
            throw new Failure("cannot read " + jad + ": no such file");
        } catch (IOException e) {
            throw new Failure("cannot read " + jad + ": " + e.getMessage());
        }
        Attributes attributes = new Attributes();
        for (String line : new String(bytes, StandardCharsets.UTF_8).split("\r\n|\r|\n")) {
            int colon = line.indexOf(':');
            if (colon <= 0) {
                continue;
            }
            String name = line.substring(0, colon).trim();
            try {
                attributes.putValue(name, line.substring(colon + 1).trim());
            } catch (IllegalArgumentException e) {
                throw new Failure("bad attribute name '" + name + "' in " + jad);
            }
        }
        return attributes;
    }

    private static Attributes manifestOf(Path jar) throws Failure {
        if (!Files.isRegularFile(jar)) {
            throw new Failure("cannot open " + jar + ": no such file");
        }
        try (JarFile file = new JarFile(jar.toFile())) {
            Manifest manifest = file.getManifest();
            return manifest == null ? new Attributes() : manifest.getMainAttributes();
        } catch (IOException e) {
            throw new Failure("cannot open " + jar + ": " + e.getMessage());
        }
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

    private static void runMidlet(Suite suite) throws Failure {
        if (!Files.isRegularFile(suite.jar())) {
            throw new Failure("cannot open " + suite.jar() + ": no such file");
        }
        // The platform API comes before the suite, so a JAR that carries its own copy of it
        // cannot replace the device's. The MIDP API refers to the configuration's own javax
        // classes (MIDlet.platformRequest throws javax.microedition.io's
        // ConnectionNotFoundException), so both are there from the start.
        Path midp = apiJar(MIDP_PROPERTY);
        URL[] path = {toUrl(midp), toUrl(apiJar(CLDC_PROPERTY)), toUrl(suite.jar())};
        ClassLoader loader = new URLClassLoader(path, ClassLoader.getPlatformClassLoader());
        Thread.currentThread().setContextClassLoader(loader);
        Class<?> base = load(loader, MIDLET_BASE, midp);
        Class<?> type = load(loader, suite.midletClass(), suite.jar());
        if (!base.isAssignableFrom(type)) {
            throw new Failure(suite.midletClass() + " is not a MIDlet");
        }
        Object midlet = create(type);
        call(base, midlet, type, "startApp", new Class<?>[0]);
        call(base, midlet, type, "destroyApp", new Class<?>[] {boolean.class}, Boolean.TRUE);
    }

    private static Path apiJar(String property) throws Failure {
        String api = System.getProperty(property);
        if (api == null || !Files.isRegularFile(Path.of(api))) {
            throw new Failure("cannot find the platform API (" + property + "=" + api + ")");
        }
        return Path.of(api);
    }

    private static URL toUrl(Path path) throws Failure {
        try {
            return path.toUri().toURL();
        } catch (IOException e) {
            throw new Failure("cannot use " + path + ": " + e.getMessage());
        }
    }

    private static Class<?> load(ClassLoader loader, String name, Path from) throws Failure {
        try {
            return Class.forName(name, false, loader);
        } catch (ClassNotFoundException e) {
            throw new Failure("class " + name + " not found in " + from);
        } catch (LinkageError e) {
            throw new Failure("cannot load class " + name + ": " + e);
        }
    }

    private static Object create(Class<?> type) throws Failure {
        Constructor<?> constructor;
        try {
            constructor = type.getDeclaredConstructor();
        } catch (NoSuchMethodException e) {
            throw new Failure(type.getName() + " has no constructor without arguments");
        }
        try {
            constructor.setAccessible(true);
            return constructor.newInstance();
        } catch (InvocationTargetException e) {
            throw thrown(type.getName() + ".<init>", e.getCause());
        } catch (ReflectiveOperationException | LinkageError e) {
            throw new Failure("cannot create " + type.getName() + ": " + e);
        }
    }

    /** Calls a life-cycle method that MIDlet declares, so the MIDlet's override runs. */
    private static void call(Class<?> base, Object midlet, Class<?> type, String name,
            Class<?>[] parameters, Object... arguments) throws Failure {
        String where = type.getName() + "." + name;
        try {
            Method method = base.getDeclaredMethod(name, parameters);
            method.setAccessible(true);
            method.invoke(midlet, arguments);
        } catch (InvocationTargetException e) {
            throw thrown(where, e.getCause());
        } catch (ReflectiveOperationException | LinkageError e) {
            throw new Failure("cannot call " + where + ": " + e);
        }
    }

    /** Shows where the game threw, then stands for the one-line failure of the run. */
    private static Failure thrown(String where, Throwable cause) {
        // The frames below the game's own are the runner's reflection, of no use to its author.
        StackTraceElement[] frames = cause.getStackTrace();
        int game = 0;
        while (game < frames.length
                && !frames[game].getClassName().startsWith("jdk.internal.reflect.")) {
            game++;
        }
        if (game > 0) {
            cause.setStackTrace(Arrays.copyOf(frames, game));
        }
        System.out.flush();
        cause.printStackTrace();
        return new Failure(where + " threw " + cause);
    }
}
