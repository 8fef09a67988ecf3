package java.lang;

public final class Double {
    public static final double POSITIVE_INFINITY = 1.0D / 0.0D;
    public static final double NEGATIVE_INFINITY = -1.0D / 0.0D;
    public static final double NaN = 0.0D / 0.0D;
    public static final double MAX_VALUE = 1.7976931348623157E308D;
    public static final double MIN_VALUE = 4.9E-324D;

    private final double value;

    public Double(double value) {
        this.value = value;
    }

    public static double parseDouble(String s) throws NumberFormatException {
        return 0;
    }

    public static Double valueOf(String s) throws NumberFormatException {
        return new Double(parseDouble(s));
    }

    public static String toString(double d) {
        return String.valueOf(d);
    }

    public static boolean isNaN(double v) {
        return v != v;
    }

    public static boolean isInfinite(double v) {
        return v == POSITIVE_INFINITY || v == NEGATIVE_INFINITY;
    }

    // The bit patterns come from the virtual machine, which sees the value as it is stored.
    public static long doubleToLongBits(double value) {
        return 0;
    }

    public static double longBitsToDouble(long bits) {
        return 0;
    }

    public boolean isNaN() {
        return isNaN(value);
    }

    public boolean isInfinite() {
        return isInfinite(value);
    }

    public byte byteValue() {
        return (byte) value;
    }

    public short shortValue() {
        return (short) value;
    }

    public int intValue() {
        return (int) value;
    }

    public long longValue() {
        return (long) value;
    }

    public float floatValue() {
        return (float) value;
    }

    public double doubleValue() {
        return value;
    }

    public String toString() {
        return toString(value);
    }

    public int hashCode() {
        long bits = doubleToLongBits(value);
        return (int) (bits ^ (bits >>> 32));
    }

    public boolean equals(Object obj) {
        return obj instanceof Double
                && doubleToLongBits(((Double) obj).value) == doubleToLongBits(value);
    }
}
