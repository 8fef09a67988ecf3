package javax.microedition.lcdui;

public abstract class Displayable {
    // A common screen of the phones the games target; games lay out against it.
    static final int SCREEN_WIDTH = 240;
    static final int SCREEN_HEIGHT = 320;

    private String title;

    Displayable() {}

    public String getTitle() {
        return title;
    }

    public void setTitle(String s) {
        title = s;
    }

    public boolean isShown() {
        return false;
    }

    public void addCommand(Command cmd) {
        if (cmd == null) {
            throw new NullPointerException();
        }
    }

    public void removeCommand(Command cmd) {}

    // Commands come from the keypad, and a headless run has none to offer or to fire.
    public void setCommandListener(CommandListener l) {}

    public int getWidth() {
        return SCREEN_WIDTH;
    }

    public int getHeight() {
        return SCREEN_HEIGHT;
    }

    protected void sizeChanged(int w, int h) {}
}
