package kvtools.toolhost;

import java.io.EOFException;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * The frames kvmake and the host exchange over the socket: one type byte, the payload's length
 * as four bytes (most significant first) and the payload. kvmake sends a request (R) or a stop
 * (S); the host answers with its process id (H) at once, then with a tool's standard output (O)
 * and standard error (E) as they are written, a sign of life (B) while a tool runs, and at the
 * end either the exit status (X) or a refusal (D) that leaves the command to kvmake.
 */
final class Frames {
  static final byte REQUEST = 'R';
  static final byte STOP = 'S';
  static final byte HELLO = 'H';
  static final byte OUT = 'O';
  static final byte ERR = 'E';
  static final byte BEAT = 'B';
  static final byte EXIT = 'X';
  static final byte DECLINE = 'D';

  /** Kept well above any command line and below what a broken peer could make us allocate. */
  static final int MOST = 1 << 24;

  private Frames() {}

  /** One frame as read. */
  record Frame(byte type, byte[] payload) {
    /** The payload as strings, each ended by a NUL byte. */
    List<String> words() {
      List<String> words = new ArrayList<>();
      int start = 0;
      for (int i = 0; i < payload.length; ++i) {
        if (payload[i] == 0) {
          words.add(new String(payload, start, i - start, StandardCharsets.UTF_8));
          start = i + 1;
        }
      }
      return words;
    }
  }

  /** Reads one frame; null at a clean end of the stream, EOFException in the middle of one. */
  static Frame read(InputStream in) throws IOException {
    int type = in.read();
    if (type < 0) return null;
    byte[] head = in.readNBytes(4);
    if (head.length < 4) throw new EOFException("cut frame");
    int length = ((head[0] & 0xff) << 24) | ((head[1] & 0xff) << 16) | ((head[2] & 0xff) << 8)
        | (head[3] & 0xff);
    if (length < 0 || length > MOST) throw new IOException("frame too long");
    byte[] payload = in.readNBytes(length);
    if (payload.length < length) throw new EOFException("cut frame");
    return new Frame((byte) type, payload);
  }

  /** Writes one frame whole and flushes it; frames of several threads never interleave. */
  static void write(OutputStream out, byte type, byte[] data, int offset, int length)
      throws IOException {
    synchronized (out) {
      byte[] head = {type, (byte) (length >>> 24), (byte) (length >>> 16), (byte) (length >>> 8),
          (byte) length};
      out.write(head);
      out.write(data, offset, length);
      out.flush();
    }
  }

  static void write(OutputStream out, byte type, String text) throws IOException {
    byte[] data = text.getBytes(StandardCharsets.UTF_8);
    write(out, type, data, 0, data.length);
  }

  /** A tool's output stream: every write goes out as a frame of `type` as it happens. */
  static final class Stream extends OutputStream {
    private final OutputStream socket;
    private final byte type;
    private volatile boolean broken;

    Stream(OutputStream socket, byte type) {
      this.socket = socket;
      this.type = type;
    }

    @Override
    public void write(int b) {
      write(new byte[] {(byte) b}, 0, 1);
    }

    @Override
    public void write(byte[] b, int off, int len) {
      if (broken || len == 0) return;
      try {
        Frames.write(socket, type, b, off, len);
      } catch (IOException e) {
        // kvmake went away: the tool finishes unheard, as a tool does whose reader closed.
        broken = true;
      }
    }
  }
}
