package javax.microedition.lcdui;

import java.util.Calendar;
import java.util.Date;
import java.util.TimeZone;

public class DateField extends Item {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int DATE = 1;
    public static final int TIME = 2;
    public static final int DATE_TIME = 3;

    private int mode;
    // Null for the phone's own time zone.
    private final TimeZone timeZone;
    // The moment shown, in milliseconds since the epoch; a field starts with none.
    private boolean hasDate;
    private long millis;

    public DateField(String label, int mode) {
        this(label, mode, null);
    }

    public DateField(String label, int mode, TimeZone timeZone) {
        super(label);
        setInputMode(mode);
        this.timeZone = timeZone;
    }

    public Date getDate() {
        return hasDate ? new Date(millis) : null;
    }

    // The field keeps the moment itself, not the game's Date object, which may change later.
    public void setDate(Date date) {
        hasDate = date != null;
        millis = hasDate ? date.getTime() : 0;
        changed();
    }

    public int getInputMode() {
        return mode;
    }

    public void setInputMode(int mode) {
        if (mode != DATE && mode != TIME && mode != DATE_TIME) {
            throw new IllegalArgumentException("bad input mode: " + mode);
        }
        this.mode = mode;
        changed();
    }

    TimeZone getTimeZone() {
        return timeZone;
    }

    // The field is shown as text in a box: the date as year-month-day, the time as hours and
    // minutes on the 24-hour clock, in the field's time zone; dashes while it has no value.
    // It is not edited from the keypad, but takes the focus for its commands.
    boolean isFocusable() {
        return true;
    }

    int contentHeight(int width) {
        return Font.getFont(Font.FONT_INPUT_TEXT).getHeight() + 2 * ScreenKit.MARGIN;
    }

    void paintContent(Graphics g, int width, int height, boolean focused) {
        Font font = Font.getFont(Font.FONT_INPUT_TEXT);
        g.setFont(font);
        g.drawRect(ScreenKit.MARGIN, 0, width - 2 * ScreenKit.MARGIN - 1, height - 1);
        g.drawString(ScreenKit.fit(text(), font, width - 4 * ScreenKit.MARGIN),
                2 * ScreenKit.MARGIN, ScreenKit.MARGIN, Graphics.TOP | Graphics.LEFT);
    }

    String text() {
        if (!hasDate) {
            return mode == TIME ? "--:--" : mode == DATE ? "----------" : "---------- --:--";
        }
        Calendar c = Calendar.getInstance(timeZone == null ? TimeZone.getDefault() : timeZone);
        c.setTime(new Date(millis));
        String date = c.get(Calendar.YEAR) + "-" + twoDigits(c.get(Calendar.MONTH) + 1) + "-"
                + twoDigits(c.get(Calendar.DAY_OF_MONTH));
        String time = twoDigits(c.get(Calendar.HOUR_OF_DAY)) + ":"
                + twoDigits(c.get(Calendar.MINUTE));
        return mode == DATE ? date : mode == TIME ? time : date + " " + time;
    }

    private static String twoDigits(int n) {
        return n < 10 ? "0" + n : String.valueOf(n);
    }

    // One line of the input font as wide as the screen.
    int minimumContentWidth() {
        return Displayable.SCREEN_WIDTH;
    }

    int minimumContentHeight() {
        return Font.getFont(Font.FONT_INPUT_TEXT).getHeight();
    }
}
