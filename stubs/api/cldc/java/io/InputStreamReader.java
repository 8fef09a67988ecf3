package java.io;

public class InputStreamReader extends Reader {
    public InputStreamReader(InputStream is) {}

    public InputStreamReader(InputStream is, String enc) throws UnsupportedEncodingException {}

    public int read(char[] cbuf, int off, int len) throws IOException {
        return -1;
    }

    public void close() throws IOException {}
}
