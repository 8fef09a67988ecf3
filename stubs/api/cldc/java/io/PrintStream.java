package java.io;

public class PrintStream extends OutputStream {
    public PrintStream(OutputStream out) {}

    public void write(int b) {}

    public void write(byte[] buf, int off, int len) {}

    public void flush() {}

    public void close() {}

    public boolean checkError() {
        return false;
    }

    public void println() {}

    public void print(boolean x) {}

    public void println(boolean x) {}

    public void print(char x) {}

    public void println(char x) {}

    public void print(int x) {}

    public void println(int x) {}

    public void print(long x) {}

    public void println(long x) {}

    public void print(float x) {}

    public void println(float x) {}

    public void print(double x) {}

    public void println(double x) {}

    public void print(char[] x) {}

    public void println(char[] x) {}

    public void print(String x) {}

    public void println(String x) {}

    public void print(Object x) {}

    public void println(Object x) {}
}
