package com.example;

/** A plain Java source: kvmake copies it as it is. */
final class Level {
    final int number;

    Level(int number) {
        this.number = number;
    }
}
