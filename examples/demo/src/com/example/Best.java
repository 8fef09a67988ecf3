package com.example;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;

import javax.microedition.rms.RecordStore;
import javax.microedition.rms.RecordStoreException;
import javax.microedition.rms.RecordStoreNotFoundException;

/**
 * The best score, kept on the phone in the record store "best" (one record: the score as an
 * int). The game and the high-score MIDlet share it.
 */
final class Best {
    private static final String STORE = "best";

    private Best() {
    }

    /** The best score saved so far; 0 when none was, or the store cannot be read. */
    static int load() {
        RecordStore store = null;
        try {
            store = RecordStore.openRecordStore(STORE, false);
            if (store.getNumRecords() == 0) {
                return 0;
            }
            byte[] record = store.getRecord(store.getNextRecordID() - 1);
            return new DataInputStream(new ByteArrayInputStream(record)).readInt();
        } catch (RecordStoreNotFoundException e) {
            return 0;
        } catch (RecordStoreException e) {
            System.out.println("cannot read the best score: " + e);
            return 0;
        } catch (IOException e) {
            System.out.println("cannot read the best score: " + e);
            return 0;
        } finally {
            close(store);
        }
    }

    /** Saves `score` as the best score, replacing the one before. */
    static void save(int score) {
        RecordStore store = null;
        try {
            ByteArrayOutputStream bytes = new ByteArrayOutputStream();
            new DataOutputStream(bytes).writeInt(score);
            byte[] record = bytes.toByteArray();
            store = RecordStore.openRecordStore(STORE, true);
            if (store.getNumRecords() == 0) {
                store.addRecord(record, 0, record.length);
            } else {
                store.setRecord(store.getNextRecordID() - 1, record, 0, record.length);
            }
        } catch (RecordStoreException e) {
            System.out.println("cannot save the best score: " + e);
        } catch (IOException e) {
            System.out.println("cannot save the best score: " + e);
        } finally {
            close(store);
        }
    }

    private static void close(RecordStore store) {
        if (store != null) {
            try {
                store.closeRecordStore();
            } catch (RecordStoreException e) {
                // Nothing is lost: every change was written when it was made.
            }
        }
    }
}
