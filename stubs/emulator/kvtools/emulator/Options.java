package kvtools.emulator;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/** The emulator's command line, read by {@link #parse}. */
final class Options {
    static final String USAGE =
            "usage: emulator [options] -Xdescriptor:JAD | emulator [options] JAR";

    /** A screenshot to write: at a time from the start of the run, or at its end (atMillis < 0). */
    record Screenshot(long atMillis, Path file) {}

    /** A command line that cannot be run; the message is the whole error line. */
    static final class BadOption extends Exception {
        private static final long serialVersionUID = 1L;

        BadOption(String message) {
            super(message);
        }
    }

    Path descriptor;
    Path jar;
    int screenWidth = 240;
    int screenHeight = 320;
    /** The run's length in milliseconds, or -1 for no limit. */
    long timeMillis = -1;
    /** The frames after which the run ends, or 0 for no limit. */
    int frames;
    Path keys;
    final List<Screenshot> screenshots = new ArrayList<>();
    Path rms;
    boolean window;

    private Options() {}

    static Options parse(String[] args) throws BadOption {
        Options o = new Options();
        for (String arg : args) {
            int colon = arg.indexOf(':');
            String name = colon < 0 ? arg : arg.substring(0, colon + 1);
            String value = colon < 0 ? "" : arg.substring(colon + 1);
            switch (name) {
                case "-Xdescriptor:" -> o.descriptor = path(arg, value);
                case "-Xscreen:" -> o.screen(arg, value);
                case "-Xtime:" -> o.timeMillis = Math.round(number(arg, value) * 1000);
                case "-Xframes:" -> o.frames = (int) Math.max(1, whole(arg, value));
                case "-Xkeys:" -> o.keys = path(arg, value);
                case "-Xscreenshot:" -> o.screenshot(arg, value);
                case "-Xrms:" -> o.rms = path(arg, value);
                case "-Xwindow" -> o.window = true;
                default -> {
                    if (arg.startsWith("-")) {
                        throw new BadOption("emulator: unknown option " + arg);
                    }
                    if (arg.isEmpty() || o.jar != null) {
                        throw new BadOption(USAGE);
                    }
                    o.jar = Path.of(arg);
                }
            }
        }
        if ((o.descriptor == null) == (o.jar == null)) {
            throw new BadOption(USAGE);
        }
        return o;
    }

    private void screen(String arg, String value) throws BadOption {
        int x = value.indexOf('x');
        if (x < 0) {
            throw bad(arg);
        }
        screenWidth = (int) whole(arg, value.substring(0, x));
        screenHeight = (int) whole(arg, value.substring(x + 1));
        if (screenWidth < 1 || screenHeight < 32 || screenWidth > 4096 || screenHeight > 4096) {
            throw bad(arg);
        }
    }

    // "<ms>:<file>" is a screenshot at a time, anything else a file for the end of the run.
    private void screenshot(String arg, String value) throws BadOption {
        int colon = value.indexOf(':');
        if (colon > 0 && value.substring(0, colon).chars().allMatch(Character::isDigit)) {
            screenshots.add(new Screenshot(whole(arg, value.substring(0, colon)),
                    path(arg, value.substring(colon + 1))));
        } else {
            screenshots.add(new Screenshot(-1, path(arg, value)));
        }
    }

    private static Path path(String arg, String value) throws BadOption {
        if (value.isEmpty()) {
            throw bad(arg);
        }
        return Path.of(value);
    }

    private static long whole(String arg, String value) throws BadOption {
        try {
            long n = Long.parseLong(value);
            if (n >= 0) {
                return n;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw bad(arg);
    }

    private static double number(String arg, String value) throws BadOption {
        try {
            double n = Double.parseDouble(value);
            if (n >= 0 && n < 1e9) {
                return n;
            }
        } catch (NumberFormatException e) {
            // reported below
        }
        throw bad(arg);
    }

    private static BadOption bad(String arg) {
        return new BadOption("emulator: bad option " + arg);
    }
}
