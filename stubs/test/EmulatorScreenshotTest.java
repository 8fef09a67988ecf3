import java.awt.image.BufferedImage;
import java.io.File;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;
import java.util.jar.Manifest;
import javax.imageio.ImageIO;
import javax.tools.ToolProvider;

/**
 * The screen a run leaves, read back from its screenshot: a Canvas that fills known rectangles,
 * with the soft-key bar below it, and a GameCanvas whose buffer is flushed whole in full-screen
 * mode. Needs Graphics to draw.
 */
public class EmulatorScreenshotTest {
    static final String[][] SOURCES = {
        {"Boxes", """
            package t;
            import javax.microedition.lcdui.*;
            public class Boxes extends javax.microedition.midlet.MIDlet {
                protected void startApp() {
                    Display.getDisplay(this).setCurrent(new Canvas() {
                        protected void paint(Graphics g) {
                            g.setColor(0x0000ff);
                            g.fillRect(0, 0, getWidth(), getHeight());
                            g.setColor(0xff0000);
                            g.fillRect(10, 20, 30, 40);
                        }
                    });
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
        {"Flush", """
            package t;
            import javax.microedition.lcdui.*;
            import javax.microedition.lcdui.game.GameCanvas;
            public class Flush extends javax.microedition.midlet.MIDlet {
                static class Buffer extends GameCanvas {
                    Buffer() { super(true); }
                    Graphics buffer() { return getGraphics(); }
                }
                protected void startApp() {
                    Buffer c = new Buffer();
                    c.setFullScreenMode(true);
                    Display.getDisplay(this).setCurrent(c);
                    int[] green = new int[50 * 50];
                    for (int i = 0; i < green.length; i++) green[i] = 0xff00ff00;
                    Graphics g = c.buffer();
                    g.drawImage(Image.createRGBImage(green, 50, 50, false), 100, 200,
                        Graphics.TOP | Graphics.LEFT);
                    c.flushGraphics();
                }
                protected void pauseApp() {}
                protected void destroyApp(boolean u) {}
            }
            """},
    };

    // midlet, x, y, expected 0xRRGGBB
    static final Object[][] PIXELS = {
        {"Boxes", 0, 0, 0x0000ff}, {"Boxes", 10, 20, 0xff0000}, {"Boxes", 39, 59, 0xff0000},
        {"Boxes", 40, 59, 0x0000ff}, {"Boxes", 10, 60, 0x0000ff},
        // in full-screen mode the bottom row is the buffer's too, not the soft-key bar's
        {"Flush", 100, 200, 0x00ff00}, {"Flush", 149, 249, 0x00ff00},
        {"Flush", 150, 250, 0xffffff}, {"Flush", 0, 319, 0xffffff},
    };

    public static void main(String[] args) throws Exception {
        Path work = Files.createTempDirectory("emulator-shot");
        List<String> entries = new ArrayList<>();
        for (String entry : System.getProperty("java.class.path").split(File.pathSeparator)) {
            entries.add(Path.of(entry).toAbsolutePath().toString());
        }
        String classPath = String.join(File.pathSeparator, entries);
        Path classes = work.resolve("classes");
        Files.createDirectories(work.resolve("src/t"));
        List<String> arguments = new ArrayList<>(List.of("-nowarn", "-d", classes.toString(),
                "-cp", classPath));
        for (String[] source : SOURCES) {
            Path file = work.resolve("src/t/" + source[0] + ".java");
            Files.writeString(file, source[1]);
            arguments.add(file.toString());
        }
        if (ToolProvider.getSystemJavaCompiler().run(null, null, null,
                arguments.toArray(new String[0])) != 0) {
            throw new IllegalStateException("the test MIDlets do not compile");
        }
        List<String> failures = new ArrayList<>();
        for (String[] source : SOURCES) {
            Path jar = work.resolve(source[0] + ".jar");
            pack(jar, classes, source[0]);
            Path shot = work.resolve(source[0] + ".png");
            Process p = new ProcessBuilder(
                    Path.of(System.getProperty("java.home"), "bin", "java").toString(),
                    "-Djava.awt.headless=true", "-cp", classPath, "kvtools.emulator.Emulator",
                    "-Xtime:1", "-Xscreenshot:" + shot, jar.toString())
                    .directory(work.toFile()).inheritIO().start();
            if (!p.waitFor(60, TimeUnit.SECONDS) || p.exitValue() != 0) {
                failures.add(source[0] + ": the run failed");
                continue;
            }
            BufferedImage image = ImageIO.read(shot.toFile());
            if (image.getWidth() != 240 || image.getHeight() != 320) {
                failures.add(source[0] + ": screenshot of " + image.getWidth() + "x"
                        + image.getHeight());
                continue;
            }
            for (Object[] row : PIXELS) {
                if (!row[0].equals(source[0])) {
                    continue;
                }
                int rgb = image.getRGB((Integer) row[1], (Integer) row[2]) & 0xffffff;
                if (rgb != (Integer) row[3]) {
                    failures.add(String.format("%s: pixel %d,%d is %06x, not %06x", row[0],
                            row[1], row[2], rgb, row[3]));
                }
            }
        }
        if (!failures.isEmpty()) {
            failures.forEach(System.out::println);
            System.out.println("the work directory is kept: " + work);
            System.exit(1);
        }
    }

    static void pack(Path jar, Path classes, String midlet) throws Exception {
        Manifest manifest = new Manifest();
        Attributes main = manifest.getMainAttributes();
        main.put(Attributes.Name.MANIFEST_VERSION, "1.0");
        main.putValue("MIDlet-Name", midlet);
        main.putValue("MIDlet-Vendor", "Tests");
        main.putValue("MIDlet-Version", "1.0");
        main.putValue("MIDlet-1", midlet + ", , t." + midlet);
        try (OutputStream out = Files.newOutputStream(jar);
                JarOutputStream stream = new JarOutputStream(out, manifest);
                var walk = Files.walk(classes)) {
            for (Path cls : (Iterable<Path>) walk.filter(Files::isRegularFile)::iterator) {
                stream.putNextEntry(new JarEntry(
                        classes.relativize(cls).toString().replace(File.separatorChar, '/')));
                try (InputStream in = Files.newInputStream(cls)) {
                    in.transferTo(stream);
                }
                stream.closeEntry();
            }
        }
    }
}
