package com.example.quiz.ui;

import javax.microedition.lcdui.Display;

import com.example.quiz.model.Question;

/** What the screens ask of the MIDlet that shows them. */
public interface Navigator {
    /** The display the screens are shown on. */
    Display getDisplay();

    /** Back to the main menu. */
    void showMenu();

    /** A round ended: `score` right answers of `asked`; `lastWord` says how the last one went. */
    void roundOver(int score, int asked, String lastWord);

    /** The player wrote a question of their own. */
    void questionWritten(Question question);
}
