package javax.microedition.lcdui;

public abstract class Canvas extends Displayable {
    // Game code gets these values compiled in, so they are the ones phones use.
    public static final int UP = 1;
    public static final int LEFT = 2;
    public static final int RIGHT = 5;
    public static final int DOWN = 6;
    public static final int FIRE = 8;
    public static final int GAME_A = 9;
    public static final int GAME_B = 10;
    public static final int GAME_C = 11;
    public static final int GAME_D = 12;
    public static final int KEY_POUND = 35;
    public static final int KEY_STAR = 42;
    public static final int KEY_NUM0 = 48;
    public static final int KEY_NUM1 = 49;
    public static final int KEY_NUM2 = 50;
    public static final int KEY_NUM3 = 51;
    public static final int KEY_NUM4 = 52;
    public static final int KEY_NUM5 = 53;
    public static final int KEY_NUM6 = 54;
    public static final int KEY_NUM7 = 55;
    public static final int KEY_NUM8 = 56;
    public static final int KEY_NUM9 = 57;

    private boolean fullScreen;
    // The area asked for by repaint calls since the last paint, as edges; empty when right <= left.
    private int dirtyLeft;
    private int dirtyTop;
    private int dirtyRight;
    private int dirtyBottom;
    // The size sizeChanged last reported (or the one the canvas was made with).
    private int knownWidth;
    private int knownHeight;
    // The game actions held down, and those pressed since the key states were last read, as
    // bits 1 << action.
    private int keysDown;
    private int keysPressed;
    // Whether keys with a game action reach keyPressed and the rest (GameCanvas may turn it off).
    private boolean suppressGameKeys;

    protected Canvas() {
        knownWidth = getWidth();
        knownHeight = getHeight();
    }

    public boolean isDoubleBuffered() {
        return true;
    }

    public boolean hasPointerEvents() {
        return PlatformBridge.get().hasPointer();
    }

    public boolean hasPointerMotionEvents() {
        return PlatformBridge.get().hasPointer();
    }

    public boolean hasRepeatEvents() {
        return PlatformBridge.get().hasRepeatEvents();
    }

    public int getKeyCode(int gameAction) {
        return Keypad.keyCode(gameAction);
    }

    public String getKeyName(int keyCode) {
        return Keypad.keyName(keyCode);
    }

    public int getGameAction(int keyCode) {
        return Keypad.gameAction(keyCode);
    }

    public void setFullScreenMode(boolean mode) {
        if (mode == fullScreen) {
            return;
        }
        fullScreen = mode;
        Display display = getDisplay();
        if (display != null && isShown()) {
            // The new size is reported on the event thread, before the next paint.
            display.post(new Runnable() {
                public void run() {
                    reportSize();
                }
            });
            repaint();
        }
    }

    boolean isFullScreen() {
        return fullScreen;
    }

    protected void keyPressed(int keyCode) {}

    protected void keyRepeated(int keyCode) {}

    protected void keyReleased(int keyCode) {}

    protected void pointerPressed(int x, int y) {}

    protected void pointerReleased(int x, int y) {}

    protected void pointerDragged(int x, int y) {}

    public final void repaint(int x, int y, int width, int height) {
        if (width <= 0 || height <= 0) {
            return;
        }
        synchronized (this) {
            if (dirtyRight <= dirtyLeft) {
                dirtyLeft = x;
                dirtyTop = y;
                dirtyRight = x + width;
                dirtyBottom = y + height;
            } else {
                dirtyLeft = Math.min(dirtyLeft, x);
                dirtyTop = Math.min(dirtyTop, y);
                dirtyRight = Math.max(dirtyRight, x + width);
                dirtyBottom = Math.max(dirtyBottom, y + height);
            }
        }
        requestRepaint();
    }

    public final void repaint() {
        repaint(0, 0, getWidth(), getHeight());
    }

    public final void serviceRepaints() {
        Display display = getDisplay();
        if (display != null) {
            display.serviceRepaints(this);
        }
    }

    protected void showNotify() {}

    protected void hideNotify() {}

    protected abstract void paint(Graphics g);

    protected void sizeChanged(int w, int h) {}

    // --- The runtime's side. ---

    // Paints the area asked for since the last paint; a paint nobody asked for through repaint
    // (the canvas was just shown, or the soft keys changed) paints everything.
    void platformPaint(Graphics g, int width, int height) {
        reportSize();
        synchronized (this) {
            if (dirtyRight > dirtyLeft) {
                g.clipRect(dirtyLeft, dirtyTop, dirtyRight - dirtyLeft, dirtyBottom - dirtyTop);
            }
            dirtyRight = dirtyLeft;
        }
        paint(g);
    }

    void platformKey(int kind, int keyCode) {
        int action = Keypad.gameActionOrNone(keyCode);
        if (action != 0) {
            synchronized (this) {
                if (kind == KEY_RELEASED) {
                    keysDown &= ~(1 << action);
                } else {
                    keysDown |= 1 << action;
                    keysPressed |= 1 << action;
                }
            }
            if (suppressGameKeys) {
                return;
            }
        }
        if (kind == KEY_PRESSED) {
            keyPressed(keyCode);
        } else if (kind == KEY_RELEASED) {
            keyReleased(keyCode);
        } else {
            keyRepeated(keyCode);
        }
    }

    void platformPointer(int kind, int x, int y) {
        if (kind == KEY_PRESSED) {
            pointerPressed(x, y);
        } else if (kind == KEY_RELEASED) {
            pointerReleased(x, y);
        } else {
            pointerDragged(x, y);
        }
    }

    void platformShown(boolean shown) {
        if (shown) {
            reportSize();
            showNotify();
        } else {
            // Keys held while hidden are not this canvas's.
            synchronized (this) {
                keysDown = 0;
                keysPressed = 0;
            }
            hideNotify();
        }
    }

    // The game actions held down or pressed since the last call, as bits 1 << action; a key
    // pressed and released in between still reads as pressed once.
    synchronized int takeKeyStates() {
        int states = keysDown | keysPressed;
        keysPressed = 0;
        return states;
    }

    void setSuppressGameKeys(boolean suppress) {
        suppressGameKeys = suppress;
    }

    // Tells the canvas its size if it changed since it was last told.
    private void reportSize() {
        int width = getWidth();
        int height = getHeight();
        if (width != knownWidth || height != knownHeight) {
            knownWidth = width;
            knownHeight = height;
            sizeChanged(width, height);
        }
    }
}
