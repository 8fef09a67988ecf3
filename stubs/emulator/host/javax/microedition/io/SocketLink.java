package javax.microedition.io;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetSocketAddress;
import java.net.Socket;
import java.net.UnknownHostException;

/**
 * "socket://host:port" as a TCP connection, and the connections a ServerLink accepts. The
 * streams are the socket's; closing one of them leaves the other usable, and the socket is
 * closed when the connection and both streams are.
 */
final class SocketLink extends StreamLink implements SocketConnection {
    private final Socket socket;

    SocketLink(Socket socket, int mode) {
        super(mode);
        this.socket = socket;
    }

    static SocketLink connect(String host, int port, int mode, boolean timeouts)
            throws IOException {
        Socket socket = new Socket();
        try {
            socket.connect(new InetSocketAddress(host, port),
                    timeouts ? JdkPlatformBridge.TIMEOUT_MS : 0);
            if (timeouts) socket.setSoTimeout(JdkPlatformBridge.TIMEOUT_MS);
        } catch (UnknownHostException e) {
            socket.close();
            throw new ConnectionNotFoundException("unknown host: " + host);
        } catch (java.net.ConnectException e) {
            socket.close();
            throw new ConnectionNotFoundException("nothing listens at " + host + ":" + port);
        } catch (IOException | RuntimeException e) {
            socket.close();
            throw e;
        }
        return new SocketLink(socket, mode);
    }

    @Override
    InputStream input() throws IOException {
        return socket.getInputStream();
    }

    @Override
    OutputStream output() throws IOException {
        return socket.getOutputStream();
    }

    // Closing a socket's stream would close the socket and with it the other stream.
    @Override
    boolean streamsCloseThemselves() {
        return false;
    }

    @Override
    void release() throws IOException {
        socket.close();
    }

    @Override
    public void setSocketOption(byte option, int value) throws IOException {
        if (value < 0) throw new IllegalArgumentException("negative option value: " + value);
        checkOpen();
        switch (option) {
            case DELAY -> socket.setTcpNoDelay(value == 0);
            case LINGER -> socket.setSoLinger(value != 0, value);
            case KEEPALIVE -> socket.setKeepAlive(value != 0);
            case RCVBUF -> socket.setReceiveBufferSize(Math.max(1, value));
            case SNDBUF -> socket.setSendBufferSize(Math.max(1, value));
            default -> throw new IllegalArgumentException("unknown socket option: " + option);
        }
    }

    @Override
    public int getSocketOption(byte option) throws IOException {
        checkOpen();
        switch (option) {
            case DELAY:
                return socket.getTcpNoDelay() ? 0 : 1;
            case LINGER:
                return Math.max(0, socket.getSoLinger());
            case KEEPALIVE:
                return socket.getKeepAlive() ? 1 : 0;
            case RCVBUF:
                return socket.getReceiveBufferSize();
            case SNDBUF:
                return socket.getSendBufferSize();
            default:
                throw new IllegalArgumentException("unknown socket option: " + option);
        }
    }

    @Override
    public String getLocalAddress() throws IOException {
        checkOpen();
        return socket.getLocalAddress().getHostAddress();
    }

    @Override
    public int getLocalPort() throws IOException {
        checkOpen();
        return socket.getLocalPort();
    }

    @Override
    public String getAddress() throws IOException {
        checkOpen();
        return socket.getInetAddress().getHostAddress();
    }

    @Override
    public int getPort() throws IOException {
        checkOpen();
        return socket.getPort();
    }
}
