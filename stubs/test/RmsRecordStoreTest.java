import java.io.File;
import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.TreeSet;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordListener;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreFullException;
import javax.microedition.rms.RecordStoreNotFoundException;
import javax.microedition.rms.RecordStoreNotOpenException;

// Record stores as a game uses them: records, ids, errors, listeners, and stores kept on disk under
// kvtools.rms, per suite, across a close and across runs.
public class RmsRecordStoreTest {
    interface Action {
        void run() throws Exception;
    }

    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static void expect(Class<? extends Throwable> type, String what, Action action) {
        try {
            action.run();
            failures.add(what + ": no " + type.getSimpleName());
        } catch (Throwable t) {
            if (!type.isInstance(t)) failures.add(what + ": " + t + " instead of " + type.getSimpleName());
        }
    }

    static byte[] bytes(String s) {
        return s.getBytes(StandardCharsets.UTF_8);
    }

    static int add(RecordStore store, String data) throws RecordStoreException {
        byte[] b = bytes(data);
        return store.addRecord(b, 0, b.length);
    }

    static String text(byte[] data) {
        return data == null ? null : new String(data, StandardCharsets.UTF_8);
    }

    public static void main(String[] args) throws Exception {
        Path root = Files.createTempDirectory("rms-test");
        System.setProperty("kvtools.rms", root.toString());
        System.setProperty("kvtools.suite", "Acme/Game");
        try {
            check(RecordStore.listRecordStores() == null, "a suite without stores lists null");
            records();
            errors();
            names(root);
            openCounting();
            listeners();
            space();
            otherSuites();
            acrossRuns(root);
        } catch (Exception e) {
            e.printStackTrace();
            failures.add("threw " + e);
        }
        for (String f : failures) System.out.println("FAIL: " + f);
        if (failures.isEmpty()) deleteTree(root.toFile());
        else System.out.println("stores kept in " + root);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void records() throws Exception {
        RecordStore store = RecordStore.openRecordStore("scores", true);
        check(store.getNumRecords() == 0 && store.getNextRecordID() == 1, "a new store is empty");
        int version = store.getVersion();
        int first = add(store, "alpha");
        int second = add(store, "beta");
        byte[] part = bytes("xxgammaxx");
        int third = store.addRecord(part, 2, 5);
        int empty = store.addRecord(null, 0, 0);
        check(first == 1 && second == 2 && third == 3 && empty == 4, "ids count up from 1");
        check(store.getVersion() == version + 4, "each change makes a new version");
        check("gamma".equals(text(store.getRecord(third))), "a record is the given slice");
        check(store.getRecord(empty) == null && store.getRecordSize(empty) == 0,
                "a record without data reads as null");
        byte[] buffer = new byte[10];
        int n = store.getRecord(second, buffer, 3);
        check(n == 4 && "beta".equals(new String(buffer, 3, 4, StandardCharsets.UTF_8)),
                "getRecord into a buffer at an offset");
        store.setRecord(first, bytes("ALPHA!"), 0, 6);
        check("ALPHA!".equals(text(store.getRecord(first))) && store.getRecordSize(first) == 6,
                "setRecord replaces the data");
        store.deleteRecord(third);
        check(add(store, "delta") == 5 && store.getNextRecordID() == 6,
                "a deleted record's id is not used again");
        check(store.getNumRecords() == 4, "four records remain");
        long modified = store.getLastModified();
        check(Math.abs(modified - System.currentTimeMillis()) < 60_000, "last modified is now");
        store.closeRecordStore();

        RecordStore again = RecordStore.openRecordStore("scores", false);
        check(again.getNumRecords() == 4 && "ALPHA!".equals(text(again.getRecord(first)))
                && again.getRecord(empty) == null && again.getNextRecordID() == 6
                && again.getLastModified() == modified,
                "records, next id and time survive a close");
        again.deleteRecord(5);
        again.closeRecordStore();
        RecordStore third2 = RecordStore.openRecordStore("scores", false);
        check(third2.getNextRecordID() == 6, "the next id survives even when the last record went");
        third2.closeRecordStore();
    }

    static void errors() throws Exception {
        RecordStore store = RecordStore.openRecordStore("errors", true);
        int id = add(store, "x");
        store.deleteRecord(add(store, "gone"));
        int gone = id + 1;
        for (int bad : new int[] {0, -1, gone, 99}) {
            String what = "record " + bad;
            expect(InvalidRecordIDException.class, "getRecord " + what, () -> store.getRecord(bad));
            expect(InvalidRecordIDException.class, "getRecord into a buffer " + what,
                    () -> store.getRecord(bad, new byte[4], 0));
            expect(InvalidRecordIDException.class, "getRecordSize " + what,
                    () -> store.getRecordSize(bad));
            expect(InvalidRecordIDException.class, "setRecord " + what,
                    () -> store.setRecord(bad, new byte[1], 0, 1));
            expect(InvalidRecordIDException.class, "deleteRecord " + what,
                    () -> store.deleteRecord(bad));
        }
        expect(ArrayIndexOutOfBoundsException.class, "getRecord into a short buffer",
                () -> store.getRecord(id, new byte[1], 1));
        expect(ArrayIndexOutOfBoundsException.class, "addRecord past the data",
                () -> store.addRecord(new byte[2], 1, 2));
        expect(RecordStoreException.class, "deleting an open store",
                () -> RecordStore.deleteRecordStore("errors"));
        store.closeRecordStore();

        Action[] closedUses = {
            () -> store.getRecord(id), () -> store.addRecord(new byte[1], 0, 1),
            () -> store.setRecord(id, new byte[1], 0, 1), () -> store.deleteRecord(id),
            () -> store.getNumRecords(), () -> store.getSize(), () -> store.getVersion(),
            () -> store.getName(), () -> store.getNextRecordID(), () -> store.getLastModified(),
            () -> store.enumerateRecords(null, null, false), () -> store.closeRecordStore(),
        };
        for (int i = 0; i < closedUses.length; i++) {
            expect(RecordStoreNotOpenException.class, "use " + i + " of a closed store",
                    closedUses[i]);
        }
        expect(RecordStoreNotFoundException.class, "opening a missing store",
                () -> RecordStore.openRecordStore("missing", false));
        expect(RecordStoreNotFoundException.class, "deleting a missing store",
                () -> RecordStore.deleteRecordStore("missing"));
        expect(IllegalArgumentException.class, "an empty name",
                () -> RecordStore.openRecordStore("", true));
        expect(IllegalArgumentException.class, "a name of 33 characters",
                () -> RecordStore.openRecordStore("x".repeat(33), true));
        expect(IllegalArgumentException.class, "an unknown access mode",
                () -> RecordStore.openRecordStore("mode", true, 7, false));

        RecordStore.deleteRecordStore("errors");
        expect(RecordStoreNotFoundException.class, "a deleted store is gone",
                () -> RecordStore.openRecordStore("errors", false));
        RecordStore fresh = RecordStore.openRecordStore("errors", true);
        check(fresh.getNumRecords() == 0 && fresh.getNextRecordID() == 1,
                "a store made again after deletion starts empty");
        fresh.closeRecordStore();
        RecordStore.deleteRecordStore("errors");
    }

    // Any characters make a name, and names that look like paths or like another name's encoding
    // stay apart.
    static void names(Path root) throws Exception {
        String[] names = {"x".repeat(32), "a/b", "..", ".", "ünï € 名前", "%0041", "A", "a", "C:\\x",
            "tab\tnew\nline"};
        for (int i = 0; i < names.length; i++) {
            RecordStore store = RecordStore.openRecordStore(names[i], true);
            add(store, "record of " + i);
            check(names[i].equals(store.getName()), "getName of " + names[i]);
            store.closeRecordStore();
        }
        for (int i = 0; i < names.length; i++) {
            RecordStore store = RecordStore.openRecordStore(names[i], false);
            check(store.getNumRecords() == 1
                    && ("record of " + i).equals(text(store.getRecord(1))),
                    "store named " + names[i] + " keeps its own record");
            store.closeRecordStore();
        }
        Set<String> listed = new TreeSet<>(Arrays.asList(RecordStore.listRecordStores()));
        Set<String> expected = new TreeSet<>(Arrays.asList(names));
        expected.add("scores");
        check(listed.equals(expected), "listRecordStores gives every name: " + listed);
        try (var files = Files.walk(root)) {
            files.filter(Files::isRegularFile).forEach(f -> {
                String file = f.getFileName().toString();
                check(file.endsWith(".rms"), "only complete stores are left on disk: " + file);
                check(f.getParent().getParent().equals(root),
                        "every store sits in the suite's directory: " + f);
            });
        }
        for (String name : names) RecordStore.deleteRecordStore(name);
    }

    static void openCounting() throws Exception {
        RecordStore a = RecordStore.openRecordStore("shared", true);
        RecordStore b = RecordStore.openRecordStore("shared", false);
        check(a == b, "opening an open store again gives the same object");
        add(a, "one");
        check(b.getNumRecords() == 1, "both openers see one store");
        a.closeRecordStore();
        check(b.getNumRecords() == 1, "the store stays open until every opener closed it");
        b.closeRecordStore();
        expect(RecordStoreNotOpenException.class, "a store closed as often as opened",
                () -> b.getNumRecords());
        RecordStore.deleteRecordStore("shared");
    }

    static void listeners() throws Exception {
        RecordStore store = RecordStore.openRecordStore("heard", true);
        List<String> heard = new ArrayList<>();
        RecordListener listener = new RecordListener() {
            public void recordAdded(RecordStore s, int id) {
                heard.add("added " + id);
            }

            public void recordChanged(RecordStore s, int id) {
                heard.add("changed " + id);
            }

            public void recordDeleted(RecordStore s, int id) {
                heard.add("deleted " + id);
                try {
                    s.getNumRecords(); // a listener may use the store
                } catch (RecordStoreException e) {
                    heard.add("threw " + e);
                }
            }
        };
        store.addRecordListener(listener);
        store.addRecordListener(listener);
        int id = add(store, "a");
        store.setRecord(id, new byte[1], 0, 1);
        store.deleteRecord(id);
        store.removeRecordListener(listener);
        add(store, "b");
        check(heard.equals(List.of("added 1", "changed 1", "deleted 1")),
                "listeners hear each change once: " + heard);
        store.closeRecordStore();
        RecordStore.deleteRecordStore("heard");
    }

    static void space() throws Exception {
        RecordStore store = RecordStore.openRecordStore("space", true);
        int size = store.getSize();
        int available = store.getSizeAvailable();
        add(store, "0123456789");
        check(store.getSize() >= size + 10, "a record adds to the size");
        check(store.getSizeAvailable() <= available - 10, "a record takes from the space left");
        int versionBefore = store.getVersion();
        expect(RecordStoreFullException.class, "a record larger than the space left",
                () -> store.addRecord(new byte[store.getSizeAvailable() + 1], 0,
                        store.getSizeAvailable() + 1));
        check(store.getVersion() == versionBefore && store.getNumRecords() == 1,
                "a refused record changes nothing");
        store.closeRecordStore();
        RecordStore.deleteRecordStore("space");
    }

    // Stores are kept per suite; another suite's store is found by vendor and suite name and used
    // as its owner allows.
    static void otherSuites() throws Exception {
        System.setProperty("kvtools.suite", "Acme/Other");
        RecordStore shared = RecordStore.openRecordStore("shared", true, RecordStore.AUTHMODE_ANY,
                false);
        add(shared, "from other");
        shared.closeRecordStore();
        RecordStore open = RecordStore.openRecordStore("open", true, RecordStore.AUTHMODE_ANY,
                true);
        open.closeRecordStore();
        RecordStore mine = RecordStore.openRecordStore("mine", true);
        mine.closeRecordStore();
        System.setProperty("kvtools.suite", "Acme/Game");

        check(!Arrays.asList(listOrEmpty()).contains("shared"), "suites keep their stores apart");
        RecordStore read = RecordStore.openRecordStore("shared", "Acme", "Other");
        check("from other".equals(text(read.getRecord(1))), "another suite's store is read");
        expect(SecurityException.class, "writing a read-only store of another suite",
                () -> add(read, "no"));
        expect(SecurityException.class, "changing the mode of another suite's store",
                () -> read.setMode(RecordStore.AUTHMODE_PRIVATE, false));
        read.closeRecordStore();
        RecordStore write = RecordStore.openRecordStore("open", "Acme", "Other");
        check(add(write, "from game") == 1, "a writable store of another suite takes records");
        write.closeRecordStore();
        expect(SecurityException.class, "opening another suite's private store",
                () -> RecordStore.openRecordStore("mine", "Acme", "Other"));
        expect(RecordStoreNotFoundException.class, "a store another suite lacks",
                () -> RecordStore.openRecordStore("none", "Acme", "Other"));
        expect(RecordStoreNotFoundException.class, "a suite that does not exist",
                () -> RecordStore.openRecordStore("shared", "Acme", "Nobody"));
        RecordStore own = RecordStore.openRecordStore("own", true);
        own.closeRecordStore();
        RecordStore byName = RecordStore.openRecordStore("own", "Acme", "Game");
        add(byName, "own by its suite's name");
        byName.setMode(RecordStore.AUTHMODE_ANY, true);
        byName.closeRecordStore();
        RecordStore.deleteRecordStore("own");
    }

    static String[] listOrEmpty() {
        String[] names = RecordStore.listRecordStores();
        return names == null ? new String[0] : names;
    }

    // A second JVM sees what this one stored, and this one what the second stored.
    static void acrossRuns(Path root) throws Exception {
        RecordStore store = RecordStore.openRecordStore("runs", true);
        add(store, "first run");
        store.closeRecordStore();
        Path child = root.resolve("Child.java");
        Files.writeString(child, String.join("\n",
                "import javax.microedition.rms.RecordStore;",
                "public class Child {",
                "  public static void main(String[] a) throws Exception {",
                "    RecordStore s = RecordStore.openRecordStore(\"runs\", false);",
                "    System.out.println(new String(s.getRecord(1), \"UTF-8\"));",
                "    byte[] b = \"second run\".getBytes(\"UTF-8\");",
                "    System.out.println(s.addRecord(b, 0, b.length));",
                "    s.closeRecordStore();",
                "  }",
                "}"));
        Process p = new ProcessBuilder(Path.of(System.getProperty("java.home"), "bin", "java")
                .toString(), "-cp", System.getProperty("java.class.path"),
                "-Dkvtools.rms=" + root, "-Dkvtools.suite=Acme/Game", child.toString())
                .redirectErrorStream(true).start();
        String out = new String(p.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
        check(p.waitFor() == 0 && out.equals("first run\n2\n"), "a new run reads the store: " + out);
        Files.delete(child);
        RecordStore again = RecordStore.openRecordStore("runs", false);
        check("second run".equals(text(again.getRecord(2))), "this run reads the next run's record");
        again.closeRecordStore();
    }

    static void deleteTree(File f) throws IOException {
        File[] children = f.listFiles();
        if (children != null) for (File c : children) deleteTree(c);
        Files.delete(f.toPath());
    }
}
