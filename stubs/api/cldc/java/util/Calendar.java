package java.util;

public abstract class Calendar {
    public static final int YEAR = 1;
    public static final int MONTH = 2;
    public static final int DATE = 5;
    public static final int DAY_OF_MONTH = 5;
    public static final int DAY_OF_WEEK = 7;
    public static final int AM_PM = 9;
    public static final int HOUR = 10;
    public static final int HOUR_OF_DAY = 11;
    public static final int MINUTE = 12;
    public static final int SECOND = 13;
    public static final int MILLISECOND = 14;

    public static final int JANUARY = 0;
    public static final int FEBRUARY = 1;
    public static final int MARCH = 2;
    public static final int APRIL = 3;
    public static final int MAY = 4;
    public static final int JUNE = 5;
    public static final int JULY = 6;
    public static final int AUGUST = 7;
    public static final int SEPTEMBER = 8;
    public static final int OCTOBER = 9;
    public static final int NOVEMBER = 10;
    public static final int DECEMBER = 11;

    public static final int SUNDAY = 1;
    public static final int MONDAY = 2;
    public static final int TUESDAY = 3;
    public static final int WEDNESDAY = 4;
    public static final int THURSDAY = 5;
    public static final int FRIDAY = 6;
    public static final int SATURDAY = 7;

    public static final int AM = 0;
    public static final int PM = 1;

    // The arrays are indexed by field number, so they reach MILLISECOND; the numbers between
    // the fields above (0, 3, 4, 6, 8) belong to no field.
    private static final int FIELD_SLOTS = MILLISECOND + 1;

    protected int[] fields;
    protected boolean[] isSet;
    protected long time;

    private TimeZone zone;
    // Whether a set() has changed the fields since time was last computed from them.
    private boolean timeStale;

    protected Calendar() {
        fields = new int[FIELD_SLOTS];
        isSet = new boolean[FIELD_SLOTS];
        zone = TimeZone.getDefault();
    }

    public static synchronized Calendar getInstance() {
        return getInstance(TimeZone.getDefault());
    }

    public static synchronized Calendar getInstance(TimeZone zone) {
        Calendar calendar = new GregorianFields();
        calendar.zone = zone;
        calendar.setTimeInMillis(System.currentTimeMillis());
        return calendar;
    }

    protected abstract void computeFields();

    protected abstract void computeTime();

    public final Date getTime() {
        return new Date(getTimeInMillis());
    }

    public final void setTime(Date date) {
        setTimeInMillis(date.getTime());
    }

    protected long getTimeInMillis() {
        if (timeStale) {
            computeTime();
            computeFields();
            timeStale = false;
        }
        return time;
    }

    protected void setTimeInMillis(long millis) {
        time = millis;
        timeStale = false;
        computeFields();
    }

    public final int get(int field) {
        if (timeStale) {
            getTimeInMillis();
        }
        return fields[field];
    }

    // HOUR and AM_PM are another view of HOUR_OF_DAY: setting one side updates the other, so
    // that computeTime() reads only HOUR_OF_DAY.
    public final void set(int field, int value) {
        fields[field] = value;
        isSet[field] = true;
        if (field == HOUR || field == AM_PM) {
            fields[HOUR_OF_DAY] = fields[AM_PM] * 12 + fields[HOUR];
        } else if (field == HOUR_OF_DAY) {
            fields[AM_PM] = value >= 12 ? PM : AM;
            fields[HOUR] = value % 12;
        }
        timeStale = true;
    }

    public TimeZone getTimeZone() {
        return zone;
    }

    public void setTimeZone(TimeZone value) {
        long millis = getTimeInMillis();
        zone = value;
        setTimeInMillis(millis);
    }

    public boolean equals(Object obj) {
        return obj instanceof Calendar && ((Calendar) obj).getTimeInMillis() == getTimeInMillis();
    }

    public boolean before(Object when) {
        return when instanceof Calendar && getTimeInMillis() < ((Calendar) when).getTimeInMillis();
    }

    public boolean after(Object when) {
        return when instanceof Calendar && getTimeInMillis() > ((Calendar) when).getTimeInMillis();
    }
}
