package java.util;

// A zone at a constant offset from GMT, without daylight saving time: "GMT", "UTC" and the
// custom forms "GMT+h", "GMT+hh", "GMT+hhmm" and "GMT+hh:mm" (or with '-').
final class FixedZone extends TimeZone {
    private final String id;
    private final int rawOffset;

    private FixedZone(String id, int rawOffset) {
        this.id = id;
        this.rawOffset = rawOffset;
    }

    // An ID this zone cannot read gives GMT, as TimeZone.getTimeZone() promises.
    static TimeZone named(String id) {
        if (id.equals("UTC")) {
            return new FixedZone(id, 0);
        }
        int offset = customOffset(id);
        return offset == Integer.MIN_VALUE ? new FixedZone("GMT", 0) : new FixedZone(id, offset);
    }

    // The offset in milliseconds that a custom ID names, 0 for "GMT", or MIN_VALUE when the ID
    // has another form.
    private static int customOffset(String id) {
        if (!id.startsWith("GMT")) {
            return Integer.MIN_VALUE;
        }
        int length = id.length();
        if (length == 3) {
            return 0;
        }
        char sign = id.charAt(3);
        if ((sign != '+' && sign != '-') || length < 5) {
            return Integer.MIN_VALUE;
        }
        String rest = id.substring(4);
        int colon = rest.indexOf(':');
        int hours;
        int minutes;
        if (colon >= 0) {
            hours = number(rest.substring(0, colon));
            minutes = number(rest.substring(colon + 1));
        } else if (rest.length() <= 2) {
            hours = number(rest);
            minutes = 0;
        } else {
            hours = number(rest.substring(0, rest.length() - 2));
            minutes = number(rest.substring(rest.length() - 2));
        }
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59) {
            return Integer.MIN_VALUE;
        }
        int offset = (hours * 60 + minutes) * 60000;
        return sign == '-' ? -offset : offset;
    }

    // One or two decimal digits as a number, or -1.
    private static int number(String digits) {
        int length = digits.length();
        if (length < 1 || length > 2) {
            return -1;
        }
        int n = 0;
        for (int i = 0; i < length; i++) {
            int d = Character.digit(digits.charAt(i), 10);
            if (d < 0) {
                return -1;
            }
            n = n * 10 + d;
        }
        return n;
    }

    public int getOffset(int era, int year, int month, int day, int dayOfWeek, int millis) {
        return rawOffset;
    }

    public int getRawOffset() {
        return rawOffset;
    }

    public boolean useDaylightTime() {
        return false;
    }

    public String getID() {
        return id;
    }
}
