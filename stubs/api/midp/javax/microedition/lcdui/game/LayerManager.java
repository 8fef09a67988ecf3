package javax.microedition.lcdui.game;

import java.util.Vector;
import javax.microedition.lcdui.Graphics;

// Layer 0 is the one nearest the viewer, so layers are painted from the last to the first. The
// view window is a rectangle of the layers' coordinates that paint() shows at a point of the
// screen; until a game sets one it has no bounds.
public class LayerManager {
    private final Vector layers = new Vector();
    private int viewX;
    private int viewY;
    private int viewWidth = Integer.MAX_VALUE;
    private int viewHeight = Integer.MAX_VALUE;

    public LayerManager() {}

    public void append(Layer l) {
        if (l == null) {
            throw new NullPointerException();
        }
        layers.removeElement(l);
        layers.addElement(l);
    }

    public void insert(Layer l, int index) {
        if (l == null) {
            throw new NullPointerException();
        }
        // A layer already here moves, so the place is counted among the others.
        int others = layers.size() - (layers.contains(l) ? 1 : 0);
        if (index < 0 || index > others) {
            throw new IndexOutOfBoundsException("no place " + index + " among " + others);
        }
        layers.removeElement(l);
        layers.insertElementAt(l, index);
    }

    public Layer getLayerAt(int index) {
        if (index < 0 || index >= layers.size()) {
            throw new IndexOutOfBoundsException("no layer " + index);
        }
        return (Layer) layers.elementAt(index);
    }

    public int getSize() {
        return layers.size();
    }

    public void remove(Layer l) {
        if (l == null) {
            throw new NullPointerException();
        }
        layers.removeElement(l);
    }

    public void paint(Graphics g, int x, int y) {
        if (g == null) {
            throw new NullPointerException();
        }
        int clipX = g.getClipX();
        int clipY = g.getClipY();
        int clipWidth = g.getClipWidth();
        int clipHeight = g.getClipHeight();
        int dx = x - viewX;
        int dy = y - viewY;
        g.translate(dx, dy);
        // The view window, clipped to what was visible already; in longs, as an unbounded window
        // reaches past the largest int.
        long left = Math.max((long) clipX - dx, viewX);
        long top = Math.max((long) clipY - dy, viewY);
        long right = Math.min((long) clipX - dx + clipWidth, (long) viewX + viewWidth);
        long bottom = Math.min((long) clipY - dy + clipHeight, (long) viewY + viewHeight);
        if (left < right && top < bottom) {
            g.setClip((int) left, (int) top, (int) (right - left), (int) (bottom - top));
            for (int i = layers.size() - 1; i >= 0; i--) {
                Layer layer = (Layer) layers.elementAt(i);
                if (layer.isVisible()) {
                    layer.paint(g);
                }
            }
        }
        g.translate(-dx, -dy);
        g.setClip(clipX, clipY, clipWidth, clipHeight);
    }

    public void setViewWindow(int x, int y, int width, int height) {
        if (width < 0 || height < 0) {
            throw new IllegalArgumentException("negative view window size");
        }
        viewX = x;
        viewY = y;
        viewWidth = width;
        viewHeight = height;
    }
}
