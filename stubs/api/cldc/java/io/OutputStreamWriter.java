package java.io;

public class OutputStreamWriter extends Writer {
    private OutputStream out;
    private final boolean utf8;

    public OutputStreamWriter(OutputStream os) {
        super(os);
        out = os;
        utf8 = false;
    }

    public OutputStreamWriter(OutputStream os, String enc) throws UnsupportedEncodingException {
        super(os);
        out = os;
        utf8 = Encoding.isUtf8(enc);
    }

    private OutputStream open() throws IOException {
        if (out == null) {
            throw new IOException("Stream closed");
        }
        return out;
    }

    // A character that ISO-8859-1 lacks is written as '?'.
    public void write(int c) throws IOException {
        OutputStream os = open();
        char ch = (char) c;
        if (!utf8) {
            os.write(ch < 0x100 ? ch : '?');
        } else if (ch < 0x80) {
            os.write(ch);
        } else if (ch < 0x800) {
            os.write(0xc0 | (ch >> 6));
            os.write(0x80 | (ch & 0x3f));
        } else {
            os.write(0xe0 | (ch >> 12));
            os.write(0x80 | ((ch >> 6) & 0x3f));
            os.write(0x80 | (ch & 0x3f));
        }
    }

    public void write(char[] cbuf, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off + len > cbuf.length || off + len < 0) {
            throw new IndexOutOfBoundsException();
        }
        for (int i = 0; i < len; i++) {
            write(cbuf[off + i]);
        }
    }

    public void write(String str, int off, int len) throws IOException {
        if (off < 0 || len < 0 || off + len > str.length() || off + len < 0) {
            throw new IndexOutOfBoundsException();
        }
        for (int i = 0; i < len; i++) {
            write(str.charAt(off + i));
        }
    }

    public void flush() throws IOException {
        open().flush();
    }

    public void close() throws IOException {
        if (out != null) {
            out.close();
            out = null;
        }
    }
}
