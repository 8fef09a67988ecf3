package javax.microedition.rms;

import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

// Record stores live in memory for as long as the runtime runs: what a game saves it reads
// back within the same run, and every run starts with none. The suite's stores share one
// allowance of space, as on a phone. One lock, the table of stores, guards every store, and
// listeners are called after it is released, so that they may use the store themselves.
public class RecordStore {
    public static final int AUTHMODE_PRIVATE = 0;
    public static final int AUTHMODE_ANY = 1;

    private static final int MAX_NAME_LENGTH = 32;
    // The space of all the suite's stores together, and what a store and a record take beyond
    // their data; a modest phone's allowance.
    private static final int SUITE_CAPACITY = 1 << 20;
    private static final int STORE_OVERHEAD = 64;
    private static final int RECORD_OVERHEAD = 8;

    private static final Hashtable stores = new Hashtable();

    private final String name;
    // Record ids in the order they were added, which is ascending, and their data by id.
    private final Vector ids = new Vector();
    private final Hashtable records = new Hashtable();
    private final Vector listeners = new Vector();
    private int nextId = 1;
    private int version;
    private long lastModified = System.currentTimeMillis();
    private int size = STORE_OVERHEAD;
    private int openCount;

    RecordStore(String name) {
        this.name = name;
    }

