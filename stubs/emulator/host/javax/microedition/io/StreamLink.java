package javax.microedition.io;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.FilterInputStream;
import java.io.FilterOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * What the stream connections share: a connection gives at most one input and one output
 * stream, each only when its mode allows, and none once it is closed. The streams outlive the
 * connection's close: what the connection holds is released when it is closed and its streams
 * are too, which is what lets Connector.openInputStream close the connection and hand on the
 * stream.
 */
abstract class StreamLink implements StreamConnection {
    private final int mode;
    private boolean closed;
    private boolean released;
    private boolean inputOpened;
    private boolean outputOpened;
    private int openStreams;

    StreamLink(int mode) {
        this.mode = mode;
    }

    /** The stream to read; called once, on an open connection that may be read. */
    abstract InputStream input() throws IOException;

    /** The stream to write; called once, on an open connection that may be written. */
    abstract OutputStream output() throws IOException;

    /** Whether closing one of the streams closes the stream beneath, or only release() does. */
    boolean streamsCloseThemselves() {
        return true;
    }

    /** Gives back what the connection holds, once it and its streams are closed. */
    abstract void release() throws IOException;

    @Override
    public synchronized InputStream openInputStream() throws IOException {
        checkOpen();
        if ((mode & Connector.READ) == 0) throw new IOException("not opened for reading");
        if (inputOpened) throw new IOException("the input stream is already open");
        InputStream raw = input();
        inputOpened = true;
        openStreams++;
        return new TrackedInput(raw);
    }

    @Override
    public DataInputStream openDataInputStream() throws IOException {
        return new DataInputStream(openInputStream());
    }

    @Override
    public synchronized OutputStream openOutputStream() throws IOException {
        checkOpen();
        if ((mode & Connector.WRITE) == 0) throw new IOException("not opened for writing");
        if (outputOpened) throw new IOException("the output stream is already open");
        OutputStream raw = output();
        outputOpened = true;
        openStreams++;
        return new TrackedOutput(raw);
    }

    @Override
    public DataOutputStream openDataOutputStream() throws IOException {
        return new DataOutputStream(openOutputStream());
    }

    @Override
    public void close() throws IOException {
        synchronized (this) {
            if (closed) return;
            closed = true;
        }
        releaseIfDone();
    }

    synchronized boolean isClosed() {
        return closed;
    }

    void checkOpen() throws IOException {
        if (isClosed()) throw new IOException("the connection is closed");
    }

    private void streamClosed() throws IOException {
        synchronized (this) {
            openStreams--;
        }
        releaseIfDone();
    }

    private void releaseIfDone() throws IOException {
        synchronized (this) {
            if (!closed || openStreams > 0 || released) return;
            released = true;
        }
        release();
    }

    private final class TrackedInput extends FilterInputStream {
        private boolean done;

        TrackedInput(InputStream raw) {
            super(raw);
        }

        @Override
        public void close() throws IOException {
            if (done) return;
            done = true;
            try {
                if (streamsCloseThemselves()) in.close();
            } finally {
                streamClosed();
            }
        }
    }

    private final class TrackedOutput extends FilterOutputStream {
        private boolean done;

        TrackedOutput(OutputStream raw) {
            super(raw);
        }

        // FilterOutputStream would write the bytes one at a time.
        @Override
        public void write(byte[] b, int off, int len) throws IOException {
            if (done) throw new IOException("the stream is closed");
            out.write(b, off, len);
        }

        @Override
        public void write(int b) throws IOException {
            if (done) throw new IOException("the stream is closed");
            out.write(b);
        }

        @Override
        public void close() throws IOException {
            if (done) return;
            done = true;
            try {
                if (streamsCloseThemselves()) out.close();
                else out.flush();
            } finally {
                streamClosed();
            }
        }
    }
}
