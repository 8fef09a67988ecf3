package com.example.quiz.ui;

import java.util.Date;

import javax.microedition.lcdui.Choice;
import javax.microedition.lcdui.ChoiceGroup;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.DateField;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Form;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.ImageItem;
import javax.microedition.lcdui.Item;
import javax.microedition.lcdui.ItemCommandListener;
import javax.microedition.lcdui.ItemStateListener;
import javax.microedition.lcdui.Spacer;
import javax.microedition.lcdui.StringItem;
import javax.microedition.lcdui.TextField;

import com.example.quiz.model.Player;

/**
 * The player's settings: name, level, topics, round length and birthday. The summary at the
 * bottom follows every change as it is made; OK keeps the changes, Back forgets them.
 */
public final class SetupForm extends Form
        implements CommandListener, ItemCommandListener, ItemStateListener {
    private static final int MAX_QUESTIONS = 20;

    private final Navigator navigator;
    private final Player player;
    private final TextField name = new TextField("Name", "", 16,
            TextField.ANY | TextField.INITIAL_CAPS_WORD | TextField.NON_PREDICTIVE);
    private final ChoiceGroup level =
            new ChoiceGroup("Level", Choice.EXCLUSIVE, Player.LEVELS, null);
    private final ChoiceGroup topics = new ChoiceGroup("Topics", Choice.MULTIPLE);
    private final Gauge count = new Gauge("Questions per round", true, MAX_QUESTIONS, 5);
    private final DateField birthday = new DateField("Birthday", DateField.DATE);
    private final StringItem summary = new StringItem("You", "");
    private final StringItem reset = new StringItem(null, "Start afresh", Item.BUTTON);
    private final Command okCommand = new Command("OK", Command.OK, 1);
    private final Command backCommand = new Command("Back", Command.BACK, 2);
    private final Command resetCommand = new Command("Reset", "Reset the settings", Command.ITEM, 1);

    public SetupForm(Navigator navigator, Player player) {
        super("Player");
        this.navigator = navigator;
        this.player = player;

        ImageItem logo = new ImageItem(null, Images.load("/logo.png"),
                Item.LAYOUT_CENTER | Item.LAYOUT_NEWLINE_AFTER, "Pocket Quiz");
        append(logo);
        append(name);
        level.setLayout(Item.LAYOUT_EXPAND | Item.LAYOUT_NEWLINE_BEFORE);
        append(level);
        for (int i = 0; i < Player.TOPICS.length; i++) {
            topics.append(Player.TOPICS[i], null);
        }
        topics.setFitPolicy(Choice.TEXT_WRAP_OFF);
        append(topics);
        append(count);
        append(birthday);
        append(new Spacer(getWidth(), 6));
        summary.setFont(Font.getFont(Font.FACE_SYSTEM, Font.STYLE_ITALIC, Font.SIZE_SMALL));
        append(summary);
        reset.setLayout(Item.LAYOUT_CENTER);
        reset.setDefaultCommand(resetCommand);
        reset.setItemCommandListener(this);
        append(reset);

        addCommand(okCommand);
        addCommand(backCommand);
        setCommandListener(this);
        setItemStateListener(this);
        show(player);
    }

    /** Fills the items from `p`. */
    private void show(Player p) {
        name.setString(p.getName());
        level.setSelectedIndex(p.getLevel(), true);
        for (int i = 0; i < Player.TOPICS.length; i++) {
            topics.setSelectedIndex(i, p.hasTopic(i));
        }
        count.setValue(p.getQuestionCount());
        birthday.setDate(p.getBirthday());
        describe();
    }

    private void describe() {
        StringBuffer text = new StringBuffer();
        String who = name.getString().trim();
        text.append(who.length() > 0 ? who : "Nameless");
        Date born = birthday.getDate();
        if (born != null) {
            Player probe = new Player();
            probe.setBirthday(born);
            text.append(", ").append(probe.ageOn(new Date())).append(" years");
        }
        text.append(", ").append(level.getString(level.getSelectedIndex()));
        boolean[] chosen = new boolean[topics.size()];
        int topicCount = topics.getSelectedFlags(chosen);
        text.append(", ").append(topicCount == 0 ? "every topic" : topicCount + " topics");
        text.append(", ").append(count.getValue()).append(" questions");
        summary.setText(text.toString());
    }

    public void itemStateChanged(Item item) {
        if (item == count && count.getValue() == 0) {
            count.setValue(1); // a round without questions is no round
        }
        describe();
    }

    public void commandAction(Command c, Item item) {
        if (c == resetCommand && item == reset) {
            show(new Player());
            navigator.getDisplay().setCurrentItem(name);
        }
    }

    public void commandAction(Command c, Displayable d) {
        if (c == okCommand) {
            if (name.size() == 0) {
                // Ask for the name where it is typed.
                navigator.getDisplay().setCurrentItem(name);
                return;
            }
            player.setName(name.getString());
            player.setLevel(level.getSelectedIndex());
            boolean[] chosen = new boolean[topics.size()];
            topics.getSelectedFlags(chosen);
            player.setTopics(chosen);
            player.setQuestionCount(count.getValue());
            player.setBirthday(birthday.getDate());
        }
        navigator.showMenu();
    }
}
