package com.example.runner.game;

import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.game.Sprite;
import javax.microedition.lcdui.game.TiledLayer;

/**
 * The hero: a sprite of four running frames whose reference pixel is between its feet, so that
 * turning round (mirroring) and placing it on the ground need no arithmetic of its size.
 */
final class Hero {
    private static final int SIZE = 8;
    private static final int[] RUNNING = {0, 1, 2, 1};

    private final Sprite sprite;
    private int speedY;
    private boolean onGround;
    private boolean facingLeft;

    Hero(Image sheet) {
        sprite = new Sprite(sheet, SIZE, SIZE);
        sprite.defineReferencePixel(SIZE / 2, SIZE - 1);
        // The arms do not count when the hero touches something.
        sprite.defineCollisionRectangle(2, 0, SIZE - 4, SIZE);
        sprite.setFrameSequence(RUNNING);
    }

    Sprite getSprite() {
        return sprite;
    }

    /** Puts the hero's feet at x, y, standing still and facing right. */
    void placeAt(int x, int y) {
        sprite.setTransform(Sprite.TRANS_NONE);
        facingLeft = false;
        sprite.setRefPixelPosition(x, y - 1);
        sprite.setFrame(0);
        speedY = 0;
    }

    /** One frame: runs `dx` pixels, jumps when asked while standing, and falls onto `ground`. */
    void step(int dx, boolean jump, TiledLayer ground) {
        if (dx != 0) {
            boolean left = dx < 0;
            if (left != facingLeft) {
                facingLeft = left;
                sprite.setTransform(left ? Sprite.TRANS_MIRROR : Sprite.TRANS_NONE);
            }
            sprite.move(dx, 0);
            if (sprite.collidesWith(ground, false)) {
                sprite.move(-dx, 0);
            }
            sprite.nextFrame();
        } else if (sprite.getFrame() != 0) {
            sprite.setFrame(0);
        }
        if (jump && onGround) {
            speedY = Tuning.JUMP_SPEED;
        }
        speedY = Math.min(speedY + Tuning.GRAVITY, Tuning.FALL_SPEED);
        sprite.move(0, speedY);
        onGround = false;
        if (sprite.collidesWith(ground, false)) {
            int back = speedY > 0 ? -1 : 1;
            while (sprite.collidesWith(ground, false)) {
                sprite.move(0, back);
            }
            onGround = speedY > 0;
            speedY = 0;
        }
    }

    boolean touches(Sprite other) {
        return other.isVisible() && sprite.collidesWith(other, true);
    }
}
