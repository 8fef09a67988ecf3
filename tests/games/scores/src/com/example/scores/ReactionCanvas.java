package com.example.scores;

import java.util.Random;
import java.util.Timer;
import java.util.TimerTask;

import javax.microedition.lcdui.Canvas;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;

/**
 * The game: the screen turns green after a random wait, and the player presses any key (or
 * touches the screen) as fast as they can. Pressing too soon scores nothing.
 */
final class ReactionCanvas extends Canvas {
    private static final int WAITING = 0;
    private static final int GO = 1;
    private static final int DONE = 2;
    private static final int TOO_SOON = 3;

    private final ScoresMIDlet midlet;
    private final Random random = new Random();
    private final Font font = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_BOLD, Font.SIZE_LARGE);
    private Timer timer;
    private int phase = DONE;
    private long goAt;
    private int millis;

    ReactionCanvas(ScoresMIDlet midlet) {
        this.midlet = midlet;
        setTitle("Quick Draw");
    }

    /** Points for a reaction of `millis`: 1000 for no time at all, none for a second or more. */
    static int points(int millis) {
        return Math.max(0, 1000 - millis);
    }

    /** A new round: waits between 1.5 and 4.5 seconds, then shows green. */
    synchronized void start() {
        phase = WAITING;
        timer = new Timer();
        timer.schedule(new TimerTask() {
            public void run() {
                go();
            }
        }, 1500 + random.nextInt(3000));
        repaint();
    }

    synchronized void go() {
        if (phase != WAITING) {
            return;
        }
        phase = GO;
        goAt = System.currentTimeMillis();
        repaint();
    }

    private void pressed() {
        int points;
        synchronized (this) {
            if (phase == WAITING) {
                timer.cancel();
                phase = TOO_SOON;
                points = 0;
            } else if (phase == GO) {
                millis = (int) (System.currentTimeMillis() - goAt);
                phase = DONE;
                points = points(millis);
            } else {
                return;
            }
        }
        repaint();
        serviceRepaints();
        midlet.reacted(points);
    }

    protected void keyPressed(int keyCode) {
        pressed();
    }

    protected void pointerPressed(int x, int y) {
        pressed();
    }

    protected void hideNotify() {
        synchronized (this) {
            if (phase == WAITING) {
                timer.cancel();
                phase = DONE;
            }
        }
    }

    protected void paint(Graphics g) {
        int w = getWidth();
        int h = getHeight();
        String text;
        switch (phase) {
        case GO:
            g.setColor(0x20c040);
            text = "Now!";
            break;
        case TOO_SOON:
            g.setColor(0xc02020);
            text = "Too soon";
            break;
        case DONE:
            g.setColor(0x203060);
            text = millis + " ms";
            break;
        default:
            g.setColor(0x202020);
            text = "Wait for green";
            break;
        }
        g.fillRect(0, 0, w, h);
        g.setColor(0xffffff);
        g.setFont(font);
        g.drawString(text, w / 2, (h - font.getHeight()) / 2, Graphics.HCENTER | Graphics.TOP);
    }
}
