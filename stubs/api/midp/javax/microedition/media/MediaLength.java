package javax.microedition.media;

// How long media plays, read from its own bytes: a WAV file's data at its byte rate, a MIDI
// file's last event at its tempos, a tone sequence's tones. Anything else, or bytes that do not
// hold together, is of unknown length.
final class MediaLength {
    private static final long MICROS_PER_MINUTE_QUARTER = 500000; // 120 beats a minute

    private MediaLength() {}

    // The length of DATA of type TYPE in microseconds, or Player.TIME_UNKNOWN.
    static long of(String type, byte[] data) {
        try {
            if (type.equals("audio/x-wav")) {
                return wave(data);
            }
            if (type.equals("audio/midi")) {
                return midi(data);
            }
            if (type.equals(Manager.TONE_TYPE)) {
                return ToneSequence.duration(data);
            }
        } catch (RuntimeException damaged) {
            // an index past the end or a sequence that does not parse
        }
        return Player.TIME_UNKNOWN;
    }

    private static long wave(byte[] data) {
        if (!tag(data, 0, "RIFF") || !tag(data, 8, "WAVE")) {
            return Player.TIME_UNKNOWN;
        }
        long byteRate = 0;
        for (int pos = 12; pos + 8 <= data.length;) {
            long size = little(data, pos + 4, 4);
            if (tag(data, pos, "fmt ")) {
                byteRate = little(data, pos + 8 + 8, 4);
            } else if (tag(data, pos, "data")) {
                if (byteRate <= 0) {
                    return Player.TIME_UNKNOWN;
                }
                // A stream cut short plays what it holds.
                size = Math.min(size, data.length - pos - 8);
                return size * 1000000L / byteRate;
            }
            pos += 8 + size + (size & 1);
        }
        return Player.TIME_UNKNOWN;
    }

    // Ticks are counted per track; the tempo changes, wherever they are, apply to every track.
    private static long midi(byte[] data) {
        if (!tag(data, 0, "MThd")) {
            return Player.TIME_UNKNOWN;
        }
        int headerLength = (int) big(data, 4, 4);
        int tracks = (int) big(data, 10, 2);
        int division = (int) big(data, 12, 2);
        long[] tempoTicks = new long[16];
        long[] tempos = new long[16];
        int tempoCount = 0;
        long lastTick = 0;
        int pos = 8 + headerLength;
        for (int t = 0; t < tracks && pos + 8 <= data.length; t++) {
            if (!tag(data, pos, "MTrk")) {
                return Player.TIME_UNKNOWN;
            }
            int end = (int) Math.min(data.length, pos + 8 + big(data, pos + 4, 4));
            int p = pos + 8;
            long tick = 0;
            int status = 0;
            while (p < end) {
                long delta = 0;
                int b;
                do {
                    b = data[p++] & 0xff;
                    delta = (delta << 7) | (b & 0x7f);
                } while ((b & 0x80) != 0);
                tick += delta;
                int first = data[p] & 0xff;
                if (first == 0xff) {
                    int kind = data[p + 1] & 0xff;
                    p += 2;
                    int length = 0;
                    do {
                        b = data[p++] & 0xff;
                        length = (length << 7) | (b & 0x7f);
                    } while ((b & 0x80) != 0);
                    if (kind == 0x51 && length == 3) {
                        if (tempoCount == tempos.length) {
                            tempoTicks = grow(tempoTicks);
                            tempos = grow(tempos);
                        }
                        tempoTicks[tempoCount] = tick;
                        tempos[tempoCount++] = big(data, p, 3);
                    }
                    p += length;
                    if (kind == 0x2f) {
                        break;
                    }
                } else if (first == 0xf0 || first == 0xf7) {
                    p++;
                    int length = 0;
                    do {
                        b = data[p++] & 0xff;
                        length = (length << 7) | (b & 0x7f);
                    } while ((b & 0x80) != 0);
                    p += length;
                } else {
                    if ((first & 0x80) != 0) {
                        status = first;
                        p++;
                    } else if (status == 0) {
                        return Player.TIME_UNKNOWN;
                    }
                    int kind = status & 0xf0;
                    p += kind == 0xc0 || kind == 0xd0 ? 1 : 2;
                }
            }
            lastTick = Math.max(lastTick, tick);
            pos = end;
        }
        if ((division & 0x8000) != 0) {
            // Frames a second and ticks a frame.
            int frames = 256 - ((division >> 8) & 0xff);
            int ticksPerFrame = division & 0xff;
            return frames * ticksPerFrame == 0 ? Player.TIME_UNKNOWN
                    : lastTick * 1000000L / (frames * ticksPerFrame);
        }
        if (division == 0) {
            return Player.TIME_UNKNOWN;
        }
        sort(tempoTicks, tempos, tempoCount);
        long micros = 0;
        long tick = 0;
        long tempo = MICROS_PER_MINUTE_QUARTER;
        for (int i = 0; i < tempoCount && tempoTicks[i] < lastTick; i++) {
            micros += (tempoTicks[i] - tick) * tempo / division;
            tick = tempoTicks[i];
            tempo = tempos[i];
        }
        return micros + (lastTick - tick) * tempo / division;
    }

    private static long[] grow(long[] values) {
        long[] bigger = new long[values.length * 2];
        System.arraycopy(values, 0, bigger, 0, values.length);
        return bigger;
    }

    // Sorts the tempo changes by tick, keeping the order of changes at the same tick.
    private static void sort(long[] ticks, long[] values, int count) {
        for (int i = 1; i < count; i++) {
            long tick = ticks[i];
            long value = values[i];
            int j = i;
            while (j > 0 && ticks[j - 1] > tick) {
                ticks[j] = ticks[j - 1];
                values[j] = values[j - 1];
                j--;
            }
            ticks[j] = tick;
            values[j] = value;
        }
    }

    private static boolean tag(byte[] data, int pos, String tag) {
        if (pos + tag.length() > data.length) {
            return false;
        }
        for (int i = 0; i < tag.length(); i++) {
            if (data[pos + i] != tag.charAt(i)) {
                return false;
            }
        }
        return true;
    }

    private static long big(byte[] data, int pos, int bytes) {
        long value = 0;
        for (int i = 0; i < bytes; i++) {
            value = (value << 8) | (data[pos + i] & 0xff);
        }
        return value;
    }

    private static long little(byte[] data, int pos, int bytes) {
        long value = 0;
        for (int i = bytes - 1; i >= 0; i--) {
            value = (value << 8) | (data[pos + i] & 0xff);
        }
        return value;
    }
}
