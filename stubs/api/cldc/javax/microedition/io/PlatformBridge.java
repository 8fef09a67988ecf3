package javax.microedition.io;

import java.io.IOException;

// How Connector reaches the device's network and files. A runtime provides the subclass
// javax.microedition.io.JdkPlatformBridge, found by name so that these classes still build for a
// phone without it; without one no protocol is there, and every name is refused the way a phone
// refuses a protocol it lacks.
abstract class PlatformBridge {
    private static PlatformBridge instance;

    PlatformBridge() {}

    static synchronized PlatformBridge get() {
        if (instance == null) {
            try {
                instance = (PlatformBridge) Class.forName(
                        "javax.microedition.io.JdkPlatformBridge").newInstance();
            } catch (Throwable none) {
                instance = new Unconnected();
            }
        }
        return instance;
    }

    // Opens the connection NAME, whose protocol is PROTOCOL (in lower case), for MODE (one of
    // Connector's READ, WRITE and READ_WRITE). TIMEOUTS asks for InterruptedIOException when the
    // other end is silent for too long. Throws ConnectionNotFoundException for a protocol or
    // target that is not there, IllegalArgumentException for a malformed name, and
    // SecurityException for a target the suite may not reach.
    abstract Connection open(String protocol, String name, int mode, boolean timeouts)
            throws IOException;

    private static final class Unconnected extends PlatformBridge {
        Connection open(String protocol, String name, int mode, boolean timeouts)
                throws IOException {
            throw new ConnectionNotFoundException("unsupported protocol: " + protocol);
        }
    }
}
