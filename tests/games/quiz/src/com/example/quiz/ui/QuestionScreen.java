package com.example.quiz.ui;

import java.util.Random;
import java.util.Timer;
import java.util.TimerTask;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Ticker;

import com.example.quiz.model.Question;

/**
 * One round: each question in turn as a list of its answers, picked with the select key. The
 * ticker counts down the seconds left; a wrong answer or the end of the time makes the phone
 * buzz. After each answer an alert says how it went, with a gauge of the round's progress.
 */
public final class QuestionScreen extends List implements CommandListener {
    private static final int FEEDBACK_MS = 1500;

    private final Navigator navigator;
    private final Question[] questions;
    private final int seconds;
    private final Random random = new Random();
    private final Ticker clock = new Ticker("");
    private final Command giveUpCommand = new Command("Give up", Command.STOP, 1);
    private Timer timer;
    private int current;
    private int score;
    private int[] order;
    private int left;

    public QuestionScreen(Navigator navigator, Question[] questions, int seconds) {
        super("", Choice.IMPLICIT);
        this.navigator = navigator;
        this.questions = questions;
        this.seconds = seconds;
        setFitPolicy(Choice.TEXT_WRAP_ON);
        setTicker(clock);
        addCommand(giveUpCommand);
        setCommandListener(this);
        ask(0);
    }

    /** Starts the clock; the screen is on the display. */
    public void start() {
        timer = new Timer();
        timer.scheduleAtFixedRate(new TimerTask() {
            public void run() {
                // The timer's thread must not touch the screen: the display's thread does.
                navigator.getDisplay().callSerially(new Runnable() {
                    public void run() {
                        secondPassed();
                    }
                });
            }
        }, 1000, 1000);
    }

    private void stop() {
        if (timer != null) {
            timer.cancel();
            timer = null;
        }
    }

    private void ask(int index) {
        current = index;
        Question q = questions[index];
        deleteAll();
        setTitle((index + 1) + "/" + questions.length + " " + q.getText());
        order = q.shuffledOrder(random);
        Font plain = Font.getFont(Font.FACE_PROPORTIONAL, Font.STYLE_PLAIN, Font.SIZE_MEDIUM);
        for (int i = 0; i < order.length; i++) {
            int at = append(q.getAnswer(order[i]), null);
            setFont(at, plain);
        }
        setSelectedIndex(0, true);
        left = seconds;
        clock.setString(left + " seconds left");
    }

    void secondPassed() {
        if (left <= 0 || !isShown()) {
            return;
        }
        left--;
        if (left > 0) {
            clock.setString(left + " seconds left");
            return;
        }
        Display display = navigator.getDisplay();
        AlertType.WARNING.playSound(display);
        answered(false, "Time is up! It was " + questions[current].getRightAnswer() + ".");
    }

    private void answered(boolean right, String word) {
        Display display = navigator.getDisplay();
        if (right) {
            score++;
        } else {
            display.vibrate(400);
        }
        left = 0;
        if (current + 1 == questions.length) {
            stop();
            navigator.roundOver(score, questions.length, word);
            return;
        }
        Alert feedback = new Alert(right ? "Right" : "Wrong", word, null,
                right ? AlertType.CONFIRMATION : AlertType.ERROR);
        feedback.setIndicator(new Gauge(null, false, questions.length, current + 1));
        feedback.setTimeout(FEEDBACK_MS);
        ask(current + 1);
        display.setCurrent(feedback, this);
    }

    public void commandAction(Command c, Displayable d) {
        if (c == SELECT_COMMAND) {
            int chosen = getSelectedIndex();
            if (chosen < 0 || left <= 0) {
                return;
            }
            boolean right = order[chosen] == 0;
            String rightAnswer = questions[current].getRightAnswer();
            answered(right, right ? "Well done." : "It was " + rightAnswer + ".");
        } else if (c == giveUpCommand) {
            stop();
            navigator.roundOver(score, current, "You gave up.");
        }
    }
}
