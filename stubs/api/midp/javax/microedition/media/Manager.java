package javax.microedition.media;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.media.control.ToneControl;

// Players are made for the tone device, for media read from a stream, the way games carry their
// sounds in the suite, and for media at a locator that Connector opens (http, https, file). The
// media is read whole when the player is made, which is how its length is known.
public final class Manager {
    public static final String TONE_DEVICE_LOCATOR = "device://tone";

    static final String TONE_TYPE = "audio/x-tone-seq";
    private static final String DEVICE_PROTOCOL = "device";
    private static final String[] STREAM_PROTOCOLS = {"http", "https", "file"};
    // The types a game may hand over in a stream; playback is silent whatever the type.
    private static final String[] STREAM_TYPES = {
        "audio/x-wav", "audio/midi", "audio/mpeg", TONE_TYPE,
    };

    private static final int HIGHEST_NOTE = 127;

    Manager() {}

    public static String[] getSupportedContentTypes(String protocol) {
        if (protocol == null || isStreamProtocol(protocol)) {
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
        if (contentType != null && !isStreamType(contentType)) {
            return new String[0];
        }
        boolean tone = contentType == null || contentType.equals(TONE_TYPE);
        String[] protocols = new String[STREAM_PROTOCOLS.length + (tone ? 1 : 0)];
        System.arraycopy(STREAM_PROTOCOLS, 0, protocols, 0, STREAM_PROTOCOLS.length);
        if (tone) {
            protocols[STREAM_PROTOCOLS.length] = DEVICE_PROTOCOL;
        }
        return protocols;
    }

    public static Player createPlayer(String locator) throws IOException, MediaException {
        if (locator == null) {
            throw new IllegalArgumentException("no locator");
        }
        if (locator.equals(TONE_DEVICE_LOCATOR)) {
            return new SilentPlayer(TONE_TYPE, true, Player.TIME_UNKNOWN);
        }
        int colon = locator.indexOf(':');
        if (colon <= 0 || !isStreamProtocol(locator.substring(0, colon).toLowerCase())) {
            throw new MediaException("cannot play " + locator);
        }
        InputStream stream;
        try {
            stream = Connector.openInputStream(locator);
        } catch (ConnectionNotFoundException e) {
            throw new MediaException("cannot play " + locator + ": " + e.getMessage());
        } catch (IllegalArgumentException e) {
            throw new MediaException("cannot play " + locator + ": " + e.getMessage());
        }
        try {
            return player(readAll(stream), typeOfName(locator));
        } finally {
            stream.close();
        }
    }

    public static Player createPlayer(InputStream stream, String type)
            throws IOException, MediaException {
        if (stream == null) {
            throw new IllegalArgumentException("no stream");
        }
        return player(readAll(stream), type);
    }

    private static Player player(byte[] media, String type) throws MediaException {
        String contentType = type == null ? recognise(media) : type.trim().toLowerCase();
        if (!isStreamType(contentType)) {
            throw new MediaException("unsupported content type: " + type);
        }
        return new SilentPlayer(contentType, contentType.equals(TONE_TYPE),
                MediaLength.of(contentType, media));
    }

    // The type a locator's name shows by its ending, or null to look at the media itself.
    private static String typeOfName(String locator) {
        String name = locator.toLowerCase();
        int end = name.length();
        int query = name.indexOf('?');
        if (query >= 0) {
            end = query;
        }
        name = name.substring(0, end);
        if (name.endsWith(".wav")) {
            return "audio/x-wav";
        }
        if (name.endsWith(".mid") || name.endsWith(".midi")) {
            return "audio/midi";
        }
        if (name.endsWith(".mp3")) {
            return "audio/mpeg";
        }
        if (name.endsWith(".jts")) {
            return TONE_TYPE;
        }
        return null;
    }

    private static byte[] readAll(InputStream stream) throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        byte[] buffer = new byte[4096];
        int n;
        while ((n = stream.read(buffer, 0, buffer.length)) > 0) {
            bytes.write(buffer, 0, n);
        }
        return bytes.toByteArray();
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

    private static boolean isStreamProtocol(String protocol) {
        for (int i = 0; i < STREAM_PROTOCOLS.length; i++) {
            if (STREAM_PROTOCOLS[i].equals(protocol)) {
                return true;
            }
        }
        return false;
    }

    private static boolean isStreamType(String contentType) {
        for (int i = 0; i < STREAM_TYPES.length; i++) {
            if (STREAM_TYPES[i].equals(contentType)) {
                return true;
            }
        }
        return false;
    }

    // Returns the content type that the media's first bytes show.
    private static String recognise(byte[] media) throws MediaException {
        byte[] head = media;
        int length = Math.min(4, media.length);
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
