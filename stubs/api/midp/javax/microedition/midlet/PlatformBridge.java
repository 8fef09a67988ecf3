package javax.microedition.midlet;

// What a MIDlet asks of the device that runs it: its suite's attributes, and the changes of
// state it reports itself. A runtime provides the subclass
// javax.microedition.midlet.JdkPlatformBridge, found by name so that these classes still build
// for a phone without it; without one a MIDlet has no attributes and its reports go nowhere.
abstract class PlatformBridge {
    private static PlatformBridge instance;

    PlatformBridge() {}

    static synchronized PlatformBridge get() {
        if (instance == null) {
            try {
                instance = (PlatformBridge) Class.forName(
                        "javax.microedition.midlet.JdkPlatformBridge").newInstance();
            } catch (Throwable none) {
                instance = new Headless();
            }
        }
        return instance;
    }

    // The value of the suite's attribute `key` (the JAD's, else the manifest's), or null.
    abstract String appProperty(String key);

    // `midlet` has entered the destroyed state by itself (notifyDestroyed).
    abstract void destroyed(MIDlet midlet);

    // `midlet` has paused itself (notifyPaused).
    abstract void paused(MIDlet midlet);

    // `midlet`, paused, asks to be started again.
    abstract void resumeRequested(MIDlet midlet);

    private static final class Headless extends PlatformBridge {
        String appProperty(String key) {
            return null;
        }

        void destroyed(MIDlet midlet) {}

        void paused(MIDlet midlet) {}

        void resumeRequested(MIDlet midlet) {}
    }
}
