package com.example.quiz;

import java.io.IOException;
import java.util.Random;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Image;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.Ticker;

import com.example.quiz.model.Player;
import com.example.quiz.model.Question;
import com.example.quiz.model.QuestionBank;
import com.example.quiz.ui.Images;
import com.example.quiz.ui.Navigator;
import com.example.quiz.ui.QuestionEditor;
import com.example.quiz.ui.QuestionScreen;
import com.example.quiz.ui.SetupForm;

/**
 * The quiz's main menu and the way between the screens. The questions are read on a thread of
 * their own while the menu is already up; the ticker says when they are ready.
 */
final class Quiz implements CommandListener, Navigator {
    private static final int PLAY = 0;
    private static final int SETUP = 1;
    private static final int WRITE = 2;
    private static final int ABOUT = 3;

    private final QuizMIDlet midlet;
    private final Command exitCommand = new Command("Exit", Command.EXIT, 1);
    private final Player player = new Player();
    private final QuestionBank bank = new QuestionBank();
    private final Random random = new Random();
    private final Display display;
    private final List menu;
    private final Ticker ticker;
    private final Image icon;
    private volatile boolean loaded;

    Quiz(QuizMIDlet midlet) {
        this.midlet = midlet;
        display = Display.getDisplay(midlet);
        icon = Images.load("/icon.png");
        menu = new List(Edition.TITLE, List.IMPLICIT);
        menu.append("Play", icon);
        menu.append("Player", null);
        menu.append("Write a question", null);
        menu.append("About", null);
        menu.addCommand(exitCommand);
        menu.setCommandListener(this);
        ticker = new Ticker("Reading the questions...");
        menu.setTicker(ticker);
    }

    /** Shows the menu and starts reading the questions. */
    void start() {
        display.setCurrent(menu);
        new Thread(new Runnable() {
            public void run() {
                loadQuestions();
            }
        }).start();
    }

    void loadQuestions() {
        String news;
        try {
            bank.load(Edition.QUESTIONS);
            loaded = true;
            news = bank.size() + " questions are waiting for you";
        } catch (IOException e) {
            news = "No questions today: " + e.getMessage();
        }
        if (Edition.TRACE) {
            System.out.println(Edition.BUILD + ": " + news);
        }
        final String text = news;
        display.callSerially(new Runnable() {
            public void run() {
                ticker.setString(text);
            }
        });
    }

    public Display getDisplay() {
        return display;
    }

    public void showMenu() {
        display.setCurrent(menu);
    }

    public void roundOver(int score, int asked, String lastWord) {
        String text = lastWord + " You got " + score + " of " + asked + " right.";
        AlertType type = AlertType.INFO;
        if (asked > 0 && score == asked) {
            text = text + " Perfect!";
            type = AlertType.ALARM;
            display.flashBacklight(1000);
        }
        Alert result = new Alert("Round over", text, icon, type);
        result.setTimeout(Alert.FOREVER);
        display.setCurrent(result, menu);
    }

    public void questionWritten(Question question) {
        bank.add(question);
        Alert thanks = new Alert("Saved");
        thanks.setString("Your question is in the next rounds: " + question.getText());
        thanks.setType(AlertType.CONFIRMATION);
        thanks.setTimeout(thanks.getDefaultTimeout());
        display.setCurrent(thanks, menu);
    }

    private void play() {
        if (!loaded) {
            Alert wait = new Alert("One moment", "The questions are not read yet.", null,
                    AlertType.WARNING);
            display.setCurrent(wait, menu);
            return;
        }
        Question[] round = bank.pick(player.getQuestionCount(), player, random);
        QuestionScreen screen = new QuestionScreen(this, round,
                player.secondsPerQuestion(Edition.SECONDS_PER_QUESTION));
        display.setCurrent(screen);
        screen.start();
    }

    private void about() {
        Alert about = new Alert("About");
        about.setString(Edition.TITLE + " " + midlet.getAppProperty("MIDlet-Version") + "\n"
                + (display.isColor() ? display.numColors() + " colours" : "black and white"));
        about.setImage(icon);
        about.setType(AlertType.INFO);
        about.setTimeout(Alert.FOREVER);
        display.setCurrent(about, menu);
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exitCommand) {
            midlet.exit();
        } else if (c == List.SELECT_COMMAND) {
            switch (menu.getSelectedIndex()) {
            case PLAY:
                play();
                break;
            case SETUP:
                display.setCurrent(new SetupForm(this, player));
                break;
            case WRITE:
                display.setCurrent(new QuestionEditor(this));
                break;
            case ABOUT:
                about();
                break;
            default:
                break;
            }
        }
    }
}
