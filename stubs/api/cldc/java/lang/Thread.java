package java.lang;

public class Thread implements Runnable {
    public static final int MIN_PRIORITY = 1;
    public static final int NORM_PRIORITY = 5;
    public static final int MAX_PRIORITY = 10;

    private static int created;

    private final Runnable target;
    private final String name;
    private int priority = NORM_PRIORITY;

    public Thread() {
        this(null, null);
    }

    public Thread(String name) {
        this(null, name);
    }

    public Thread(Runnable target) {
        this(target, null);
    }

    public Thread(Runnable target, String name) {
        this.target = target;
        this.name = name != null ? name : "Thread-" + created++;
    }

    // Scheduling is the virtual machine's: these are its entry points.
    public static Thread currentThread() {
        return null;
    }

    public static void yield() {}

    public static void sleep(long millis) throws InterruptedException {
        if (millis < 0) {
            throw new IllegalArgumentException("timeout value is negative");
        }
    }

    public static int activeCount() {
        return 0;
    }

    public void start() {}

    public void run() {
        if (target != null) {
            target.run();
        }
    }

    public void interrupt() {}

    public final boolean isAlive() {
        return false;
    }

    public final void setPriority(int newPriority) {
        if (newPriority < MIN_PRIORITY || newPriority > MAX_PRIORITY) {
            throw new IllegalArgumentException();
        }
        priority = newPriority;
    }

    public final int getPriority() {
        return priority;
    }

    public final String getName() {
        return name;
    }

    public final void join() throws InterruptedException {}

    public String toString() {
        return "Thread[" + name + "," + priority + "]";
    }
}
