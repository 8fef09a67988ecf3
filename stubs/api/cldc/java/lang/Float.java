package java.lang;

public final class Float {
    public static final float POSITIVE_INFINITY = 1.0F / 0.0F;
    public static final float NEGATIVE_INFINITY = -1.0F / 0.0F;
    public static final float NaN = 0.0F / 0.0F;

    public Float(float value) {}

    public static float parseFloat(String s) throws NumberFormatException {
        return 0;
    }

    public static Float valueOf(String s) throws NumberFormatException {
        return null;
    }

    public static String toString(float value) {
        return null;
    }

    public static boolean isNaN(float v) {
        return v != v;
    }

    public static boolean isInfinite(float v) {
        return v == POSITIVE_INFINITY || v == NEGATIVE_INFINITY;
    }

    public static int floatToIntBits(float value) {
        return 0;
    }

    public static float intBitsToFloat(int bits) {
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