    public static void deleteRecordStore(String recordStoreName)
            throws RecordStoreException, RecordStoreNotFoundException {
        synchronized (stores) {
            RecordStore store = (RecordStore) stores.get(recordStoreName);
            if (store == null) {
                throw new RecordStoreNotFoundException(recordStoreName);
            }
            if (store.openCount > 0) {
                throw new RecordStoreException("record store is open: " + recordStoreName);
            }
            stores.remove(recordStoreName);
        }
    }

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        checkName(recordStoreName);
        synchronized (stores) {
            RecordStore store = (RecordStore) stores.get(recordStoreName);
            if (store == null) {
                if (!createIfNecessary) {
                    throw new RecordStoreNotFoundException(recordStoreName);
                }
                if (freeSpace() < STORE_OVERHEAD) {
                    throw new RecordStoreFullException();
                }
                store = new RecordStore(recordStoreName);
                stores.put(recordStoreName, store);
            }
            store.openCount++;
            return store;
        }
    }

    // Access rights matter only to other suites, and no other suite ever runs here.
    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary,
            int authmode, boolean writable)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        checkAuthmode(authmode);
        return openRecordStore(recordStoreName, createIfNecessary);
    }

    // Only this suite's stores exist, and they are opened by name alone.
    public static RecordStore openRecordStore(String recordStoreName, String vendorName,
            String suiteName) throws RecordStoreException, RecordStoreNotFoundException {
        if (vendorName == null || suiteName == null) {
            throw new IllegalArgumentException("vendor and suite names are required");
        }
        checkName(recordStoreName);
        throw new RecordStoreNotFoundException(recordStoreName + " of " + suiteName);
    }

    public void setMode(int authmode, boolean writable) throws RecordStoreException {
        checkAuthmode(authmode);
        synchronized (stores) {
            checkOpen();
        }
    }

    public void closeRecordStore() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (stores) {
            checkOpen();
            openCount--;
            if (openCount == 0) {
                listeners.removeAllElements();
            }
        }
    }

    public static String[] listRecordStores() {
        synchronized (stores) {
            if (stores.isEmpty()) {
                return null;
            }
            String[] names = new String[stores.size()];
            Enumeration keys = stores.keys();
            for (int i = 0; i < names.length; i++) {
                names[i] = (String) keys.nextElement();
            }
            return names;
        }
    }

    public String getName() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            return name;
        }
    }

    public int getVersion() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            return version;
        }
    }

    public int getNumRecords() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            return ids.size();
        }
    }

    public int getSize() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            return size;
        }
    }

    public int getSizeAvailable() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            return freeSpace();
        }
    }

    public long getLastModified() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            return lastModified;
        }
    }

    public void addRecordListener(RecordListener listener) {
        synchronized (stores) {
            if (listener != null && openCount > 0 && !listeners.contains(listener)) {
                listeners.addElement(listener);
            }
        }
    }

    public void removeRecordListener(RecordListener listener) {
        synchronized (stores) {
            listeners.removeElement(listener);
        }
    }

    public int getNextRecordID() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (stores) {
            checkOpen();
            return nextId;
        }
    }

    public int addRecord(byte[] data, int offset, int numBytes)
            throws RecordStoreNotOpenException, RecordStoreException, RecordStoreFullException {
        byte[] copy = copyOf(data, offset, numBytes);
        int recordId;
        RecordListener[] targets;
        synchronized (stores) {
            checkOpen();
            if (freeSpace() < copy.length + RECORD_OVERHEAD) {
                throw new RecordStoreFullException();
            }
            recordId = nextId++;
            Integer key = new Integer(recordId);
            ids.addElement(key);
            records.put(key, copy);
            size += copy.length + RECORD_OVERHEAD;
            targets = modified();
        }
        for (int i = 0; i < targets.length; i++) {
            targets[i].recordAdded(this, recordId);
        }
        return recordId;
    }

    public void deleteRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        RecordListener[] targets;
        synchronized (stores) {
            checkOpen();
            byte[] data = record(recordId);
            Integer key = new Integer(recordId);
            ids.removeElement(key);
            records.remove(key);
            size -= data.length + RECORD_OVERHEAD;
            targets = modified();
        }
        for (int i = 0; i < targets.length; i++) {
            targets[i].recordDeleted(this, recordId);
        }
    }

    public int getRecordSize(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (stores) {
            checkOpen();
            return record(recordId).length;
        }
    }

    public int getRecord(int recordId, byte[] buffer, int offset)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        synchronized (stores) {
            checkOpen();
            byte[] data = record(recordId);
            System.arraycopy(data, 0, buffer, offset, data.length);
            return data.length;
        }
    }

    public byte[] getRecord(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException {
        byte[] data = recordData(recordId);
        return data.length == 0 ? null : data;
    }

    public void setRecord(int recordId, byte[] newData, int offset, int numBytes)
            throws RecordStoreNotOpenException, InvalidRecordIDException, RecordStoreException,
                    RecordStoreFullException {
        byte[] copy = copyOf(newData, offset, numBytes);
        RecordListener[] targets;
        synchronized (stores) {
            checkOpen();
            byte[] old = record(recordId);
            if (freeSpace() + old.length < copy.length) {
                throw new RecordStoreFullException();
            }
            records.put(new Integer(recordId), copy);
            size += copy.length - old.length;
            targets = modified();
        }
        for (int i = 0; i < targets.length; i++) {
            targets[i].recordChanged(this, recordId);
        }
    }

    public RecordEnumeration enumerateRecords(RecordFilter filter, RecordComparator comparator,
            boolean keepUpdated) throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
        }
        return new StoreEnumeration(this, filter, comparator, keepUpdated);
    }

    // Returns the ids of the store's records in ascending order.
    int[] recordIds() throws RecordStoreNotOpenException {
        synchronized (stores) {
            checkOpen();
            int[] result = new int[ids.size()];
            for (int i = 0; i < result.length; i++) {
                result[i] = ((Integer) ids.elementAt(i)).intValue();
            }
            return result;
        }
    }

    // Returns a copy of a record's data, empty rather than null for a record without data.
    byte[] recordData(int recordId)
            throws RecordStoreNotOpenException, InvalidRecordIDException {
        synchronized (stores) {
            checkOpen();
            byte[] data = record(recordId);
            byte[] copy = new byte[data.length];
            System.arraycopy(data, 0, copy, 0, data.length);
            return copy;
        }
    }

    private byte[] record(int recordId) throws InvalidRecordIDException {
        byte[] data = (byte[]) records.get(new Integer(recordId));
        if (data == null) {
            throw new InvalidRecordIDException("no record " + recordId + " in " + name);
        }
        return data;
    }

    // Notes a change to the records and returns the listeners to tell of it.
    private RecordListener[] modified() {
        version++;
        lastModified = System.currentTimeMillis();
        RecordListener[] targets = new RecordListener[listeners.size()];
        listeners.copyInto(targets);
        return targets;
    }

    private void checkOpen() throws RecordStoreNotOpenException {
        if (openCount == 0) {
            throw new RecordStoreNotOpenException(name + " is not open");
        }
    }

    private static int freeSpace() {
        int used = 0;
        for (Enumeration e = stores.elements(); e.hasMoreElements();) {
            used += ((RecordStore) e.nextElement()).size;
        }
        return Math.max(0, SUITE_CAPACITY - used);
    }

    // A record without data may be given as null; anything else is copied from DATA.
    private static byte[] copyOf(byte[] data, int offset, int numBytes) {
        if (data == null && numBytes == 0) {
            return new byte[0];
        }
        if (offset < 0 || numBytes < 0 || offset > data.length - numBytes) {
            throw new ArrayIndexOutOfBoundsException("offset " + offset + ", length " + numBytes);
        }
        byte[] copy = new byte[numBytes];
        System.arraycopy(data, offset, copy, 0, numBytes);
        return copy;
    }

    private static void checkName(String recordStoreName) {
        int length = recordStoreName.length();
        if (length == 0 || length > MAX_NAME_LENGTH) {
            throw new IllegalArgumentException("invalid record store name: " + recordStoreName);
        }
    }

    private static void checkAuthmode(int authmode) {
        if (authmode != AUTHMODE_PRIVATE && authmode != AUTHMODE_ANY) {
            throw new IllegalArgumentException("invalid authmode: " + authmode);
        }
    }
}
