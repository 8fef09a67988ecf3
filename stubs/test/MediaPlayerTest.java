import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

// Players as a game drives its sounds: the life cycle, the events with their media times, lengths
// read from WAV, MIDI and tone sequences, loops, and the players Manager makes.
public class MediaPlayerTest {
    interface Action {
        void run() throws Exception;
    }

    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static void expect(Class<? extends Throwable> type, String what, Action action) {
        try {
            action.run();
            failures.add(what + ": no " + type.getSimpleName());
        } catch (Throwable t) {
            if (!type.isInstance(t)) failures.add(what + ": " + t + " instead of " + type.getSimpleName());
        }
    }

    // Records "event data" for every event.
    static final class Events implements PlayerListener {
        final List<String> seen = Collections.synchronizedList(new ArrayList<>());

        public void playerUpdate(Player player, String event, Object data) {
            seen.add(event + (data instanceof Long ? " " + data : ""));
        }

        // Waits up to five seconds for N events.
        List<String> await(int n) throws InterruptedException {
            for (int i = 0; i < 500 && seen.size() < n; i++) Thread.sleep(10);
            synchronized (seen) {
                return new ArrayList<>(seen);
            }
        }
    }

    // A WAV file of 8000 one-byte samples a second.
    static byte[] wave(int millis) {
        int samples = millis * 8;
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        out.writeBytes("RIFF".getBytes());
        le(out, 36 + samples, 4);
        out.writeBytes("WAVEfmt ".getBytes());
        le(out, 16, 4);
        le(out, 1, 2);
        le(out, 1, 2);
        le(out, 8000, 4);
        le(out, 8000, 4);
        le(out, 1, 2);
        le(out, 8, 2);
        out.writeBytes("data".getBytes());
        le(out, samples, 4);
        out.writeBytes(new byte[samples]);
        return out.toByteArray();
    }

    static void le(ByteArrayOutputStream out, int value, int bytes) {
        for (int i = 0; i < bytes; i++) out.write(value >> (8 * i));
    }

