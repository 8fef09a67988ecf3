package javax.microedition.media;

import javax.microedition.media.control.ToneControl;

// The tone sequence format: a version, an optional tempo and resolution, block definitions, and
// then at least one event. A block holds at least one event and can be played only once it has
// been defined; a repeat applies to the tone that follows it. A tone lasts its duration in units
// of the resolution (1/64 of a whole note unless set) at the tempo (120 beats a minute unless set).
final class ToneSequence {
    private static final int MIN_TEMPO = 5;
    private static final int MAX_VOLUME = 100;
    private static final int MIN_MULTIPLIER = 2;
    private static final int BLOCKS = 128;

    private final byte[] sequence;
    private final boolean[] defined = new boolean[BLOCKS];
    // What each defined block lasts, in units of the resolution.
    private final long[] blockUnits = new long[BLOCKS];
    private int tempo = 30;
    private int resolution = 64;
    private int pos;

    private ToneSequence(byte[] sequence) {
        this.sequence = sequence;
    }

    // Throws IllegalArgumentException unless SEQUENCE is a well-formed tone sequence.
    static void check(byte[] sequence) {
        duration(sequence);
    }

    // Returns what SEQUENCE lasts in microseconds; throws IllegalArgumentException unless it is a
    // well-formed tone sequence.
    static long duration(byte[] sequence) {
        if (sequence == null) {
            throw new IllegalArgumentException("no tone sequence");
        }
        return new ToneSequence(sequence).parse();
    }

    // A unit lasts 60 s * 4 / (resolution * beats a minute), and the tempo byte is a quarter of
    // the beats a minute.
    private long parse() {
        expect(ToneControl.VERSION);
        value(1, 1, "version");
        if (next(ToneControl.TEMPO)) {
            tempo = value(MIN_TEMPO, Byte.MAX_VALUE, "tempo");
        }
        if (next(ToneControl.RESOLUTION)) {
            resolution = value(1, Byte.MAX_VALUE, "resolution");
        }
        while (next(ToneControl.BLOCK_START)) {
            int block = value(0, BLOCKS - 1, "block number");
            long units = events(true);
            expect(ToneControl.BLOCK_END);
            if (value(0, BLOCKS - 1, "block number") != block) {
                fail("block " + block + " ends with another number");
            }
            defined[block] = true;
            blockUnits[block] = units;
        }
        long units = events(false);
        return units * 60000000L / ((long) resolution * tempo);
    }

    // Reads one or more events, up to the end of a block or of the sequence, and returns the
    // units they last.
    private long events(boolean inBlock) {
        long units = 0;
        do {
            units += event();
        } while (pos < sequence.length && !(inBlock && sequence[pos] == ToneControl.BLOCK_END));
        return units;
    }

    private long event() {
        if (next(ToneControl.PLAY_BLOCK)) {
            int block = value(0, BLOCKS - 1, "block number");
            if (!defined[block]) {
                fail("block " + block + " is played before it is defined");
            }
            return blockUnits[block];
        } else if (next(ToneControl.SET_VOLUME)) {
            value(0, MAX_VOLUME, "volume");
            return 0;
        } else if (next(ToneControl.REPEAT)) {
            int times = value(MIN_MULTIPLIER, Byte.MAX_VALUE, "repeat multiplier");
            return (long) times * tone();
        } else {
            return tone();
        }
    }

    private int tone() {
        if (!next(ToneControl.SILENCE)) {
            value(0, Byte.MAX_VALUE, "note");
        }
        return value(1, Byte.MAX_VALUE, "duration");
    }

    private boolean next(byte code) {
        if (pos < sequence.length && sequence[pos] == code) {
            pos++;
            return true;
        }
        return false;
    }

    private void expect(byte code) {
        if (!next(code)) {
            fail("expected code " + code);
        }
    }

    private int value(int min, int max, String what) {
        if (pos >= sequence.length) {
            fail("the sequence ends before a " + what);
        }
        int v = sequence[pos];
        if (v < min || v > max) {
            fail(what + " out of range: " + v);
        }
        pos++;
        return v;
    }

    private void fail(String why) {
        throw new IllegalArgumentException("bad tone sequence at byte " + pos + ": " + why);
    }
}
