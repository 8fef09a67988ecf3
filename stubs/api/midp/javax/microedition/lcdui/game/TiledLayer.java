package javax.microedition.lcdui.game;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

// Cells hold tile indices: 0 for an empty cell, 1 and up for the image's tiles counted row by
// row from its upper-left corner, and -1 and down for animated tiles, each of which stands for
// a static tile that the game may change at any time.
public class TiledLayer extends Layer {
    private final int columns;
    private final int rows;
    private final int[] cells;
    private Image image;
    private int tileWidth;
    private int tileHeight;
    private int staticTileCount;
    // The static tile of animated tile -(i + 1) is animated[i]; the array grows as needed.
    private int[] animated = new int[4];
    private int animatedTileCount;

    public TiledLayer(int columns, int rows, Image image, int tileWidth, int tileHeight) {
        super(columns * tileWidth, rows * tileHeight);
        if (columns < 1 || rows < 1) {
            throw new IllegalArgumentException("a tiled layer needs at least one cell");
        }
        this.columns = columns;
        this.rows = rows;
        cells = new int[columns * rows];
        setTiles(image, tileWidth, tileHeight);
    }

    public int createAnimatedTile(int staticTileIndex) {
        checkStaticTile(staticTileIndex);
        if (animatedTileCount == animated.length) {
            int[] larger = new int[animated.length * 2];
            System.arraycopy(animated, 0, larger, 0, animated.length);
            animated = larger;
        }
        animated[animatedTileCount++] = staticTileIndex;
        return -animatedTileCount;
    }

    public void setAnimatedTile(int animatedTileIndex, int staticTileIndex) {
        checkAnimatedTile(animatedTileIndex);
        checkStaticTile(staticTileIndex);
        animated[-animatedTileIndex - 1] = staticTileIndex;
    }

    public int getAnimatedTile(int animatedTileIndex) {
        checkAnimatedTile(animatedTileIndex);
        return animated[-animatedTileIndex - 1];
    }

    public void setCell(int col, int row, int tileIndex) {
        checkCell(col, row);
        checkTile(tileIndex);
        cells[row * columns + col] = tileIndex;
    }

    public int getCell(int col, int row) {
        checkCell(col, row);
        return cells[row * columns + col];
    }

    public void fillCells(int col, int row, int numCols, int numRows, int tileIndex) {
        if (numCols < 0 || numRows < 0) {
            throw new IllegalArgumentException("negative number of cells");
        }
        if (col < 0 || row < 0 || col > columns - numCols || row > rows - numRows) {
            throw new IndexOutOfBoundsException("the region leaves the layer");
        }
        checkTile(tileIndex);
        for (int r = row; r < row + numRows; r++) {
            for (int c = col; c < col + numCols; c++) {
                cells[r * columns + c] = tileIndex;
            }
        }
    }

    public final int getCellWidth() {
        return tileWidth;
    }

    public final int getCellHeight() {
        return tileHeight;
    }

    public final int getColumns() {
        return columns;
    }

    public final int getRows() {
        return rows;
    }

    // A tile set with fewer tiles than the old one could leave cells naming tiles that no
    // longer exist, so then the cells are emptied and the animated tiles dropped.
    public void setStaticTileSet(Image image, int tileWidth, int tileHeight) {
        int oldCount = staticTileCount;
        setTiles(image, tileWidth, tileHeight);
        setSize(columns * tileWidth, rows * tileHeight);
        if (staticTileCount < oldCount) {
            for (int i = 0; i < cells.length; i++) {
                cells[i] = 0;
            }
            animatedTileCount = 0;
        }
    }

    public final void paint(Graphics g) {
        if (g == null) {
            throw new NullPointerException();
        }
        if (!isVisible()) {
            return;
        }
        // Only the cells that reach into the clip are drawn.
        int firstColumn = Math.max(0, floorDiv(g.getClipX() - getX(), tileWidth));
        int firstRow = Math.max(0, floorDiv(g.getClipY() - getY(), tileHeight));
        int lastColumn = Math.min(columns - 1,
                floorDiv(g.getClipX() + g.getClipWidth() - 1 - getX(), tileWidth));
        int lastRow = Math.min(rows - 1,
                floorDiv(g.getClipY() + g.getClipHeight() - 1 - getY(), tileHeight));
        for (int row = firstRow; row <= lastRow; row++) {
            for (int col = firstColumn; col <= lastColumn; col++) {
                int tile = staticTile(cells[row * columns + col]);
                if (tile != 0) {
                    g.drawRegion(image, tileX(tile), tileY(tile), tileWidth, tileHeight,
                            Sprite.TRANS_NONE, getX() + col * tileWidth, getY() + row * tileHeight,
                            Graphics.TOP | Graphics.LEFT);
                }
            }
        }
    }

    // Returns the colours of static tile TILE, row by row.
    int[] tilePixels(int tile) {
        int[] pixels = new int[tileWidth * tileHeight];
        image.getRGB(pixels, 0, tileWidth, tileX(tile), tileY(tile), tileWidth, tileHeight);
        return pixels;
    }

    private void setTiles(Image img, int tileWidth, int tileHeight) {
        int width = img.getWidth();
        int height = img.getHeight();
        if (tileWidth < 1 || tileHeight < 1 || width % tileWidth != 0
                || height % tileHeight != 0) {
            throw new IllegalArgumentException(
                    "tiles of " + tileWidth + "x" + tileHeight + " do not tile the image");
        }
        image = img;
        this.tileWidth = tileWidth;
        this.tileHeight = tileHeight;
        staticTileCount = (width / tileWidth) * (height / tileHeight);
    }

    private int staticTile(int tileIndex) {
        return tileIndex < 0 ? animated[-tileIndex - 1] : tileIndex;
    }

    private int tileX(int tile) {
        return (tile - 1) % (image.getWidth() / tileWidth) * tileWidth;
    }

    private int tileY(int tile) {
        return (tile - 1) / (image.getWidth() / tileWidth) * tileHeight;
    }

    private void checkCell(int col, int row) {
        if (col < 0 || col >= columns || row < 0 || row >= rows) {
            throw new IndexOutOfBoundsException("no cell " + col + ", " + row);
        }
    }

    private void checkTile(int tileIndex) {
        if (tileIndex < -animatedTileCount || tileIndex > staticTileCount) {
            throw new IndexOutOfBoundsException("no tile " + tileIndex);
        }
    }

    private void checkStaticTile(int tileIndex) {
        if (tileIndex < 0 || tileIndex > staticTileCount) {
            throw new IndexOutOfBoundsException("no static tile " + tileIndex);
        }
    }

    private void checkAnimatedTile(int tileIndex) {
        if (tileIndex >= 0 || tileIndex < -animatedTileCount) {
            throw new IndexOutOfBoundsException("no animated tile " + tileIndex);
        }
    }

    private static int floorDiv(int a, int b) {
        int q = a / b;
        return (a % b != 0 && a < 0) ? q - 1 : q;
    }
}
