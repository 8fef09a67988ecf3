package com.example.scores.store;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

/** One entry of the table, and its form as a record: a format byte, name, points and time. */
public final class Score {
    private static final int FORMAT = 1;

    private final String name;
    private final int points;
    private final long when;

    public Score(String name, int points, long when) {
        this.name = name;
        this.points = points;
        this.when = when;
    }

    public String getName() {
        return name;
    }

    public int getPoints() {
        return points;
    }

    /** When it was played, in milliseconds since 1970 (System.currentTimeMillis). */
    public long getWhen() {
        return when;
    }

    public byte[] toBytes() throws IOException {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        out.writeByte(FORMAT);
        out.writeUTF(name);
        out.writeInt(points);
        out.writeLong(when);
        out.close();
        return bytes.toByteArray();
    }

    /** The score of a record that toBytes wrote; an IOException for anything else. */
    public static Score fromBytes(byte[] record) throws IOException {
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(record));
        try {
            int format = in.readUnsignedByte();
            if (format != FORMAT) {
                throw new IOException("score record of format " + format);
            }
            return new Score(in.readUTF(), in.readInt(), in.readLong());
        } finally {
            in.close();
        }
    }
}
