package javax.microedition.lcdui;

public class Gauge extends Item {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int INDEFINITE = -1;
    public static final int CONTINUOUS_IDLE = 0;
    public static final int INCREMENTAL_IDLE = 1;
    public static final int CONTINUOUS_RUNNING = 2;
    public static final int INCREMENTAL_UPDATING = 3;

    // The bar's size on the screen: as wide as the screen, as high as a line of text.
    private static final int BAR_WIDTH = Displayable.SCREEN_WIDTH;
    private static final int BAR_HEIGHT = 16;

    private final boolean interactive;
    private int maxValue;
    private int value;

    public Gauge(String label, boolean interactive, int maxValue, int initialValue) {
        super(label);
        this.interactive = interactive;
        checkMaxValue(maxValue);
        this.maxValue = maxValue;
        setValue(initialValue);
    }

    public void setValue(int value) {
        if (maxValue == INDEFINITE) {
            if (value < CONTINUOUS_IDLE || value > INCREMENTAL_UPDATING) {
                throw new IllegalArgumentException("bad state of an indefinite gauge: " + value);
            }
            this.value = value;
        } else {
            this.value = Math.max(0, Math.min(value, maxValue));
        }
    }

    public int getValue() {
        return value;
    }

    public void setMaxValue(int maxValue) {
        checkMaxValue(maxValue);
        int old = this.maxValue;
        this.maxValue = maxValue;
        if (maxValue == INDEFINITE) {
            if (old != INDEFINITE) {
                value = CONTINUOUS_IDLE;
            }
        } else if (old == INDEFINITE) {
            value = 0;
        } else {
            value = Math.min(value, maxValue);
        }
    }

    public int getMaxValue() {
        return maxValue;
    }

    public boolean isInteractive() {
        return interactive;
    }

    // A gauge that an alert shows as its activity indicator keeps the label, layout, size and
    // commands it had when the alert took it.
    public void setLabel(String label) {
        checkNotInAlert();
        super.setLabel(label);
    }

    public void setLayout(int layout) {
        checkNotInAlert();
        super.setLayout(layout);
    }

    public void addCommand(Command cmd) {
        checkNotInAlert();
        super.addCommand(cmd);
    }

    public void setItemCommandListener(ItemCommandListener l) {
        checkNotInAlert();
        super.setItemCommandListener(l);
    }

    public void setPreferredSize(int width, int height) {
        checkNotInAlert();
        super.setPreferredSize(width, height);
    }

    public void setDefaultCommand(Command cmd) {
        checkNotInAlert();
        super.setDefaultCommand(cmd);
    }

    int minimumContentWidth() {
        return BAR_WIDTH;
    }

    int minimumContentHeight() {
        return BAR_HEIGHT;
    }

    // Only a gauge that the user cannot change may run without an end.
    private void checkMaxValue(int maxValue) {
        if (maxValue <= 0 && (interactive || maxValue != INDEFINITE)) {
            throw new IllegalArgumentException("bad maximum value: " + maxValue);
        }
    }

    private void checkNotInAlert() {
        if (getOwner() instanceof Alert) {
            throw new IllegalStateException("the gauge is an alert's indicator");
        }
    }
}
