package javax.microedition.lcdui;

public class Alert extends Screen {
    // Game code gets this value compiled in, so it is the one phones use.
    public static final int FOREVER = -2;
    // The command that closes an alert that has none of the game's own.
    public static final Command DISMISS_COMMAND = new Command("Done", Command.OK, 0);

    // How long an alert stays up unless the game says otherwise, in milliseconds.
    private static final int DEFAULT_TIMEOUT = 2000;

    private String text;
    private Image image;
    private AlertType type;
    private Gauge indicator;
    private int timeout = DEFAULT_TIMEOUT;

    public Alert(String title) {
        this(title, null, null, null);
    }

    public Alert(String title, String alertText, Image alertImage, AlertType alertType) {
        setTitle(title);
        text = alertText;
        image = Image.snapshot(alertImage);
        type = alertType;
    }

    public int getDefaultTimeout() {
        return DEFAULT_TIMEOUT;
    }

    // An alert with a choice of commands waits for the user to make it.
    public int getTimeout() {
        return getCommands().length > 1 ? FOREVER : timeout;
    }

    public void setTimeout(int time) {
        if (time <= 0 && time != FOREVER) {
            throw new IllegalArgumentException("bad timeout: " + time);
        }
        timeout = time;
    }

    public AlertType getType() {
        return type;
    }

    public void setType(AlertType type) {
        this.type = type;
    }

    public String getString() {
        return text;
    }

    public void setString(String str) {
        text = str;
    }

    public Image getImage() {
        return image;
    }

    public void setImage(Image img) {
        image = Image.snapshot(img);
    }

    // The indicator must be a plain, non-interactive gauge that nothing else holds: the alert
    // lays it out itself and offers no way to use it.
    public void setIndicator(Gauge indicator) {
        if (indicator != null && indicator != this.indicator) {
            if (indicator.isInteractive() || indicator.getOwner() != null
                    || indicator.hasCommands() || indicator.getItemCommandListener() != null
                    || indicator.getLabel() != null
                    || indicator.getLayout() != Item.LAYOUT_DEFAULT || indicator.isSizeLocked()) {
                throw new IllegalArgumentException("the gauge cannot be an alert's indicator");
            }
            indicator.attachTo(this);
        }
        if (this.indicator != null && this.indicator != indicator) {
            this.indicator.detach();
        }
        this.indicator = indicator;
    }

    public Gauge getIndicator() {
        return indicator;
    }

    // DISMISS_COMMAND is the phone's: adding or removing it changes nothing.
    public void addCommand(Command cmd) {
        if (cmd == null) {
            throw new NullPointerException();
        }
        if (cmd != DISMISS_COMMAND) {
            super.addCommand(cmd);
        }
    }

    public void removeCommand(Command cmd) {
        if (cmd != DISMISS_COMMAND) {
            super.removeCommand(cmd);
        }
    }

    // A null listener gives the alert back its usual handling: a command dismisses it.
    public void setCommandListener(CommandListener l) {
        super.setCommandListener(l);
    }
}