    // A one-track MIDI file of 96 ticks a quarter: a note of two quarters, with the tempo set to
    // SECOND (microseconds a quarter) after the first quarter.
    static byte[] midi(int second) {
        int[] track = {0x00, 0xff, 0x51, 3, 0x07, 0xa1, 0x20, // 500000 at tick 0
            0x00, 0x90, 60, 100,
            0x60, 0xff, 0x51, 3, second >> 16, (second >> 8) & 0xff, second & 0xff,
            0x60, 0x80, 60, 0, // running status would do too; 96 ticks later
            0x00, 0xff, 0x2f, 0};
        int[] head = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96,
            'M', 'T', 'r', 'k', 0, 0, 0, track.length};
        byte[] file = new byte[head.length + track.length];
        for (int i = 0; i < head.length; i++) file[i] = (byte) head[i];
        for (int i = 0; i < track.length; i++) file[head.length + i] = (byte) track[i];
        return file;
    }

    static Player player(byte[] media, String type) throws Exception {
        return Manager.createPlayer(new ByteArrayInputStream(media), type);
    }

    public static void main(String[] args) {
        try {
            lifeCycle();
            lengths();
            endOfMedia();
            manager();
        } catch (Exception e) {
            e.printStackTrace();
            failures.add("threw " + e);
        }
        for (String f : failures) System.out.println("FAIL: " + f);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    static void lifeCycle() throws Exception {
        Player p = player(wave(10_000), "audio/x-wav");
        Events events = new Events();
        p.addPlayerListener(events);
        expect(IllegalStateException.class, "controls before realize", p::getControls);
        int[][] steps = {{0, Player.REALIZED}, {1, Player.PREFETCHED}, {2, Player.STARTED},
            {3, Player.PREFETCHED}, {4, Player.REALIZED}, {2, Player.STARTED},
            {4, Player.REALIZED}, {5, Player.CLOSED}};
        for (int[] step : steps) {
            switch (step[0]) {
                case 0 -> p.realize();
                case 1 -> p.prefetch();
                case 2 -> p.start();
                case 3 -> p.stop();
                case 4 -> p.deallocate();
                case 5 -> p.close();
            }
            check(p.getState() == step[1], "step " + step[0] + " leads to " + step[1] + ", not "
                    + p.getState());
        }
        List<String> seen = events.await(5);
        check(seen.size() == 5 && seen.get(0).equals("started 0") && seen.get(1).startsWith("stopped")
                && seen.get(2).startsWith("started") && seen.get(3).startsWith("stopped")
                && seen.get(4).equals("closed"), "life cycle events: " + seen);
        Action[] closedUses = {p::realize, p::prefetch, p::start, p::stop, p::getDuration,
            p::getMediaTime, () -> p.setLoopCount(2), () -> p.addPlayerListener(events)};
        for (int i = 0; i < closedUses.length; i++) {
            expect(IllegalStateException.class, "use " + i + " of a closed player", closedUses[i]);
        }
        Player q = player(wave(100), "audio/x-wav");
        expect(IllegalArgumentException.class, "a loop count of 0", () -> q.setLoopCount(0));
        q.start();
        expect(IllegalStateException.class, "a loop count while started", () -> q.setLoopCount(2));
        check(q.setMediaTime(50_000) == 50_000 || q.getState() != Player.STARTED,
                "setMediaTime on a started player");
        q.close();
    }

    static void lengths() throws Exception {
        byte[] tones = {ToneControl.VERSION, 1, ToneControl.TEMPO, 30,
            ToneControl.BLOCK_START, 0, ToneControl.C4, 16, ToneControl.BLOCK_END, 0,
            ToneControl.PLAY_BLOCK, 0, ToneControl.REPEAT, 2, ToneControl.SILENCE, 8,
            ToneControl.PLAY_BLOCK, 0};
        Object[][] cases = {
            {wave(250), "audio/x-wav", 250_000L},
            {wave(250), null, 250_000L},
            {midi(500_000), "audio/midi", 1_000_000L},
            {midi(250_000), null, 750_000L},
            {tones, "audio/x-tone-seq", 1_500_000L},
            {new byte[] {(byte) 0xff, (byte) 0xfb, 0, 0}, null, Player.TIME_UNKNOWN},
            {Arrays.copyOf(wave(250), 30), "audio/x-wav", Player.TIME_UNKNOWN},
        };
        for (int i = 0; i < cases.length; i++) {
            Player p = player((byte[]) cases[i][0], (String) cases[i][1]);
            p.realize();
            check(p.getDuration() == (Long) cases[i][2], "case " + i + " lasts " + cases[i][2]
                    + ", not " + p.getDuration() + " (" + p.getContentType() + ")");
            p.close();
        }
        Player device = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
        device.realize();
        ToneControl control = (ToneControl) device.getControl("ToneControl");
        check(control != null && device.getControl("VolumeControl") instanceof VolumeControl,
                "the tone device has tone and volume controls");
        control.setSequence(tones);
        check(device.getDuration() == 1_500_000L, "a sequence set on the tone device gives its length");
        expect(IllegalArgumentException.class, "a malformed sequence",
                () -> control.setSequence(new byte[] {ToneControl.VERSION, 1}));
        device.close();
    }

    static void endOfMedia() throws Exception {
        Player p = player(wave(200), "audio/x-wav");
        Events events = new Events();
        p.addPlayerListener(events);
        long begun = System.currentTimeMillis();
        p.start();
        List<String> seen = events.await(2);
        long took = System.currentTimeMillis() - begun;
        check(seen.equals(List.of("started 0", "endOfMedia 200000")) && took >= 150,
                "the media ends after its length: " + seen + " in " + took + " ms");
        check(p.getState() == Player.PREFETCHED && p.getMediaTime() == 200_000,
                "an ended player is prefetched at the end");
        p.start();
        seen = events.await(3);
        check(seen.size() >= 3 && seen.get(2).equals("started 0"),
                "starting an ended player plays it again: " + seen);
        p.close();

        Player loops = player(wave(100), "audio/x-wav");
        Events loopEvents = new Events();
        loops.addPlayerListener(loopEvents);
        loops.setLoopCount(3);
        loops.start();
        seen = loopEvents.await(4);
        check(seen.equals(List.of("started 0", "endOfMedia 100000", "endOfMedia 100000",
                "endOfMedia 100000")), "every loop ends with an event: " + seen);
        Thread.sleep(150);
        check(loops.getState() == Player.PREFETCHED && loopEvents.seen.size() == 4,
                "the player stops after its loops");
        loops.close();

        Player stopped = player(wave(100), "audio/x-wav");
        Events stopEvents = new Events();
        stopped.addPlayerListener(stopEvents);
        stopped.start();
        stopped.stop();
        Thread.sleep(250);
        check(stopEvents.seen.size() == 2 && stopEvents.seen.get(1).startsWith("stopped"),
                "a stopped player does not end: " + stopEvents.seen);
        stopped.close();

        Player unknown = player(new byte[] {(byte) 0xff, (byte) 0xfb, 0, 0}, "audio/mpeg");
        Events unknownEvents = new Events();
        unknown.addPlayerListener(unknownEvents);
        unknown.start();
        seen = unknownEvents.await(2);
        check(seen.size() == 2 && seen.get(1).startsWith("endOfMedia"),
                "media of unknown length ends at once: " + seen);
        unknown.setLoopCount(-1);
        unknown.start();
        Thread.sleep(100);
        check(unknown.getState() == Player.STARTED, "media of unknown length looped for ever plays on");
        unknown.close();
    }

    static void manager() throws Exception {
        check(Arrays.asList(Manager.getSupportedContentTypes(null)).containsAll(
                List.of("audio/x-wav", "audio/midi", "audio/x-tone-seq")), "supported types");
        check(Arrays.asList(Manager.getSupportedProtocols("audio/x-tone-seq")).contains("device")
                && Manager.getSupportedProtocols("video/none").length == 0, "supported protocols");
        expect(IllegalArgumentException.class, "no locator", () -> Manager.createPlayer((String) null));
        expect(IllegalArgumentException.class, "no stream",
                () -> Manager.createPlayer((java.io.InputStream) null, "audio/x-wav"));
        for (String locator : new String[] {"foo://x", "capture://video", "nothing", "file:///none.wav"}) {
            expect(MediaException.class, locator, () -> Manager.createPlayer(locator));
        }
        expect(MediaException.class, "media nobody recognises", () -> player(new byte[8], null));
        expect(MediaException.class, "an unsupported type", () -> player(wave(10), "video/mp4"));

        Path files = Files.createTempDirectory("media-test");
        System.setProperty("kvtools.files", files.toString());
        Files.write(files.resolve("beep.wav"), wave(300));
        Player fromFile = Manager.createPlayer("file:///beep.wav");
        fromFile.realize();
        check(fromFile.getDuration() == 300_000 && "audio/x-wav".equals(fromFile.getContentType()),
                "a player from a file locator");
        fromFile.close();
        Files.delete(files.resolve("beep.wav"));
        Files.delete(files);

        long begun = System.currentTimeMillis();
        Manager.playTone(ToneControl.C4, 5000, 100);
        check(System.currentTimeMillis() - begun < 1000, "playTone returns at once");
        expect(IllegalArgumentException.class, "a note above 127", () -> Manager.playTone(128, 10, 50));
        expect(IllegalArgumentException.class, "a duration of 0", () -> Manager.playTone(60, 0, 50));
    }
}
