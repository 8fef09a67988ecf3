package com.example.scores.sound;

import java.io.IOException;
import java.io.InputStream;

import javax.microedition.media.Manager;
import javax.microedition.media.MediaException;
import javax.microedition.media.Player;
import javax.microedition.media.PlayerListener;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

/**
 * The game's sounds: a click as a single tone, a short jingle as a tone sequence and the fanfare
 * of a new best, a MIDI file of the JAR. A phone that cannot play one stays silent: sound is never
 * worth an error message.
 */
public final class Jukebox implements PlayerListener {
    /** Beats a minute divided by four, as tone sequences give the tempo: 120. */
    private static final byte TEMPO = 30;
    /** An eighth note at the default resolution of 64 to a whole note. */
    private static final byte EIGHTH = 8;
    private static final byte C = ToneControl.C4;
    private static final byte E = C + 4;
    private static final byte G = C + 7;
    private static final byte HIGH_C = C + 12;
    private static final byte[] JINGLE = {
        ToneControl.VERSION, 1,
        ToneControl.TEMPO, TEMPO,
        ToneControl.BLOCK_START, 0,
        C, EIGHTH, E, EIGHTH, G, EIGHTH,
        ToneControl.BLOCK_END, 0,
        ToneControl.PLAY_BLOCK, 0,
        ToneControl.SILENCE, EIGHTH,
        ToneControl.SET_VOLUME, 100,
        HIGH_C, 2 * EIGHTH,
    };

    private int volume = 70;
    private boolean muted;
    private Player playing;

    public boolean isMuted() {
        return muted;
    }

    public void setMuted(boolean muted) {
        this.muted = muted;
        if (muted) {
            stop();
        }
    }

    /** A short high tone, played at once without a player. */
    public void click() {
        if (muted) {
            return;
        }
        try {
            Manager.playTone(HIGH_C, 60, volume);
        } catch (MediaException e) {
            // No tone generator.
        }
    }

    /** Three rising notes and a high one. */
    public void jingle() {
        if (muted) {
            return;
        }
        try {
            Player p = Manager.createPlayer(Manager.TONE_DEVICE_LOCATOR);
            p.realize();
            ToneControl tones = (ToneControl) p.getControl("ToneControl");
            if (tones == null) {
                p.close();
                return;
            }
            tones.setSequence(JINGLE);
            start(p);
        } catch (IOException e) {
            // No tone device.
        } catch (MediaException e) {
            // The sequence cannot be played here.
        }
    }

    /** The fanfare of a new best. */
    public void fanfare() {
        if (muted) {
            return;
        }
        InputStream tune = getClass().getResourceAsStream("/fanfare.mid");
        if (tune == null) {
            return;
        }
        try {
            Player p = Manager.createPlayer(tune, "audio/midi");
            p.realize();
            p.prefetch();
            p.setLoopCount(1);
            start(p);
        } catch (IOException e) {
            // The file cannot be read.
        } catch (MediaException e) {
            // No MIDI on this phone.
        }
    }

    /** Starts `p` at the game's volume, in place of whatever was playing. */
    private void start(Player p) throws MediaException {
        stop();
        VolumeControl control = (VolumeControl) p.getControl("VolumeControl");
        if (control != null) {
            control.setLevel(volume);
        }
        p.addPlayerListener(this);
        playing = p;
        p.start();
    }

    /** Stops and frees whatever is playing. */
    public void stop() {
        Player p = playing;
        playing = null;
        if (p == null) {
            return;
        }
        try {
            if (p.getState() == Player.STARTED) {
                p.stop();
            }
        } catch (MediaException e) {
            // It is closed next anyway.
        }
        p.close();
    }

    public void playerUpdate(Player player, String event, Object eventData) {
        if (END_OF_MEDIA.equals(event) || ERROR.equals(event)) {
            if (player == playing) {
                playing = null;
            }
            player.close();
        } else if (VOLUME_CHANGED.equals(event)) {
            // The player set the volume with the phone's keys: the next sound keeps it.
            volume = ((VolumeControl) eventData).getLevel();
        }
    }
}
