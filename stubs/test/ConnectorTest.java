import com.sun.net.httpserver.HttpExchange;
import com.sun.net.httpserver.HttpServer;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.InetAddress;
import java.net.InetSocketAddress;
import java.net.ServerSocket;
import java.net.Socket;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ArrayBlockingQueue;
import java.util.concurrent.BlockingQueue;
import java.util.concurrent.TimeUnit;
import javax.microedition.io.Connection;
import javax.microedition.io.ConnectionNotFoundException;
import javax.microedition.io.Connector;
import javax.microedition.io.ContentConnection;
import javax.microedition.io.HttpConnection;
import javax.microedition.io.ServerSocketConnection;
import javax.microedition.io.SocketConnection;
import javax.microedition.io.StreamConnection;

// Connections as a game opens them: HTTP against a server on 127.0.0.1, sockets both ways, files
// in the sandbox, and the names that are refused. Nothing leaves the machine.
public class ConnectorTest {
    interface Action {
        void run() throws Exception;
    }

    static final List<String> failures = new ArrayList<>();

    static void check(boolean ok, String what) {
        if (!ok) failures.add(what);
    }

    static void expect(Class<? extends Throwable> type, String what, Action action) {
        try {
            action.run();
            failures.add(what + ": no " + type.getSimpleName());
        } catch (Throwable t) {
            if (!type.isInstance(t)) failures.add(what + ": " + t + " instead of " + type.getSimpleName());
        }
    }

    static String read(InputStream in) throws IOException {
        try (in) {
            return new String(in.readAllBytes(), StandardCharsets.UTF_8);
        }
    }

    static final BlockingQueue<String> received = new ArrayBlockingQueue<>(10);

    public static void main(String[] args) throws Exception {
        Path sandbox = Files.createTempDirectory("connector-test");
        System.setProperty("kvtools.files", sandbox.resolve("files").toString());
        HttpServer server = HttpServer.create(new InetSocketAddress(InetAddress.getLoopbackAddress(), 0), 0);
        server.createContext("/", ConnectorTest::answer);
        server.start();
        String base = "http://127.0.0.1:" + server.getAddress().getPort();
        try {
            http(base);
            sockets();
            files(sandbox);
            refused();
        } catch (Exception e) {
            e.printStackTrace();
            failures.add("threw " + e);
        } finally {
            server.stop(0);
        }
        try (var files = Files.walk(sandbox)) {
            files.sorted(java.util.Comparator.reverseOrder()).forEach(f -> f.toFile().delete());
        }
        for (String f : failures) System.out.println("FAIL: " + f);
        System.exit(failures.isEmpty() ? 0 : 1);
    }

