package com.example.scores.store;

import java.io.IOException;

import javax.microedition.rms.RecordEnumeration;
import javax.microedition.rms.RecordListener;
import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;

/**
 * The high-score table in the phone's record store: one record per player, that player's best,
 * and no more than KEEP of them. Whoever changes the store, the listener hears of it.
 */
public final class ScoreStore implements RecordListener {
    /** Every store of the game starts with this; the table is one of them. */
    public static final String PREFIX = "quickdraw.";
    public static final int KEEP = 10;

    private static final String TABLE = PREFIX + "scores";

    /** Told after every change of the table. */
    public interface Listener {
        void scoresChanged();
    }

    private final RecordStore store;
    private final Listener listener;

    public ScoreStore(Listener listener) throws RecordStoreException {
        this.listener = listener;
        store = RecordStore.openRecordStore(TABLE, true);
        store.addRecordListener(this);
    }

    /**
     * Enters `score` as its player's entry when it beats the one there; whether it did (a first
     * score always does). The worst entries beyond KEEP are dropped.
     */
    public boolean submit(Score score) throws RecordStoreException, IOException {
        byte[] data = score.toBytes();
        int id = find(score.getName());
        if (id < 0) {
            store.addRecord(data, 0, data.length);
        } else if (Score.fromBytes(store.getRecord(id)).getPoints() < score.getPoints()) {
            store.setRecord(id, data, 0, data.length);
        } else {
            return false;
        }
        trim();
        return true;
    }

    /** The record of `name`'s entry, or -1. */
    private int find(String name) throws RecordStoreException {
        RecordEnumeration e = store.enumerateRecords(ScoreFilter.of(name), null, false);
        try {
            return e.hasNextElement() ? e.nextRecordId() : -1;
        } finally {
            e.destroy();
        }
    }

    private void trim() throws RecordStoreException {
        if (store.getNumRecords() <= KEEP) {
            return;
        }
        RecordEnumeration e = store.enumerateRecords(null, new ByPoints(), false);
        try {
            for (int kept = 0; kept < KEEP && e.hasNextElement(); kept++) {
                e.nextRecordId();
            }
            while (e.hasNextElement()) {
                store.deleteRecord(e.nextRecordId());
            }
        } finally {
            e.destroy();
        }
    }

    /** The entries played since `time` (0: all), best first. */
    public Score[] table(long time) throws RecordStoreException, IOException {
        RecordEnumeration e = store.enumerateRecords(ScoreFilter.since(time), new ByPoints(), false);
        try {
            Score[] scores = new Score[e.numRecords()];
            for (int i = 0; i < scores.length; i++) {
                scores[i] = Score.fromBytes(e.nextRecord());
            }
            return scores;
        } finally {
            e.destroy();
        }
    }

    /** Bytes the store may still grow by. */
    public int bytesFree() throws RecordStoreException {
        return store.getSizeAvailable();
    }

    public void close() {
        store.removeRecordListener(this);
        try {
            store.closeRecordStore();
        } catch (RecordStoreException e) {
            // Closing is the last thing done with it: nothing is lost.
        }
    }

    /**
     * Deletes every store of the game, the table included; none may be open. Returns how many
     * there were.
     */
    public static int deleteAll() throws RecordStoreException {
        String[] names = RecordStore.listRecordStores();
        int deleted = 0;
        for (int i = 0; names != null && i < names.length; i++) {
            if (names[i].startsWith(PREFIX)) {
                RecordStore.deleteRecordStore(names[i]);
                deleted++;
            }
        }
        return deleted;
    }

    public void recordAdded(RecordStore recordStore, int recordId) {
        listener.scoresChanged();
    }

    public void recordChanged(RecordStore recordStore, int recordId) {
        listener.scoresChanged();
    }

    public void recordDeleted(RecordStore recordStore, int recordId) {
        listener.scoresChanged();
    }
}
