package javax.microedition.lcdui;

// Blank space between the items of a form. It has no label and takes no commands.
public class Spacer extends Item {
    private int minWidth;
    private int minHeight;

    public Spacer(int minWidth, int minHeight) {
        super(null);
        setMinimumSize(minWidth, minHeight);
    }

    public void setMinimumSize(int minWidth, int minHeight) {
        if (minWidth < 0 || minHeight < 0) {
            throw new IllegalArgumentException();
        }
        this.minWidth = minWidth;
        this.minHeight = minHeight;
        changed();
    }

    public void addCommand(Command cmd) {
        throw new IllegalStateException("a spacer takes no commands");
    }

    public void setDefaultCommand(Command cmd) {
        throw new IllegalStateException("a spacer takes no commands");
    }

    public void setLabel(String label) {
        throw new IllegalStateException("a spacer has no label");
    }

    int minimumContentWidth() {
        return minWidth;
    }

    int minimumContentHeight() {
        return minHeight;
    }
}
