package javax.microedition.lcdui;

import java.util.Vector;

public abstract class Item {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int PLAIN = 0;
    public static final int HYPERLINK = 1;
    public static final int BUTTON = 2;
    public static final int LAYOUT_DEFAULT = 0;
    public static final int LAYOUT_LEFT = 1;
    public static final int LAYOUT_RIGHT = 2;
    public static final int LAYOUT_CENTER = 3;
    public static final int LAYOUT_TOP = 0x10;
    public static final int LAYOUT_BOTTOM = 0x20;
    public static final int LAYOUT_VCENTER = 0x30;
    public static final int LAYOUT_NEWLINE_BEFORE = 0x100;
    public static final int LAYOUT_NEWLINE_AFTER = 0x200;
    public static final int LAYOUT_SHRINK = 0x400;
    public static final int LAYOUT_EXPAND = 0x800;
    public static final int LAYOUT_VSHRINK = 0x1000;
    public static final int LAYOUT_VEXPAND = 0x2000;
    public static final int LAYOUT_2 = 0x4000;

    // Every bit a layout value may have: the horizontal and vertical alignments and the flags.
    private static final int LAYOUT_BITS = LAYOUT_CENTER | LAYOUT_VCENTER | LAYOUT_NEWLINE_BEFORE
            | LAYOUT_NEWLINE_AFTER | LAYOUT_SHRINK | LAYOUT_EXPAND | LAYOUT_VSHRINK
            | LAYOUT_VEXPAND | LAYOUT_2;
    // A preferred width or height that the layout works out itself.
    private static final int UNLOCKED = -1;

    private String label;
    private int layout = LAYOUT_DEFAULT;
    private final Vector commands = new Vector();
    private Command defaultCommand;
    private ItemCommandListener commandListener;
    private int lockedWidth = UNLOCKED;
    private int lockedHeight = UNLOCKED;
    // The form or alert that holds this item; an item belongs to at most one.
    private Screen owner;

    Item(String label) {
        this.label = label;
    }

    public void setLabel(String label) {
        this.label = label;
        changed();
    }

    public String getLabel() {
        return label;
    }

    public int getLayout() {
        return layout;
    }

    public void setLayout(int layout) {
        if ((layout & ~LAYOUT_BITS) != 0) {
            throw new IllegalArgumentException("bad layout: " + layout);
        }
        this.layout = layout;
        changed();
    }

    public void addCommand(Command cmd) {
        if (cmd == null) {
            throw new NullPointerException();
        }
        if (!commands.contains(cmd)) {
            commands.addElement(cmd);
            changed();
        }
    }

    public void removeCommand(Command cmd) {
        if (commands.removeElement(cmd)) {
            if (cmd == defaultCommand) {
                defaultCommand = null;
            }
            changed();
        }
    }

    public void setItemCommandListener(ItemCommandListener l) {
        commandListener = l;
    }

    public int getPreferredWidth() {
        int minimum = getMinimumWidth();
        if (lockedWidth != UNLOCKED) {
            return Math.max(lockedWidth, minimum);
        }
        return Math.max(labelWidth(), preferredContentWidth(lockedHeight));
    }

    public int getPreferredHeight() {
        int minimum = getMinimumHeight();
        if (lockedHeight != UNLOCKED) {
            return Math.max(lockedHeight, minimum);
        }
        return labelHeight() + preferredContentHeight(lockedWidth);
    }

    public void setPreferredSize(int width, int height) {
        if (width < UNLOCKED || height < UNLOCKED) {
            throw new IllegalArgumentException();
        }
        lockedWidth = width;
        lockedHeight = height;
        changed();
    }

    public int getMinimumWidth() {
        return Math.max(labelWidth(), minimumContentWidth());
    }

    public int getMinimumHeight() {
        return labelHeight() + minimumContentHeight();
    }

    public void setDefaultCommand(Command cmd) {
        if (cmd != null) {
            addCommand(cmd);
        }
        defaultCommand = cmd;
    }

