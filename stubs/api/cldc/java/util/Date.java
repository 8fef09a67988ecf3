package java.util;

public class Date {
    private static final String DAYS = "SunMonTueWedThuFriSat";
    private static final String MONTHS = "JanFebMarAprMayJunJulAugSepOctNovDec";

    private long millis;

    public Date() {
        this(System.currentTimeMillis());
    }

    public Date(long date) {
        millis = date;
    }

    public long getTime() {
        return millis;
    }

    public void setTime(long time) {
        millis = time;
    }

    public boolean equals(Object obj) {
        return obj instanceof Date && ((Date) obj).millis == millis;
    }

    public int hashCode() {
        return (int) (millis ^ (millis >>> 32));
    }

    private static void twoDigits(StringBuffer out, int n) {
        out.append((char) ('0' + n / 10)).append((char) ('0' + n % 10));
    }

    // "Sun Jan 04 13:05:09 GMT 1970", in the default time zone.
    public String toString() {
        Calendar c = Calendar.getInstance();
        c.setTime(this);
        StringBuffer out = new StringBuffer(28);
        int day = (c.get(Calendar.DAY_OF_WEEK) - Calendar.SUNDAY) * 3;
        int month = c.get(Calendar.MONTH) * 3;
        out.append(DAYS.substring(day, day + 3)).append(' ');
        out.append(MONTHS.substring(month, month + 3)).append(' ');
        twoDigits(out, c.get(Calendar.DATE));
        out.append(' ');
        twoDigits(out, c.get(Calendar.HOUR_OF_DAY));
        out.append(':');
        twoDigits(out, c.get(Calendar.MINUTE));
        out.append(':');
        twoDigits(out, c.get(Calendar.SECOND));
        out.append(' ').append(c.getTimeZone().getID()).append(' ').append(c.get(Calendar.YEAR));
        return out.toString();
    }
}
