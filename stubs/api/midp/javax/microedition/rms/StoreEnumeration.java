package javax.microedition.rms;

// The records of a store that pass the filter, in the comparator's order (ascending ids without
// one), captured when built and again on every rebuild. The position is the record returned
// last; after a reset there is none, so that the next record is the first and the previous one
// the last. When a rebuild finds the record returned last gone, the position becomes the gap
// where it was, so that a game deleting records while it walks them neither skips nor repeats
// any.
final class StoreEnumeration implements RecordEnumeration, RecordListener {
    private final RecordStore store;
    private final RecordFilter filter;
    private final RecordComparator comparator;
    private boolean keptUpdated;
    private boolean destroyed;
    private int[] ids = new int[0];
    private boolean positioned;
    // With a position: the index of the record returned last, or, in a gap, of the record after
    // the gap.
    private int index;
    private boolean inGap;

    StoreEnumeration(RecordStore store, RecordFilter filter, RecordComparator comparator,
            boolean keepUpdated) {
        this.store = store;
        this.filter = filter;
        this.comparator = comparator;
        build();
        keepUpdated(keepUpdated);
    }

    public synchronized int numRecords() {
        checkAlive();
        return ids.length;
    }

    public byte[] nextRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        return store.getRecord(nextRecordId());
    }

    public synchronized int nextRecordId() throws InvalidRecordIDException {
        checkAlive();
        return moveTo(nextIndex());
    }

    public byte[] previousRecord()
            throws InvalidRecordIDException, RecordStoreNotOpenException, RecordStoreException {
        return store.getRecord(previousRecordId());
    }

    public synchronized int previousRecordId() throws InvalidRecordIDException {
        checkAlive();
        return moveTo(previousIndex());
    }

    public synchronized boolean hasNextElement() {
        checkAlive();
        return nextIndex() < ids.length;
    }

    public synchronized boolean hasPreviousElement() {
        checkAlive();
        return previousIndex() >= 0;
    }

    public synchronized void reset() {
        checkAlive();
        positioned = false;
    }

    public synchronized void rebuild() {
        checkAlive();
        int[] old = ids;
        build();
        if (!positioned) {
            return;
        }
        // The record returned last, or failing that the first one after it that is still there.
        int from = inGap ? index : index + 1;
        if (!inGap && index < old.length) {
            int found = indexOf(old[index]);
            if (found >= 0) {
                index = found;
                return;
            }
        }
        inGap = true;
        index = ids.length;
        for (int i = from; i < old.length; i++) {
            int found = indexOf(old[i]);
            if (found >= 0) {
                index = found;
                return;
            }
        }
    }

    public synchronized void keepUpdated(boolean keepUpdated) {
        checkAlive();
        if (keepUpdated && !keptUpdated) {
            store.addRecordListener(this);
            rebuild();
        } else if (!keepUpdated && keptUpdated) {
            store.removeRecordListener(this);
        }
        keptUpdated = keepUpdated;
    }

    public synchronized boolean isKeptUpdated() {
        checkAlive();
        return keptUpdated;
    }

    public synchronized void destroy() {
        checkAlive();
        store.removeRecordListener(this);
        destroyed = true;
        ids = new int[0];
    }

    public void recordAdded(RecordStore recordStore, int recordId) {
        changed();
    }

    public void recordChanged(RecordStore recordStore, int recordId) {
        changed();
    }

    public void recordDeleted(RecordStore recordStore, int recordId) {
        changed();
    }

    private synchronized void changed() {
        if (!destroyed) {
            rebuild();
        }
    }

    private void checkAlive() {
        if (destroyed) {
            throw new IllegalStateException("the enumeration is destroyed");
        }
    }

    private int nextIndex() {
        if (!positioned) {
            return 0;
        }
        return inGap ? index : index + 1;
    }

    private int previousIndex() {
        return positioned ? index - 1 : ids.length - 1;
    }

    private int moveTo(int target) throws InvalidRecordIDException {
        if (target < 0 || target >= ids.length) {
            throw new InvalidRecordIDException("no more records");
        }
        positioned = true;
        inGap = false;
        index = target;
        return ids[target];
    }

    private int indexOf(int recordId) {
        for (int i = 0; i < ids.length; i++) {
            if (ids[i] == recordId) {
                return i;
            }
        }
        return -1;
    }

    // Reads the matching records and sorts them; a store that was closed keeps what was read.
    private void build() {
        int[] all;
        try {
            all = store.recordIds();
        } catch (RecordStoreNotOpenException e) {
            return;
        }
        int[] kept = new int[all.length];
        byte[][] data = new byte[all.length][];
        int count = 0;
        for (int i = 0; i < all.length; i++) {
            byte[] record;
            try {
                record = store.recordData(all[i]);
            } catch (RecordStoreException e) {
                continue; // deleted or closed since the ids were read
            }
            if (filter == null || filter.matches(record)) {
                kept[count] = all[i];
                data[count] = record;
                count++;
            }
        }
        // An insertion sort keeps records the comparator finds equivalent in id order.
        if (comparator != null) {
            for (int i = 1; i < count; i++) {
                int id = kept[i];
                byte[] record = data[i];
                int j = i;
                while (j > 0
                        && comparator.compare(data[j - 1], record) > RecordComparator.EQUIVALENT) {
                    kept[j] = kept[j - 1];
                    data[j] = data[j - 1];
                    j--;
                }
                kept[j] = id;
                data[j] = record;
            }
        }
        ids = new int[count];
        System.arraycopy(kept, 0, ids, 0, count);
    }
}
