package com.example.quiz;

import javax.microedition.midlet.MIDlet;

/** Pocket Quiz's MIDlet. The screens live in Quiz, made when the MIDlet first starts. */
public class QuizMIDlet extends MIDlet {
    private Quiz quiz;

    protected void startApp() {
        if (quiz == null) {
            quiz = new Quiz(this);
            quiz.start();
        }
        // Back from a pause the screens are as they were.
    }

    protected void pauseApp() {
    }

    protected void destroyApp(boolean unconditional) {
    }

    /** The player chose to leave. */
    void exit() {
        destroyApp(true);
        notifyDestroyed();
    }
}
