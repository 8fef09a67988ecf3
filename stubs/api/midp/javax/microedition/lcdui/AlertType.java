package javax.microedition.lcdui;

// The kinds of alert. A kind chooses the sound and icon an alert gets; this phone plays its
// sounds silently, so that a game that waits for one to have played goes on.
public class AlertType {
    public static final AlertType INFO = new AlertType();
    public static final AlertType WARNING = new AlertType();
    public static final AlertType ERROR = new AlertType();
    public static final AlertType ALARM = new AlertType();
    public static final AlertType CONFIRMATION = new AlertType();

    protected AlertType() {}

    public boolean playSound(Display display) {
        if (display == null) {
            throw new NullPointerException();
        }
        return true;
    }
}
