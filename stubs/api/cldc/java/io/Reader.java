package java.io;

public abstract class Reader {
    protected Object lock;

    protected Reader() {
        lock = this;
    }

    protected Reader(Object lock) {
        this.lock = lock;
    }

    public int read() throws IOException {
        return -1;
    }

    public int read(char[] cbuf) throws IOException {
        return -1;
    }

    public abstract int read(char[] cbuf, int off, int len) throws IOException;

    public long skip(long n) throws IOException {
        return 0;
    }

    public boolean ready() throws IOException {
        return false;
    }

    public abstract void close() throws IOException;
}
