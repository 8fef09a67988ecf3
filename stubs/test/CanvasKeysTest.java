import java.util.ArrayList;
import java.util.List;
import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Graphics;

/** The phone's keys as a Canvas names them: codes, game actions and the way back. */
public class CanvasKeysTest {
    public static void main(String[] args) {
        Canvas canvas = new Canvas() {
            protected void paint(Graphics g) {}
        };
        List<String> failures = new ArrayList<>();
        // key code, game action
        int[][] actions = {
            {-1, Canvas.UP}, {-2, Canvas.DOWN}, {-3, Canvas.LEFT}, {-4, Canvas.RIGHT},
            {-5, Canvas.FIRE}, {Canvas.KEY_NUM2, Canvas.UP}, {Canvas.KEY_NUM8, Canvas.DOWN},
            {Canvas.KEY_NUM4, Canvas.LEFT}, {Canvas.KEY_NUM6, Canvas.RIGHT},
            {Canvas.KEY_NUM5, Canvas.FIRE}, {Canvas.KEY_NUM1, Canvas.GAME_A},
            {Canvas.KEY_NUM3, Canvas.GAME_B}, {Canvas.KEY_NUM7, Canvas.GAME_C},
            {Canvas.KEY_NUM9, Canvas.GAME_D}, {Canvas.KEY_NUM0, 0}, {Canvas.KEY_STAR, 0},
            {Canvas.KEY_POUND, 0}, {-6, 0}, {-7, 0}, {-8, 0},
        };
        for (int[] row : actions) {
            int action = canvas.getGameAction(row[0]);
            if (action != row[1]) {
                failures.add("getGameAction(" + row[0] + ") = " + action + ", not " + row[1]);
            }
            if (canvas.getKeyName(row[0]) == null || canvas.getKeyName(row[0]).isEmpty()) {
                failures.add("key " + row[0] + " has no name");
            }
        }
        // game action, its key: the arrows and select, and the number pad's corners
        int[][] codes = {
            {Canvas.UP, -1}, {Canvas.DOWN, -2}, {Canvas.LEFT, -3}, {Canvas.RIGHT, -4},
            {Canvas.FIRE, -5}, {Canvas.GAME_A, '1'}, {Canvas.GAME_B, '3'},
            {Canvas.GAME_C, '7'}, {Canvas.GAME_D, '9'},
        };
        for (int[] row : codes) {
            int code = canvas.getKeyCode(row[0]);
            if (code != row[1]) {
                failures.add("getKeyCode(" + row[0] + ") = " + code + ", not " + row[1]);
            }
        }
        if (!canvas.getKeyName(Canvas.KEY_NUM7).equals("7")) {
            failures.add("the 7 key is named " + canvas.getKeyName(Canvas.KEY_NUM7));
        }
        Runnable[] refused = {() -> canvas.getGameAction(1000), () -> canvas.getKeyCode(0),
            () -> canvas.getKeyCode(7), () -> canvas.getKeyName(-100)};
        for (int i = 0; i < refused.length; i++) {
            try {
                refused[i].run();
                failures.add("unknown key or action " + i + " was taken");
            } catch (IllegalArgumentException expected) {
                // as documented
            }
        }
        if (!canvas.isDoubleBuffered()) {
            failures.add("the screen is double-buffered");
        }
        if (!failures.isEmpty()) {
            failures.forEach(System.out::println);
            System.exit(1);
        }
    }
}
