package com.example;

import javax.microedition.midlet.MIDlet;

/**
 * The suite's second MIDlet: the high-score table, started from the phone's menu on its own. It
 * reads the record store the game writes. Nothing in the game refers to it, so the build
 * compiles every source (compile = all).
 */
public class Scores extends MIDlet {
    protected void startApp() {
        int best = Best.load();
        System.out.println(best > 0 ? "high score: " + best : "high scores: none yet");
        notifyDestroyed();
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
