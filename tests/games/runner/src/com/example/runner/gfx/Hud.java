package com.example.runner.gfx;

import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Sprite;

/** Everything drawn over the level: the status bar, the title and the message boxes. */
public final class Hud {
    /** Height of the status bar at the top of the screen. */
    public static final int HEIGHT = 12;

    private static final int BAR_COLOUR = 0x101830;
    private static final int BOX_COLOUR = 0x203060;

    private final Font small = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD, Font.SIZE_SMALL);
    private final Font large = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD | Font.STYLE_ITALIC,
            Font.SIZE_LARGE);
    private final Font digits = Font.getFont(Font.FACE_MONOSPACE, Font.STYLE_PLAIN, Font.SIZE_SMALL);
    private final Image coin;
    private final Image hero;
    private final int[] flashLine = new int[256];
    private Image veil;

    /** `coin` is the coin's icon; `heroSheet` the hero's frames, 8 pixels square each. */
    public Hud(Image coin, Image heroSheet) {
        this.coin = coin;
        this.hero = heroSheet;
    }

    /** The status bar: coins collected, lives left and the time played. */
    public void paintBar(Graphics g, int width, int coins, int lives, int seconds) {
        g.setClip(0, 0, width, HEIGHT);
        g.setColor(BAR_COLOUR);
        g.fillRect(0, 0, width, HEIGHT);
        g.drawImage(coin, 2, HEIGHT / 2, Graphics.LEFT | Graphics.VCENTER);
        g.setFont(small);
        g.setColor(0xffe040);
        g.drawString(Integer.toString(coins), 13, small.getBaselinePosition(),
                Graphics.LEFT | Graphics.BASELINE);
        for (int i = 0; i < lives; i++) {
            paintHeart(g, width / 2 - lives * 5 + i * 10, 2);
        }
        int s = seconds % 60;
        String time = seconds / 60 + (s < 10 ? ":0" : ":") + s;
        g.setColor(0xffffff);
        g.drawString(time, width - 2, 0, Graphics.RIGHT | Graphics.TOP);
        // A dotted rule parts the bar from the level.
        g.setStrokeStyle(Graphics.DOTTED);
        g.setColor(0x8090c0);
        g.drawLine(0, HEIGHT - 1, width - 1, HEIGHT - 1);
        g.setStrokeStyle(Graphics.SOLID);
    }

    private static void paintHeart(Graphics g, int x, int y) {
        g.setColor(0xe02838);
        g.fillArc(x, y, 5, 5, 0, 180);
        g.fillArc(x + 4, y, 5, 5, 0, 180);
        g.fillTriangle(x, y + 2, x + 9, y + 2, x + 4, y + 8);
    }

    /** Frames per second in the bottom right corner, for the debug builds. */
    public void paintFps(Graphics g, int width, int height, int fps) {
        char[] text = ("fps " + fps).toCharArray();
        g.setClip(0, 0, width, height);
        g.setFont(digits);
        int w = digits.charsWidth(text, 0, text.length);
        g.setColor(0);
        g.fillRect(width - w - 2, height - digits.getHeight(), w + 2, digits.getHeight());
        g.setColor(0x40ff40);
        g.drawChars(text, 0, text.length, width - 1, height, Graphics.RIGHT | Graphics.BOTTOM);
    }

    /**
     * The title over the level: the name, the hero turned every way the sprite can turn, and a
     * sun whose rays are arcs.
     */
    public void paintTitle(Graphics g, int width, int height, String title, int frame) {
        dim(g, width, height);
        int cx = width / 2;
        int top = HEIGHT + 8;
        g.setColor(0xffd030);
        for (int r = 0; r < 3; r++) {
            int size = 20 + 8 * r;
            g.drawArc(cx - size / 2, top - size / 2 + 10, size, size, frame * 6 % 360 + r * 30, 60);
        }
        g.fillArc(cx - 7, top + 3, 14, 14, 0, 360);
        g.setFont(large);
        int titleTop = top + 24;
        int shown = Math.min(title.length(), 1 + frame / 2);
        int left = cx - large.stringWidth(title) / 2;
        g.setColor(0);
        g.drawSubstring(title, 0, shown, left + 1, titleTop + 1, Graphics.LEFT | Graphics.TOP);
        g.setColor(0xffffff);
        g.drawSubstring(title, 0, shown, left, titleTop, Graphics.LEFT | Graphics.TOP);
        if (shown < title.length()) {
            int caret = left + large.substringWidth(title, 0, shown);
            g.drawChar('_', caret, titleTop, Graphics.LEFT | Graphics.TOP);
        }
        int[] turns = {Sprite.TRANS_NONE, Sprite.TRANS_MIRROR, Sprite.TRANS_ROT90,
            Sprite.TRANS_ROT180, Sprite.TRANS_ROT270, Sprite.TRANS_MIRROR_ROT90};
        int row = titleTop + large.getHeight() + 6;
        int step = 12;
        int x0 = cx - turns.length * step / 2 + step / 2;
        for (int i = 0; i < turns.length; i++) {
            int f = (frame / 3 + i) % 4;
            g.drawRegion(hero, f * 8, 0, 8, 8, turns[i], x0 + i * step, row,
                    Graphics.HCENTER | Graphics.TOP);
        }
        paintBox(g, width, height - 8 - boxHeight(), "Press fire", "Left, right, up to jump");
    }

    /** A framed box in the middle of the dimmed screen. */
    public void paintMessage(Graphics g, int width, int height, String title, String line) {
        dim(g, width, height);
        paintBox(g, width, (height - boxHeight()) / 2, title, line);
    }

    private int boxHeight() {
        return large.getHeight() + small.getHeight() + 10;
    }

    private void paintBox(Graphics g, int width, int top, String title, String line) {
        int w = Math.max(large.stringWidth(title), small.stringWidth(line)) + 16;
        int h = boxHeight();
        g.translate((width - w) / 2, top);
        g.clipRect(0, 0, w, h);
        g.setColor(BOX_COLOUR);
        g.fillRoundRect(0, 0, w, h, 10, 10);
        g.setColor(0xffffff);
        g.drawRoundRect(0, 0, w - 1, h - 1, 10, 10);
        g.setFont(large);
        g.drawString(title, w / 2, 3, Graphics.HCENTER | Graphics.TOP);
        g.setFont(small);
        g.setGrayScale(200);
        g.drawString(line, w / 2, h - 3, Graphics.HCENTER | Graphics.BOTTOM);
        g.translate(-g.getTranslateX(), -g.getTranslateY());
    }

    /** Dims the whole screen with a translucent sheet, made when first needed. */
    private void dim(Graphics g, int width, int height) {
        g.setClip(0, 0, width, height);
        if (veil == null || veil.getWidth() < width) {
            veil = Art.veil(width, 16, 0x80000010);
        }
        for (int y = 0; y < height; y += veil.getHeight()) {
            g.drawImage(veil, 0, y, Graphics.TOP | Graphics.LEFT);
        }
    }

    /** A white flash over the level that fades as `strength` (0 to 255) goes down. */
    public void paintFlash(Graphics g, int width, int height, int strength) {
        int w = Math.min(width, flashLine.length);
        int pixel = (strength & 0xff) << 24 | 0xffffff;
        for (int i = 0; i < w; i++) {
            flashLine[i] = pixel;
        }
        g.setClip(0, HEIGHT, width, height - HEIGHT);
        for (int y = HEIGHT; y < height; y++) {
            for (int x = 0; x < width; x += w) {
                g.drawRGB(flashLine, 0, w, x, y, Math.min(w, width - x), 1, true);
            }
        }
    }
}
