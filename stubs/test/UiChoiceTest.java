import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;

// Lists and choice groups through the public API, for every kind each allows: which elements
// are selected after each change, and the arguments they refuse.
public class UiChoiceTest {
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

    // The selection as a string: one character per element, '*' selected, '.' not.
    private static String flags(Choice c) {
        boolean[] selected = new boolean[c.size() + 2];
        int count = c.getSelectedFlags(selected);
        StringBuilder s = new StringBuilder();
        int counted = 0;
        for (int i = 0; i < selected.length; i++) {
            if (i < c.size()) {
                s.append(selected[i] ? '*' : '.');
                check(selected[i] == c.isSelected(i), "isSelected agrees at " + i);
            } else {
                check(!selected[i], "getSelectedFlags clears the array's tail");
            }
            counted += selected[i] ? 1 : 0;
        }
        check(count == counted, "getSelectedFlags counts the selected elements");
        return s.toString();
    }

    private static Choice make(String kind, int type, String... elements) {
        return kind.equals("List") ? new List("l", type, elements, null)
                : new ChoiceGroup("g", type, elements, null);
    }

    public static void main(String[] args) {
        // Kinds that keep exactly one element selected, and MULTIPLE, in both classes.
        Object[][] kinds = {
            {"List", Choice.EXCLUSIVE}, {"List", Choice.IMPLICIT}, {"List", Choice.MULTIPLE},
            {"ChoiceGroup", Choice.EXCLUSIVE}, {"ChoiceGroup", Choice.POPUP},
            {"ChoiceGroup", Choice.MULTIPLE},
        };
        for (Object[] kind : kinds) {
            String name = kind[0] + " type " + kind[1];
            int type = (Integer) kind[1];
            boolean multiple = type == Choice.MULTIPLE;
            Choice c = make((String) kind[0], type);
            check(c.size() == 0 && c.getSelectedIndex() == -1, name + ": starts empty");
            c.append("a", null);
            c.append("b", null);
            c.insert(0, "z", null);
            check(c.getString(0).equals("z") && c.getString(2).equals("b"),
                    name + ": insert places the element");
            check(flags(c).equals(multiple ? "..." : ".*."),
                    name + ": the first element appended is selected: " + flags(c));
            c.setSelectedIndex(2, true);
            check(flags(c).equals("..*"), name + ": select 2: " + flags(c));
            c.setSelectedIndex(0, true);
            check(flags(c).equals(multiple ? "*.*" : "*.."), name + ": select 0: " + flags(c));
            c.setSelectedIndex(0, false);
            check(flags(c).equals(multiple ? "..*" : "*.."),
                    name + ": deselecting " + (multiple ? "works" : "does nothing") + ": "
                    + flags(c));
            check(c.getSelectedIndex() == (multiple ? -1 : 0),
                    name + ": getSelectedIndex " + c.getSelectedIndex());
            c.setSelectedFlags(new boolean[] {false, true, true, false});
            check(flags(c).equals(multiple ? ".**" : ".*."),
                    name + ": setSelectedFlags takes " + (multiple ? "all" : "the first")
                    + ": " + flags(c));
            c.setSelectedFlags(new boolean[] {false, false, false});
            check(flags(c).equals(multiple ? "..." : "*.."),
                    name + ": no flag selects " + (multiple ? "none" : "the first") + ": "
                    + flags(c));
            c.setSelectedIndex(1, true);
            c.delete(1);
            check(c.size() == 2 && c.getString(1).equals("b"), name + ": delete removes");
            String after = flags(c);
            check(multiple ? after.equals("..") : after.indexOf('*') == after.lastIndexOf('*')
                    && after.indexOf('*') >= 0,
                    name + ": after deleting the selected element: " + after);
            c.set(0, "y", null);
            check(c.getString(0).equals("y") && c.getImage(0) == null, name + ": set");
            check(c.getFont(0) != null, name + ": an element has the default font");
            c.setFont(0, Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_LARGE));
            check(c.getFont(0).isBold(), name + ": setFont");
            c.setFitPolicy(Choice.TEXT_WRAP_OFF);
            check(c.getFitPolicy() == Choice.TEXT_WRAP_OFF, name + ": fit policy");
            Object[][] refused = {
                {IndexOutOfBoundsException.class, "getString past the end", (Action) () -> c.getString(2)},
                {IndexOutOfBoundsException.class, "insert past the end", (Action) () -> c.insert(3, "x", null)},
                {IndexOutOfBoundsException.class, "delete before 0", (Action) () -> c.delete(-1)},
                {IndexOutOfBoundsException.class, "setSelectedIndex past the end", (Action) () -> c.setSelectedIndex(2, true)},
                {IndexOutOfBoundsException.class, "isSelected past the end", (Action) () -> c.isSelected(2)},
                {NullPointerException.class, "append(null)", (Action) () -> c.append(null, null)},
                {NullPointerException.class, "set(null)", (Action) () -> c.set(0, null, null)},
                {IllegalArgumentException.class, "getSelectedFlags short array", (Action) () -> c.getSelectedFlags(new boolean[1])},
                {IllegalArgumentException.class, "setSelectedFlags short array", (Action) () -> c.setSelectedFlags(new boolean[1])},
                {IllegalArgumentException.class, "fit policy 3", (Action) () -> c.setFitPolicy(3)},
            };
            for (Object[] row : refused) {
                expect((Class<?>) row[0], name + ": " + row[1], (Action) row[2]);
            }
            check(c.size() == 2, name + ": refused changes keep the elements");
            c.deleteAll();
            check(c.size() == 0 && c.getSelectedIndex() == -1, name + ": deleteAll");
            c.append("again", null);
            check(flags(c).equals(multiple ? "." : "*"),
                    name + ": the first element after deleteAll is selected as at the start");
        }

        // The kinds each class refuses, and the arrays the constructors check.
        Object[][] refused = {
            {IllegalArgumentException.class, "List POPUP", (Action) () -> new List("l", Choice.POPUP)},
            {IllegalArgumentException.class, "List type 0", (Action) () -> new List("l", 0)},
            {IllegalArgumentException.class, "ChoiceGroup IMPLICIT", (Action) () -> new ChoiceGroup("g", Choice.IMPLICIT)},
            {IllegalArgumentException.class, "ChoiceGroup type 5", (Action) () -> new ChoiceGroup("g", 5)},
            {NullPointerException.class, "List null elements", (Action) () -> new List("l", Choice.IMPLICIT, null, null)},
            {NullPointerException.class, "List null element", (Action) () -> new List("l", Choice.IMPLICIT, new String[] {"a", null}, null)},
            {NullPointerException.class, "ChoiceGroup null element", (Action) () -> new ChoiceGroup("g", Choice.MULTIPLE, new String[] {null}, null)},
            {IllegalArgumentException.class, "fewer images than texts", (Action) () -> new List("l", Choice.EXCLUSIVE, new String[] {"a", "b"}, new Image[1])},
        };
        for (Object[] row : refused) {
            expect((Class<?>) row[0], (String) row[1], (Action) row[2]);
        }

        if (failures > 0) {
            System.exit(1);
        }
    }
}
