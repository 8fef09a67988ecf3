package com.example;

import javax.microedition.midlet.MIDlet;

/**
 * The suite's second MIDlet: the high-score table, started from the phone's menu on its own.
 * Nothing in the game refers to it, so the build compiles every source (compile = all).
 */
public class Scores extends MIDlet {
    protected void startApp() {
        System.out.println("high scores: none yet");
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }
}
