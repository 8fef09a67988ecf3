package com.example;

/** A plain Java source: kvmake copies it as it is. The full game replaces it. */
final class Level {
    static final int COUNT = 3;
    final int number;

    Level(int number) {
        this.number = number;
    }
}
