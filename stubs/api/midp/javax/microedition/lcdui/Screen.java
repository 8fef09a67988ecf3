package javax.microedition.lcdui;

import java.util.Timer;
import java.util.TimerTask;

// The common base of the screens the phone draws itself (forms, lists, text boxes, alerts);
// games cannot subclass it directly. A screen is drawn as a title line, the ticker under it,
// the content, and at the bottom the labels of the commands the two soft keys give. The
// subclasses draw and drive the content; the frame around it and the soft keys are done here.
public abstract class Screen extends Displayable {
    // How often a shown ticker moves on, in milliseconds, and by how many pixels.
    private static final int TICKER_PERIOD = 100;
    private static final int TICKER_STEP = 3;

    // Repaints the screen while it shows a ticker; null while it shows none.
    private Timer tickerTimer;

    Screen() {}

    static Font titleFont() {
        return Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM);
    }

    void platformPaint(Graphics g, int width, int height) {
        Font font = Font.getDefaultFont();
        g.setFont(font);
        ScreenKit.row(g, 0, 0, width, height, false);
        int top = 0;
        String title = getTitle();
        if (title != null) {
            Font bold = titleFont();
            g.setFont(bold);
            g.drawString(ScreenKit.fit(title, bold, width - 2 * ScreenKit.MARGIN),
                    ScreenKit.MARGIN, 0, Graphics.TOP | Graphics.LEFT);
            top = bold.getHeight();
            g.setColor(ScreenKit.SHADE);
            g.drawLine(0, top, width - 1, top);
            top++;
            g.setFont(font);
        }
        Ticker ticker = getTicker();
        if (ticker != null) {
            paintTicker(g, ticker, top, width, font);
            top += font.getHeight();
            startTicker();
        }
        int bottom = height;
        Command[] soft = ScreenKit.softKeys(offeredCommands());
        if (soft[0] != null || soft[1] != null) {
            bottom = height - font.getHeight() - 1;
            paintSoftKeys(g, soft, bottom, width, font);
        }
        int clipX = g.getClipX();
        int clipY = g.getClipY();
        int clipWidth = g.getClipWidth();
        int clipHeight = g.getClipHeight();
        g.clipRect(0, top, width, Math.max(0, bottom - top));
        g.translate(0, top);
        g.setColor(ScreenKit.INK);
        paintContent(g, width, Math.max(0, bottom - top));
        g.translate(0, -top);
        g.setClip(clipX, clipY, clipWidth, clipHeight);
    }

    void platformKey(int kind, int keyCode) {
        if (kind == KEY_RELEASED) {
            contentKeyReleased(keyCode);
            return;
        }
        if (keyCode == ScreenKit.KEY_SOFT1 || keyCode == ScreenKit.KEY_SOFT2) {
            Command[] soft = ScreenKit.softKeys(offeredCommands());
            Command chosen = soft[keyCode == ScreenKit.KEY_SOFT1 ? 0 : 1];
            if (chosen != null && kind == KEY_PRESSED) {
                invokeCommand(chosen);
            }
            return;
        }
        if (contentKey(keyCode, kind == KEY_REPEATED)) {
            requestRepaint();
        }
    }

    void platformShown(boolean shown) {
        if (!shown) {
            stopTicker();
        }
        contentShown(shown);
        if (shown) {
            requestRepaint();
        }
    }

    // --- What each kind of screen does with its content. ---

    // Paints the content, `width` by `height` pixels from the origin of `g`, which is set to
    // black on a white background already drawn.
    abstract void paintContent(Graphics g, int width, int height);

    // A key pressed (or held, `repeated`) other than the soft keys; true when it changed what
    // the screen shows.
    abstract boolean contentKey(int keyCode, boolean repeated);

    void contentKeyReleased(int keyCode) {}

    void contentShown(boolean shown) {}

    // The commands the soft keys choose from: the screen's own unless the content adds some.
    Command[] offeredCommands() {
        return getCommands();
    }

    // Carries out a command that the user chose on this screen.
    void invokeCommand(Command command) {
        fireCommand(command);
    }

    // --- The frame. ---

    // The ticker's text runs from right to left through the line, over and over; a ticker
    // shown on several screens goes on from where it was.
    private static void paintTicker(Graphics g, Ticker ticker, int top, int width, Font font) {
        String text = ticker.getString();
        int span = width + font.stringWidth(text);
        long steps = ticker.elapsed(System.currentTimeMillis()) / TICKER_PERIOD;
        int x = width - (int) ((steps * TICKER_STEP) % span);
        ScreenKit.row(g, 0, top, width, font.getHeight(), true);
        g.drawString(text, x, top, Graphics.TOP | Graphics.LEFT);
        g.setColor(ScreenKit.INK);
    }

    private static void paintSoftKeys(Graphics g, Command[] soft, int top, int width,
            Font font) {
        g.setColor(ScreenKit.SHADE);
        g.drawLine(0, top, width - 1, top);
        g.setColor(ScreenKit.INK);
        int half = width / 2 - ScreenKit.MARGIN;
        if (soft[0] != null) {
            g.drawString(ScreenKit.fit(soft[0].getLabel(), font, half), ScreenKit.MARGIN,
                    top + 1, Graphics.TOP | Graphics.LEFT);
        }
        if (soft[1] != null) {
            g.drawString(ScreenKit.fit(soft[1].getLabel(), font, half),
                    width - ScreenKit.MARGIN, top + 1, Graphics.TOP | Graphics.RIGHT);
        }
    }

    private synchronized void startTicker() {
        if (tickerTimer != null) {
            return;
        }
        tickerTimer = new Timer();
        tickerTimer.schedule(new TimerTask() {
            public void run() {
                if (getTicker() == null || !isShown()) {
                    stopTicker();
                } else {
                    requestRepaint();
                }
            }
        }, TICKER_PERIOD, TICKER_PERIOD);
    }

    private synchronized void stopTicker() {
        if (tickerTimer != null) {
            tickerTimer.cancel();
            tickerTimer = null;
        }
    }
}
