package java.util;

public abstract class TimeZone {
    private static TimeZone defaultZone;

    public TimeZone() {}

    public abstract int getOffset(int era, int year, int month, int day, int dayOfWeek,
            int millis);

    public abstract int getRawOffset();

    public abstract boolean useDaylightTime();

    // A zone made outside this package has no name unless it gives one.
    public String getID() {
        return null;
    }

    public static synchronized TimeZone getDefault() {
        if (defaultZone == null) {
            defaultZone = FixedZone.named("GMT");
        }
        return defaultZone;
    }

    public static synchronized TimeZone getTimeZone(String ID) {
        if (ID == null) {
            throw new NullPointerException();
        }
        return FixedZone.named(ID);
    }

    public static String[] getAvailableIDs() {
        String[] ids = {"GMT", "UTC"};
        return ids;
    }
}
