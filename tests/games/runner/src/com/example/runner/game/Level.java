package com.example.runner.game;

import java.io.IOException;
import java.io.InputStream;
import java.util.Vector;

import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.TiledLayer;

import com.example.runner.gfx.Art;

/**
 * The level as two tiled layers over the same grid: the solid ground and bricks the hero stands
 * on, and the water that costs a life, its waves an animated tile. Read from a text map, one
 * character per cell.
 */
final class Level {
    static final int TILE = 8;

    private static final int GROUND = 1;
    private static final int BRICK = 2;
    private static final int WAVE_UP = 3;
    private static final int WAVE_DOWN = 4;

    final TiledLayer solid;
    final TiledLayer water;
    /** Where the coins are, each as {x, y} in pixels. */
    final Vector coinSpots = new Vector();
    private final int wave;

    Level(Image tiles, InputStream map) throws IOException {
        Vector rows = readRows(map);
        if (rows.isEmpty()) {
            throw new IOException("empty level");
        }
        int columns = ((String) rows.elementAt(0)).length();
        solid = new TiledLayer(columns, rows.size(), tiles, TILE, TILE);
        water = new TiledLayer(columns, rows.size(), tiles, TILE, TILE);
        wave = water.createAnimatedTile(WAVE_UP);
        for (int row = 0; row < rows.size(); row++) {
            String line = (String) rows.elementAt(row);
            for (int col = 0; col < columns && col < line.length(); col++) {
                switch (line.charAt(col)) {
                case '=':
                    solid.setCell(col, row, GROUND);
                    break;
                case 'B':
                    solid.setCell(col, row, BRICK);
                    break;
                case '~':
                    water.setCell(col, row, wave);
                    break;
                case 'o':
                    coinSpots.addElement(new int[] {col * TILE, row * TILE});
                    break;
                default:
                    break;
                }
            }
        }
        // Nothing falls out of the bottom of the world.
        solid.fillCells(0, rows.size() - 1, columns, 1, GROUND);
    }

    private static Vector readRows(InputStream map) throws IOException {
        String text = new String(Art.readAll(map));
        Vector rows = new Vector();
        int start = 0;
        while (start < text.length()) {
            int end = text.indexOf('\n', start);
            if (end < 0) {
                end = text.length();
            }
            String line = text.substring(start, end).trim();
            if (line.length() > 0 && !line.startsWith("#")) {
                rows.addElement(line);
            }
            start = end + 1;
        }
        return rows;
    }

    /** Moves the waves; `frame` counts the frames of the game. */
    void animate(int frame) {
        water.setAnimatedTile(wave, (frame / 6) % 2 == 0 ? WAVE_UP : WAVE_DOWN);
    }

    int width() {
        return solid.getWidth();
    }

    int height() {
        return solid.getHeight();
    }

    /** The y of the top of the ground in column `col`, searched from the top of the level. */
    int groundTop(int col) {
        for (int row = 0; row < solid.getRows(); row++) {
            if (solid.getCell(col, row) != 0) {
                return row * solid.getCellHeight();
            }
        }
        return height();
    }

    int column(int x) {
        return Math.max(0, Math.min(solid.getColumns() - 1, x / solid.getCellWidth()));
    }
}
