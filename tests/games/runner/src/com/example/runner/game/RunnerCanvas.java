package com.example.runner.game;

import java.io.IOException;
import java.util.Timer;
import java.util.TimerTask;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;

import com.example.runner.gfx.Art;
import com.example.runner.gfx.Hud;

/**
 * The game screen. A thread of its own runs the game loop: it reads the keys as they are held
 * (the key events of the game keys are suppressed), moves everything, paints the layers and the
 * bar into the off-screen buffer and shows it at once. A timer counts the seconds played.
 */
public final class RunnerCanvas extends GameCanvas implements Runnable {
    private static final int TITLE = 0;
    private static final int PLAYING = 1;
    private static final int PAUSED = 2;
    private static final int OVER = 3;
    private static final int START_COLUMN = 2;

    private final LayerManager layers = new LayerManager();
    private final Level level;
    private final Hero hero;
    private final Sprite sky;
    private final Sprite[] coins;
    private final Hud hud;
    private Timer clock;
    private volatile boolean running;
    private volatile int state = TITLE;
    private volatile int seconds;
    private int lives;
    private int collected;
    private int frame;
    private int flash;
    private int viewX;
    private int fps;
    private int framesCounted;
    private long countingSince;

    public RunnerCanvas() throws IOException {
        super(true);
        setFullScreenMode(true);
        Image heroSheet = Art.load("/hero.png");
        Image coinSheet = Art.fromStream(getClass().getResourceAsStream("/coin.png"));
        level = new Level(Art.load("/tiles.png"), getClass().getResourceAsStream("/level.txt"));
        hero = new Hero(heroSheet);

        Sprite coin = new Sprite(coinSheet, 8, 8);
        coins = new Sprite[level.coinSpots.size()];
        for (int i = 0; i < coins.length; i++) {
            int[] spot = (int[]) level.coinSpots.elementAt(i);
            coins[i] = new Sprite(coin);
            coins[i].setPosition(spot[0], spot[1]);
        }
        sky = new Sprite(Art.sky(getWidth(), getHeight(), 7));
        Image icon = Image.createImage(coinSheet, 0, 0, 8, 8, Sprite.TRANS_NONE);
        hud = new Hud(Art.tinted(icon, 0xffc000), heroSheet);

        // The first layer is painted on top: the hero, then the coins, the level, the sky.
        layers.append(level.solid);
        layers.append(level.water);
        layers.insert(hero.getSprite(), 0);
        for (int i = 0; i < coins.length; i++) {
            layers.insert(coins[i], 1);
        }
        layers.append(sky);
        newGame();
    }

    private void newGame() {
        lives = Tuning.LIVES;
        collected = 0;
        seconds = 0;
        for (int i = 0; i < coins.length; i++) {
            coins[i].setVisible(true);
        }
        respawn();
    }

    private void respawn() {
        int x = START_COLUMN * Level.TILE + Level.TILE / 2;
        hero.placeAt(x, level.groundTop(level.column(x)));
        flash = 255;
    }

    /** Starts the loop and the clock; the screen is shown. */
    public synchronized void start() {
        if (running) {
            return;
        }
        running = true;
        new Thread(this, "game loop").start();
        clock = new Timer();
        clock.schedule(new TimerTask() {
            public void run() {
                if (state == PLAYING) {
                    seconds++;
                }
            }
        }, 1000, 1000);
    }

    /** Stops the loop and the clock; a game in play is paused. */
    public synchronized void stop() {
        running = false;
        if (clock != null) {
            clock.cancel();
            clock = null;
        }
        if (state == PLAYING) {
            state = PAUSED;
        }
    }

    public void togglePause() {
        if (state == PLAYING) {
            state = PAUSED;
        } else if (state == PAUSED) {
            state = PLAYING;
        }
    }

    public void run() {
        Graphics g = getGraphics();
        countingSince = System.currentTimeMillis();
        while (running) {
            long began = System.currentTimeMillis();
            update(getKeyStates());
            draw(g);
            flushGraphics();
            countFrame(began);
            long rest = Tuning.FRAME_MILLIS - (System.currentTimeMillis() - began);
            try {
                if (rest > 0) {
                    Thread.sleep(rest);
                } else {
                    Thread.yield();
                }
            } catch (InterruptedException e) {
                running = false;
            }
        }
    }

    private void countFrame(long now) {
        framesCounted++;
        if (now - countingSince >= 1000) {
            fps = framesCounted;
            framesCounted = 0;
            countingSince = now;
        }
    }

    private void update(int keys) {
        frame++;
        level.animate(frame);
        if (flash > 0) {
            flash = Math.max(0, flash - 32);
        }
        if (state == TITLE || state == OVER) {
            if ((keys & FIRE_PRESSED) != 0) {
                if (state == OVER) {
                    newGame();
                }
                state = PLAYING;
            }
            return;
        }
        if (state != PLAYING) {
            return;
        }
        int dx = 0;
        if ((keys & LEFT_PRESSED) != 0) {
            dx = -Tuning.RUN_SPEED;
        } else if ((keys & RIGHT_PRESSED) != 0) {
            dx = Tuning.RUN_SPEED;
        }
        hero.step(dx, (keys & UP_PRESSED) != 0, level.solid);
        for (int i = 0; i < coins.length; i++) {
            if (frame % 4 == 0) {
                coins[i].nextFrame();
            }
            if (hero.touches(coins[i])) {
                coins[i].setVisible(false);
                collected++;
            }
        }
        Sprite body = hero.getSprite();
        if (body.collidesWith(level.water, true)) {
            lives--;
            if (lives == 0) {
                state = OVER;
            } else {
                respawn();
            }
        }
        int width = getWidth();
        viewX = Math.max(0, Math.min(body.getRefPixelX() - width / 3, level.width() - width));
    }

    private void draw(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        int viewHeight = height - Hud.HEIGHT;
        // The level sits on the bottom of the screen; a tall screen shows more sky.
        int viewY = level.height() - viewHeight;
        sky.setPosition(viewX, viewY);
        layers.setViewWindow(viewX, viewY, width, viewHeight);
        g.setClip(0, Hud.HEIGHT, width, viewHeight);
        layers.paint(g, 0, Hud.HEIGHT);
        if (flash > 0) {
            hud.paintFlash(g, width, height, flash);
        }
        hud.paintBar(g, width, collected, lives, seconds);
        if (state == TITLE) {
            hud.paintTitle(g, width, height, "Coin Runner", frame);
        } else if (state == PAUSED) {
            hud.paintMessage(g, width, height, "Paused", "Press # to go on");
        } else if (state == OVER) {
            hud.paintMessage(g, width, height, "Game over", collected + " coins. Fire: again");
        }
        if (Tuning.SHOW_FPS) {
            hud.paintFps(g, width, height, fps);
        }
    }

    protected void keyPressed(int keyCode) {
        if (keyCode == KEY_POUND) {
            togglePause();
        }
    }

    protected void hideNotify() {
        if (state == PLAYING) {
            state = PAUSED;
        }
    }

    protected void sizeChanged(int w, int h) {
        // Called as soon as full screen mode is set, before the constructor has made the sky.
        if (sky != null) {
            sky.setImage(Art.sky(w, h, 7), w, h);
        }
    }
}
