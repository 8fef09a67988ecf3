import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.FileOutputStream;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.jar.Attributes;
import java.util.jar.JarEntry;
import java.util.jar.JarOutputStream;
import java.util.jar.Manifest;
import javax.tools.JavaCompiler;
import javax.tools.ToolProvider;

// The phone's own screens driven by keys, as a player drives them: a small MIDlet, built here
// into a suite, runs in the emulator with a key script, and prints what its listeners hear.
// Its form has a numeric text field (typing, a refused star, CLEAR), an exclusive choice group
// (moving through its elements, FIRE selects) and an interactive gauge (RIGHT); the left soft
// key gives the form's command, which shows an IMPLICIT list (DOWN, FIRE sends the select
// command); that shows a numeric text box (typing, the left soft key's command), and last an
// alert with a short timeout that must give way to the form it was shown before. The MIDlet
// destroys itself when the form is back, so the run ends with status 0.
public class UiKeysTest {
    private static final String MIDLET = String.join("\n",
        "import javax.microedition.lcdui.*;",
        "import javax.microedition.midlet.MIDlet;",
        "public class KeysMidlet extends MIDlet implements CommandListener, ItemStateListener {",
        "    private Display display;",
        "    private final Form form = new Form(\"Form\");",
        "    private final TextField name = new TextField(\"name\", \"\", 4, TextField.NUMERIC);",
        "    private final ChoiceGroup choice = new ChoiceGroup(\"choice\", Choice.EXCLUSIVE,",
        "            new String[] {\"a\", \"b\", \"c\"}, null);",
        "    private final Gauge gauge = new Gauge(\"gauge\", true, 5, 2);",
        "    private final List list = new List(\"List\", Choice.IMPLICIT,",
        "            new String[] {\"one\", \"two\", \"three\"}, null);",
        "    private final TextBox box = new TextBox(\"Box\", \"\", 3, TextField.NUMERIC);",
        "    private final Command next = new Command(\"Next\", Command.SCREEN, 1);",
        "    private final Command done = new Command(\"Done\", Command.OK, 1);",
        "    protected void startApp() {",
        "        display = Display.getDisplay(this);",
        "        form.append(name); form.append(choice); form.append(gauge);",
        "        form.addCommand(next); form.setCommandListener(this);",
        "        form.setItemStateListener(this);",
        "        list.setCommandListener(this);",
        "        box.addCommand(done); box.setCommandListener(this);",
        "        display.setCurrent(form);",
        "    }",
        "    public void itemStateChanged(Item item) {",
        "        if (item == name) System.out.println(\"name=\" + name.getString());",
        "        if (item == choice) System.out.println(\"choice=\" + choice.getSelectedIndex());",
        "        if (item == gauge) System.out.println(\"gauge=\" + gauge.getValue());",
        "    }",
        "    public void commandAction(Command c, Displayable d) {",
        "        if (c == next) { System.out.println(\"command Next\"); display.setCurrent(list); }",
        "        else if (c == List.SELECT_COMMAND) {",
        "            System.out.println(\"list=\" + list.getSelectedIndex());",
        "            display.setCurrent(box);",
        "        } else if (c == done) {",
        "            System.out.println(\"box=\" + box.getString());",
        "            Alert alert = new Alert(\"Alert\", \"Saved\", null, AlertType.INFO);",
        "            alert.setTimeout(300);",
        "            display.setCurrent(alert, form);",
        "            new Thread() { public void run() { awaitForm(); } }.start();",
        "        }",
        "    }",
        "    private void awaitForm() {",
        "        for (int i = 0; i < 100 && display.getCurrent() != form; i++) {",
        "            try { Thread.sleep(50); } catch (InterruptedException e) { return; }",
        "        }",
        "        System.out.println(display.getCurrent() == form ? \"form again\" : \"alert stuck\");",
        "        notifyDestroyed();",
        "    }",
        "    protected void pauseApp() {}",
        "    protected void destroyApp(boolean unconditional) {}",
        "}");

