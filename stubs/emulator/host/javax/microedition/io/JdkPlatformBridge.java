package javax.microedition.io;

import java.io.IOException;

/**
 * The device's network and files when Connector runs on the JDK: http and https (HttpLink),
 * socket clients and listeners (SocketLink, ServerLink) and files in the sandbox (FileLink).
 * Datagrams, serial ports and everything else are not there. Loaded by name by
 * {@link PlatformBridge#get()}.
 */
public class JdkPlatformBridge extends PlatformBridge {
    /** How long a connection opened with timeouts waits for the other end. */
    static final int TIMEOUT_MS = 30_000;

    public JdkPlatformBridge() {}

    @Override
    Connection open(String protocol, String name, int mode, boolean timeouts)
            throws IOException {
        switch (protocol) {
            case "http":
                return new HttpLink(name, mode, timeouts);
            case "https":
                return new HttpsLink(name, mode, timeouts);
            case "socket":
                return socket(name, mode, timeouts);
            case "file":
                if (!name.regionMatches(true, 0, "file://", 0, 7)) {
                    throw new IllegalArgumentException("malformed file name: " + name);
                }
                return new FileLink(name, mode);
            default:
                throw new ConnectionNotFoundException("unsupported protocol: " + protocol);
        }
    }

    // "socket://host:port" connects; "socket://:port" and "socket://:" listen.
    private static Connection socket(String name, int mode, boolean timeouts) throws IOException {
        if (!name.regionMatches(true, 0, "socket://", 0, 9)) {
            throw new IllegalArgumentException("malformed socket name: " + name);
        }
        String target = name.substring(9);
        int colon = target.lastIndexOf(':');
        if (colon < 0) throw new IllegalArgumentException("no port in " + name);
        String host = target.substring(0, colon);
        if (host.startsWith("[") && host.endsWith("]")) host = host.substring(1, host.length() - 1);
        String portText = target.substring(colon + 1);
        int port;
        if (portText.isEmpty() && host.isEmpty()) {
            port = 0;
        } else {
            try {
                port = Integer.parseInt(portText);
            } catch (NumberFormatException e) {
                throw new IllegalArgumentException("bad port in " + name);
            }
            if (port < 0 || port > 65535 || (port == 0 && !host.isEmpty())) {
                throw new IllegalArgumentException("bad port in " + name);
            }
        }
        if (host.isEmpty()) return new ServerLink(port);
        return SocketLink.connect(host, port, mode, timeouts);
    }
}
