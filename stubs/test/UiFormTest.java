import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

// A form's items through the public API: where append, insert, set and delete put them, and
// that an item belongs to one screen at a time and is free again once removed.
public class UiFormTest {
    private static int failures;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    private interface Action {
        void run() throws Exception;
    }

    private static void expect(Class<?> thrown, String what, Action action) {
        try {
            action.run();
            check(false, what + ": nothing thrown, expected " + thrown.getSimpleName());
        } catch (Exception e) {
            check(thrown.isInstance(e), what + ": threw " + e + ", expected "
                    + thrown.getSimpleName());
        }
    }

    private static String labels(Form f) {
        StringBuilder s = new StringBuilder();
        for (int i = 0; i < f.size(); i++) {
            s.append(f.get(i).getLabel());
        }
        return s.toString();
    }

    private static Item item(String label) {
        return new StringItem(label, "text");
    }

    public static void main(String[] args) {
        // Positions: append returns the index; insert and set put the item where they say.
        Form f = new Form("form");
        check(f.append(item("a")) == 0 && f.append(item("c")) == 1, "append returns the index");
        f.insert(1, item("b"));
        f.insert(3, item("d"));
        check(labels(f).equals("abcd"), "insert places items: " + labels(f));
        Item old = f.get(2);
        f.set(2, item("C"));
        check(labels(f).equals("abCd"), "set replaces: " + labels(f));
        f.delete(0);
        check(labels(f).equals("bCd"), "delete removes: " + labels(f));
        check(f.append("plain") == 3 && f.get(3) instanceof StringItem
                && ((StringItem) f.get(3)).getText().equals("plain"),
                "append(String) adds a StringItem with the text");

        // Bad positions and nulls, each leaving the form as it was.
        Form g = new Form(null);
        g.append(item("x"));
        Object[][] refused = {
            {IndexOutOfBoundsException.class, "insert past the end", (Action) () -> g.insert(2, item("y"))},
            {IndexOutOfBoundsException.class, "insert before 0", (Action) () -> g.insert(-1, item("y"))},
            {IndexOutOfBoundsException.class, "delete past the end", (Action) () -> g.delete(1)},
            {IndexOutOfBoundsException.class, "get past the end", (Action) () -> g.get(1)},
            {IndexOutOfBoundsException.class, "set past the end", (Action) () -> g.set(1, item("y"))},
            {NullPointerException.class, "append(null Item)", (Action) () -> g.append((Item) null)},
            {NullPointerException.class, "append(null String)", (Action) () -> g.append((String) null)},
            {NullPointerException.class, "set to null", (Action) () -> g.set(0, null)},
        };
        for (Object[] row : refused) {
            expect((Class<?>) row[0], (String) row[1], (Action) row[2]);
        }
        check(g.size() == 1 && labels(g).equals("x"), "refused changes leave the form: "
                + labels(g));

        // Ownership: an item held by a form or an alert cannot join another screen, and is
        // free again once it is removed, replaced or the form emptied.
        Form other = new Form("other");
        Item held = f.get(0);
        expect(IllegalStateException.class, "append of another form's item",
                () -> other.append(held));
        expect(IllegalStateException.class, "insert of another form's item",
                () -> other.insert(0, held));
        expect(IllegalStateException.class, "the same item twice", () -> f.append(held));
        check(other.size() == 0, "a refused item is not added");
        other.append(old);
        check(other.get(0) == old, "an item replaced by set is free again");
        f.delete(0);
        other.append(held);
        check(other.size() == 2, "a deleted item is free again");
        Item last = other.get(1);
        other.deleteAll();
        check(other.size() == 0, "deleteAll empties the form");
        f.append(last);
        Item same = f.get(0);
        f.set(0, same);
        check(f.get(0) == same, "setting an item in its own place keeps it");

        // The constructor with items takes all of them or none.
        Item free = item("free");
        Item taken = f.get(1);
        expect(IllegalStateException.class, "constructor with a held item",
                () -> new Form("t", new Item[] {free, taken}));
        expect(IllegalStateException.class, "constructor with an item twice",
                () -> new Form("t", new Item[] {free, free}));
        check(new Form("t", new Item[] {free}).size() == 1,
                "after refused constructors the first item is still free");
        check(new Form("t", null).size() == 0, "a null array makes an empty form");

        // An alert's indicator is held like a form's item.
        Gauge gauge = new Gauge(null, false, 10, 0);
        Alert alert = new Alert("alert");
        alert.setIndicator(gauge);
        expect(IllegalStateException.class, "append of an alert's indicator",
                () -> new Form("t").append(gauge));
        Gauge inForm = new Gauge(null, false, 10, 0);
        new Form("t").append(inForm);
        expect(IllegalArgumentException.class, "a form's gauge as indicator",
                () -> new Alert("a").setIndicator(inForm));
        alert.setIndicator(null);
        check(new Form("t").append(gauge) == 0, "a gauge the alert let go of is free");

        // Spacers have neither label nor commands.
        Spacer spacer = new Spacer(4, 4);
        expect(IllegalStateException.class, "Spacer.setLabel", () -> spacer.setLabel("x"));
        expect(IllegalStateException.class, "Spacer.addCommand",
                () -> spacer.addCommand(new javax.microedition.lcdui.Command("c",
                        javax.microedition.lcdui.Command.OK, 1)));
        expect(IllegalArgumentException.class, "Spacer of negative size",
                () -> new Spacer(-1, 0));
        expect(IllegalArgumentException.class, "a layout with unknown bits",
                () -> new TextField("t", "", 4, TextField.ANY).setLayout(0x8000));

        if (failures > 0) {
            System.exit(1);
        }
    }
}
