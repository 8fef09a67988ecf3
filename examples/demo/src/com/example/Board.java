package com.example;

import java.io.IOException;
import java.io.InputStream;

/**
 * One level's playing field, read from the resource /level<n>.txt: a line per row of cells, each
 * cell a character: '#' a wall, 'o' a rock, 'S' the cell where the ship starts, anything else
 * open space. A short line is open space to the right; the widest line gives the width.
 */
final class Board {
    /** Every cell is as large as one sprite. */
    static final int CELL = 16;
    static final char WALL = '#';
    static final char ROCK = 'o';
    static final char OPEN = '.';
    private static final char START = 'S';

    final int columns;
    final int rows;
    final int startColumn;
    final int startRow;
    private final char[][] cells;
    private int rocks;

    private Board(char[][] cells, int columns, int startColumn, int startRow) {
        this.cells = cells;
        this.columns = columns;
        this.rows = cells.length;
        this.startColumn = startColumn;
        this.startRow = startRow;
        for (int r = 0; r < rows; r++) {
            for (int c = 0; c < columns; c++) {
                if (cells[r][c] == ROCK) {
                    rocks++;
                }
            }
        }
    }

    /**
     * Level `number`, found through `owner`'s class loader (the suite's own JAR); null when the
     * suite has no such level. A level without a start cell starts the ship in the bottom row's
     * middle.
     */
    static Board read(Class owner, int number) throws IOException {
        InputStream in = owner.getResourceAsStream("/level" + number + ".txt");
        if (in == null) {
            return null;
        }
        StringBuffer text = new StringBuffer();
        try {
            byte[] chunk = new byte[256];
            for (int n; (n = in.read(chunk)) > 0;) {
                text.append(new String(chunk, 0, n));
            }
        } finally {
            in.close();
        }
        // Lines end with LF, CR LF or CR; blank lines at the end are no rows.
        String[] lines = new String[text.length() + 1];
        int count = 0;
        int start = 0;
        for (int i = 0; i <= text.length(); i++) {
            char ch = i < text.length() ? text.charAt(i) : '\n';
            if (ch == '\n' || ch == '\r') {
                lines[count++] = text.toString().substring(start, i);
                if (ch == '\r' && i + 1 < text.length() && text.charAt(i + 1) == '\n') {
                    i++;
                }
                start = i + 1;
            }
        }
        while (count > 0 && lines[count - 1].length() == 0) {
            count--;
        }
        if (count == 0) {
            throw new IOException("level " + number + " is empty");
        }
        int columns = 0;
        for (int r = 0; r < count; r++) {
            columns = Math.max(columns, lines[r].length());
        }
        char[][] cells = new char[count][columns];
        int startColumn = columns / 2;
        int startRow = count - 1;
        for (int r = 0; r < count; r++) {
            for (int c = 0; c < columns; c++) {
                char ch = c < lines[r].length() ? lines[r].charAt(c) : OPEN;
                if (ch == START) {
                    startColumn = c;
                    startRow = r;
                    ch = OPEN;
                } else if (ch != WALL && ch != ROCK) {
                    ch = OPEN;
                }
                cells[r][c] = ch;
            }
        }
        return new Board(cells, columns, startColumn, startRow);
    }

    /** The cell at column c, row r; outside the field everything is wall. */
    char at(int c, int r) {
        if (c < 0 || r < 0 || c >= columns || r >= rows) {
            return WALL;
        }
        return cells[r][c];
    }

    /** Breaks the rock at column c, row r. */
    void breakRock(int c, int r) {
        if (at(c, r) == ROCK) {
            cells[r][c] = OPEN;
            rocks--;
        }
    }

    int rocksLeft() {
        return rocks;
    }
}
