package java.util;

// What Calendar.getInstance() returns: the Gregorian calendar at the zone's standard offset.
final class GregorianFields extends Calendar {
    private static final long DAY = 86400000L;
    // 1970-01-01 counted from 0000-03-01, the start of the 400-year cycle used below.
    private static final long EPOCH_DAY = 719468;

    private static long floorDiv(long a, long b) {
        long q = a / b;
        return q * b > a ? q - 1 : q;
    }

    protected void computeFields() {
        long local = time + getTimeZone().getRawOffset();
        long days = floorDiv(local, DAY);
        int millisOfDay = (int) (local - days * DAY);
        // Years begin in March, so that the leap day ends a year.
        long z = days + EPOCH_DAY;
        long era = floorDiv(z, 146097);
        long dayOfEra = z - era * 146097;
        long yearOfEra =
                (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        long marchMonth = (5 * dayOfYear + 2) / 153;
        int month = (int) (marchMonth < 10 ? marchMonth + 2 : marchMonth - 10);
        fields[YEAR] = (int) (yearOfEra + era * 400 + (month <= FEBRUARY ? 1 : 0));
        fields[MONTH] = month;
        fields[DATE] = (int) (dayOfYear - (153 * marchMonth + 2) / 5 + 1);
        fields[DAY_OF_WEEK] = (int) (days + 4 - floorDiv(days + 4, 7) * 7) + SUNDAY;
        int hourOfDay = millisOfDay / 3600000;
        fields[HOUR_OF_DAY] = hourOfDay;
        fields[AM_PM] = hourOfDay >= 12 ? PM : AM;
        fields[HOUR] = hourOfDay % 12;
        fields[MINUTE] = millisOfDay / 60000 % 60;
        fields[SECOND] = millisOfDay / 1000 % 60;
        fields[MILLISECOND] = millisOfDay % 1000;
    }

    // A month out of range moves the year, and a day out of range the month, as on a phone.
    protected void computeTime() {
        long year = fields[YEAR] + floorDiv(fields[MONTH], 12);
        int month = (int) (fields[MONTH] - floorDiv(fields[MONTH], 12) * 12);
        if (month <= FEBRUARY) {
            year--;
        }
        long era = floorDiv(year, 400);
        long yearOfEra = year - era * 400;
        int marchMonth = month <= FEBRUARY ? month + 10 : month - 2;
        long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100
                + (153 * marchMonth + 2) / 5;
        long days = era * 146097 + dayOfEra - EPOCH_DAY + fields[DATE] - 1;
        time = days * DAY + fields[HOUR_OF_DAY] * 3600000L + fields[MINUTE] * 60000L
                + fields[SECOND] * 1000L + fields[MILLISECOND] - getTimeZone().getRawOffset();
    }
}
