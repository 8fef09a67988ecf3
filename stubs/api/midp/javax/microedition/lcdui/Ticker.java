package javax.microedition.lcdui;

// Text that runs through a line of the screens that show it. Where it is in its run depends on
// the time since it was first drawn, so it moves on smoothly however often it is painted, and
// a ticker that several screens share goes on from where it was when the next one is shown.
public class Ticker {
    private String text;
    // When the ticker was first drawn, or -1 before then.
    private long started = -1;

    public Ticker(String str) {
        setString(str);
    }

    public void setString(String str) {
        if (str == null) {
            throw new NullPointerException();
        }
        text = str;
    }

    public String getString() {
        return text;
    }

    // Milliseconds the ticker has been running at `now`; it starts at its first call.
    synchronized long elapsed(long now) {
        if (started < 0) {
            started = now;
        }
        return Math.max(0, now - started);
    }
}
