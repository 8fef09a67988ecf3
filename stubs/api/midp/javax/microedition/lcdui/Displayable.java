package javax.microedition.lcdui;

import java.util.Vector;

public abstract class Displayable {
    // A common screen of the phones the games target; games lay out against it.
    static final int SCREEN_WIDTH = 240;
    static final int SCREEN_HEIGHT = 320;

    private String title;
    private Ticker ticker;
    private final Vector commands = new Vector();
    private CommandListener listener;
    // The display that last made this one current; it is shown while that display shows it.
    private Display display;

    Displayable() {}

    public String getTitle() {
        return title;
    }

    public void setTitle(String s) {
        title = s;
    }

    public Ticker getTicker() {
        return ticker;
    }

    public void setTicker(Ticker ticker) {
        this.ticker = ticker;
    }

    public boolean isShown() {
        return display != null && display.getCurrent() == this;
    }

    public void addCommand(Command cmd) {
        if (cmd == null) {
            throw new NullPointerException();
        }
        if (!commands.contains(cmd)) {
            commands.addElement(cmd);
            // The soft-key bar shows the first commands.
            requestRepaint();
        }
    }

    public void removeCommand(Command cmd) {
        if (commands.removeElement(cmd)) {
            requestRepaint();
        }
    }

    public void setCommandListener(CommandListener l) {
        listener = l;
    }

    public int getWidth() {
        return Display.screenWidth();
    }

    // The area this displayable paints: the screen above the soft-key bar, or all of it for a
    // Canvas in full-screen mode.
    public int getHeight() {
        return Display.contentHeight(this);
    }

    protected void sizeChanged(int w, int h) {}

    // The commands in the order they were added, for the soft keys and menus that offer them.
    Command[] getCommands() {
        Command[] all = new Command[commands.size()];
        commands.copyInto(all);
        return all;
    }

    CommandListener getCommandListener() {
        return listener;
    }

    void shownBy(Display display) {
        this.display = display;
    }

    // The display that last made this displayable current, or null.
    Display getDisplay() {
        return display;
    }

    // --- What the runtime calls, on its event thread, for the displayable it shows. ---

    static final int KEY_PRESSED = 0;
    static final int KEY_RELEASED = 1;
    static final int KEY_REPEATED = 2;

    // Paints the content area, `width` by `height` pixels with its top left at the origin of `g`.
    void platformPaint(Graphics g, int width, int height) {}

    // A key event of `kind` (KEY_PRESSED, KEY_RELEASED or KEY_REPEATED) with Canvas's key code.
    void platformKey(int kind, int keyCode) {}

    // A pointer event of `kind` (as for keys: pressed, released, dragged) at x, y in the content
    // area.
    void platformPointer(int kind, int x, int y) {}

    // The displayable has become the one shown (true) or stopped being it (false).
    void platformShown(boolean shown) {}

    // --- What subclasses call. ---

    // Asks for this displayable to be painted again soon; nothing happens while it is not shown.
    void requestRepaint() {
        Display d = display;
        if (d != null) {
            d.requestRepaint(this);
        }
    }

    // Hands `command` to the command listener on the event thread, as if the user had chosen it.
    // A displayable that was never shown has no event thread, and calls its listener at once.
    void fireCommand(final Command command) {
        Runnable choose = new Runnable() {
            public void run() {
                CommandListener l = getCommandListener();
                if (l != null) {
                    l.commandAction(command, Displayable.this);
                }
            }
        };
        Display d = display;
        if (d != null) {
            d.post(choose);
        } else {
            choose.run();
        }
    }
}
