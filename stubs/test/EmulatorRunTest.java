import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;
import java.util.jar.Manifest;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

/**
 * Runs small suites in the emulator, as a separate process, and checks how runs end: the exit
 * status, what the MIDlet printed and the line that names a failure. The suites are compiled
 * here from the sources below against the API jars of this test's class path.
 */
public class EmulatorRunTest {
    // Each MIDlet of the suite, class t.<Name>; every one prints what the checks look for.
    static final String[][] SOURCES = {
        {"Props", """
            package t;
            public class Props extends javax.microedition.midlet.MIDlet {
                protected void startApp() {
                    System.out.println(getAppProperty("Greeting") + " "
                        + getAppProperty("Only-In-Manifest") + " " + getAppProperty("Absent"));
                    notifyDestroyed();
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) { System.out.println("destroyApp"); }
            }
            """},
        {"Crash", """
            package t;
            public class Crash extends javax.microedition.midlet.MIDlet {
                protected void startApp() { throw new IllegalStateException("bad state"); }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
        {"Threads", """
            package t;
            public class Threads extends javax.microedition.midlet.MIDlet {
                protected void startApp() {
                    new Thread(new Worker()).start();
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
        {"Worker", """
            package t;
            class Worker implements Runnable {
                int zero;
                public void run() { System.out.println(step()); }
                int step() { return 1 / zero; }
            }
            """},
        {"Missing", """
            package t;
            public class Missing extends javax.microedition.midlet.MIDlet {
                protected void startApp() { new com.vendor.Fancy().vibrate(); }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
        {"Idle", """
            package t;
            public class Idle extends javax.microedition.midlet.MIDlet {
                protected void startApp() { System.out.println("started"); }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) { System.out.println("destroyApp " + u); }
            }
            """},
        {"Painter", """
            package t;
            import javax.microedition.lcdui.*;
            public class Painter extends javax.microedition.midlet.MIDlet {
                protected void startApp() {
                    Display.getDisplay(this).setCurrent(new Canvas() {
                        boolean told;
                        protected void paint(Graphics g) {
                            if (!told) System.out.println("painted");
                            told = true;
                            repaint();
                        }
                    });
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) { System.out.println("destroyApp " + u); }
            }
            """},
        {"Keys", """
            package t;
            import javax.microedition.lcdui.*;
            public class Keys extends javax.microedition.midlet.MIDlet {
                protected void startApp() {
                    Display.getDisplay(this).setCurrent(new Canvas() {
                        { setFullScreenMode(true); }
                        protected void paint(Graphics g) {}
                        protected void keyPressed(int k) {
                            System.out.println("pressed " + k + " action " + getGameAction(k));
                        }
                        protected void keyReleased(int k) {
                            System.out.println("released " + k);
                            if (k == KEY_POUND) notifyDestroyed();
                        }
                    });
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
        {"States", """
            package t;
            import javax.microedition.lcdui.*;
            import javax.microedition.lcdui.game.GameCanvas;
            public class States extends javax.microedition.midlet.MIDlet {
                protected void startApp() {
                    final GameCanvas canvas = new GameCanvas(true) {
                        protected void keyPressed(int k) {
                            System.out.println("key " + k);
                            notifyDestroyed();
                        }
                    };
                    Display.getDisplay(this).setCurrent(canvas);
                    new Thread() {
                        public void run() {
                            int s;
                            while ((s = canvas.getKeyStates()) == 0) {
                                try { Thread.sleep(100); } catch (InterruptedException e) {}
                            }
                            // Released by now, read once more.
                            System.out.println("states " + s + " then " + canvas.getKeyStates());
                        }
                    }.start();
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
        {"Commands", """
            package t;
            import javax.microedition.lcdui.*;
            public class Commands extends javax.microedition.midlet.MIDlet
                    implements CommandListener {
                protected void startApp() {
                    Canvas c = new Canvas() {
                        protected void paint(Graphics g) {}
                        protected void keyPressed(int k) { System.out.println("key " + k); }
                    };
                    c.addCommand(new Command("Go", Command.SCREEN, 1));
                    c.setCommandListener(this);
                    Display.getDisplay(this).setCurrent(c);
                }
                public void commandAction(Command c, Displayable d) {
                    System.out.println("command " + c.getLabel());
                    notifyDestroyed();
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
    };

    // Compiled for Missing but left out of the suite: a class the phone does not have.
    static final String FANCY = """
        package com.vendor;
        public class Fancy { public void vibrate() {} }
        """;

    // The keys come a second after the start, when the MIDlet has long shown its canvas even on
    // a busy machine.
    static final String KEY_SCRIPT = """
        # FIRE, then the number pad's 2, then the pound key that ends the run
        1000 press FIRE
        1020 release FIRE
        1040 press NUM2
        1060 release NUM2
        1080 press 35   # a key by its code
        1100 release POUND
        """;

    static final String STATE_SCRIPT = """
        1000 press NUM4
        1001 release NUM4
        2000 press STAR
        """;

    record Case(String name, String midlet, List<String> options, int status, String out,
            String errorLine) {}

    static final Case[] CASES = {
        new Case("the JAD's attribute comes before the manifest's", "Props",
                List.of("-Xdescriptor:suite.jad"), 0, "from-jad yes null", null),
        new Case("the JAR alone has the manifest's", "Props", List.of("suite.jar"), 0,
                "from-manifest yes null", null),
        new Case("startApp throws", "Crash", List.of("suite.jar"), 1, "",
                "emulator: t.Crash threw java.lang.IllegalStateException: bad state in startApp"),
        new Case("a thread of the game throws", "Threads", List.of("suite.jar"), 1, "",
                "emulator: t.Worker threw java.lang.ArithmeticException: / by zero in step"),
        new Case("a class the platform lacks", "Missing", List.of("suite.jar"), 1, "",
                "emulator: t.Missing threw java.lang.NoClassDefFoundError: com/vendor/Fancy"
                        + " in startApp"),
        new Case("the time limit ends the run and destroys the MIDlet", "Idle",
                List.of("-Xtime:0.3", "suite.jar"), 0, "started\ndestroyApp true", null),
        new Case("the frame limit ends the run", "Painter",
                List.of("-Xframes:5", "suite.jar"), 0, "painted\ndestroyApp true", null),
        new Case("scripted keys reach keyPressed and keyReleased", "Keys",
                List.of("-Xkeys:keys.txt", "-Xtime:20", "suite.jar"), 0,
                "pressed -5 action 8\nreleased -5\npressed 50 action 1\nreleased 50\n"
                        + "pressed 35 action 0\nreleased 35", null),
        new Case("key states latch, game keys kept from keyPressed", "States",
                List.of("-Xkeys:states.txt", "-Xtime:20", "suite.jar"), 0,
                "states 4 then 0\nkey 42", null),
        new Case("the left soft key chooses the first command", "Commands",
                List.of("-Xkeys:soft.txt", "-Xtime:20", "suite.jar"), 0, "command Go", null),
        new Case("a key script line that is no event", "Idle",
                List.of("-Xkeys:broken.txt", "suite.jar"), 1, "",
                "emulator: broken.txt:2: expected \"<ms> press|release <key>\": 10 push UP"),
        new Case("an unknown option", "Idle", List.of("-Xfast", "suite.jar"), 2, "",
                "emulator: unknown option -Xfast"),
        new Case("a bad screen size", "Idle", List.of("-Xscreen:240", "suite.jar"), 2, "",
                "emulator: bad option -Xscreen:240"),
    };

    static final List<String> failures = new ArrayList<>();

    public static void main(String[] args) throws Exception {
        Path work = Files.createTempDirectory("emulator-run");
        // The runs happen in directories of their own, so the class path must not be relative.
        List<String> entries = new ArrayList<>();
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            entries.add(Path.of(entry).toAbsolutePath().toString());
        }
        String classPath = String.join(File.pathSeparator, entries);
        buildSuites(work, classPath);
        Files.writeString(work.resolve("keys.txt"), KEY_SCRIPT);
        Files.writeString(work.resolve("states.txt"), STATE_SCRIPT);
        Files.writeString(work.resolve("soft.txt"), "1000 press SOFT1\n");
        Files.writeString(work.resolve("broken.txt"), "# fine\n10 push UP\n");
        for (Case c : CASES) {
            Path dir = work.resolve(c.midlet());
            for (String file : List.of("keys.txt", "states.txt", "soft.txt", "broken.txt")) {
                Files.copy(work.resolve(file), dir.resolve(file),
                        java.nio.file.StandardCopyOption.REPLACE_EXISTING);
            }
            List<String> command = new ArrayList<>(List.of(
                    Path.of(System.getProperty("java.home"), "bin", "java").toString(),
                    "-Djava.awt.headless=true", "-cp", classPath, "kvtools.emulator.Emulator"));
            command.addAll(c.options());
            check(c, run(command, dir));
        }
        if (!failures.isEmpty()) {
            failures.forEach(System.out::println);
            System.out.println("the work directory is kept: " + work);
            System.exit(1);
        }
    }

    record Result(int status, String out, String err) {}

    static void check(Case c, Result r) {
        if (r.status() != c.status()) {
            failures.add(c.name() + ": status " + r.status() + ", expected " + c.status()
                    + "\n" + r.out() + r.err());
        }
        if (!r.out().strip().equals(c.out())) {
            failures.add(c.name() + ": printed\n" + r.out() + "expected\n" + c.out());
        }
        String[] lines = r.err().split("\n");
        if (c.errorLine() == null) {
            if (!r.err().isEmpty()) {
                failures.add(c.name() + ": unexpected error output\n" + r.err());
            }
        } else if (!lines[0].equals(c.errorLine())) {
            failures.add(c.name() + ": error\n" + r.err() + "expected first\n" + c.errorLine());
        } else if (c.errorLine().contains(" threw ")
                && (lines.length < 3 || !lines[2].startsWith("\tat t."))) {
            // The stack trace follows, and shows where the game was.
            failures.add(c.name() + ": no stack trace of the game's frames\n" + r.err());
        }
    }

    static Result run(List<String> command, Path dir) throws IOException, InterruptedException {
        Process p = new ProcessBuilder(command).directory(dir.toFile())
                .redirectOutput(dir.resolve("out.txt").toFile())
                .redirectError(dir.resolve("err.txt").toFile()).start();
        if (!p.waitFor(60, TimeUnit.SECONDS)) {
            p.destroyForcibly();
            return new Result(-1, "", "did not end");
        }
        return new Result(p.exitValue(), Files.readString(dir.resolve("out.txt")),
                Files.readString(dir.resolve("err.txt")));
    }

    // Compiles every MIDlet once, then packs one suite per MIDlet in a directory of its name,
    // each with a JAD and a manifest whose attributes differ.
    static void buildSuites(Path work, String classPath) throws IOException {
        Path src = work.resolve("src");
        Path classes = work.resolve("classes");
        Files.createDirectories(src.resolve("t"));
        Files.createDirectories(src.resolve("com/vendor"));
        Files.createDirectories(classes);
        List<String> files = new ArrayList<>();
        for (String[] source : SOURCES) {
            Path file = src.resolve("t/" + source[0] + ".java");
            Files.writeString(file, source[1]);
            files.add(file.toString());
        }
        Files.writeString(src.resolve("com/vendor/Fancy.java"), FANCY);
        files.add(src.resolve("com/vendor/Fancy.java").toString());
        List<String> arguments = new ArrayList<>(List.of("-nowarn", "-d", classes.toString(),
                "-cp", classPath));
        arguments.addAll(files);
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        if (javac.run(null, null, null, arguments.toArray(new String[0])) != 0) {
            throw new IllegalStateException("the test MIDlets do not compile");
        }
        for (String[] source : SOURCES) {
            Path dir = work.resolve(source[0]);
            Files.createDirectories(dir);
            Manifest manifest = new Manifest();
            Attributes main = manifest.getMainAttributes();
            main.put(Attributes.Name.MANIFEST_VERSION, "1.0");
            main.putValue("MIDlet-Name", "Test " + source[0]);
            main.putValue("MIDlet-Vendor", "Tests/Inc");
            main.putValue("MIDlet-Version", "1.0");
            main.putValue("MIDlet-1", source[0] + ", , t." + source[0]);
            main.putValue("Greeting", "from-manifest");
            main.putValue("Only-In-Manifest", "yes");
            try (OutputStream out = Files.newOutputStream(dir.resolve("suite.jar"));
                    JarOutputStream jar = new JarOutputStream(out, manifest)) {
                try (var walk = Files.walk(classes.resolve("t"))) {
                    for (Path cls : (Iterable<Path>) walk.filter(Files::isRegularFile)::iterator) {
                        jar.putNextEntry(new JarEntry(
                                classes.relativize(cls).toString().replace(File.separatorChar, '/')));
                        try (InputStream in = Files.newInputStream(cls)) {
                            in.transferTo(jar);
                        }
                        jar.closeEntry();
                    }
                }
            }
            Files.writeString(dir.resolve("suite.jad"), "MIDlet-Name: Test " + source[0]
                    + "\nMIDlet-Vendor: Tests/Inc\nMIDlet-Version: 1.0\n"
                    + "MIDlet-Jar-URL: suite.jar\nGreeting: from-jad\n", StandardCharsets.UTF_8);
        }
    }
}
