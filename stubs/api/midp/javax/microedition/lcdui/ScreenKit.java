package javax.microedition.lcdui;

import java.util.Vector;

// What the phone's own screens share: their colours, how keys read on them, how text wraps and
// which commands the two soft keys offer. The screens are black on white; whatever has the
// focus is drawn inverted, white on black.
final class ScreenKit {
    static final int PAPER = 0xffffff;
    static final int INK = 0x000000;
    // Frames, separators and the empty part of a gauge.
    static final int SHADE = 0x808080;

    // The keys besides the arrows that the screens read (Canvas's codes for them).
    static final int KEY_SOFT1 = -6;
    static final int KEY_SOFT2 = -7;
    static final int KEY_CLEAR = -8;

    // Space around text inside a row or box.
    static final int MARGIN = 2;

    private ScreenKit() {}

    // The direction or select action of a key on a screen: Canvas.UP, DOWN, LEFT, RIGHT or FIRE,
    // or 0. The arrows and the select key always act; the number pad's 2, 4, 6, 8 and 5 act only
    // when `padActs` (they type where text is being entered).
    static int action(int keyCode, boolean padActs) {
        switch (keyCode) {
        case Keypad.KEY_UP:
            return Canvas.UP;
        case Keypad.KEY_DOWN:
            return Canvas.DOWN;
        case Keypad.KEY_LEFT:
            return Canvas.LEFT;
        case Keypad.KEY_RIGHT:
            return Canvas.RIGHT;
        case Keypad.KEY_SELECT:
            return Canvas.FIRE;
        default:
            break;
        }
        if (!padActs) {
            return 0;
        }
        switch (keyCode) {
        case Canvas.KEY_NUM2:
            return Canvas.UP;
        case Canvas.KEY_NUM8:
            return Canvas.DOWN;
        case Canvas.KEY_NUM4:
            return Canvas.LEFT;
        case Canvas.KEY_NUM6:
            return Canvas.RIGHT;
        case Canvas.KEY_NUM5:
            return Canvas.FIRE;
        default:
            return 0;
        }
    }

    // The character a key types into text, or 0 for a key that types nothing: the number pad
    // types its own characters, and a key script may send any printable character by its code.
    static char typed(int keyCode) {
        return keyCode >= ' ' && keyCode <= 0xffff && keyCode != 0x7f ? (char) keyCode : 0;
    }

    // Breaks `text` into lines no wider than `width`: at line breaks, after blanks where a word
    // would overflow, and inside a word that alone is wider than the line. Never returns an
    // empty array; empty text is one empty line.
    static String[] wrap(String text, Font font, int width) {
        if (text == null) {
            text = "";
        }
        int[] ranges = wrapRanges(text, font, width);
        String[] lines = new String[ranges.length / 2];
        for (int i = 0; i < lines.length; i++) {
            lines[i] = text.substring(ranges[2 * i], ranges[2 * i + 1]);
        }
        return lines;
    }

    // The lines of wrap() as where each starts and ends in `text`: start and end of the first
    // line, then of the second, and so on. The line break or blank where a line breaks belongs
    // to neither line.
    static int[] wrapRanges(String text, Font font, int width) {
        Vector ranges = new Vector();
        width = Math.max(width, 1);
        int start = 0;
        while (true) {
            int newline = text.indexOf('\n', start);
            int end = newline < 0 ? text.length() : newline;
            wrapParagraph(text, start, end, font, width, ranges);
            if (newline < 0) {
                break;
            }
            start = newline + 1;
        }
        int[] all = new int[ranges.size()];
        for (int i = 0; i < all.length; i++) {
            all[i] = ((Integer) ranges.elementAt(i)).intValue();
        }
        return all;
    }

    private static void wrapParagraph(String text, int start, int stop, Font font, int width,
            Vector ranges) {
        do {
            int end = start;
            int lastBreak = -1;
            while (end < stop && font.substringWidth(text, start, end + 1 - start) <= width) {
                if (text.charAt(end) == ' ') {
                    lastBreak = end;
                }
                end++;
            }
            int next;
            if (end == stop) {
                next = stop;
            } else if (lastBreak >= start) {
                end = lastBreak;
                next = lastBreak + 1;
            } else {
                // Even one character is drawn on a line too narrow for it.
                end = Math.max(end, start + 1);
                next = end;
            }
            ranges.addElement(new Integer(start));
            ranges.addElement(new Integer(end));
            start = next;
        } while (start < stop);
    }

    // `text` cut to fit `width`, ending in ".." when it had to be cut.
    static String fit(String text, Font font, int width) {
        if (font.stringWidth(text) <= width) {
            return text;
        }
        int keep = text.length();
        while (keep > 0 && font.substringWidth(text, 0, keep) + font.stringWidth("..") > width) {
            keep--;
        }
        return text.substring(0, keep) + "..";
    }

    // Fills a row with the colour it is drawn on and leaves the colour for drawing on it set.
    static void row(Graphics g, int x, int y, int width, int height, boolean focused) {
        g.setColor(focused ? INK : PAPER);
        g.fillRect(x, y, width, height);
        g.setColor(focused ? PAPER : INK);
    }

    // Whether a command is of the kinds that leave or undo something; those go on the right soft
    // key, as phones put them.
    private static boolean isBackward(Command c) {
        int type = c.getCommandType();
        return type == Command.BACK || type == Command.CANCEL || type == Command.EXIT
                || type == Command.STOP;
    }

    // The command each soft key offers among `commands` (in the order they were added):
    // [0] for the left key, [1] for the right one, either null. The right key takes the most
    // important command that goes back, the left one the most important of the others; when
    // one side has none, it takes the other side's next best, so that no command offered alone
    // is out of reach.
    static Command[] softKeys(Command[] commands) {
        Command forward = best(commands, false, null);
        Command backward = best(commands, true, null);
        if (forward == null) {
            forward = best(commands, true, backward);
        } else if (backward == null) {
            backward = best(commands, false, forward);
        }
        return new Command[] {forward, backward};
    }

    // The command of the lowest priority value whose kind is `backward`, other than `not`;
    // the earlier added wins a tie.
    private static Command best(Command[] commands, boolean backward, Command not) {
        Command found = null;
        for (int i = 0; i < commands.length; i++) {
            Command c = commands[i];
            if (c != not && isBackward(c) == backward
                    && (found == null || c.getPriority() < found.getPriority())) {
                found = c;
            }
        }
        return found;
    }
}
