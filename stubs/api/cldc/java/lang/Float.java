package java.lang;

public final class Float {
    public static final float POSITIVE_INFINITY = 1.0F / 0.0F;
    public static final float NEGATIVE_INFINITY = -1.0F / 0.0F;
    public static final float NaN = 0.0F / 0.0F;
    public static final float MAX_VALUE = 3.4028235E38F;
    public static final float MIN_VALUE = 1.4E-45F;

    private final float value;

    public Float(float value) {
        this.value = value;
    }

    public Float(double value) {
        this.value = (float) value;
    }

    public static float parseFloat(String s) throws NumberFormatException {
        return (float) Double.parseDouble(s);
    }

    public static Float valueOf(String s) throws NumberFormatException {
        return new Float(parseFloat(s));
    }

    public static String toString(float f) {
        return Double.toString(f);
    }

    public static boolean isNaN(float v) {
        return v != v;
    }

    public static boolean isInfinite(float v) {
        return v == POSITIVE_INFINITY || v == NEGATIVE_INFINITY;
    }

    // The bit patterns come from the virtual machine, which sees the value as it is stored.
    public static int floatToIntBits(float value) {
        return 0;
    }

    public static float intBitsToFloat(int bits) {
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
        return value;
    }

    public double doubleValue() {
        return value;
    }

    public String toString() {
        return toString(value);
    }

    public int hashCode() {
        return floatToIntBits(value);
    }

    public boolean equals(Object obj) {
        return obj instanceof Float && floatToIntBits(((Float) obj).value) == floatToIntBits(value);
    }
}
