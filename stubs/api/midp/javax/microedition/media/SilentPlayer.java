package javax.microedition.media;

import java.util.Vector;
import javax.microedition.media.control.ToneControl;
import javax.microedition.media.control.VolumeControl;

// A Player without sound, as the runtime has no audio output yet. It keeps all that a game can
// observe of a player (the life cycle, the events, the media time and the controls), so the
// code that drives a game's music runs as it would on a phone. Started media plays for its length
// on a thread of its own, which tells the listeners of each end of the media, starting over while
// loops are left; media of unknown length ends as soon as it starts, except when it loops for
// ever, when it plays until it is stopped.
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
    // In microseconds, or TIME_UNKNOWN.
    private long duration;
    private int loopCount = 1;
    // Plays still to end in this run of loops, -1 for ever.
    private int loopsLeft;
    // Changed at every start, stop and close, so that a playing thread sees its run is over.
    private int run;

    SilentPlayer(String contentType, boolean toneDevice, long duration) {
        this.contentType = contentType;
        this.duration = duration;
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
        final int thisRun;
        boolean ends;
        synchronized (this) {
            checkOpen();
            if (state == STARTED) {
                return;
            }
            if (duration != TIME_UNKNOWN && playedTime >= duration) {
                playedTime = 0; // media played to its end starts again
            }
            if (playedTime == 0 || loopsLeft == 0) {
                loopsLeft = loopCount;
            }
            state = STARTED;
            startedAt = System.currentTimeMillis();
            time = playedTime;
            thisRun = ++run;
            ends = duration != TIME_UNKNOWN || loopsLeft != -1;
        }
        post(PlayerListener.STARTED, new Long(time));
        if (ends) {
            new Thread(new Runnable() {
                public void run() {
                    play(thisRun);
                }
            }).start();
        }
    }

    // Waits for each end of the media in the run THISRUN and tells of it, until the loops are
    // played or the run is over.
    void play(int thisRun) {
        while (true) {
            long end;
            boolean last;
            synchronized (this) {
                while (run == thisRun && state == STARTED && duration != TIME_UNKNOWN) {
                    long left = (duration - mediaTime() + 999) / 1000;
                    if (left <= 0) {
                        break;
                    }
                    try {
                        wait(left);
                    } catch (InterruptedException e) {
                        return;
                    }
                }
                if (run != thisRun || state != STARTED) {
                    return;
                }
                end = duration == TIME_UNKNOWN ? mediaTime() : duration;
                if (loopsLeft > 0) {
                    loopsLeft--;
                }
                last = loopsLeft == 0;
                if (last) {
                    state = PREFETCHED;
                    playedTime = end;
                    run++;
                } else {
                    playedTime = 0;
                    startedAt = System.currentTimeMillis();
                }
            }
            post(PlayerListener.END_OF_MEDIA, new Long(end));
            if (last) {
                return;
            }
        }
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
            run++;
            notifyAll();
        }
        post(PlayerListener.CLOSED, null);
        listeners.removeAllElements();
    }

    public synchronized long setMediaTime(long now) throws MediaException {
        checkRealized();
        playedTime = Math.max(0, now);
        if (duration != TIME_UNKNOWN) {
            playedTime = Math.min(playedTime, duration);
        }
        startedAt = System.currentTimeMillis();
        notifyAll();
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
        return duration;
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
        loopCount = count < 0 ? -1 : count;
        loopsLeft = loopCount;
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
            run++;
            notifyAll();
        }
        post(PlayerListener.STOPPED, new Long(time));
    }

    private long mediaTime() {
        if (state != STARTED) {
            return playedTime;
        }
        long time = playedTime + (System.currentTimeMillis() - startedAt) * 1000;
        return duration == TIME_UNKNOWN ? time : Math.min(time, duration);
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
            long length = ToneSequence.duration(sequence);
            synchronized (SilentPlayer.this) {
                duration = length;
                playedTime = 0;
            }
        }
    }
}
