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
    // How many times an indefinite gauge has been told that work moved on.
    private int updates;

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
            if (value == INCREMENTAL_UPDATING) {
                updates++;
            }
            this.value = value;
        } else {
            this.value = Math.max(0, Math.min(value, maxValue));
        }
        changed();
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
        changed();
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

    boolean isFocusable() {
        return interactive || hasCommands();
    }

    int contentHeight(int width) {
        return BAR_HEIGHT;
    }

    // LEFT and RIGHT take the value of an interactive gauge down and up by one.
    boolean itemKey(int keyCode, boolean repeated) {
        int action = ScreenKit.action(keyCode, true);
        if (!interactive || (action != Canvas.LEFT && action != Canvas.RIGHT)) {
            return false;
        }
        int next = Math.max(0, Math.min(value + (action == Canvas.LEFT ? -1 : 1), maxValue));
        if (next != value) {
            value = next;
            userChanged();
        }
        return true;
    }

    // A bar filled as far as the value goes, with the value and the maximum beside it. An
    // indefinite gauge shows a block that moves while it runs and stands still while idle.
    void paintContent(Graphics g, int width, int height, boolean focused) {
        Font font = Font.getDefaultFont();
        g.setFont(font);
        int x = ScreenKit.MARGIN;
        int barHeight = height - 2 * ScreenKit.MARGIN;
        int barWidth = width - 2 * ScreenKit.MARGIN;
        if (maxValue != INDEFINITE) {
            String figures = value + "/" + maxValue;
            barWidth -= font.stringWidth(figures) + ScreenKit.MARGIN;
            g.drawString(figures, width - ScreenKit.MARGIN, 0, Graphics.TOP | Graphics.RIGHT);
        }
        if (barWidth <= 2 || barHeight <= 2) {
            return;
        }
        g.drawRect(x, ScreenKit.MARGIN, barWidth - 1, barHeight - 1);
        int inner = barWidth - 2;
        if (maxValue != INDEFINITE) {
            g.fillRect(x + 1, ScreenKit.MARGIN + 1, (int) ((long) inner * value / maxValue),
                    barHeight - 2);
            return;
        }
        int block = Math.max(1, inner / 4);
        int steps;
        if (value == CONTINUOUS_RUNNING) {
            steps = (int) (System.currentTimeMillis() / 50 % (inner - block + 1));
        } else if (value == INCREMENTAL_UPDATING || value == INCREMENTAL_IDLE) {
            steps = updates * block % (inner - block + 1);
        } else {
            return;
        }
        g.fillRect(x + 1 + steps, ScreenKit.MARGIN + 1, block, barHeight - 2);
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
