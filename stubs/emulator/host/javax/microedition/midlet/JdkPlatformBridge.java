package javax.microedition.midlet;

import java.util.Map;

/**
 * The MIDlet's device on the JDK: the suite's attributes as the emulator read them, and a
 * listener that hears what the MIDlet reports of itself. Also the runtime's way to call the
 * protected life-cycle methods. Loaded by name by {@link PlatformBridge#get()}.
 */
public class JdkPlatformBridge extends PlatformBridge {
    /** Hears the changes of state a MIDlet reports itself; called on the MIDlet's thread. */
    public interface Listener {
        void destroyed(MIDlet midlet);

        void paused(MIDlet midlet);

        void resumeRequested(MIDlet midlet);
    }

    private static volatile Map<String, String> attributes = Map.of();
    private static volatile Listener listener;

    public JdkPlatformBridge() {}

    /** The suite's attributes, the JAD's taking the place of the manifest's of the same name. */
    public static void setAttributes(Map<String, String> suiteAttributes) {
        attributes = Map.copyOf(suiteAttributes);
    }

    public static void setListener(Listener l) {
        listener = l;
    }

    public static void startApp(MIDlet midlet) throws MIDletStateChangeException {
        midlet.startApp();
    }

    public static void pauseApp(MIDlet midlet) {
        midlet.pauseApp();
    }

    public static void destroyApp(MIDlet midlet, boolean unconditional)
            throws MIDletStateChangeException {
        midlet.destroyApp(unconditional);
    }

    @Override
    String appProperty(String key) {
        return attributes.get(key);
    }

    @Override
    void destroyed(MIDlet midlet) {
        Listener l = listener;
        if (l != null) l.destroyed(midlet);
    }

    @Override
    void paused(MIDlet midlet) {
        Listener l = listener;
        if (l != null) l.paused(midlet);
    }

    @Override
    void resumeRequested(MIDlet midlet) {
        Listener l = listener;
        if (l != null) l.resumeRequested(midlet);
    }
}
