import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.microedition.rms.InvalidRecordIDException;
import javax.microedition.rms.RecordComparator;
import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordFilter;
import javax.microedition.rms.RecordStore;

// Walking a store's records: filters, comparators, the two directions, rebuilds and enumerations
// that follow the store.
public class RmsEnumerationTest {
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

    // Records are one byte: a score.
    static final RecordFilter EVEN = data -> data[0] % 2 == 0;
    static final RecordComparator HIGHEST_FIRST = (a, b) -> a[0] > b[0] ? RecordComparator.PRECEDES
            : a[0] < b[0] ? RecordComparator.FOLLOWS : RecordComparator.EQUIVALENT;

    static List<Integer> forward(RecordEnumeration e) throws Exception {
        List<Integer> ids = new ArrayList<>();
        e.reset();
        while (e.hasNextElement()) ids.add(e.nextRecordId());
        return ids;
    }

    static List<Integer> backward(RecordEnumeration e) throws Exception {
        List<Integer> ids = new ArrayList<>();
        e.reset();
        while (e.hasPreviousElement()) ids.add(e.previousRecordId());
        return ids;
    }

    public static void main(String[] args) throws Exception {
        Path root = Files.createTempDirectory("rms-enum");
        System.setProperty("kvtools.rms", root.toString());
        try {
            run();
        } catch (Exception e) {
            e.printStackTrace();
            failures.add("threw " + e);
        }
        for (String f : failures) System.out.println("FAIL: " + f);
        try (var files = Files.walk(root)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(f -> f.toFile().delete());
        }
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void run() throws Exception {
        RecordStore store = RecordStore.openRecordStore("scores", true);
        int[] scores = {40, 7, 90, 40, 12, 3};
        for (int s : scores) store.addRecord(new byte[] {(byte) s}, 0, 1);

        Object[][] cases = {
            {null, null, List.of(1, 2, 3, 4, 5, 6)},
            {EVEN, null, List.of(1, 3, 4, 5)},
            {null, HIGHEST_FIRST, List.of(3, 1, 4, 5, 2, 6)},
            {EVEN, HIGHEST_FIRST, List.of(3, 1, 4, 5)},
            {(RecordFilter) data -> false, null, List.of()},
        };
        for (int i = 0; i < cases.length; i++) {
            RecordEnumeration e = store.enumerateRecords((RecordFilter) cases[i][0],
                    (RecordComparator) cases[i][1], false);
            @SuppressWarnings("unchecked")
            List<Integer> expected = (List<Integer>) cases[i][2];
            List<Integer> reversed = new ArrayList<>(expected);
            java.util.Collections.reverse(reversed);
            check(forward(e).equals(expected), "case " + i + " forward: " + forward(e));
            check(backward(e).equals(reversed), "case " + i + " backward: " + backward(e));
            check(e.numRecords() == expected.size(), "case " + i + " numRecords");
            e.destroy();
        }

        RecordEnumeration walk = store.enumerateRecords(null, HIGHEST_FIRST, false);
        check(walk.nextRecord()[0] == 90 && walk.nextRecord()[0] == 40,
                "nextRecord gives the data in order");
        check(walk.previousRecordId() == 3, "previous goes back one from the current record");
        walk.reset();
        check(walk.previousRecordId() == 6, "after a reset previous is the last record");
        while (walk.hasNextElement()) walk.nextRecordId();
        expect(InvalidRecordIDException.class, "next past the end", walk::nextRecordId);

        // Without keepUpdated the enumeration shows the store as it was until rebuilt.
        RecordEnumeration still = store.enumerateRecords(EVEN, null, false);
        RecordEnumeration kept = store.enumerateRecords(EVEN, null, true);
        check(kept.isKeptUpdated() && !still.isKeptUpdated(), "isKeptUpdated");
        int added = store.addRecord(new byte[] {100}, 0, 1);
        store.deleteRecord(1);
        store.setRecord(3, new byte[] {91}, 0, 1);
        check(forward(still).equals(List.of(1, 3, 4, 5)), "a plain enumeration stays as built");
        check(forward(kept).equals(List.of(4, 5, added)), "a kept enumeration follows: "
                + forward(kept));
        still.rebuild();
        check(forward(still).equals(List.of(4, 5, added)), "rebuild reads the store again");
        kept.keepUpdated(false);
        store.deleteRecord(4);
        check(forward(kept).equals(List.of(4, 5, added)), "keepUpdated(false) stops following");
        still.keepUpdated(true);
        check(forward(still).equals(List.of(5, added)), "keepUpdated(true) rebuilds at once");

        // Deleting the record just returned while walking neither skips nor repeats one.
        RecordEnumeration deleting = store.enumerateRecords(null, null, true);
        List<Integer> seen = new ArrayList<>();
        while (deleting.hasNextElement()) {
            int id = deleting.nextRecordId();
            seen.add(id);
            store.deleteRecord(id);
        }
        check(seen.equals(List.of(2, 3, 5, 6, added)) && store.getNumRecords() == 0,
                "deleting while walking: " + seen);

        kept.destroy();
        Action[] destroyedUses = {kept::numRecords, kept::nextRecordId, kept::hasNextElement,
            kept::reset, kept::rebuild, () -> kept.keepUpdated(true)};
        for (int i = 0; i < destroyedUses.length; i++) {
            expect(IllegalStateException.class, "use " + i + " of a destroyed enumeration",
                    destroyedUses[i]);
        }
        store.closeRecordStore();
    }
}