    // /hello answers "hello", /echo the method, a request header and the body, /moved redirects,
    // /sink records what it was sent; anything else is 404 with a body.
    static void answer(HttpExchange x) throws IOException {
        String path = x.getRequestURI().getPath();
        byte[] body;
        int code = 200;
        String requestBody = read(x.getRequestBody());
        switch (path) {
            case "/hello" -> {
                x.getResponseHeaders().add("Content-Type", "text/plain");
                x.getResponseHeaders().add("X-Count", "42");
                x.getResponseHeaders().add("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
                body = "hello".getBytes(StandardCharsets.UTF_8);
            }
            case "/echo" -> body = (x.getRequestMethod() + " " + x.getRequestHeaders().getFirst("X-Game")
                    + " " + x.getRequestURI().getRawQuery() + " " + requestBody)
                    .getBytes(StandardCharsets.UTF_8);
            case "/moved" -> {
                x.getResponseHeaders().add("Location", "/hello");
                code = 302;
                body = new byte[0];
            }
            case "/sink" -> {
                received.add(x.getRequestMethod() + " " + requestBody);
                body = new byte[0];
            }
            default -> {
                code = 404;
                body = "missing".getBytes(StandardCharsets.UTF_8);
            }
        }
        x.sendResponseHeaders(code, body.length == 0 ? -1 : body.length);
        try (OutputStream out = x.getResponseBody()) {
            out.write(body);
        }
    }

    static void http(String base) throws Exception {
        HttpConnection get = (HttpConnection) Connector.open(base + "/hello?a=1#top");
        check(get.getProtocol().equals("http") && get.getHost().equals("127.0.0.1")
                && get.getFile().equals("/hello") && get.getQuery().equals("a=1")
                && get.getRef().equals("top") && get.getURL().equals(base + "/hello?a=1#top")
                && get.getRequestMethod().equals(HttpConnection.GET),
                "the parts of an HTTP name");
        get.setRequestProperty("X-Game", "demo");
        check("demo".equals(get.getRequestProperty("X-Game")), "a request property reads back");
        check(get.getResponseCode() == HttpConnection.HTTP_OK
                && "OK".equals(get.getResponseMessage()), "GET answers 200 OK");
        expect(java.io.IOException.class, "setting a property once connected",
                () -> get.setRequestProperty("X-Late", "1"));
        expect(java.io.IOException.class, "setting the method once connected",
                () -> get.setRequestMethod(HttpConnection.POST));
        check(get.getLength() == 5 && "text/plain".equals(get.getType())
                && "42".equals(get.getHeaderField("x-count"))
                && get.getHeaderFieldInt("X-Count", -1) == 42
                && get.getHeaderFieldInt("X-None", -1) == -1
                && get.getLastModified() == 784111777000L, "response headers: " + get.getType());
        boolean indexed = false;
        for (int i = 0; get.getHeaderFieldKey(i) != null; i++) {
            indexed |= get.getHeaderFieldKey(i).equalsIgnoreCase("X-Count")
                    && get.getHeaderField(i).equals("42");
        }
        check(indexed, "headers by index");
        InputStream in = get.openInputStream();
        expect(IOException.class, "a second input stream", get::openInputStream);
        get.close();
        check(read(in).equals("hello"), "the body reads after the connection is closed");
        expect(IOException.class, "the response code once closed", get::getResponseCode);
        expect(IOException.class, "a stream once closed", get::openOutputStream);

        HttpConnection post = (HttpConnection) Connector.open(base + "/echo?x=y");
        post.setRequestMethod(HttpConnection.POST);
        post.setRequestProperty("X-Game", "demo");
        try (DataOutputStream out = post.openDataOutputStream()) {
            out.write("score=10".getBytes(StandardCharsets.UTF_8));
        }
        check(read(post.openInputStream()).equals("POST demo x=y score=10"),
                "POST sends the method, the properties and the body");
        post.close();
        expect(IOException.class, "an unknown request method",
                () -> ((HttpConnection) Connector.open(base + "/echo")).setRequestMethod("PUT"));

        HttpConnection missing = (HttpConnection) Connector.open(base + "/nothing");
        check(missing.getResponseCode() == HttpConnection.HTTP_NOT_FOUND
                && read(missing.openInputStream()).equals("missing"), "404 with its body");
        missing.close();
        HttpConnection moved = (HttpConnection) Connector.open(base + "/moved");
        check(moved.getResponseCode() == HttpConnection.HTTP_MOVED_TEMP
                && moved.getHeaderField("Location").endsWith("/hello"),
                "a redirection reaches the game");
        moved.close();

        check(read(Connector.openInputStream(base + "/hello")).equals("hello"),
                "Connector.openInputStream over HTTP");
        try (DataInputStream data = Connector.openDataInputStream(base + "/hello")) {
            check(data.readByte() == 'h', "Connector.openDataInputStream over HTTP");
        }
        // Written and closed without a look at the answer: still sent.
        HttpConnection sink = (HttpConnection) Connector.open(base + "/sink", Connector.READ_WRITE);
        sink.setRequestMethod(HttpConnection.POST);
        OutputStream out = sink.openOutputStream();
        sink.close();
        out.write("late".getBytes(StandardCharsets.UTF_8));
        out.close();
        check("POST late".equals(received.poll(10, TimeUnit.SECONDS)),
                "a request is sent when its stream and connection are closed");
    }

    static void sockets() throws Exception {
        try (ServerSocket echo = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            Thread t = new Thread(() -> {
                try (Socket s = echo.accept()) {
                    s.getInputStream().transferTo(s.getOutputStream());
                } catch (IOException ignored) {
                }
            });
            t.start();
            SocketConnection c = (SocketConnection) Connector.open("socket://127.0.0.1:" + echo.getLocalPort());
            check(c.getAddress().equals("127.0.0.1") && c.getPort() == echo.getLocalPort()
                    && c.getLocalPort() > 0, "a socket's addresses");
            c.setSocketOption(SocketConnection.DELAY, 0);
            c.setSocketOption(SocketConnection.KEEPALIVE, 1);
            check(c.getSocketOption(SocketConnection.DELAY) == 0
                    && c.getSocketOption(SocketConnection.KEEPALIVE) == 1, "socket options");
            expect(IllegalArgumentException.class, "an unknown socket option",
                    () -> c.setSocketOption((byte) 99, 1));
            expect(IllegalArgumentException.class, "a negative option value",
                    () -> c.setSocketOption(SocketConnection.LINGER, -1));
            DataOutputStream out = c.openDataOutputStream();
            DataInputStream in = c.openDataInputStream();
            out.writeUTF("ping");
            out.flush();
            check(in.readUTF().equals("ping"), "a socket echoes");
            in.close();
            out.writeInt(7); // closing the input stream leaves the output one usable
            out.close();
            c.close();
            t.join(10_000);
        }

        ServerSocketConnection listener = (ServerSocketConnection) Connector.open("socket://:");
        int port = listener.getLocalPort();
        check(port > 0 && listener.getLocalAddress() != null, "a listener on a free port");
        Thread caller = new Thread(() -> {
            try (Socket s = new Socket(InetAddress.getLoopbackAddress(), port)) {
                s.getOutputStream().write(new byte[] {1, 2, 3});
                s.getInputStream().read();
            } catch (IOException ignored) {
            }
        });
        caller.start();
        StreamConnection accepted = listener.acceptAndOpen();
        byte[] got = new DataInputStream(accepted.openInputStream()).readNBytes(3);
        check(got.length == 3 && got[2] == 3, "an accepted connection reads its caller");
        OutputStream reply = accepted.openOutputStream();
        reply.write(9);
        reply.close();
        accepted.close();
        listener.close();
        caller.join(10_000);

        int closedPort;
        try (ServerSocket s = new ServerSocket(0, 1, InetAddress.getLoopbackAddress())) {
            closedPort = s.getLocalPort();
        }
        expect(ConnectionNotFoundException.class, "a port nothing listens on",
                () -> Connector.open("socket://127.0.0.1:" + closedPort));
    }

    static void files(Path sandbox) throws Exception {
        try (DataOutputStream out = Connector.openDataOutputStream("file:///saves/slot 1.dat")) {
            out.writeUTF("level 3");
        }
        check(Files.isRegularFile(sandbox.resolve("files/saves/slot 1.dat")),
                "a file is written inside the sandbox");
        try (DataInputStream in = Connector.openDataInputStream("file://localhost/saves/slot%201.dat")) {
            check(in.readUTF().equals("level 3"), "a file reads back");
        }
        Files.writeString(sandbox.resolve("files/notes.txt"), "abc");
        ContentConnection c = (ContentConnection) Connector.open("file:///notes.txt", Connector.READ);
        check(c.getLength() == 3 && "text/plain".equals(c.getType()), "a file's length and type");
        expect(IOException.class, "writing a file opened for reading", c::openOutputStream);
        c.close();
        expect(ConnectionNotFoundException.class, "reading a missing file",
                () -> Connector.openInputStream("file:///none.txt"));
        Files.writeString(sandbox.resolve("secret.txt"), "secret");
        Files.createSymbolicLink(sandbox.resolve("files/link"), sandbox);
        String[] outside = {"file:///../secret.txt", "file://../secret.txt",
            "file:///saves/../../secret.txt", "file:///%2e%2e/secret.txt", "file:///link/secret.txt"};
        for (String name : outside) {
            expect(SecurityException.class, name, () -> Connector.openInputStream(name));
        }
    }

    static void refused() {
        String[] missing = {"datagram://:5000", "comm:0;baudrate=9600", "sms://+5550000", "foo://bar"};
        for (String name : missing) {
            expect(ConnectionNotFoundException.class, name, () -> Connector.open(name));
        }
        String[] malformed = {"nocolon", ":nothing", "1abc:x", "http://", "socket://host",
            "socket://host:port", "socket://host:70000"};
        for (String name : malformed) {
            expect(IllegalArgumentException.class, name, () -> Connector.open(name));
        }
        expect(IllegalArgumentException.class, "no name", () -> Connector.open(null));
        for (int mode : new int[] {0, 4, -1}) {
            expect(IllegalArgumentException.class, "mode " + mode,
                    () -> Connector.open("socket://127.0.0.1:1", mode));
        }
    }
}
