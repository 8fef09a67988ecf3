package javax.microedition.media;

import java.util.Vector;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

// A Player without sound, as the runtime has no audio output yet. It keeps all that a game can
// observe of a player (the life cycle, the events, the media time and the controls), so the
// code that drives a game's music runs as it would on a phone. Started media plays on with no
// known end, so it ends only when the game stops it.
final class SilentPlayer implements Player {
    private static final String CONTROL_PACKAGE = "javax.microedition.media.control.";
    private static final int FULL_VOLUME = 100;

    private final String contentType;
    private final Control[] controls;
    private final Vector listeners = new Vector();
    private int state = UNREALIZED;
    // Microseconds played until the last start, and when that start was, in milliseconds.
    private long playedTime;
    private long startedAt;

    SilentPlayer(String contentType, boolean toneDevice) {
        this.contentType = contentType;
        Control volume = new Volume();
        controls = toneDevice ? new Control[] {volume, new Tone()} : new Control[] {volume};
    }

    public void realize() throws MediaException {
        synchronized (this) {
            checkOpen();
            if (state == UNREALIZED) {
                state = REALIZED;
            }
        }
    }

    public void prefetch() throws MediaException {
        synchronized (this) {
            checkOpen();
            if (state != STARTED) {
                state = PREFETCHED;
            }
        }
    }

    public void start() throws MediaException {
        long time;
        synchronized (this) {
            checkOpen();
            if (state == STARTED) {
                return;
            }
            state = STARTED;
            startedAt = System.currentTimeMillis();
            time = playedTime;
        }
        post(PlayerListener.STARTED, new Long(time));
    }

    public void stop() throws MediaException {
        synchronized (this) {
            checkOpen();
        }
        halt();
    }

    public void deallocate() {
        synchronized (this) {
            checkOpen();
        }
        halt();
        synchronized (this) {
            if (state == PREFETCHED) {
                state = REALIZED;
            }
        }
    }

    public void close() {
        synchronized (this) {
            if (state == CLOSED) {
                return;
            }
            state = CLOSED;
        }
        post(PlayerListener.CLOSED, null);
        listeners.removeAllElements();
    }

    public synchronized long setMediaTime(long now) throws MediaException {
        checkRealized();
        playedTime = Math.max(0, now);
        startedAt = System.currentTimeMillis();
        return playedTime;
    }

    public synchronized long getMediaTime() {
        checkOpen();
        return mediaTime();
    }

    public synchronized int getState() {
        return state;
    }

    public synchronized long getDuration() {
        checkOpen();
        return TIME_UNKNOWN;
    }

    public synchronized String getContentType() {
        checkRealized();
        return contentType;
    }

    public synchronized void setLoopCount(int count) {
        checkOpen();
        if (state == STARTED) {
            throw new IllegalStateException("the player is started");
        }
        if (count == 0) {
            throw new IllegalArgumentException("a loop count cannot be 0");
        }
    }

    public synchronized void addPlayerListener(PlayerListener playerListener) {
        checkOpen();
        if (playerListener != null && !listeners.contains(playerListener)) {
            listeners.addElement(playerListener);
        }
    }

    public synchronized void removePlayerListener(PlayerListener playerListener) {
        checkOpen();
        listeners.removeElement(playerListener);
    }

    public synchronized Control[] getControls() {
        checkRealized();
        Control[] copy = new Control[controls.length];
        System.arraycopy(controls, 0, copy, 0, copy.length);
        return copy;
    }

    public synchronized Control getControl(String controlType) {
        if (controlType == null) {
            throw new IllegalArgumentException("no control type");
        }
        checkRealized();
        String name = controlType.indexOf('.') < 0 ? CONTROL_PACKAGE + controlType : controlType;
        Class type;
        try {
            type = Class.forName(name);
        } catch (ClassNotFoundException e) {
            return null;
        }
        for (int i = 0; i < controls.length; i++) {
            if (type.isInstance(controls[i])) {
                return controls[i];
            }
        }
        return null;
    }

    // Stops a started player, telling the listeners when it stopped.
    private void halt() {
        long time;
        synchronized (this) {
            if (state != STARTED) {
                return;
            }
            playedTime = mediaTime();
            state = PREFETCHED;
            time = playedTime;
        }
        post(PlayerListener.STOPPED, new Long(time));
    }

    private long mediaTime() {
        if (state != STARTED) {
            return playedTime;
        }
        return playedTime + (System.currentTimeMillis() - startedAt) * 1000;
    }

    private void checkOpen() {
        if (state == CLOSED) {
            throw new IllegalStateException("the player is closed");
        }
    }

    private void checkRealized() {
        checkOpen();
        if (state == UNREALIZED) {
            throw new IllegalStateException("the player is not realized");
        }
    }

    // Listeners run outside the player's lock, so that one may call back into the player or
    // take its own locks without a deadlock against another thread using the player.
    void post(String event, Object eventData) {
        PlayerListener[] targets;
        synchronized (this) {
            targets = new PlayerListener[listeners.size()];
            listeners.copyInto(targets);
        }
        for (int i = 0; i < targets.length; i++) {
            targets[i].playerUpdate(this, event, eventData);
        }
    }

    private final class Volume implements VolumeControl {
        private int level = FULL_VOLUME;
        private boolean muted;

        public void setMute(boolean mute) {
            synchronized (this) {
                if (muted == mute) {
                    return;
                }
                muted = mute;
            }
            post(PlayerListener.VOLUME_CHANGED, this);
        }

        public synchronized boolean isMuted() {
            return muted;
        }

        public int setLevel(int requested) {
            int clamped = Math.min(FULL_VOLUME, Math.max(0, requested));
            synchronized (this) {
                if (level == clamped) {
                    return clamped;
                }
                level = clamped;
            }
            post(PlayerListener.VOLUME_CHANGED, this);
            return clamped;
        }

        public synchronized int getLevel() {
            return level;
        }
    }

    private final class Tone implements ToneControl {
        public void setSequence(byte[] sequence) {
            int current = getState();
            if (current == PREFETCHED || current == STARTED) {
                throw new IllegalStateException("the player is prefetched");
            }
            ToneSequence.check(sequence);
        }
    }
}
