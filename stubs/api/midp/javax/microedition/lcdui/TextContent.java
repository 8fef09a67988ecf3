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

    synchronized String getString() {
        return text;
    }

    synchronized void setString(String text) {
        replace(text == null ? "" : text, -1);
    }

    synchronized int getChars(char[] data) {
        if (data.length < text.length()) {
            throw new ArrayIndexOutOfBoundsException();
        }
        text.getChars(0, text.length(), data, 0);
        return text.length();
    }

    synchronized void setChars(char[] data, int offset, int length) {
        if (data == null) {
            setString(null);
            return;
        }
        checkRange(data, offset, length);
        replace(new String(data, offset, length), -1);
    }

    synchronized void insert(String src, int position) {
        if (src == null) {
            throw new NullPointerException();
        }
        int at = Math.max(0, Math.min(position, text.length()));
        replace(text.substring(0, at) + src + text.substring(at), at + src.length());
    }

    synchronized void insert(char[] data, int offset, int length, int position) {
        checkRange(data, offset, length);
        insert(new String(data, offset, length), position);
    }

    synchronized void delete(int offset, int length) {
        if (offset < 0 || length < 0 || offset + length > text.length() || offset + length < 0) {
            throw new StringIndexOutOfBoundsException();
        }
        replace(text.substring(0, offset) + text.substring(offset + length), offset);
    }

    synchronized int getMaxSize() {
        return maxSize;
    }

    synchronized int setMaxSize(int maxSize) {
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

    synchronized int size() {
        return text.length();
    }

    synchronized int getCaretPosition() {
        return caret;
    }

    // Text that the new constraints do not allow is dropped, as the phone's editor would.
    synchronized void setConstraints(int constraints) {
        checkConstraints(constraints);
        this.constraints = constraints;
        if (!fits(text, constraints)) {
            text = "";
            caret = 0;
        }
    }

    synchronized int getConstraints() {
        return constraints;
    }

    synchronized void setInitialInputMode(String characterSubset) {
        inputMode = characterSubset;
    }

    synchronized String getInitialInputMode() {
        return inputMode;
    }

    // --- Editing by keys. ---

    // What a key did to the text: nothing (it is not an editing key), moved the caret only,
    // or changed the text; a refused character counts as used, so that it does nothing else.
    static final int KEY_UNUSED = 0;
    static final int KEY_USED = 1;
    static final int KEY_EDITED = 2;

    // Handles a key pressed in the editor: characters are typed at the caret, CLEAR deletes the
    // character before it, LEFT and RIGHT move it. A text that cannot be edited takes none.
    synchronized int key(int keyCode) {
        if (!isEditable()) {
            return KEY_UNUSED;
        }
        if (keyCode == ScreenKit.KEY_CLEAR) {
            return erase() ? KEY_EDITED : KEY_USED;
        }
        if (keyCode == Keypad.KEY_LEFT || keyCode == Keypad.KEY_RIGHT) {
            moveCaret(keyCode == Keypad.KEY_LEFT ? -1 : 1);
            return KEY_USED;
        }
        char c = ScreenKit.typed(keyCode);
        if (c == 0) {
            return KEY_UNUSED;
        }
        return type(c) ? KEY_EDITED : KEY_USED;
    }

    // Each of these returns whether the text or the caret changed.

    // Types `c` at the caret; a character the constraints or the size refuse is not taken.
    synchronized boolean type(char c) {
        if (!isEditable()) {
            return false;
        }
        try {
            insert(String.valueOf(c), caret);
            return true;
        } catch (IllegalArgumentException refused) {
            return false;
        }
    }

    // Deletes the character before the caret.
    synchronized boolean erase() {
        if (!isEditable() || caret == 0) {
            return false;
        }
        try {
            delete(caret - 1, 1);
            return true;
        } catch (IllegalArgumentException refused) {
            return false;
        }
    }

    // Moves the caret by `by` characters, within the text.
    synchronized boolean moveCaret(int by) {
        int next = Math.max(0, Math.min(caret + by, text.length()));
        boolean moved = next != caret;
        caret = next;
        return moved;
    }

    synchronized boolean isEditable() {
        return (constraints & TextField.UNEDITABLE) == 0;
    }

    // The text as the screen shows it: a password is shown as stars.
    synchronized String shown() {
        if ((constraints & TextField.PASSWORD) == 0) {
            return text;
        }
        StringBuffer stars = new StringBuffer(text.length());
        for (int i = 0; i < text.length(); i++) {
            stars.append('*');
        }
        return stars.toString();
    }

    // Draws the text framed in the box x, y, width, height of `g`, in its colour: on one line
    // that slides sideways to keep the caret in view, or wrapped into as many lines as fit,
    // from the one that keeps the caret in the last visible line. The caret is drawn when
    // `withCaret`.
    synchronized void paint(Graphics g, int x, int y, int width, int height, boolean multiline,
            boolean withCaret) {
        Font font = Font.getFont(Font.FONT_INPUT_TEXT);
        g.setFont(font);
        g.drawRect(x, y, width - 1, height - 1);
        int inner = width - 2 * ScreenKit.MARGIN - 2;
        if (inner <= 0) {
            return;
        }
        String s = shown();
        int left = x + ScreenKit.MARGIN + 1;
        int top = y + ScreenKit.MARGIN;
        int clipX = g.getClipX();
        int clipY = g.getClipY();
        int clipWidth = g.getClipWidth();
        int clipHeight = g.getClipHeight();
        g.clipRect(x + 1, y + 1, width - 2, height - 2);
        if (!multiline) {
            int caretX = font.substringWidth(s, 0, caret);
            int shift = Math.max(0, caretX - inner + 1);
            g.drawString(s, left - shift, top, Graphics.TOP | Graphics.LEFT);
            if (withCaret) {
                g.drawLine(left - shift + caretX, top, left - shift + caretX,
                        top + font.getHeight() - 1);
            }
        } else {
            int[] ranges = ScreenKit.wrapRanges(s, font, inner);
            int lines = ranges.length / 2;
            int caretLine = 0;
            for (int i = 0; i < lines; i++) {
                if (ranges[2 * i] <= caret) {
                    caretLine = i;
                }
            }
            int visible = Math.max(1, (height - 2 * ScreenKit.MARGIN) / font.getHeight());
            int first = Math.max(0, caretLine - visible + 1);
            for (int i = first; i < lines && i < first + visible; i++) {
                int lineTop = top + (i - first) * font.getHeight();
                g.drawSubstring(s, ranges[2 * i], ranges[2 * i + 1] - ranges[2 * i], left,
                        lineTop, Graphics.TOP | Graphics.LEFT);
                if (withCaret && i == caretLine) {
                    int start = ranges[2 * i];
                    int caretX = left
                            + font.substringWidth(s, start, Math.min(caret, ranges[2 * i + 1])
                                    - start);
                    g.drawLine(caretX, lineTop, caretX, lineTop + font.getHeight() - 1);
                }
            }
        }
        g.setClip(clipX, clipY, clipWidth, clipHeight);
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
