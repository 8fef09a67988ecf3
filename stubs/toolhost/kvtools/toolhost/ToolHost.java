package kvtools.toolhost;

import java.io.BufferedInputStream;
import java.io.BufferedOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.io.PrintStream;
import java.net.StandardProtocolFamily;
import java.net.UnixDomainSocketAddress;
import java.nio.channels.Channels;
import java.nio.channels.ServerSocketChannel;
import java.nio.channels.SocketChannel;
import java.nio.charset.Charset;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * The Java tool host: one JVM that runs kvmake's Java tools for one project directory (its
 * working directory), so that they start warm.
 *
 *   java [flags] -cp toolhost.jar:ECJ:PROGUARD kvtools.toolhost.ToolHost SOCKET IDLE PROGUARD
 *   java [flags] -cp toolhost.jar:ECJ:PROGUARD kvtools.toolhost.ToolHost --train API PROGUARD
 *
 * It listens on the Unix socket SOCKET (bound under a temporary name and renamed into place, so
 * that a client that can connect finds it ready), serves each connection in a thread of its own
 * (tools still run one at a time), and ends, removing SOCKET, IDLE seconds after its last
 * connection closed (at once when IDLE is 0), or when a client asks it to stop. The second form
 * is the training run of the host's class archive (see Training).
 */
public final class ToolHost {
  private static final AtomicInteger open = new AtomicInteger();
  private static volatile long lastClosed = System.nanoTime();
  private static volatile boolean served;
  private static Path socket;
  private static long idleNanos;

  /** How long a host that nobody has connected to yet waits for its first client. */
  private static final long FIRST_CLIENT_NANOS = 60_000_000_000L;

  private ToolHost() {}

  public static void main(String[] args) throws Exception {
    if (args.length == 3 && args[0].equals("--train")) {
      Training.run(args[1], args[2]);
      return;
    }
    if (args.length != 3) {
      System.err.println("usage: ToolHost SOCKET IDLE-SECONDS PROGUARD-JAR");
      System.err.println("       ToolHost --train API-CLASSPATH PROGUARD-JAR");
      System.exit(2);
    }
    socket = Path.of(args[0]);
    idleNanos = Long.parseLong(args[1]) * 1_000_000_000L;
    Tools.proguardJar = args[2];
    Tools.trapExits();
    Path bound = socket.resolveSibling(socket.getFileName() + ".new" + ProcessHandle.current().pid());
    Files.deleteIfExists(bound);
    ServerSocketChannel server = ServerSocketChannel.open(StandardProtocolFamily.UNIX);
    server.bind(UnixDomainSocketAddress.of(bound));
    Files.move(bound, socket, StandardCopyOption.REPLACE_EXISTING, StandardCopyOption.ATOMIC_MOVE);

    Thread watch = new Thread(ToolHost::watchIdle, "idle");
    watch.setDaemon(true);
    watch.start();
    for (;;) {
      SocketChannel client = server.accept();
      served = true;
      open.incrementAndGet();
      Thread t = new Thread(() -> serve(client), "client");
      t.setDaemon(true);
      t.start();
    }
  }

  /**
   * Ends the host: the socket goes first, so that no client connects to a host on its way out.
   * Its log (SOCKET with .log for .sock, where kvmake sends its output) goes too: only a host
   * that did not end this way has something to say in it.
   */
  static void end() {
    try {
      Files.deleteIfExists(socket);
      String name = socket.getFileName().toString();
      if (name.endsWith(".sock")) {
        Files.deleteIfExists(socket.resolveSibling(name.substring(0, name.length() - 5) + ".log"));
      }
    } catch (IOException e) {
      // Nothing to do: a client finds the socket dead and removes it.
    }
    Runtime.getRuntime().halt(0);
  }

  private static void watchIdle() {
    for (;;) {
      try {
        Thread.sleep(served ? Math.max(100, Math.min(1000, idleNanos / 1_000_000)) : 1000);
      } catch (InterruptedException e) {
        return;
      }
      long quiet = System.nanoTime() - lastClosed;
      if (open.get() == 0 && quiet >= (served ? idleNanos : Math.max(idleNanos, FIRST_CLIENT_NANOS))) {
        end();
      }
    }
  }

  private static void serve(SocketChannel client) {
    try (client) {
      InputStream in = new BufferedInputStream(Channels.newInputStream(client));
      OutputStream out = new BufferedOutputStream(Channels.newOutputStream(client));
      Frames.write(out, Frames.HELLO, Long.toString(ProcessHandle.current().pid()));
      for (Frames.Frame f; (f = Frames.read(in)) != null; ) {
        if (f.type() == Frames.STOP) {
          Frames.write(out, Frames.EXIT, "0");
          end();
        }
        if (f.type() != Frames.REQUEST) return;
        request(f.words(), out);
      }
    } catch (IOException e) {
      // A client that went away or sent a broken frame is done with.
    } finally {
      lastClosed = System.nanoTime();
      if (open.decrementAndGet() == 0 && idleNanos == 0) end();
    }
  }

  /**
   * Runs one request, [tool, working directory, arguments...], and answers with its exit status,
   * or declines it when the directory is not the host's or the tool cannot run it exactly.
   */
  private static void request(List<String> words, OutputStream out) throws IOException {
    if (words.size() < 2 || !sameDirectory(words.get(1))) {
      Frames.write(out, Frames.DECLINE, "");
      return;
    }
    Charset charset = Charset.defaultCharset();
    PrintStream toolOut = new PrintStream(new Frames.Stream(out, Frames.OUT), true, charset);
    PrintStream toolErr = new PrintStream(new Frames.Stream(out, Frames.ERR), true, charset);
    Thread beat = new Thread(() -> {
      try {
        for (;;) {
          Thread.sleep(1000);
          Frames.write(out, Frames.BEAT, "");
        }
      } catch (InterruptedException | IOException e) {
        // The tool has ended, or the client has.
      }
    }, "beat");
    beat.setDaemon(true);
    beat.start();
    Integer status;
    try {
      status = Tools.run(words.get(0), words.subList(2, words.size()), toolOut, toolErr);
    } catch (Exception e) {
      status = null;
    } finally {
      beat.interrupt();
    }
    if (status == null) {
      Frames.write(out, Frames.DECLINE, "");
    } else {
      Frames.write(out, Frames.EXIT, Integer.toString(status));
    }
  }

  private static boolean sameDirectory(String dir) {
    try {
      return Path.of(dir).toRealPath().equals(Path.of("").toAbsolutePath().toRealPath());
    } catch (IOException e) {
      return false;
    }
  }
}
