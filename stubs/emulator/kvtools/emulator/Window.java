package kvtools.emulator;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.GraphicsEnvironment;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.image.BufferedImage;
import java.util.HashSet;
import java.util.Set;
import javax.microedition.lcdui.JdkPlatformBridge;
import javax.swing.JComponent;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;
import javax.swing.WindowConstants;

/**
 * The screen in a window of the desktop: the arrow keys, Enter (FIRE), F1 and F2 (the soft keys),
 * Backspace (CLEAR), the digits, '*' and '#' press the phone's keys, and the mouse is its pointer.
 * Closing the window ends the run.
 */
final class Window extends JComponent {
    private static final long serialVersionUID = 1L;

    private final transient BufferedImage image;
    // Keys held down, so that the desktop's auto-repeat becomes the phone's repeated key.
    private final transient Set<Integer> held = new HashSet<>();

    private Window(int width, int height) {
        image = new BufferedImage(width, height, BufferedImage.TYPE_INT_RGB);
        setPreferredSize(new Dimension(width, height));
        setFocusable(true);
    }

    /** Opens the window, or returns null (after saying so) when there is no display. */
    static Window open(int width, int height) {
        if (GraphicsEnvironment.isHeadless()) {
            System.err.println("emulator: no display for -Xwindow; running headless");
            return null;
        }
        Window window = new Window(width, height);
        try {
            SwingUtilities.invokeAndWait(() -> {
                JFrame frame = new JFrame("emulator");
                frame.setDefaultCloseOperation(WindowConstants.EXIT_ON_CLOSE);
                frame.add(window);
                frame.pack();
                frame.setResizable(false);
                frame.setVisible(true);
                window.listen();
                window.requestFocusInWindow();
            });
        } catch (ReflectiveOperationException | InterruptedException e) {
            System.err.println("emulator: cannot open a window; running headless");
            return null;
        }
        return window;
    }

    /** Shows a frame; called on the thread that drew it. */
    void show(int[] pixels, int width, int height) {
        synchronized (image) {
            image.setRGB(0, 0, width, height, pixels, 0, width);
        }
        repaint();
    }

    @Override
    protected void paintComponent(Graphics g) {
        synchronized (image) {
            g.drawImage(image, 0, 0, null);
        }
    }

    private void listen() {
        addKeyListener(new KeyAdapter() {
            @Override
            public void keyPressed(KeyEvent e) {
                int code = phoneKey(e);
                if (code != 0) {
                    boolean repeat = !held.add(code);
                    JdkPlatformBridge.key(repeat ? JdkPlatformBridge.REPEATED
                            : JdkPlatformBridge.PRESSED, code);
                }
            }

            @Override
            public void keyReleased(KeyEvent e) {
                int code = phoneKey(e);
                if (code != 0 && held.remove(code)) {
                    JdkPlatformBridge.key(JdkPlatformBridge.RELEASED, code);
                }
            }
        });
        MouseAdapter mouse = new MouseAdapter() {
            @Override
            public void mousePressed(MouseEvent e) {
                JdkPlatformBridge.pointer(JdkPlatformBridge.PRESSED, e.getX(), e.getY());
            }

            @Override
            public void mouseReleased(MouseEvent e) {
                JdkPlatformBridge.pointer(JdkPlatformBridge.RELEASED, e.getX(), e.getY());
            }

            @Override
            public void mouseDragged(MouseEvent e) {
                JdkPlatformBridge.pointer(JdkPlatformBridge.REPEATED, e.getX(), e.getY());
            }
        };
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
    }

    // The phone's key code for a desktop key, or 0 for none.
    private static int phoneKey(KeyEvent e) {
        switch (e.getKeyCode()) {
            case KeyEvent.VK_UP: return -1;
            case KeyEvent.VK_DOWN: return -2;
            case KeyEvent.VK_LEFT: return -3;
            case KeyEvent.VK_RIGHT: return -4;
            case KeyEvent.VK_ENTER: return -5;
            case KeyEvent.VK_F1: return -6;
            case KeyEvent.VK_F2: return -7;
            case KeyEvent.VK_BACK_SPACE: return -8;
            default: break;
        }
        char c = e.getKeyChar();
        return c >= '0' && c <= '9' || c == '*' || c == '#' ? c : 0;
    }
}
