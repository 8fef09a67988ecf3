package java.io;

public class InputStreamReader extends Reader {
    private InputStream in;
    private final boolean utf8;

    public InputStreamReader(InputStream is) {
        super(is);
        in = is;
        utf8 = false;
    }

    public InputStreamReader(InputStream is, String enc) throws UnsupportedEncodingException {
        super(is);
        in = is;
        utf8 = Encoding.isUtf8(enc);
    }

    private InputStream open() throws IOException {
        if (in == null) {
            throw new IOException("Stream closed");
        }
        return in;
    }

    // One character from one to three bytes of UTF-8; a broken sequence reads as '?'.
    public int read() throws IOException {
        InputStream is = open();
        int a = is.read();
        if (a < 0x80 || !utf8) {
            return a;
        }
        int extra = (a & 0xe0) == 0xc0 ? 1 : (a & 0xf0) == 0xe0 ? 2 : -1;
        if (extra < 0) {
            return '?';
        }
        int c = a & (extra == 1 ? 0x1f : 0x0f);
        for (int i = 0; i < extra; i++) {
            int b = is.read();
            if ((b & 0xc0) != 0x80) {
                return '?';
            }
            c = (c << 6) | (b & 0x3f);
        }
        return c;
    }

    public int read(char[] cbuf, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off + len > cbuf.length || off + len < 0) {
            throw new IndexOutOfBoundsException();
        }
        int n = 0;
        while (n < len) {
            int c = read();
            if (c == -1) {
                return n == 0 ? -1 : n;
            }
            cbuf[off + n++] = (char) c;
            if (open().available() <= 0) {
                break;
            }
        }
        return n;
    }

    public long skip(long n) throws IOException {
        return super.skip(n);
    }

    public boolean ready() throws IOException {
        return open().available() > 0;
    }

    public boolean markSupported() {
        return in != null && in.markSupported();
    }

    public void mark(int readAheadLimit) throws IOException {
        if (!markSupported()) {
            throw new IOException("mark() not supported");
        }
        // Each character takes at most three bytes.
        in.mark(readAheadLimit * 3);
    }

    public void reset() throws IOException {
        open().reset();
    }

    public void close() throws IOException {
        if (in != null) {
            in.close();
            in = null;
        }
    }
}
