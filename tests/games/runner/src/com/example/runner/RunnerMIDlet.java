package com.example.runner;

import java.io.IOException;

import javax.microedition.lcdui.Command;
import javax.microedition.lcdui.CommandListener;
import javax.microedition.lcdui.Display;
import javax.microedition.lcdui.Displayable;
import javax.microedition.midlet.MIDlet;
import javax.microedition.midlet.MIDletStateChangeException;

import com.example.runner.game.RunnerCanvas;

/** Coin Runner's MIDlet: shows the game screen and stops its loop whenever the game is paused. */
public class RunnerMIDlet extends MIDlet implements CommandListener {
    private final Command pauseCommand = new Command("Pause", Command.SCREEN, 1);
    private final Command exitCommand = new Command("Exit", Command.EXIT, 2);
    private RunnerCanvas canvas;

    protected void startApp() throws MIDletStateChangeException {
        if (canvas == null) {
            try {
                canvas = new RunnerCanvas();
            } catch (IOException e) {
                throw new MIDletStateChangeException("the game's pictures cannot be read: "
                        + e.getMessage());
            }
            canvas.addCommand(pauseCommand);
            canvas.addCommand(exitCommand);
            canvas.setCommandListener(this);
        }
        Display.getDisplay(this).setCurrent(canvas);
        canvas.start();
    }

    protected void pauseApp() {
        if (canvas != null) {
            canvas.stop();
        }
    }

    protected void destroyApp(boolean unconditional) {
        if (canvas != null) {
            canvas.stop();
        }
    }

    public void commandAction(Command c, Displayable d) {
        if (c == exitCommand) {
            destroyApp(true);
            notifyDestroyed();
        } else if (c == pauseCommand) {
            canvas.togglePause();
        }
    }
}
