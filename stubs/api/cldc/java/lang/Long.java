package java.lang;

public final class Long {
    public static final long MIN_VALUE = 0x8000000000000000L;
    public static final long MAX_VALUE = 0x7fffffffffffffffL;

    private final long value;

    public Long(long value) {
        this.value = value;
    }

    public static long parseLong(String s) throws NumberFormatException {
        return parseLong(s, 10);
    }

    // Accumulates negatively, so that MIN_VALUE, whose magnitude has no positive long, parses.
    public static long parseLong(String s, int radix) throws NumberFormatException {
        if (s == null || radix < Character.MIN_RADIX || radix > Character.MAX_RADIX) {
            throw new NumberFormatException(s);
        }
        int length = s.length();
        boolean negative = length > 0 && s.charAt(0) == '-';
        int i = negative ? 1 : 0;
        if (i == length) {
            throw new NumberFormatException(s);
        }
        long limit = negative ? MIN_VALUE : -MAX_VALUE;
        long result = 0;
        for (; i < length; i++) {
            int d = Character.digit(s.charAt(i), radix);
            if (d < 0 || result < limit / radix) {
                throw new NumberFormatException(s);
            }
            result *= radix;
            if (result < limit + d) {
                throw new NumberFormatException(s);
            }
            result -= d;
        }
        return negative ? result : -result;
    }

    public static String toString(long i) {
        return toString(i, 10);
    }

    public static String toString(long i, int radix) {
        if (radix < Character.MIN_RADIX || radix > Character.MAX_RADIX) {
            radix = 10;
        }
        char[] buf = new char[65];
        int pos = buf.length;
        boolean negative = i < 0;
        // Digits come from the negative value, which holds every long's magnitude.
        long n = negative ? i : -i;
        do {
            int d = (int) -(n % radix);
            buf[--pos] = (char) (d < 10 ? '0' + d : 'a' + d - 10);
            n /= radix;
        } while (n != 0);
        if (negative) {
            buf[--pos] = '-';
        }
        return new String(buf, pos, buf.length - pos);
    }

    public long longValue() {
        return value;
    }

    public float floatValue() {
        return value;
    }

    public double doubleValue() {
        return value;
    }

    public String toString() {
        return toString(value);
    }

    public int hashCode() {
        return (int) (value ^ (value >>> 32));
    }

    public boolean equals(Object obj) {
        return obj instanceof Long && ((Long) obj).value == value;
    }
}
