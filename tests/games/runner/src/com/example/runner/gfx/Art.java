package com.example.runner.gfx;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.Random;

import javax.microedition.lcdui.Graphics;
import javax.microedition.lcdui.Image;

/** Loading the game's pictures and making the ones that are drawn at run time. */
public final class Art {
    private Art() {
    }

    /** The PNG image `name` of the JAR. */
    public static Image load(String name) throws IOException {
        return Image.createImage(name);
    }

    /**
     * An image decoded from the bytes of `in` (closed here), for pictures that come as data: from
     * a resource read by hand, or one day from the network.
     */
    public static Image fromStream(InputStream in) throws IOException {
        byte[] data = readAll(in);
        return Image.createImage(data, 0, data.length);
    }

    /** Every byte of `in`, which is closed; a missing resource (null) is an IOException. */
    public static byte[] readAll(InputStream in) throws IOException {
        if (in == null) {
            throw new IOException("resource missing");
        }
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        byte[] buffer = new byte[256];
        try {
            for (int n = in.read(buffer); n != -1; n = in.read(buffer)) {
                out.write(buffer, 0, n);
            }
        } finally {
            in.close();
        }
        return out.toByteArray();
    }

    /** `source` with each visible pixel mixed half and half with `rgb`; transparency stays. */
    public static Image tinted(Image source, int rgb) {
        int w = source.getWidth();
        int h = source.getHeight();
        int[] pixels = new int[w * h];
        source.getRGB(pixels, 0, w, 0, 0, w, h);
        int half = (rgb & 0xfefefe) >> 1;
        for (int i = 0; i < pixels.length; i++) {
            int alpha = pixels[i] & 0xff000000;
            if (alpha != 0) {
                pixels[i] = alpha | (((pixels[i] & 0xfefefe) >> 1) + half);
            }
        }
        return Image.createRGBImage(pixels, w, h, true);
    }

    /** A sheet of one colour `argb`, alpha included, drawn over the game to dim it. */
    public static Image veil(int w, int h, int argb) {
        int[] pixels = new int[w * h];
        for (int i = 0; i < pixels.length; i++) {
            pixels[i] = argb;
        }
        return Image.createRGBImage(pixels, w, h, true);
    }

    /**
     * The night sky behind the level: painted once into a mutable image (a gradient, stars from
     * `seed`, a crescent moon) and handed out as an immutable copy.
     */
    public static Image sky(int w, int h, long seed) {
        Image canvas = Image.createImage(w, h);
        Graphics g = canvas.getGraphics();
        for (int y = 0; y < h; y++) {
            int shade = 20 + 100 * y / h;
            g.setColor(shade / 4, shade / 3, shade);
            g.drawLine(0, y, w - 1, y);
        }
        Random random = new Random(seed);
        g.setColor(0xffffff);
        for (int i = w * h / 150; i > 0; i--) {
            g.fillRect(random.nextInt(w), random.nextInt(h / 2), 1, 1);
        }
        int moonX = w - 28;
        g.setColor(0xf0f0c0);
        g.fillArc(moonX, 6, 14, 14, 0, 360);
        // The bite out of the moon takes the colour the sky has there.
        int[] under = new int[1];
        canvas.getRGB(under, 0, 1, moonX + 14, 10, 1, 1);
        g.setColor(under[0] & 0xffffff);
        g.fillArc(moonX + 4, 4, 14, 14, 0, 360);
        return Image.createImage(canvas);
    }
}
