package javax.microedition.io;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// Names are "protocol:target"; the device's PlatformBridge opens them by protocol.
public class Connector {
    public static final int READ = 1;
    public static final int WRITE = 2;
    public static final int READ_WRITE = 3;

    Connector() {}

    public static Connection open(String name) throws IOException {
        return open(name, READ_WRITE, false);
    }

    public static Connection open(String name, int mode) throws IOException {
        return open(name, mode, false);
    }

    public static Connection open(String name, int mode, boolean timeouts) throws IOException {
        if (mode != READ && mode != WRITE && mode != READ_WRITE) {
            throw new IllegalArgumentException("illegal mode: " + mode);
        }
        String protocol = scheme(name);
        return PlatformBridge.get().open(protocol.toLowerCase(), name, mode, timeouts);
    }

    public static DataInputStream openDataInputStream(String name) throws IOException {
        InputConnection connection = inputConnection(name);
        try {
            return connection.openDataInputStream();
        } finally {
            connection.close();
        }
    }

    public static DataOutputStream openDataOutputStream(String name) throws IOException {
        OutputConnection connection = outputConnection(name);
        try {
            return connection.openDataOutputStream();
        } finally {
            connection.close();
        }
    }

    public static InputStream openInputStream(String name) throws IOException {
        InputConnection connection = inputConnection(name);
        try {
            return connection.openInputStream();
        } finally {
            connection.close();
        }
    }

    public static OutputStream openOutputStream(String name) throws IOException {
        OutputConnection connection = outputConnection(name);
        try {
            return connection.openOutputStream();
        } finally {
            connection.close();
        }
    }

    // A stream outlives the connection it came from, so the helpers above close the connection
    // as soon as its stream is open.
    private static InputConnection inputConnection(String name) throws IOException {
        Connection connection = open(name, READ);
        if (!(connection instanceof InputConnection)) {
            connection.close();
            throw new IllegalArgumentException("not an input connection: " + name);
        }
        return (InputConnection) connection;
    }

    private static OutputConnection outputConnection(String name) throws IOException {
        Connection connection = open(name, WRITE);
        if (!(connection instanceof OutputConnection)) {
            connection.close();
            throw new IllegalArgumentException("not an output connection: " + name);
        }
        return (OutputConnection) connection;
    }

    // Returns the protocol of "scheme:target": a letter, then letters, digits, '+', '-' and
    // '.'; a name without one is malformed.
    private static String scheme(String name) {
        if (name == null) {
            throw new IllegalArgumentException("no connection name");
        }
        int colon = name.indexOf(':');
        if (colon <= 0) {
            throw new IllegalArgumentException("malformed connection name: " + name);
        }
        for (int i = 0; i < colon; i++) {
            char c = name.charAt(i);
            boolean letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            boolean other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
            if (!letter && (i == 0 || !other)) {
                throw new IllegalArgumentException("malformed connection name: " + name);
            }
        }
        return name.substring(0, colon);
    }
}
