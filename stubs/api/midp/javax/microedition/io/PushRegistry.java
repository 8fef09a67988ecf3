package javax.microedition.io;

import java.io.IOException;
import javax.microedition.midlet.MIDlet;

// A push registration or an alarm asks the device to start a MIDlet while it is not running.
// The runtime runs one MIDlet for as long as the game lasts and starts nothing by itself, so it
// supports neither kind and never has anything registered.
public class PushRegistry {
    PushRegistry() {}

    public static void registerConnection(String connection, String midlet, String filter)
            throws ClassNotFoundException, IOException {
        checkMidlet(midlet);
        if (connection == null || filter == null) {
            throw new IllegalArgumentException("connection and filter are required");
        }
        throw new ConnectionNotFoundException("no push delivery for " + connection);
    }

    public static boolean unregisterConnection(String connection) {
        return false;
    }

    public static String[] listConnections(boolean available) {
        return new String[0];
    }

    public static String getMIDlet(String connection) {
        return null;
    }

    public static String getFilter(String connection) {
        return null;
    }

    public static long registerAlarm(String midlet, long time)
            throws ClassNotFoundException, ConnectionNotFoundException {
        checkMidlet(midlet);
        throw new ConnectionNotFoundException("no alarm-based launch");
    }

    // Only a MIDlet of the running suite can be named to be started.
    private static void checkMidlet(String midlet) throws ClassNotFoundException {
        if (midlet == null) {
            throw new ClassNotFoundException("no MIDlet named");
        }
        if (!MIDlet.class.isAssignableFrom(Class.forName(midlet))) {
            throw new ClassNotFoundException(midlet + " is not a MIDlet");
        }
    }
}
