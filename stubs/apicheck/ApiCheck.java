import java.io.IOException;
import java.io.PrintWriter;
import java.io.StringWriter;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Enumeration;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.TreeMap;
import java.util.TreeSet;
import java.util.spi.ToolProvider;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * Compares what the platform's API jars declare with the signature lists written from the API
 * documentation. A game compiles against our jars exactly when it compiles against a phone
 * SDK's only if every public and protected class and member is there with the same signature,
 * and nothing else is.
 *
 * <pre>
 *   java ApiCheck.java CLDCAPI.JAR MIDPAPI.JAR LIST...
 * </pre>
 *
 * Every public class of the jars is printed by javap (-protected -constants, the jars as the boot
 * class path, so that the JDK's own java.lang does not stand in for ours) and compared with the
 * lists, which hold the same text: one block per class, a header line, one line per member, "}".
 * Blocks and members may come in any order; blank lines and lines starting with '#' are skipped.
 * Modifiers that do not change what compiles (synchronized, native, transient, volatile,
 * strictfp) are dropped, and the interfaces of a header and the exceptions of a throws clause are
 * sorted. Prints each difference and
 * exits with status 1 when there is any.
 */
public final class ApiCheck {
    private static final Set<String> IGNORED =
            Set.of("synchronized", "native", "transient", "volatile", "strictfp");

    /** One class as javap prints it: its header and its members, normalised. */
    private record Block(String header, Set<String> members) {}

    private ApiCheck() {}

    public static void main(String[] args) throws IOException {
        if (args.length < 3) {
            System.err.println("usage: java ApiCheck.java CLDCAPI.JAR MIDPAPI.JAR LIST...");
            System.exit(2);
        }
        Map<String, Block> documented = new TreeMap<>();
        for (int i = 2; i < args.length; i++) {
            parse(Files.readString(Path.of(args[i])), args[i], documented);
        }
        Map<String, Block> declared = new TreeMap<>();
        parse(javap(args[0], args[1]), "the jars", declared);
        int differences = compare(documented, declared);
        if (differences > 0) {
            System.out.println(differences + " differences between the jars and the lists");
            System.exit(1);
        }
        System.out.println(declared.size() + " classes as documented");
    }

    private static int compare(Map<String, Block> documented, Map<String, Block> declared) {
        int differences = 0;
        Set<String> names = new TreeSet<>(documented.keySet());
        names.addAll(declared.keySet());
        for (String name : names) {
            Block want = documented.get(name);
            Block have = declared.get(name);
            if (have == null) {
                System.out.println("missing class: " + want.header());
                differences++;
                continue;
            }
            if (want == null) {
                System.out.println("undocumented class: " + have.header());
                differences++;
                continue;
            }
            if (!want.header().equals(have.header())) {
                System.out.println(name + ": declared as   " + have.header());
                System.out.println(name + ": documented as " + want.header());
                differences++;
            }
            for (String member : want.members()) {
                if (!have.members().contains(member)) {
                    System.out.println(name + ": missing   " + member);
                    differences++;
                }
            }
            for (String member : have.members()) {
                if (!want.members().contains(member)) {
                    System.out.println(name + ": undocumented " + member);
                    differences++;
                }
            }
        }
        return differences;
    }

    /** javap's text for every public class in the two jars. */
    private static String javap(String cldc, String midp) throws IOException {
        List<String> arguments = new ArrayList<>(List.of(
                "-bootclasspath", cldc + ":" + midp, "-protected", "-constants"));
        for (String jar : new String[] {cldc, midp}) {
            try (ZipFile zip = new ZipFile(jar)) {
                for (Enumeration<? extends ZipEntry> e = zip.entries(); e.hasMoreElements();) {
                    String entry = e.nextElement().getName();
                    if (entry.endsWith(".class") && !entry.contains("$")) {
                        arguments.add(entry.substring(0, entry.length() - 6).replace('/', '.'));
                    }
                }
            }
        }
        ToolProvider tool = ToolProvider.findFirst("javap")
                .orElseThrow(() -> new IOException("javap is not available"));
        StringWriter out = new StringWriter();
        StringWriter err = new StringWriter();
        int status = tool.run(new PrintWriter(out), new PrintWriter(err),
                arguments.toArray(new String[0]));
        if (status != 0) throw new IOException("javap failed: " + err);
        return out.toString();
    }

    /** Reads the blocks of `text` into `blocks`; classes that are not public are left out. */
    private static void parse(String text, String origin, Map<String, Block> blocks) {
        String header = null;
        Set<String> members = null;
        int number = 0;
        for (String raw : text.split("\n", -1)) {
            number++;
            String line = raw.strip();
            if (line.isEmpty() || line.startsWith("#") || line.startsWith("Compiled from")) {
                continue;
            }
            if (header == null) {
                if (!line.endsWith("{")) {
                    throw new IllegalArgumentException(
                            origin + ":" + number + ": expected a class header: " + line);
                }
                header = normaliseHeader(line.substring(0, line.length() - 1).strip());
                members = new TreeSet<>();
            } else if (line.equals("}")) {
                if (header.startsWith("public ")) {
                    String name = className(header);
                    if (blocks.put(name, new Block(header, members)) != null) {
                        throw new IllegalArgumentException(
                                origin + ":" + number + ": " + name + " given twice");
                    }
                }
                header = null;
            } else {
                members.add(normaliseMember(line));
            }
        }
        if (header != null) throw new IllegalArgumentException(origin + ": unterminated " + header);
    }

    private static String normaliseMember(String line) {
        // The order of a throws clause changes nothing that compiles.
        String tail = "";
        int at = line.indexOf(" throws ");
        if (at >= 0) {
            String[] thrown = line.substring(at + 8, line.length() - 1).split(",");
            for (int i = 0; i < thrown.length; i++) thrown[i] = thrown[i].strip();
            Arrays.sort(thrown);
            tail = " throws " + String.join(", ", thrown) + ";";
            line = line.substring(0, at);
        }
        List<String> words = new ArrayList<>();
        for (String word : line.split(" +")) {
            if (!IGNORED.contains(word)) words.add(word);
        }
        return String.join(" ", words) + tail;
    }

    private static String normaliseHeader(String line) {
        // The interfaces a class implements, or an interface extends, in any order and spacing.
        String keyword = line.contains(" interface ") ? " extends " : " implements ";
        int at = line.indexOf(keyword);
        String head = normaliseMember(at < 0 ? line : line.substring(0, at));
        if (at < 0) return head;
        String[] interfaces = line.substring(at + keyword.length()).split(",");
        for (int i = 0; i < interfaces.length; i++) interfaces[i] = interfaces[i].strip();
        Arrays.sort(interfaces);
        return head + keyword + String.join(",", interfaces);
    }

    /** The fully qualified name in a header: the word after "class" or "interface". */
    private static String className(String header) {
        String[] words = header.split(" ");
        for (int i = 0; i + 1 < words.length; i++) {
            if (words[i].equals("class") || words[i].equals("interface")) return words[i + 1];
        }
        throw new IllegalArgumentException("no class name in " + header);
    }
}
