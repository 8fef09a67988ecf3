package kvtools.emulator;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;

/**
 * The keys a run presses by itself: lines "<ms> press|release <key>", the time counted from the
 * start of the run; '#' starts a comment. A key is a name (UP, FIRE, SOFT1, NUM5, STAR, ...) or
 * a decimal key code.
 */
final class KeyScript {
    /** One scripted key event. */
    record Event(long atMillis, boolean press, int keyCode) {}

    // The keys by name, with the codes Canvas documents for them.
    private static final Map<String, Integer> KEYS = Map.ofEntries(
            Map.entry("UP", -1), Map.entry("DOWN", -2), Map.entry("LEFT", -3),
            Map.entry("RIGHT", -4), Map.entry("FIRE", -5), Map.entry("SOFT1", -6),
            Map.entry("SOFT2", -7), Map.entry("CLEAR", -8), Map.entry("STAR", (int) '*'),
            Map.entry("POUND", (int) '#'), Map.entry("NUM0", (int) '0'),
            Map.entry("NUM1", (int) '1'), Map.entry("NUM2", (int) '2'),
            Map.entry("NUM3", (int) '3'), Map.entry("NUM4", (int) '4'),
            Map.entry("NUM5", (int) '5'), Map.entry("NUM6", (int) '6'),
            Map.entry("NUM7", (int) '7'), Map.entry("NUM8", (int) '8'),
            Map.entry("NUM9", (int) '9'));

    private KeyScript() {}

    /** Reads the script; a line it cannot read fails with its file and line number. */
    static List<Event> read(Path file) throws Emulator.Failure {
        String text;
        try {
            text = Files.readString(file, StandardCharsets.UTF_8);
        } catch (NoSuchFileException e) {
            throw new Emulator.Failure("cannot read " + file + ": no such file");
        } catch (IOException e) {
            throw new Emulator.Failure("cannot read " + file + ": " + e.getMessage());
        }
        List<Event> events = new ArrayList<>();
        String[] lines = text.split("\r\n|\r|\n");
        for (int i = 0; i < lines.length; i++) {
            String line = lines[i];
            int hash = line.indexOf('#');
            String[] words = (hash < 0 ? line : line.substring(0, hash)).trim().split("\\s+");
            if (words.length == 1 && words[0].isEmpty()) {
                continue;
            }
            Event event = words.length == 3 ? event(words) : null;
            if (event == null) {
                throw new Emulator.Failure(file + ":" + (i + 1)
                        + ": expected \"<ms> press|release <key>\": " + line.trim());
            }
            events.add(event);
        }
        return events;
    }

    private static Event event(String[] words) {
        boolean press = words[1].equals("press");
        if (!press && !words[1].equals("release")) {
            return null;
        }
        try {
            long at = Long.parseLong(words[0]);
            Integer code = KEYS.get(words[2]);
            int key = code != null ? code : Integer.parseInt(words[2]);
            return at < 0 || key == 0 ? null : new Event(at, press, key);
        } catch (NumberFormatException e) {
            return null;
        }
    }
}
