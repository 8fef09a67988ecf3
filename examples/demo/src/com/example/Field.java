package com.example;

import java.io.IOException;
import java.io.InputStream;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;

import kvtools.sprites.SpriteArchive;

/**
 * The playing field: the ship moves along its row from cell to cell and shoots the rocks above
 * it; a level is won when no rock is left, and the game when the last level is. Everything moves
 * by a fixed number of pixels per frame, never by the clock, so a run with the same key presses
 * ends in the same picture on a fast phone and a slow one.
 *
 * The field is drawn in the middle of the screen, black around it.
 */
final class Field extends GameCanvas implements Runnable {
    /** Pixels the ship moves per frame: one cell in four frames. */
    static final int SHIP_SPEED = 4;
    /** Pixels a shot flies up per frame. */
    static final int SHOT_SPEED = 8;
    static final int ROCK_POINTS = 10;
    private static final int FRAME_MILLIS = 40;

    // The sprites' ids, as the map editor's tile table gives them (tiles.txt).
    private static final int SPACE = 1;
    private static final int WALL = 2;
    private static final int SHIP = 10;
    private static final int ROCK = 11;
    private static final int SHOT = 12;
    private static final int[] SPRITES = {SPACE, WALL, SHIP, ROCK, SHOT};

    private final Image[] images = new Image[SHOT + 1];
    private final int[] offsetX = new int[SHOT + 1];
    private final int[] offsetY = new int[SHOT + 1];

    private Board board;
    private int level;
    private int score;
    private int best;
    private boolean won;

    // Positions in pixels from the field's top left corner.
    private int shipX;
    private int shipY;
    private int targetX;
    private boolean shotFlying;
    private int shotX;
    private int shotY;
    // A FIRE press waits until the ship stands on a cell and no shot is flying.
    private boolean fireWanted;

    private volatile Thread loop;

    Field() throws IOException {
        super(true);
        setFullScreenMode(true);
        InputStream in = getClass().getResourceAsStream("/grr");
        if (in == null) {
            throw new IOException("the sprite archive /grr is not in the suite");
        }
        SpriteArchive archive;
        try {
            archive = new SpriteArchive(in);
        } finally {
            in.close();
        }
        for (int i = 0; i < SPRITES.length; i++) {
            int id = SPRITES[i];
            images[id] = archive.getImage(id);
            if (images[id] == null) {
                throw new IOException("sprite " + id + " is not in /grr");
            }
            offsetX[id] = archive.getOffsetX(id);
            offsetY[id] = archive.getOffsetY(id);
        }
        best = Best.load();
        if (!startLevel(1)) {
            throw new IOException("the suite has no level 1");
        }
        // The first frame is ready before the field is shown.
        draw(getGraphics());
    }

    int level() {
        return level;
    }

    int score() {
        return score;
    }

    int best() {
        return best;
    }

    String levelSummary() {
        return "level " + level + ": " + board.columns + "x" + board.rows + ", " + board.rocksLeft()
                + " rocks";
    }

    /** Starts the frame loop, unless it runs. */
    synchronized void start() {
        if (loop == null) {
            loop = new Thread(this);
            loop.start();
        }
    }

    /** Stops the frame loop after its current frame. */
    synchronized void stop() {
        loop = null;
    }

    public void run() {
        Graphics g = getGraphics();
        while (loop == Thread.currentThread()) {
            // The phone may paint the canvas from the buffer at any time (when it is shown, say):
            // a frame is drawn whole under the lock that paint takes, so no half frame shows.
            synchronized (this) {
                step(getKeyStates());
                draw(g);
            }
            flushGraphics();
            try {
                Thread.sleep(FRAME_MILLIS);
            } catch (InterruptedException e) {
                return;
            }
        }
    }

    public void paint(Graphics g) {
        synchronized (this) {
            super.paint(g);
        }
    }

    // Loads level `number`; false when the suite has none such or the game has no more.
    private boolean startLevel(int number) throws IOException {
        if (number > Level.COUNT) {
            return false;
        }
        Board next = Board.read(getClass(), number);
        if (next == null) {
            return false;
        }
        board = next;
        level = number;
        shipX = board.startColumn * Board.CELL;
        shipY = board.startRow * Board.CELL;
        targetX = shipX;
        shotFlying = false;
        fireWanted = false;
        return true;
    }

    // One frame of the game: the keys read since the last one, then everything moves once.
    private void step(int keys) {
        if (won) {
            return;
        }
        if ((keys & FIRE_PRESSED) != 0) {
            fireWanted = true;
        }
        if (shipX == targetX) {
            int column = shipX / Board.CELL;
            int row = shipY / Board.CELL;
            if ((keys & LEFT_PRESSED) != 0 && board.at(column - 1, row) == Board.OPEN) {
                targetX -= Board.CELL;
            } else if ((keys & RIGHT_PRESSED) != 0 && board.at(column + 1, row) == Board.OPEN) {
                targetX += Board.CELL;
            } else if (fireWanted && !shotFlying) {
                fireWanted = false;
                shotFlying = true;
                shotX = shipX + (Board.CELL - 4) / 2;
                shotY = shipY - 8;
            }
        }
        if (shipX < targetX) {
            shipX = Math.min(targetX, shipX + SHIP_SPEED);
        } else if (shipX > targetX) {
            shipX = Math.max(targetX, shipX - SHIP_SPEED);
        }
        if (shotFlying) {
            moveShot();
        }
    }

    // The shot flies up until it leaves the field or its tip reaches a wall or a rock.
    private void moveShot() {
        shotY -= SHOT_SPEED;
        if (shotY < 0) {
            shotFlying = false;
            return;
        }
        int column = shotX / Board.CELL;
        int row = shotY / Board.CELL;
        char cell = board.at(column, row);
        if (cell == Board.OPEN) {
            return;
        }
        shotFlying = false;
        if (cell == Board.ROCK) {
            board.breakRock(column, row);
            score += ROCK_POINTS;
            if (score > best) {
                // Saved at once, so a game that is never ended properly keeps it.
                best = score;
                Best.save(best);
            }
            if (board.rocksLeft() == 0) {
                nextLevel();
            }
        }
    }

    private void nextLevel() {
        try {
            if (startLevel(level + 1)) {
                System.out.println(levelSummary());
                return;
            }
        } catch (IOException e) {
            System.out.println("cannot read level " + (level + 1) + ": " + e.getMessage());
        }
        won = true;
        System.out.println("all levels cleared");
    }

    private void draw(Graphics g) {
        int width = getWidth();
        int height = getHeight();
        g.setColor(0x000000);
        g.fillRect(0, 0, width, height);
        int left = (width - board.columns * Board.CELL) / 2;
        int top = (height - board.rows * Board.CELL) / 2;
        for (int r = 0; r < board.rows; r++) {
            for (int c = 0; c < board.columns; c++) {
                int x = left + c * Board.CELL;
                int y = top + r * Board.CELL;
                sprite(g, SPACE, x, y);
                char cell = board.at(c, r);
                if (cell == Board.WALL) {
                    sprite(g, WALL, x, y);
                } else if (cell == Board.ROCK) {
                    sprite(g, ROCK, x, y);
                }
            }
        }
        sprite(g, SHIP, left + shipX, top + shipY);
        if (shotFlying) {
            sprite(g, SHOT, left + shotX, top + shotY);
        }
    }

    // Draws sprite `id` where its whole picture, untrimmed, would have its top left corner.
    private void sprite(Graphics g, int id, int x, int y) {
        g.drawImage(images[id], x + offsetX[id], y + offsetY[id], Graphics.TOP | Graphics.LEFT);
    }
}
