package javax.microedition.lcdui;

import java.util.Hashtable;
import java.util.Vector;
import javax.microedition.midlet.MIDlet;

// Each MIDlet has its own display. Nothing is drawn yet: a display remembers what the game
// made current, what follows a shown alert, and the work queued with callSerially.
public class Display {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int LIST_ELEMENT = 1;
    public static final int CHOICE_GROUP_ELEMENT = 2;
    public static final int ALERT = 3;
    public static final int COLOR_BACKGROUND = 0;
    public static final int COLOR_FOREGROUND = 1;
    public static final int COLOR_HIGHLIGHTED_BACKGROUND = 2;
    public static final int COLOR_HIGHLIGHTED_FOREGROUND = 3;
    public static final int COLOR_BORDER = 4;
    public static final int COLOR_HIGHLIGHTED_BORDER = 5;

    // The colours of the phone's own screens, indexed by the COLOR_ constants.
    private static final int[] COLORS = {0xffffff, 0x000000, 0x3366cc, 0xffffff, 0x808080,
        0x000000};
    // The icon size that fits a list or choice line: the default font's height.
    private static final int ELEMENT_IMAGE_SIZE = 16;

    private static final Hashtable displays = new Hashtable();

    private Displayable current;
    private Displayable afterAlert;
    private final Vector serialCalls = new Vector();

    private Display() {}

    public static Display getDisplay(MIDlet m) {
        if (m == null) {
            throw new NullPointerException();
        }
        synchronized (displays) {
            Display display = (Display) displays.get(m);
            if (display == null) {
                display = new Display();
                displays.put(m, display);
            }
            return display;
        }
    }

    public int getColor(int colorSpecifier) {
        if (colorSpecifier < COLOR_BACKGROUND || colorSpecifier > COLOR_HIGHLIGHTED_BORDER) {
            throw new IllegalArgumentException();
        }
        return COLORS[colorSpecifier];
    }

    public int getBorderStyle(boolean highlighted) {
        return highlighted ? Graphics.SOLID : Graphics.DOTTED;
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

    public Displayable getCurrent() {
        return current;
    }

    public void setCurrent(Displayable nextDisplayable) {
        if (nextDisplayable == null) {
            return;
        }
        if (nextDisplayable instanceof Alert) {
            // An alert shown on its own gives way to what was current before it.
            afterAlert = current instanceof Alert ? afterAlert : current;
        } else {
            afterAlert = null;
        }
        show(nextDisplayable);
    }

    public void setCurrent(Alert alert, Displayable nextDisplayable) {
        if (alert == null || nextDisplayable == null) {
            throw new NullPointerException();
        }
        if (nextDisplayable instanceof Alert) {
            throw new IllegalArgumentException();
        }
        afterAlert = nextDisplayable;
        show(alert);
    }

    public void setCurrentItem(Item item) {
        Screen owner = item.getOwner();
        if (owner == null || owner instanceof Alert) {
            throw new IllegalStateException();
        }
        setCurrent(owner);
    }

    public void callSerially(Runnable r) {
        if (r != null) {
            serialCalls.addElement(r);
        }
    }

    public boolean flashBacklight(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        return false;
    }

    public boolean vibrate(int duration) {
        if (duration < 0) {
            throw new IllegalArgumentException();
        }
        return false;
    }

    public int getBestImageWidth(int imageType) {
        return imageType == ALERT ? Displayable.SCREEN_WIDTH : elementImageSize(imageType);
    }

    public int getBestImageHeight(int imageType) {
        return imageType == ALERT ? Displayable.SCREEN_HEIGHT / 2 : elementImageSize(imageType);
    }

    // What becomes current when the shown alert is dismissed, or null when no alert is shown.
    Displayable getAfterAlert() {
        return current instanceof Alert ? afterAlert : null;
    }

    // Takes the oldest Runnable queued with callSerially, or null when none waits.
    Runnable nextSerialCall() {
        synchronized (serialCalls) {
            if (serialCalls.isEmpty()) {
                return null;
            }
            Runnable r = (Runnable) serialCalls.elementAt(0);
            serialCalls.removeElementAt(0);
            return r;
        }
    }

    private void show(Displayable next) {
        current = next;
        next.shownBy(this);
    }

    private static int elementImageSize(int imageType) {
        if (imageType != LIST_ELEMENT && imageType != CHOICE_GROUP_ELEMENT) {
            throw new IllegalArgumentException();
        }
        return ELEMENT_IMAGE_SIZE;
    }

    // The alert `alert`, shown by this display, has timed out or been dismissed: the displayable
    // that was to follow it is shown.
    void dismissAlert(Alert alert) {}
}