    // {key, what it does}: one key every 100 ms from half a second on.
    private static final String[][] KEYS = {
        {"NUM1", "types 1"}, {"STAR", "is refused by NUMERIC"}, {"NUM2", "types 2"},
        {"CLEAR", "deletes the 2"}, {"DOWN", "enters the choice group"},
        {"DOWN", "moves to b"}, {"FIRE", "selects b"}, {"DOWN", "moves to c"},
        {"DOWN", "enters the gauge"}, {"RIGHT", "raises it"}, {"SOFT1", "gives Next"},
        {"DOWN", "moves to two"}, {"DOWN", "moves to three"}, {"FIRE", "selects"},
        {"NUM4", "types 4"}, {"POUND", "is refused"}, {"NUM2", "types 2"}, {"SOFT1", "Done"},
    };

    private static final String EXPECTED = String.join("\n", "name=1", "name=12", "name=1",
            "choice=1", "gauge=3", "command Next", "list=2", "box=42", "form again", "");

    public static void main(String[] args) throws Exception {
        Path dir = Files.createTempDirectory("ui-keys");
        String classPath = System.getProperty("java.class.path");
        Files.writeString(dir.resolve("KeysMidlet.java"), MIDLET);
        JavaCompiler javac = ToolProvider.getSystemJavaCompiler();
        int status = javac.run(null, null, null, "--release", "8", "-nowarn", "-cp", classPath,
                "-d", dir.toString(), dir.resolve("KeysMidlet.java").toString());
        if (status != 0) {
            fail("the MIDlet does not compile");
        }
        Manifest manifest = new Manifest();
        Attributes main = manifest.getMainAttributes();
        main.put(Attributes.Name.MANIFEST_VERSION, "1.0");
        main.putValue("MIDlet-Name", "Keys");
        main.putValue("MIDlet-Vendor", "Tests");
        main.putValue("MIDlet-Version", "1.0");
        main.putValue("MIDlet-1", "Keys,,KeysMidlet");
        main.putValue("MicroEdition-Profile", "MIDP-2.0");
        main.putValue("MicroEdition-Configuration", "CLDC-1.1");
        File jar = dir.resolve("keys.jar").toFile();
        try (JarOutputStream out = new JarOutputStream(new FileOutputStream(jar), manifest)) {
            for (File f : dir.toFile().listFiles()) {
                if (f.getName().endsWith(".class")) {
                    out.putNextEntry(new JarEntry(f.getName()));
                    out.write(Files.readAllBytes(f.toPath()));
                    out.closeEntry();
                }
            }
        }
        StringBuilder script = new StringBuilder("# the keys of UiKeysTest\n");
        for (int i = 0; i < KEYS.length; i++) {
            int at = 500 + 100 * i;
            script.append(at).append(" press ").append(KEYS[i][0]).append('\n');
            script.append(at + 50).append(" release ").append(KEYS[i][0]).append('\n');
        }
        Path keys = dir.resolve("keys.txt");
        Files.writeString(keys, script.toString());

        String java = ProcessHandle.current().info().command().orElse("java");
        Process run = new ProcessBuilder(java, "-Djava.awt.headless=true", "-cp", classPath,
                "kvtools.emulator.Emulator", "-Xtime:20", "-Xkeys:" + keys, jar.toString())
                .directory(dir.toFile()).redirectErrorStream(true).start();
        ByteArrayOutputStream output = new ByteArrayOutputStream();
        try (InputStream in = run.getInputStream()) {
            in.transferTo(output);
        }
        int exit = run.waitFor();
        String printed = output.toString(StandardCharsets.UTF_8);
        if (exit != 0 || !printed.equals(EXPECTED)) {
            fail("status " + exit + ", printed:\n" + printed + "expected:\n" + EXPECTED
                    + "(work directory " + dir + ")");
        }
    }

    private static void fail(String what) {
        System.out.println("FAIL: " + what);
        System.exit(1);
    }
}
