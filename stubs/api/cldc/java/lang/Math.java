package java.lang;

public final class Math {
    public static final double E = 2.718281828459045;
    public static final double PI = 3.141592653589793;

    // Only static members: no game may make a Math.
    Math() {}

    // The transcendental functions and the square root are the virtual machine's own.
    public static double sin(double a) {
        return 0;
    }

    public static double cos(double a) {
        return 0;
    }

    public static double tan(double a) {
        return 0;
    }

    public static double sqrt(double a) {
        return 0;
    }

    public static double ceil(double a) {
        return -floor(-a);
    }

    public static double floor(double a) {
        if (a != a || a == Double.POSITIVE_INFINITY || a == Double.NEGATIVE_INFINITY
                || a >= 4503599627370496.0 || a <= -4503599627370496.0) {
            return a;
        }
        double t = (long) a;
        return t > a ? t - 1 : t;
    }

    public static double toRadians(double angdeg) {
        return angdeg / 180.0 * PI;
    }

    public static double toDegrees(double angrad) {
        return angrad * 180.0 / PI;
    }

    public static int abs(int a) {
        return a < 0 ? -a : a;
    }

    public static long abs(long a) {
        return a < 0 ? -a : a;
    }

    public static float abs(float a) {
        return a <= 0.0F ? 0.0F - a : a;
    }

    public static double abs(double a) {
        return a <= 0.0D ? 0.0D - a : a;
    }

    public static int max(int a, int b) {
        return a >= b ? a : b;
    }

    public static long max(long a, long b) {
        return a >= b ? a : b;
    }

    public static float max(float a, float b) {
        return a != a || a >= b ? a : b;
    }

    public static double max(double a, double b) {
        return a != a || a >= b ? a : b;
    }

    public static int min(int a, int b) {
        return a <= b ? a : b;
    }

    public static long min(long a, long b) {
        return a <= b ? a : b;
    }

    public static float min(float a, float b) {
        return a != a || a <= b ? a : b;
    }

    public static double min(double a, double b) {
        return a != a || a <= b ? a : b;
    }
}
