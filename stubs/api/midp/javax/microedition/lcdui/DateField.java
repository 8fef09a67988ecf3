package javax.microedition.lcdui;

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
    }

    public int getInputMode() {
        return mode;
    }

    public void setInputMode(int mode) {
        if (mode != DATE && mode != TIME && mode != DATE_TIME) {
            throw new IllegalArgumentException("bad input mode: " + mode);
        }
        this.mode = mode;
    }

    TimeZone getTimeZone() {
        return timeZone;
    }

    // One line of the input font as wide as the screen.
    int minimumContentWidth() {
        return Displayable.SCREEN_WIDTH;
    }

    int minimumContentHeight() {
        return Font.getFont(Font.FONT_INPUT_TEXT).getHeight();
    }
}
