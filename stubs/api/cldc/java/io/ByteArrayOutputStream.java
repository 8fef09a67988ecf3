package java.io;

public class ByteArrayOutputStream extends OutputStream {
    public ByteArrayOutputStream() {}

    public ByteArrayOutputStream(int size) {}

    public void write(int b) {}

    public void reset() {}

    public int size() {
        return 0;
    }

    public byte[] toByteArray() {
        return null;
    }

    public String toString() {
        return null;
    }
}
