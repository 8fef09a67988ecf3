package javax.microedition.io;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

// The runtime has no protocol handlers yet: every well-formed name is refused the way a phone
// refuses a protocol it lacks, so a game sees the failure its own error handling expects.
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
        throw new ConnectionNotFoundException("unsupported protocol: " + scheme(name));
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

    // Returns the protocol of "scheme:target"; a name without one is malformed.
    private static String scheme(String name) {
        int colon = name.indexOf(':');
        if (colon <= 0) {
            throw new IllegalArgumentException("malformed connection name: " + name);
        }
        return name.substring(0, colon);
    }
}
