package javax.microedition.lcdui;

// The text, its size limit and its input constraints, which a text field and a text box
// manage alike. Every change is checked against the constraints before it is made, so a
// refused change leaves the text as it was.
final class TextContent {
    // The characters a phone number may hold besides digits: an international prefix, the
    // keypad's star and pound, pause and wait marks and the usual separators.
    private static final String PHONE_EXTRA = "+*#pw()-. ";
    // Every modifier flag that may accompany a constraint value.
    private static final int MODIFIERS = TextField.PASSWORD | TextField.UNEDITABLE
            | TextField.SENSITIVE | TextField.NON_PREDICTIVE | TextField.INITIAL_CAPS_WORD
            | TextField.INITIAL_CAPS_SENTENCE;

    private String text = "";
    private int maxSize;
    private int constraints;
    private int caret;
    private String inputMode;

    TextContent(String text, int maxSize, int constraints) {
        checkConstraints(constraints);
        if (maxSize <= 0) {
            throw new IllegalArgumentException("bad maximum size: " + maxSize);
        }
        this.maxSize = maxSize;
        this.constraints = constraints;
        setString(text);
    }

    String getString() {
        return text;
    }

    void setString(String text) {
        replace(text == null ? "" : text, -1);
    }

    int getChars(char[] data) {
        if (data.length < text.length()) {
            throw new ArrayIndexOutOfBoundsException();
        }
        text.getChars(0, text.length(), data, 0);
        return text.length();
    }

    void setChars(char[] data, int offset, int length) {
        if (data == null) {
            setString(null);
            return;
        }
        checkRange(data, offset, length);
        replace(new String(data, offset, length), -1);
    }

    void insert(String src, int position) {
        if (src == null) {
            throw new NullPointerException();
        }
        int at = Math.max(0, Math.min(position, text.length()));
        replace(text.substring(0, at) + src + text.substring(at), at + src.length());
    }

    void insert(char[] data, int offset, int length, int position) {
        checkRange(data, offset, length);
        insert(new String(data, offset, length), position);
    }

    void delete(int offset, int length) {
        if (offset < 0 || length < 0 || offset + length > text.length() || offset + length < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        replace(text.substring(0, offset) + text.substring(offset + length), offset);
    }

    int getMaxSize() {
        return maxSize;
    }

    int setMaxSize(int maxSize) {
        if (maxSize <= 0) {
            throw new IllegalArgumentException("bad maximum size: " + maxSize);
        }
        String kept = text.length() > maxSize ? text.substring(0, maxSize) : text;
        if (!fits(kept, constraints)) {
            throw new IllegalArgumentException("the shortened text breaks the constraints");
        }
        this.maxSize = maxSize;
        text = kept;
        caret = Math.min(caret, text.length());
        return maxSize;
    }

    int size() {
        return text.length();
    }

    int getCaretPosition() {
        return caret;
    }

    // Text that the new constraints do not allow is dropped, as the phone's editor would.
    void setConstraints(int constraints) {
        checkConstraints(constraints);
        this.constraints = constraints;
        if (!fits(text, constraints)) {
            text = "";
            caret = 0;
        }
    }

    int getConstraints() {
        return constraints;
    }

    void setInitialInputMode(String characterSubset) {
        inputMode = characterSubset;
    }

    String getInitialInputMode() {
        return inputMode;
    }

    // Makes the text NEXT with the caret at CARET, or at the end for -1.
    private void replace(String next, int caret) {
        if (next.length() > maxSize) {
            throw new IllegalArgumentException("the text is longer than " + maxSize);
        }
        if (!fits(next, constraints)) {
            throw new IllegalArgumentException("the text breaks the constraints: " + next);
        }
        text = next;
        this.caret = caret < 0 ? next.length() : caret;
    }

    private static void checkRange(char[] data, int offset, int length) {
        if (offset < 0 || length < 0 || offset + length > data.length || offset + length < 0) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    private static void checkConstraints(int constraints) {
        int kind = constraints & TextField.CONSTRAINT_MASK;
        if (kind < TextField.ANY || kind > TextField.DECIMAL
                || (constraints & ~(TextField.CONSTRAINT_MASK | MODIFIERS)) != 0) {
            throw new IllegalArgumentException("bad constraints: " + constraints);
        }
    }

    // Whether TEXT may stand in a field with CONSTRAINTS. Numbers may be empty or a lone sign
    // (or a lone point for decimals), which is where the user starts typing them.
    static boolean fits(String text, int constraints) {
        switch (constraints & TextField.CONSTRAINT_MASK) {
        case TextField.NUMERIC:
            return isNumber(text, false);
        case TextField.DECIMAL:
            return isNumber(text, true);
        case TextField.PHONENUMBER:
            for (int i = 0; i < text.length(); i++) {
                char c = text.charAt(i);
                if (!isDigit(c) && PHONE_EXTRA.indexOf(Character.toLowerCase(c)) < 0) {
                    return false;
                }
            }
            return true;
        default:
            return true;
        }
    }

    private static boolean isNumber(String text, boolean decimal) {
        int start = text.startsWith("-") ? 1 : 0;
        boolean point = false;
        for (int i = start; i < text.length(); i++) {
            char c = text.charAt(i);
            if (c == '.' && decimal && !point) {
                point = true;
            } else if (!isDigit(c)) {
                return false;
            }
        }
        return true;
    }

    private static boolean isDigit(char c) {
        return c >= '0' && c <= '9';
    }
}
