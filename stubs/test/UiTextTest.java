import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Proxy;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;

// Text fields and text boxes through the public API, the same cases for both: what the
// constraints and the size limit let in, where insert and delete work, the exceptions of the
// edits they refuse (which leave the text as it was), and a caret that stays in the text.
public class UiTextTest {
    private static int failures;

    private static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        }
    }

    // The editing methods that TextField and TextBox both have.
    public interface Text {
        String getString();

        void setString(String s);

        void insert(String s, int position);

        void insert(char[] data, int offset, int length, int position);

        void delete(int offset, int length);

        int getChars(char[] data);

        void setChars(char[] data, int offset, int length);

        int size();

        int getMaxSize();

        int setMaxSize(int maxSize);

        int getCaretPosition();

        void setConstraints(int constraints);

        int getConstraints();
    }

    private interface Maker {
        Object make(String text, int maxSize, int constraints);
    }

    // Calls TextField's or TextBox's method of the same name, with its own exceptions.
    private static Text wrap(Object target) {
        return (Text) Proxy.newProxyInstance(Text.class.getClassLoader(),
                new Class<?>[] {Text.class}, (proxy, method, args) -> {
                    try {
                        return target.getClass()
                                .getMethod(method.getName(), method.getParameterTypes())
                                .invoke(target, args);
                    } catch (InvocationTargetException e) {
                        throw e.getCause();
                    }
                });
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

    public static void main(String[] args) {
        Object[][] classes = {
            {"TextField", (Maker) (t, m, c) -> new TextField("label", t, m, c)},
            {"TextBox", (Maker) (t, m, c) -> new TextBox("title", t, m, c)},
        };
        for (Object[] kind : classes) {
            String name = (String) kind[0];
            Maker maker = (Maker) kind[1];

            // What each constraint lets in: {constraints, text, accepted}.
            Object[][] contents = {
                {TextField.ANY, "Hello, world!", true},
                {TextField.NUMERIC, "-120", true},
                {TextField.NUMERIC, "", true},
                {TextField.NUMERIC, "1.5", false},
                {TextField.NUMERIC, "12a", false},
                {TextField.NUMERIC, "1-2", false},
                {TextField.DECIMAL, "-3.25", true},
                {TextField.DECIMAL, "1.2.3", false},
                {TextField.PHONENUMBER, "+44 20 7946 0018", true},
                {TextField.PHONENUMBER, "call me", false},
                {TextField.NUMERIC | TextField.PASSWORD, "1234", true},
                {TextField.EMAILADDR, "me@example.com", true},
            };
            for (Object[] row : contents) {
                int constraints = (Integer) row[0];
                String text = (String) row[1];
                String what = name + " constraints " + constraints + " with '" + text + "'";
                if ((Boolean) row[2]) {
                    Text t = wrap(maker.make(text, 20, constraints));
                    check(t.getString().equals(text), what + ": keeps the text");
                    Text later = wrap(maker.make(null, 20, constraints));
                    later.setString(text);
                    check(later.getString().equals(text), what + ": setString");
                } else {
                    expect(IllegalArgumentException.class, what + " in the constructor",
                            () -> maker.make(text, 20, constraints));
                    Text t = wrap(maker.make("", 20, constraints));
                    expect(IllegalArgumentException.class, what + " in setString",
                            () -> t.setString(text));
                    check(t.getString().equals(""), what + ": a refused setString keeps it");
                }
            }

            // Constructor arguments.
            Object[][] badMakes = {
                {"maximum size 0", (Action) () -> maker.make("", 0, TextField.ANY)},
                {"text longer than the maximum", (Action) () -> maker.make("abcd", 3, TextField.ANY)},
                {"constraint 6", (Action) () -> maker.make("", 5, 6)},
                {"an unknown modifier bit", (Action) () -> maker.make("", 5, 0x1000000)},
            };
            for (Object[] row : badMakes) {
                expect(IllegalArgumentException.class, name + ": " + row[0], (Action) row[1]);
            }
            check(wrap(maker.make(null, 5, TextField.ANY)).size() == 0,
                    name + ": null text is empty");

            // Insert clamps its position to the text; the size limit holds for every edit.
            Text t = wrap(maker.make("bd", 6, TextField.ANY));
            t.insert("c", 1);
            t.insert("a", -5);
            t.insert("e", 99);
            check(t.getString().equals("abcde"), name + ": insert positions: " + t.getString());
            t.insert(new char[] {'x', 'f', 'y'}, 1, 1, 5);
            check(t.getString().equals("abcdef"), name + ": insert of chars: " + t.getString());
            t.delete(1, 2);
            check(t.getString().equals("adef"), name + ": delete: " + t.getString());
            Object[][] refused = {
                {IllegalArgumentException.class, "insert past the maximum", (Action) () -> t.insert("xyz", 0)},
                {NullPointerException.class, "insert of null", (Action) () -> t.insert((String) null, 0)},
                {StringIndexOutOfBoundsException.class, "delete past the end", (Action) () -> t.delete(2, 3)},
                {StringIndexOutOfBoundsException.class, "delete before 0", (Action) () -> t.delete(-1, 1)},
                {StringIndexOutOfBoundsException.class, "delete of negative length", (Action) () -> t.delete(1, -1)},
                {ArrayIndexOutOfBoundsException.class, "getChars into a short array", (Action) () -> t.getChars(new char[3])},
                {ArrayIndexOutOfBoundsException.class, "setChars past the array", (Action) () -> t.setChars(new char[2], 1, 2)},
                {ArrayIndexOutOfBoundsException.class, "insert of chars past the array", (Action) () -> t.insert(new char[2], 0, 3, 0)},
                {IllegalArgumentException.class, "setChars past the maximum", (Action) () -> t.setChars(new char[7], 0, 7)},
                {IllegalArgumentException.class, "setMaxSize 0", (Action) () -> t.setMaxSize(0)},
            };
            for (Object[] row : refused) {
                expect((Class<?>) row[0], name + ": " + row[1], (Action) row[2]);
            }
            check(t.getString().equals("adef"), name + ": refused edits keep the text: "
                    + t.getString());
            char[] out = new char[6];
            check(t.getChars(out) == 4 && new String(out, 0, 4).equals("adef"),
                    name + ": getChars");
            t.setChars("xyz".toCharArray(), 1, 2);
            check(t.getString().equals("yz"), name + ": setChars: " + t.getString());
            t.setChars(null, 0, 0);
            check(t.getString().equals(""), name + ": setChars(null) empties the text");

            // A smaller maximum cuts the text; new constraints that the text breaks empty it.
            t.setString("123456");
            check(t.setMaxSize(4) == 4 && t.getString().equals("1234"),
                    name + ": setMaxSize cuts: " + t.getString());
            t.setConstraints(TextField.NUMERIC);
            check(t.getString().equals("1234"), name + ": digits fit NUMERIC");
            t.setConstraints(TextField.ANY);
            t.setString("ab");
            t.setConstraints(TextField.NUMERIC);
            check(t.getString().equals("") && t.getConstraints() == TextField.NUMERIC,
                    name + ": text that breaks new constraints is dropped: " + t.getString());
            expect(IllegalArgumentException.class, name + ": setConstraints(7)",
                    () -> t.setConstraints(7));
            check(t.getConstraints() == TextField.NUMERIC, name + ": refused constraints");

            // The caret stays within the text whatever is done to it.
            Text c = wrap(maker.make("hello", 10, TextField.ANY));
            Action[] edits = {
                () -> c.insert("XY", 2), () -> c.delete(0, 4), () -> c.setString("a"),
                () -> c.setString(null), () -> c.insert("long text", 0), () -> c.setMaxSize(3),
            };
            for (int i = 0; i < edits.length; i++) {
                try {
                    edits[i].run();
                } catch (Exception e) {
                    check(false, name + ": edit " + i + " threw " + e);
                }
                int caret = c.getCaretPosition();
                check(caret >= 0 && caret <= c.size(),
                        name + ": caret " + caret + " outside '" + c.getString() + "' after edit "
                        + i);
            }
        }
        if (failures > 0) {
            System.exit(1);
        }
    }
}
