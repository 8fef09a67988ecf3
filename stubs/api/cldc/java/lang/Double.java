package java.lang;

public final class Double {
    public static final double POSITIVE_INFINITY = 1.0D / 0.0D;
    public static final double NEGATIVE_INFINITY = -1.0D / 0.0D;
    public static final double NaN = 0.0D / 0.0D;

    public Double(double value) {}

    public static double parseDouble(String s) throws NumberFormatException {
        return 0;
    }

    public static Double valueOf(String s) throws NumberFormatException {
        return null;
    }

    public static String toString(double value) {
        return null;
    }

    public static boolean isNaN(double v) {
        return v != v;
    }

    public static boolean isInfinite(double v) {
        return v == POSITIVE_INFINITY || v == NEGATIVE_INFINITY;
    }

    public static long doubleToLongBits(double value) {
        return 0;
    }

    public static double longBitsToDouble(long bits) {
        return 0;
    }

    public boolean isNaN() {
        return false;
    }

    public boolean isInfinite() {
        return false;
    }

    public byte byteValue() {
        return 0;
    }

    public short shortValue() {
        return 0;
    }

    public int intValue() {
        return 0;
    }

    public long longValue() {
        return 0;
    }

    public float floatValue() {
        return 0;
    }

    public double doubleValue() {
        return 0;
    }

    public String toString() {
        return null;
    }

    public int hashCode() {
        return 0;
    }

    public boolean equals(Object obj) {
        return false;
    }
}
