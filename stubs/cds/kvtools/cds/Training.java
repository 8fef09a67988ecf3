package kvtools.cds;

import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.GameCanvas;
import javax.microedition.lcdui.game.LayerManager;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;
import javax.microedition.midlet.MIDlet;

/**
 * The run that the tools' class archives are made from: a few frames of a small GameCanvas game
 * (a PNG decoded, a tiled background, a moving sprite, text and shapes), so that the classes a
 * game's start needs are the ones archived. It also passes through the preverifier, whose
 * archive is made from preverifying these classes.
 */
public class Training extends MIDlet implements Runnable {
    /** A 4x4 RGBA image with translucent pixels. */
    private static final byte[] PNG = {
        -119, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 4, 0, 0, 0, 4, 8,
        6, 0, 0, 0, -87, -15, -98, 126, 0, 0, 0, 49, 73, 68, 65, 84, 120, -100, 21, -54, 49, 1,
        0, 48, 12, 2, 65, -124, 33, -116, 49, -94, 16, 17, 87, -23, 119, -70, -27, 36, -19, 88,
        123, -63, -94, -28, 61, 123, 39, 88, -108, -62, 8, 3, -101, 63, -54, 40, 3, -117, 15,
        79, -116, 35, -71, 78, -115, 26, 76, 0, 0, 0, 0, 73, 69, 78, 68, -82, 66, 96, -126
    };

    private Field field;

    protected void startApp() {
        if (field == null) {
            field = new Field();
            Display.getDisplay(this).setCurrent(field);
            new Thread(this).start();
        }
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
        field.running = false;
    }

    public void run() {
        field.play(Image.createImage(PNG, 0, PNG.length));
    }

    /** The game's screen: draws and flushes frames until the run ends. */
    static final class Field extends GameCanvas {
        volatile boolean running = true;

        Field() {
            super(true);
            setFullScreenMode(true);
        }

        void play(Image tile) {
            Graphics g = getGraphics();
            TiledLayer ground = new TiledLayer(8, 8, tile, 2, 2);
            ground.fillCells(0, 0, 8, 8, 1);
            ground.setCell(3, 3, 4);
            Sprite ship = new Sprite(tile, 2, 2);
            ship.setTransform(Sprite.TRANS_MIRROR);
            LayerManager layers = new LayerManager();
            layers.append(ship);
            layers.append(ground);
            Font font = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_SMALL);
            for (int frame = 0; running; frame++) {
                g.setColor(0x102030);
                g.fillRect(0, 0, getWidth(), getHeight());
                ship.setPosition(frame % 16, 4);
                ship.nextFrame();
                layers.paint(g, 0, 0);
                g.setColor(0xffcc00);
                g.fillArc(20, 20, 24, 24, 0, 360);
                g.setFont(font);
                g.drawString("frame " + frame, 2, 2, Graphics.TOP | Graphics.LEFT);
                if (ship.collidesWith(ground, true) && (getKeyStates() & FIRE_PRESSED) != 0) {
                    g.drawRect(0, 0, 4, 4);
                }
                flushGraphics();
                Thread.yield();
            }
        }
    }
}
