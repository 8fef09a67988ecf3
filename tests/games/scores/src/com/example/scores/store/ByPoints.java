package com.example.scores.store;

import java.io.IOException;

import javax.microedition.rms.RecordComparator;

/** Orders score records best first; a record that is no score goes last. */
final class ByPoints implements RecordComparator {
    public int compare(byte[] rec1, byte[] rec2) {
        int a = pointsOf(rec1);
        int b = pointsOf(rec2);
        if (a > b) {
            return PRECEDES;
        }
        return a < b ? FOLLOWS : EQUIVALENT;
    }

    private static int pointsOf(byte[] record) {
        try {
            return Score.fromBytes(record).getPoints();
        } catch (IOException e) {
            return Integer.MIN_VALUE;
        }
    }
}
