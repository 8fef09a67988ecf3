package javax.microedition.lcdui;

import javax.microedition.midlet.MIDlet;

// One MIDlet runs at a time, so one display serves it. Nothing is drawn: the display only
// remembers what the game made current.
public class Display {
    private static Display display;

    private Displayable current;

    private Display() {}

    public static Display getDisplay(MIDlet m) {
        if (m == null) {
            throw new NullPointerException();
        }
        if (display == null) {
            display = new Display();
        }
        return display;
    }

    public Displayable getCurrent() {
        return current;
    }

    public void setCurrent(Displayable nextDisplayable) {
        if (nextDisplayable != null) {
            current = nextDisplayable;
        }
    }

    public boolean isColor() {
        return true;
    }

    public int numColors() {
        return 1 << 16;
    }

    public int numAlphaLevels() {
        return 256;
    }

    public void callSerially(Runnable r) {}

    public boolean vibrate(int duration) {
        return false;
    }

    public boolean flashBacklight(int duration) {
        return false;
    }
}
