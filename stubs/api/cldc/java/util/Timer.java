package java.util;

// Runs the tasks in a thread of its own; on the phone that is the virtual machine's, so here
// scheduling only checks its arguments.
public class Timer {
    private boolean cancelled;

    public Timer() {}

    private void check(TimerTask task, long delay, long period) {
        if (task == null) {
            throw new NullPointerException();
        }
        if (delay < 0 || period <= 0) {
            throw new IllegalArgumentException();
        }
        if (cancelled) {
            throw new IllegalStateException("Timer already cancelled.");
        }
    }

    private static long delayUntil(Date time) {
        if (time.getTime() < 0) {
            throw new IllegalArgumentException();
        }
        return Math.max(0, time.getTime() - System.currentTimeMillis());
    }

    public void schedule(TimerTask task, long delay) {
        check(task, delay, 1);
    }

    public void schedule(TimerTask task, Date time) {
        check(task, delayUntil(time), 1);
    }

    public void schedule(TimerTask task, long delay, long period) {
        check(task, delay, period);
    }

    public void schedule(TimerTask task, Date firstTime, long period) {
        check(task, delayUntil(firstTime), period);
    }

    public void scheduleAtFixedRate(TimerTask task, long delay, long period) {
        check(task, delay, period);
    }

    public void scheduleAtFixedRate(TimerTask task, Date firstTime, long period) {
        check(task, delayUntil(firstTime), period);
    }

    public void cancel() {
        cancelled = true;
    }
}
