package com.example.scores.store;

import java.io.IOException;

import javax.microedition.rms.RecordFilter;

/** Picks the score records of one player (any case), or those played since a given time. */
final class ScoreFilter implements RecordFilter {
    private final String name;
    private final long since;

    private ScoreFilter(String name, long since) {
        this.name = name;
        this.since = since;
    }

    static ScoreFilter of(String name) {
        return new ScoreFilter(name, Long.MIN_VALUE);
    }

    static ScoreFilter since(long time) {
        return new ScoreFilter(null, time);
    }

    public boolean matches(byte[] candidate) {
        try {
            Score s = Score.fromBytes(candidate);
            return (name == null || name.equalsIgnoreCase(s.getName())) && s.getWhen() >= since;
        } catch (IOException e) {
            return false;
        }
    }
}
