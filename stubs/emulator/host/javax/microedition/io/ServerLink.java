package javax.microedition.io;

import java.io.IOException;
import java.net.InetAddress;
import java.net.ServerSocket;
import java.net.Socket;

/**
 * "socket://:port" listens on that port of every interface ("socket://:" on a free one); each
 * acceptAndOpen waits for the next caller and gives its connection, for reading and writing.
 */
final class ServerLink implements ServerSocketConnection {
    private final ServerSocket server;
    private volatile boolean closed;

    ServerLink(int port) throws IOException {
        server = new ServerSocket(port);
    }

    @Override
    public StreamConnection acceptAndOpen() throws IOException {
        checkOpen();
        Socket socket = server.accept();
        return new SocketLink(socket, Connector.READ_WRITE);
    }

    // The address others reach this device at: a listener on every interface reports the
    // host's own address rather than the wildcard.
    @Override
    public String getLocalAddress() throws IOException {
        checkOpen();
        InetAddress bound = server.getInetAddress();
        if (!bound.isAnyLocalAddress()) return bound.getHostAddress();
        try {
            return InetAddress.getLocalHost().getHostAddress();
        } catch (IOException e) {
            return InetAddress.getLoopbackAddress().getHostAddress();
        }
    }

    @Override
    public int getLocalPort() throws IOException {
        checkOpen();
        return server.getLocalPort();
    }

    @Override
    public void close() throws IOException {
        closed = true;
        server.close();
    }

    private void checkOpen() throws IOException {
        if (closed) throw new IOException("the connection is closed");
    }
}
