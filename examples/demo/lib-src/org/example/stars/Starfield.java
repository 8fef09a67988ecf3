package org.example.stars;

/**
 * A small library of the studio's own, shared by its games and packed into each suite: a star
 * field that scrolls behind the game, drawn from a seeded random sequence so that every run
 * shows the same sky.
 */
public class Starfield {
    private final int width;
    private final int height;
    private int seed;

    public Starfield(int width, int height, int seed) {
        this.width = width;
        this.height = height;
        this.seed = seed;
    }

    /** The next pseudo-random number, 0 to 32767. */
    private int next() {
        seed = seed * 1103515245 + 12345;
        return (seed >>> 16) & 0x7fff;
    }

    /** How many stars a screen of this size shows: one per 256 pixels, give or take a few. */
    public int count() {
        return width * height / 256 + next() % 8;
    }
}
