package com.example.scores.net;

import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

import javax.microedition.io.Connector;
import javax.microedition.io.HttpConnection;

import com.example.scores.store.Score;

/**
 * The world table on the studio's server: posts the phone's table and reports the rank the
 * server gives back. A connection can take long and may ask the user first, so it runs on a
 * thread of its own and never on the display's.
 */
public final class WorldTable implements Runnable {
    /** Told, on the connecting thread, what came of it. */
    public interface Report {
        void worldTableDone(String message);
    }

    private final String url;
    private final Score[] scores;
    private final Report report;

    public WorldTable(String url, Score[] scores, Report report) {
        this.url = url;
        this.scores = scores;
        this.report = report;
    }

    public void run() {
        String message;
        try {
            message = "World record: " + best() + "\n" + post();
        } catch (IOException e) {
            message = "The world table cannot be reached (" + e.getMessage() + ")";
        } catch (SecurityException e) {
            message = "Going on line was not allowed";
        }
        report.worldTableDone(message);
    }

    /** The world record as the server words it: the first line of the answer to a GET. */
    private String best() throws IOException {
        HttpConnection http = (HttpConnection) Connector.open(url + "?best");
        try {
            expectOk(http);
            DataInputStream in = http.openDataInputStream();
            try {
                StringBuffer line = new StringBuffer();
                long length = http.getLength();
                for (int c = in.read(); c != -1 && c != '\n' && line.length() < 80; c = in.read()) {
                    line.append((char) c);
                    if (length >= 0 && line.length() >= length) {
                        break;
                    }
                }
                return line.toString();
            } finally {
                in.close();
            }
        } finally {
            http.close();
        }
    }

    /** Posts the table: a count, then name and points of each entry; returns the rank message. */
    private String post() throws IOException {
        HttpConnection http =
                (HttpConnection) Connector.open(url, Connector.READ_WRITE, true);
        try {
            http.setRequestMethod(HttpConnection.POST);
            http.setRequestProperty("Content-Type", "application/octet-stream");
            http.setRequestProperty("User-Agent", "Profile/MIDP-2.0 Configuration/CLDC-1.1");
            DataOutputStream out = http.openDataOutputStream();
            try {
                out.writeShort(scores.length);
                for (int i = 0; i < scores.length; i++) {
                    out.writeUTF(scores[i].getName());
                    out.writeInt(scores[i].getPoints());
                }
                out.flush();
            } finally {
                out.close();
            }
            expectOk(http);
            DataInputStream in = http.openDataInputStream();
            try {
                return in.readUTF();
            } finally {
                in.close();
            }
        } finally {
            http.close();
        }
    }

    private static void expectOk(HttpConnection http) throws IOException {
        int status = http.getResponseCode();
        if (status != HttpConnection.HTTP_OK) {
            throw new IOException("HTTP " + status + " " + http.getResponseMessage());
        }
    }
}
