package com.example.scores;

import java.io.IOException;

import javax.microedition.lcdui.Alert;
import javax.microedition.lcdui.AlertType;
import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.lcdui.Font;
import javax.microedition.lcdui.Gauge;
import javax.microedition.lcdui.List;
import javax.microedition.lcdui.TextBox;
import javax.microedition.lcdui.TextField;
import javax.microedition.midlet.MIDlet;
import javax.microedition.rms.RecordStoreException;

import com.example.scores.net.WorldTable;
import com.example.scores.sound.Jukebox;
import com.example.scores.store.Score;
import com.example.scores.store.ScoreStore;

/**
 * Quick Draw's MIDlet: the high-score table is its main screen; from there the player plays a
 * round, saves the result under a name, clears the table or compares it with the world's.
 */
public class ScoresMIDlet extends MIDlet
        implements CommandListener, ScoreStore.Listener, WorldTable.Report {
    private final Command playCommand = new Command("Play", Command.SCREEN, 1);
    private final Command worldCommand = new Command("World table", Command.SCREEN, 2);
    private final Command soundCommand = new Command("Sound", "Sound on or off", Command.SCREEN, 3);
    private final Command clearCommand = new Command("Clear", "Clear the table", Command.SCREEN, 4);
    private final Command exitCommand = new Command("Exit", Command.EXIT, 5);
    private final Command saveCommand = new Command("Save", Command.OK, 1);
    private final Command skipCommand = new Command("Skip", Command.CANCEL, 2);
    private final Jukebox jukebox = new Jukebox();
    private Display display;
    private List table;
    private TextBox nameBox;
    private ReactionCanvas game;
    private ScoreStore store;
    private int lastPoints;

    protected void startApp() {
        if (display != null) {
            return; // back from a pause
        }
        display = Display.getDisplay(this);
        table = new List("Best reactions", List.IMPLICIT);
        table.addCommand(playCommand);
        if (Network.ENABLED) {
            table.addCommand(worldCommand);
        }
        table.addCommand(soundCommand);
        table.addCommand(clearCommand);
        table.addCommand(exitCommand);
        table.setCommandListener(this);

        nameBox = new TextBox("Your name", "", 12, TextField.ANY | TextField.NON_PREDICTIVE);
        nameBox.addCommand(saveCommand);
        nameBox.addCommand(skipCommand);
        nameBox.setCommandListener(this);

        game = new ReactionCanvas(this);
        openStore();
        display.setCurrent(table);
    }

    protected void pauseApp() {
        jukebox.stop();
    }

    protected void destroyApp(boolean unconditional) {
        jukebox.stop();
        if (store != null) {
            store.close();
            store = null;
        }
    }

    private void openStore() {
        try {
            store = new ScoreStore(this);
        } catch (RecordStoreException e) {
            problem("The scores cannot be kept on this phone", e);
        }
        showTable();
    }

    private void showTable() {
        table.deleteAll();
        if (store == null) {
            return;
        }
        try {
            Score[] scores = store.table(0);
            Font best = Font.getFont(Font.FACE_SYSTEM, Font.STYLE_BOLD, Font.SIZE_MEDIUM);
            for (int i = 0; i < scores.length; i++) {
                int at = table.append((i + 1) + ". " + scores[i].getName() + "  "
                        + scores[i].getPoints(), null);
                if (i == 0) {
                    table.setFont(at, best);
                }
            }
            if (scores.length == 0) {
                table.append("No scores yet: play!", null);
            }
            table.setTitle("Best reactions, " + store.bytesFree() / 1024 + " KB free");
        } catch (RecordStoreException e) {
            problem("The scores cannot be read", e);
        } catch (IOException e) {
            problem("The scores are damaged", e);
        }
    }

    private void problem(String text, Exception e) {
        Alert alert = new Alert("Scores", text + " (" + e.getMessage() + ")", null, AlertType.ERROR);
        alert.setTimeout(Alert.FOREVER);
        display.setCurrent(alert, table);
    }

    /** The round ended with `points`; called on the display's thread. */
    void reacted(int points) {
        lastPoints = points;
        if (points == 0) {
            jukebox.click();
            Alert soon = new Alert("Too soon", "Wait for green!", null, AlertType.WARNING);
            soon.setTimeout(2000);
            display.setCurrent(soon, table);
            return;
        }
        nameBox.setTitle(points + " points: your name");
        display.setCurrent(nameBox);
    }

    private void save() {
        String name = nameBox.getString().trim();
        if (name.length() == 0) {
            display.setCurrent(new Alert("Name", "Who was that?", null, AlertType.INFO), nameBox);
            return;
        }
        display.setCurrent(table);
        if (store == null) {
            return;
        }
        try {
            if (store.submit(new Score(name, lastPoints, System.currentTimeMillis()))) {
                jukebox.fanfare();
            } else {
                jukebox.jingle();
            }
        } catch (RecordStoreException e) {
            problem("The score cannot be saved", e);
        } catch (IOException e) {
            problem("The score cannot be written", e);
        }
    }

    private void clearAll() {
        if (store != null) {
            store.close();
            store = null;
        }
        try {
            ScoreStore.deleteAll();
        } catch (RecordStoreException e) {
            problem("The table cannot be cleared", e);
        }
        openStore();
    }

    private void goOnline() {
        if (store == null) {
            return;
        }
        Score[] scores;
        try {
            scores = store.table(0);
        } catch (RecordStoreException e) {
            problem("The scores cannot be read", e);
            return;
        } catch (IOException e) {
            problem("The scores are damaged", e);
            return;
        }
        String url = getAppProperty("Scores-URL");
        new Thread(new WorldTable(url != null ? url : Network.DEFAULT_URL, scores, this)).start();
        Alert wait = new Alert("World table", "Connecting...", null, AlertType.INFO);
        wait.setIndicator(new Gauge(null, false, Gauge.INDEFINITE, Gauge.CONTINUOUS_RUNNING));
        wait.setTimeout(Alert.FOREVER);
        display.setCurrent(wait, table);
    }

    public void scoresChanged() {
        // Heard in the middle of a change; the table is shown again once it is done.
        display.callSerially(new Runnable() {
            public void run() {
                showTable();
            }
        });
    }

    public void worldTableDone(final String message) {
        display.callSerially(new Runnable() {
            public void run() {
                Alert done = new Alert("World table", message, null, AlertType.INFO);
                done.setTimeout(Alert.FOREVER);
                display.setCurrent(done, table);
            }
        });
    }

    public void commandAction(Command c, Displayable d) {
        if (c == playCommand || c == List.SELECT_COMMAND) {
            display.setCurrent(game);
            game.start();
        } else if (c == worldCommand) {
            goOnline();
        } else if (c == soundCommand) {
            jukebox.setMuted(!jukebox.isMuted());
        } else if (c == clearCommand) {
            clearAll();
        } else if (c == saveCommand) {
            save();
        } else if (c == skipCommand) {
            display.setCurrent(table);
        } else if (c == exitCommand) {
            destroyApp(true);
            notifyDestroyed();
        }
    }
}