    public void notifyStateChanged() {
        if (!(owner instanceof Form)) {
            throw new IllegalStateException();
        }
        ItemStateListener listener = ((Form) owner).getItemStateListener();
        if (listener != null) {
            listener.itemStateChanged(this);
        }
    }

    // The size of what the item shows besides its label; each kind of item knows its own.
    // The label goes on a line of its own above it.
    int minimumContentWidth() {
        return 0;
    }

    int minimumContentHeight() {
        return 0;
    }

    // The content's preferred width when its height is held at the given value, or with -1
    // when the height is free; the preferred height likewise.
    int preferredContentWidth(int height) {
        return minimumContentWidth();
    }

    int preferredContentHeight(int width) {
        return minimumContentHeight();
    }

    Command[] getCommands() {
        Command[] all = new Command[commands.size()];
        commands.copyInto(all);
        return all;
    }

    boolean hasCommands() {
        return !commands.isEmpty();
    }

    Command getDefaultCommand() {
        return defaultCommand;
    }

    ItemCommandListener getItemCommandListener() {
        return commandListener;
    }

    boolean isSizeLocked() {
        return lockedWidth != UNLOCKED || lockedHeight != UNLOCKED;
    }

    Screen getOwner() {
        return owner;
    }

    // Adds this item to a form or alert; an item that another one holds is refused.
    void attachTo(Screen screen) {
        if (owner != null) {
            throw new IllegalStateException("the item belongs to another screen");
        }
        owner = screen;
    }

    void detach() {
        owner = null;
    }

    // --- How a form lays the item out, draws it and hands it keys, on the event thread. ---

    // Whether the item takes the focus: one the user can change does, and so does one with
    // commands to offer.
    boolean isFocusable() {
        return hasCommands();
    }

    // Whether the item shows its focus itself (a choice group marks the focused element);
    // otherwise the form draws the whole focused item inverted.
    boolean drawsOwnFocus() {
        return false;
    }

    // Whether the item takes typed text while it has the focus, so that the number pad types
    // instead of moving the focus.
    boolean takesText() {
        return false;
    }

    // The height of the content when it is laid out `width` pixels wide.
    int contentHeight(int width) {
        return minimumContentHeight();
    }

    // Draws the content, `width` by `height` pixels from the origin of `g`, in the colour set
    // (white when the form draws the item inverted); `focused` says whether it has the focus.
    void paintContent(Graphics g, int width, int height, boolean focused) {}

    // The rows of the content, from the top of the content, that must be in view while the item
    // has the focus.
    int focusTop(int width) {
        return 0;
    }

    int focusBottom(int width) {
        return contentHeight(width);
    }

    // A key pressed (or held, `repeated`) while the item has the focus; true when the item used
    // it, false to leave it to the form (which moves the focus on the arrows).
    boolean itemKey(int keyCode, boolean repeated) {
        return false;
    }

    void itemKeyReleased(int keyCode) {}

    // The item gets the focus, moving in `direction` (Canvas.UP or DOWN), or 0 when it is
    // given the focus without a move; and loses it.
    void focusIn(int direction) {}

    void focusOut() {}

    // The form holding the item has been shown or hidden.
    void itemShown(boolean shown) {}

    // The item looks different: the screen that holds it is drawn again.
    void changed() {
        Screen screen = owner;
        if (screen != null) {
            screen.requestRepaint();
        }
    }

    // The user has changed the item: the form's listener hears of it. Changes the game makes
    // through the item's methods are not reported.
    void userChanged() {
        changed();
        Screen screen = owner;
        if (screen instanceof Form) {
            ItemStateListener listener = ((Form) screen).getItemStateListener();
            if (listener != null) {
                listener.itemStateChanged(this);
            }
        }
    }

    // The label line above the content, null when the item has none.
    String labelLine() {
        return label == null || label.length() == 0 ? null : label;
    }

    private int labelWidth() {
        return label == null ? 0 : Font.getDefaultFont().stringWidth(label);
    }

    private int labelHeight() {
        return label == null ? 0 : Font.getDefaultFont().getHeight();
    }
}
