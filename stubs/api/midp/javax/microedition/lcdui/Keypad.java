package javax.microedition.lcdui;

// The keys of the phone the games run on: the twelve keys of the number pad, four arrow keys,
// a select key, two soft keys and a clear key. All but the number pad use the negative codes
// most phones give them; the number pad's 2, 4, 6 and 8 double as directions and 5 as fire,
// which games that read only the pad expect.
final class Keypad {
    static final int KEY_UP = -1;
    static final int KEY_DOWN = -2;
    static final int KEY_LEFT = -3;
    static final int KEY_RIGHT = -4;
    static final int KEY_SELECT = -5;
    // The soft keys below the screen, left and right, and the clear key: no game action.
    static final int KEY_SOFT1 = -6;
    static final int KEY_SOFT2 = -7;
    static final int KEY_CLEAR = -8;

    // Rows of {key code, game action}; the first row of a game action gives its key code.
    private static final int[][] KEYS = {
        {KEY_UP, Canvas.UP}, {KEY_DOWN, Canvas.DOWN}, {KEY_LEFT, Canvas.LEFT},
        {KEY_RIGHT, Canvas.RIGHT}, {KEY_SELECT, Canvas.FIRE},
        {Canvas.KEY_NUM1, Canvas.GAME_A}, {Canvas.KEY_NUM3, Canvas.GAME_B},
        {Canvas.KEY_NUM7, Canvas.GAME_C}, {Canvas.KEY_NUM9, Canvas.GAME_D},
        {Canvas.KEY_NUM2, Canvas.UP}, {Canvas.KEY_NUM8, Canvas.DOWN},
        {Canvas.KEY_NUM4, Canvas.LEFT}, {Canvas.KEY_NUM6, Canvas.RIGHT},
        {Canvas.KEY_NUM5, Canvas.FIRE},
        {Canvas.KEY_NUM0, 0}, {Canvas.KEY_STAR, 0}, {Canvas.KEY_POUND, 0},
        {KEY_SOFT1, 0}, {KEY_SOFT2, 0}, {KEY_CLEAR, 0},
    };
    private static final String[] ARROW_NAMES = {"Up", "Down", "Left", "Right", "Select",
        "Soft1", "Soft2", "Clear"};

    private Keypad() {}

    // The game action of a key, 0 for a key that has none; a code that names no key of the
    // phone is refused.
    static int gameAction(int keyCode) {
        return KEYS[row(keyCode)][1];
    }

    // The game action of a key, 0 for a key that has none or that the phone does not have.
    static int gameActionOrNone(int keyCode) {
        for (int i = 0; i < KEYS.length; i++) {
            if (KEYS[i][0] == keyCode) {
                return KEYS[i][1];
            }
        }
        return 0;
    }

    // The key that gives a game action; an unknown action is refused.
    static int keyCode(int gameAction) {
        if (gameAction != 0) {
            for (int i = 0; i < KEYS.length; i++) {
                if (KEYS[i][1] == gameAction) {
                    return KEYS[i][0];
                }
            }
        }
        throw new IllegalArgumentException("no such game action: " + gameAction);
    }

    static String keyName(int keyCode) {
        row(keyCode);
        if (keyCode < 0) {
            return ARROW_NAMES[-keyCode - 1];
        }
        return String.valueOf((char) keyCode);
    }

    private static int row(int keyCode) {
        for (int i = 0; i < KEYS.length; i++) {
            if (KEYS[i][0] == keyCode) {
                return i;
            }
        }
        throw new IllegalArgumentException("no such key: " + keyCode);
    }
}
