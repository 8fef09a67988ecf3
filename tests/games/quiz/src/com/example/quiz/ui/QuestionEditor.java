package com.example.quiz.ui;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;

import com.example.quiz.model.Question;

/**
 * Where players write questions of their own, as "question|right answer|wrong answer|...". The
 * bar is hard to find on a phone keypad, so a command inserts it at the cursor.
 */
public final class QuestionEditor extends TextBox implements CommandListener {
    private static final String OWN_TOPIC = "Own";

    private final Navigator navigator;
    private final Command saveCommand = new Command("Save", Command.OK, 1);
    private final Command barCommand = new Command("Next answer", Command.SCREEN, 2);
    private final Command clearCommand = new Command("Clear", Command.SCREEN, 3);
    private final Command cancelCommand = new Command("Cancel", Command.CANCEL, 4);

    public QuestionEditor(Navigator navigator) {
        super("Your question", "", 160, TextField.ANY | TextField.INITIAL_CAPS_SENTENCE);
        this.navigator = navigator;
        setInitialInputMode("UCB_BASIC_LATIN");
        addCommand(saveCommand);
        addCommand(barCommand);
        addCommand(clearCommand);
        addCommand(cancelCommand);
        setCommandListener(this);
    }

    public void commandAction(Command c, Displayable d) {
        if (c == saveCommand) {
            Question q = Question.parse(OWN_TOPIC + "|" + getString());
            if (q == null) {
                Alert help = new Alert("Not yet", "Write the question, then the right answer, then"
                        + " at least one wrong one, each after a bar.", null, AlertType.WARNING);
                help.setTimeout(Alert.FOREVER);
                navigator.getDisplay().setCurrent(help, this);
                return;
            }
            setString("");
            navigator.questionWritten(q);
        } else if (c == barCommand) {
            if (size() < getMaxSize()) {
                insert("|", getCaretPosition());
            }
        } else if (c == clearCommand) {
            delete(0, size());
        } else if (c == cancelCommand) {
            navigator.showMenu();
        }
    }
}
