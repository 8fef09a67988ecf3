package javax.microedition.lcdui;

public abstract class CustomItem extends Item {
    // The content size the item was last painted at, to tell it when that changes.
    private int paintedWidth = -1;
    private int paintedHeight = -1;

    // Game code gets these values compiled in, so they are the ones phones use.
    protected static final int NONE = 0;
    protected static final int TRAVERSE_HORIZONTAL = 1;
    protected static final int TRAVERSE_VERTICAL = 2;
    protected static final int KEY_PRESS = 4;
    protected static final int KEY_RELEASE = 8;
    protected static final int KEY_REPEAT = 0x10;
    protected static final int POINTER_PRESS = 0x20;
    protected static final int POINTER_RELEASE = 0x40;
    protected static final int POINTER_DRAG = 0x80;

    protected CustomItem(String label) {
        super(label);
    }

    public int getGameAction(int keyCode) {
        return Keypad.gameAction(keyCode);
    }

    // The phone has a keypad with arrow keys and no touch screen, as Canvas reports too.
    protected final int getInteractionModes() {
        return TRAVERSE_HORIZONTAL | TRAVERSE_VERTICAL | KEY_PRESS | KEY_RELEASE;
    }

    protected abstract int getMinContentWidth();

    protected abstract int getMinContentHeight();

    protected abstract int getPrefContentWidth(int height);

    protected abstract int getPrefContentHeight(int width);

    protected void sizeChanged(int w, int h) {}

    protected final void invalidate() {
        changed();
    }

    protected abstract void paint(Graphics g, int w, int h);

    protected final void repaint() {
        changed();
    }

    protected final void repaint(int x, int y, int w, int h) {
        changed();
    }

    protected boolean traverse(int dir, int viewportWidth, int viewportHeight,
            int[] visRect_inout) {
        return false;
    }

    protected void traverseOut() {}

    protected void keyPressed(int keyCode) {}

    protected void keyReleased(int keyCode) {}

    protected void keyRepeated(int keyCode) {}

    protected void pointerPressed(int x, int y) {}

    protected void pointerReleased(int x, int y) {}

    protected void pointerDragged(int x, int y) {}

    protected void showNotify() {}

    protected void hideNotify() {}

    // --- In a form. The item takes the focus and draws it itself; the form frames it. The
    // arrows first go to traverse(), which keeps the focus in the item while it returns true;
    // the other keys go to keyPressed() and its kin, except the select key when the item has a
    // default command, which the form invokes. ---

    boolean isFocusable() {
        return true;
    }

    boolean drawsOwnFocus() {
        return true;
    }

    int contentHeight(int width) {
        return Math.max(getMinContentHeight(), getPrefContentHeight(contentWidth(width)));
    }

    private int contentWidth(int width) {
        return Math.min(width, Math.max(getMinContentWidth(), getPrefContentWidth(-1)));
    }

    void paintContent(Graphics g, int width, int height, boolean focused) {
        int w = contentWidth(width);
        if (w != paintedWidth || height != paintedHeight) {
            paintedWidth = w;
            paintedHeight = height;
            sizeChanged(w, height);
        }
        int clipX = g.getClipX();
        int clipY = g.getClipY();
        int clipWidth = g.getClipWidth();
        int clipHeight = g.getClipHeight();
        int translateX = g.getTranslateX();
        int translateY = g.getTranslateY();
        g.clipRect(0, 0, w, height);
        g.setFont(Font.getDefaultFont());
        paint(g, w, height);
        // The game's paint may leave the origin moved; the form goes on from its own.
        g.translate(translateX - g.getTranslateX(), translateY - g.getTranslateY());
        g.setClip(clipX, clipY, clipWidth, clipHeight);
        if (focused) {
            g.setColor(ScreenKit.INK);
            g.drawRect(0, 0, w - 1, height - 1);
        }
    }

    boolean itemKey(int keyCode, boolean repeated) {
        int action = ScreenKit.action(keyCode, false);
        if (action == Canvas.UP || action == Canvas.DOWN || action == Canvas.LEFT
                || action == Canvas.RIGHT) {
            if (traverseBy(action)) {
                changed();
                return true;
            }
            if (action == Canvas.UP || action == Canvas.DOWN) {
                return false;
            }
        }
        if (action == Canvas.FIRE && getDefaultCommand() != null) {
            return false;
        }
        if (repeated) {
            keyRepeated(keyCode);
        } else {
            keyPressed(keyCode);
        }
        return true;
    }

    void itemKeyReleased(int keyCode) {
        keyReleased(keyCode);
    }

    void focusIn(int direction) {
        traverseBy(direction == 0 ? NONE : direction);
    }

    void focusOut() {
        traverseOut();
    }

    void itemShown(boolean shown) {
        if (shown) {
            showNotify();
        } else {
            hideNotify();
        }
    }

    // Offers the item a traversal in `direction` with the form's view as the viewport and its
    // whole content as the visible part.
    private boolean traverseBy(int direction) {
        Screen owner = getOwner();
        int width = owner == null ? Displayable.SCREEN_WIDTH : owner.getWidth();
        int height = owner == null ? Displayable.SCREEN_HEIGHT : owner.getHeight();
        int w = contentWidth(width);
        int[] visible = {0, 0, w, contentHeight(width)};
        return traverse(direction, width, height, visible);
    }

    // The game's item says how big its content is.
    int minimumContentWidth() {
        return getMinContentWidth();
    }

    int minimumContentHeight() {
        return getMinContentHeight();
    }

    int preferredContentWidth(int height) {
        return getPrefContentWidth(height);
    }

    int preferredContentHeight(int width) {
        return getPrefContentHeight(width);
    }
}
