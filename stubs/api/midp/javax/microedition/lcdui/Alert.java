package javax.microedition.lcdui;

import java.util.Timer;
import java.util.TimerTask;

// An alert shows its image, its text and its indicator, one under the other. Shown with a
// timeout, it ends itself when that runs out, as if its first command (DISMISS_COMMAND when it
// has none of the game's) had been chosen. A command chosen on an alert without a listener
// dismisses it: the display shows what was to follow.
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
    // The display that shows the alert, and the timer that ends it while it is shown.
    private Display display;
    private Timer timer;
    // How far the content is scrolled up, in pixels.
    private int scroll;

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
        requestRepaint();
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
        requestRepaint();
    }

    public Image getImage() {
        return image;
    }

    public void setImage(Image img) {
        image = Image.snapshot(img);
        requestRepaint();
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
        requestRepaint();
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

    void shownBy(Display display) {
        super.shownBy(display);
        this.display = display;
    }

    // --- Showing the alert. ---

    void contentShown(boolean shown) {
        synchronized (this) {
            if (timer != null) {
                timer.cancel();
                timer = null;
            }
            scroll = 0;
            int time = getTimeout();
            if (!shown || time == FOREVER) {
                return;
            }
            final Timer mine = new Timer();
            timer = mine;
            mine.schedule(new TimerTask() {
                public void run() {
                    mine.cancel();
                    timedOut(mine);
                }
            }, time);
        }
        if (type != null && display != null) {
            type.playSound(display);
        }
    }

    // The timer `ended` has run out; it counts only if it is still the alert's.
    private void timedOut(Timer ended) {
        synchronized (this) {
            if (timer != ended) {
                return;
            }
            timer = null;
        }
        if (isShown()) {
            Command[] commands = getCommands();
            invokeCommand(commands.length > 0 ? commands[0] : DISMISS_COMMAND);
        }
    }

    Command[] offeredCommands() {
        Command[] commands = getCommands();
        return commands.length > 0 ? commands : new Command[] {DISMISS_COMMAND};
    }

    void invokeCommand(Command command) {
        if (getCommandListener() != null) {
            fireCommand(command);
        } else if (display != null) {
            display.dismissAlert(this);
        }
    }

    void paintContent(Graphics g, int width, int height) {
        Font font = Font.getDefaultFont();
        int[] ranges = ScreenKit.wrapRanges(text == null ? "" : text, font,
                width - 2 * ScreenKit.MARGIN);
        int total = contentHeight(ranges.length / 2, font);
        scroll = Math.max(0, Math.min(scroll, total - height));
        int y = ScreenKit.MARGIN - scroll;
        if (image != null) {
            g.drawImage(image, width / 2, y, Graphics.TOP | Graphics.HCENTER);
            y += image.getHeight() + ScreenKit.MARGIN;
        }
        if (text != null) {
            g.setFont(font);
            for (int i = 0; i < ranges.length; i += 2) {
                g.drawSubstring(text, ranges[i], ranges[i + 1] - ranges[i], ScreenKit.MARGIN, y,
                        Graphics.TOP | Graphics.LEFT);
                y += font.getHeight();
            }
            y += ScreenKit.MARGIN;
        }
        Gauge gauge = indicator;
        if (gauge != null) {
            int gaugeHeight = gauge.contentHeight(width);
            g.translate(0, y);
            gauge.paintContent(g, width, gaugeHeight, false);
            g.translate(0, -y);
        }
    }

    private int contentHeight(int lines, Font font) {
        int total = ScreenKit.MARGIN;
        if (image != null) {
            total += image.getHeight() + ScreenKit.MARGIN;
        }
        if (text != null) {
            total += lines * font.getHeight() + ScreenKit.MARGIN;
        }
        if (indicator != null) {
            total += indicator.contentHeight(Displayable.SCREEN_WIDTH);
        }
        return total;
    }

    // UP and DOWN scroll a long text; the select key chooses the left soft key's command.
    boolean contentKey(int keyCode, boolean repeated) {
        int action = ScreenKit.action(keyCode, true);
        if (action == Canvas.UP || action == Canvas.DOWN) {
            int before = scroll;
            scroll = Math.max(0, scroll + (action == Canvas.UP ? -1 : 1)
                    * Font.getDefaultFont().getHeight());
            return scroll != before;
        }
        if (action == Canvas.FIRE && !repeated) {
            Command[] soft = ScreenKit.softKeys(offeredCommands());
            invokeCommand(soft[0] != null ? soft[0] : soft[1]);
        }
        return false;
    }
}
