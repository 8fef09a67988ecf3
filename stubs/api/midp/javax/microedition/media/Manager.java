package javax.microedition.media;

import java.io.IOException;
import java.io.InputStream;
import javax.microedition.media.control.ToneControl;

// Players are made for the tone device and for media read from a stream, the way games carry
// their sounds in the suite. Locators that need the network or a file system are refused, as
// the runtime has neither.
public final class Manager {
    public static final String TONE_DEVICE_LOCATOR = "device://tone";

    static final String TONE_TYPE = "audio/x-tone-seq";
    private static final String DEVICE_PROTOCOL = "device";
    // The types a game may hand over in a stream; playback is silent whatever the type.
    private static final String[] STREAM_TYPES = {
        "audio/x-wav", "audio/midi", "audio/mpeg", TONE_TYPE,
    };

    private static final int HIGHEST_NOTE = 127;

    Manager() {}

    public static String[] getSupportedContentTypes(String protocol) {
        if (protocol == null) {
            String[] types = new String[STREAM_TYPES.length];
            System.arraycopy(STREAM_TYPES, 0, types, 0, types.length);
            return types;
        }
        if (protocol.equals(DEVICE_PROTOCOL)) {
            return new String[] {TONE_TYPE};
        }
        return new String[0];
    }

    public static String[] getSupportedProtocols(String contentType) {
        if (contentType == null || contentType.equals(TONE_TYPE)) {
            return new String[] {DEVICE_PROTOCOL};
        }
        return new String[0];
    }

    public static Player createPlayer(String locator) throws IOException, MediaException {
        if (locator == null) {
            throw new IllegalArgumentException("no locator");
        }
        if (!locator.equals(TONE_DEVICE_LOCATOR)) {
            throw new MediaException("cannot play " + locator);
        }
        return new SilentPlayer(TONE_TYPE, true);
    }

    public static Player createPlayer(InputStream stream, String type)
            throws IOException, MediaException {
        if (stream == null) {
            throw new IllegalArgumentException("no stream");
        }
        String contentType = type == null ? recognise(stream) : type.trim().toLowerCase();
        if (!isStreamType(contentType)) {
            throw new MediaException("unsupported content type: " + type);
        }
        return new SilentPlayer(contentType, false);
    }

    public static void playTone(int note, int duration, int volume) throws MediaException {
        if (note < 0 || note > HIGHEST_NOTE) {
            throw new IllegalArgumentException("note out of range: " + note);
        }
        if (duration <= 0) {
            throw new IllegalArgumentException("duration must be positive: " + duration);
        }
        // The tone would play in the background, and there is no audio output to play it on. A
        // volume out of range is clamped rather than refused, so it needs no check.
    }

    private static boolean isStreamType(String contentType) {
        for (int i = 0; i < STREAM_TYPES.length; i++) {
            if (STREAM_TYPES[i].equals(contentType)) {
                return true;
            }
        }
        return false;
    }

    // Returns the content type that a stream's first bytes show, leaving the stream where it was.
    private static String recognise(InputStream stream) throws IOException, MediaException {
        if (!stream.markSupported()) {
            throw new MediaException("content type unknown and the stream cannot be examined");
        }
        byte[] head = new byte[4];
        stream.mark(head.length);
        int length = 0;
        while (length < head.length) {
            int n = stream.read(head, length, head.length - length);
            if (n < 0) {
                break;
            }
            length += n;
        }
        stream.reset();
        if (startsWith(head, length, "RIFF")) {
            return "audio/x-wav";
        }
        if (startsWith(head, length, "MThd")) {
            return "audio/midi";
        }
        if (startsWith(head, length, "ID3")
                || (length >= 2 && (head[0] & 0xff) == 0xff && (head[1] & 0xe0) == 0xe0)) {
            return "audio/mpeg";
        }
        if (length >= 2 && head[0] == ToneControl.VERSION
                && head[1] == 1) {
            return TONE_TYPE;
        }
        throw new MediaException("content type unknown");
    }

    private static boolean startsWith(byte[] head, int length, String magic) {
        if (length < magic.length()) {
            return false;
        }
        for (int i = 0; i < magic.length(); i++) {
            if (head[i] != magic.charAt(i)) {
                return false;
            }
        }
        return true;
    }
}
