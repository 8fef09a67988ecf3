package java.lang;

public final class Character {
    public static final int MIN_RADIX = 2;
    public static final int MAX_RADIX = 36;
    public static final char MIN_VALUE = '\u0000';
    public static final char MAX_VALUE = '\uffff';

    private final char value;

    public Character(char value) {
        this.value = value;
    }

    public char charValue() {
        return value;
    }

    // Letters of the Latin-1 range only: a phone's character tables are no larger.
    public static boolean isLowerCase(char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= '\u00df' && ch <= '\u00ff' && ch != '\u00f7');
    }

    public static boolean isUpperCase(char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= '\u00c0' && ch <= '\u00de' && ch != '\u00d7');
    }

    public static boolean isDigit(char ch) {
        return ch >= '0' && ch <= '9';
    }

    public static char toLowerCase(char ch) {
        return isUpperCase(ch) ? (char) (ch + ('a' - 'A')) : ch;
    }

    public static char toUpperCase(char ch) {
        return isLowerCase(ch) && ch != '\u00df' && ch != '\u00ff' ? (char) (ch - ('a' - 'A')) : ch;
    }

    public static int digit(char ch, int radix) {
        int d;
        if (ch >= '0' && ch <= '9') {
            d = ch - '0';
        } else if (ch >= 'a' && ch <= 'z') {
            d = ch - 'a' + 10;
        } else if (ch >= 'A' && ch <= 'Z') {
            d = ch - 'A' + 10;
        } else {
            return -1;
        }
        return radix >= MIN_RADIX && radix <= MAX_RADIX && d < radix ? d : -1;
    }

    public String toString() {
        return String.valueOf(value);
    }

    public int hashCode() {
        return value;
    }

    public boolean equals(Object obj) {
        return obj instanceof Character && ((Character) obj).value == value;
    }
}
