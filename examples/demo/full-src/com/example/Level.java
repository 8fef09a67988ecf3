package com.example;

/** The full game's levels: the demo stops at three. */
final class Level {
    static final int COUNT = 12;
    final int number;

    Level(int number) {
        this.number = number;
    }
}
