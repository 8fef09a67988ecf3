package javax.microedition.rms;

import java.io.ByteArrayInputStream;
import java.io.ByteArrayOutputStream;
import java.io.DataInputStream;
import java.io.DataOutputStream;
import java.io.IOException;
import java.util.Hashtable;
import java.util.Vector;

// A store is kept by the device (PlatformBridge) as one image, written whole after every change,
// and read back when it is opened while no one has it open; an open store is one object shared by
// everyone who opened it. The suite's stores share one allowance of space, as on a phone. One
// lock, the table of open stores, guards every store, and listeners are called after it is
// released, so that they may use the store themselves.
public class RecordStore {
    public static final int AUTHMODE_PRIVATE = 0;
    public static final int AUTHMODE_ANY = 1;

    private static final int MAX_NAME_LENGTH = 32;
    // The space of all the suite's stores together; a modest phone's allowance.
    private static final long SUITE_CAPACITY = 1 << 20;
    // The image: a header of MAGIC, FORMAT, the access mode, the version, the time of the last
    // change, the next record id and the number of records, then each record's id, length and
    // data in ascending ids. RECORD_OVERHEAD is what a record takes beyond its data.
    private static final int MAGIC = 0x4b565253;
    private static final int FORMAT = 1;
    private static final int RECORD_OVERHEAD = 8;

    // The open stores by suite and name.
    private static final Hashtable stores = new Hashtable();

    private final String suite;
    private final String name;
    // Whether the running suite owns the store: only then may it change the access mode, and
    // only then does it write to a store that others may only read.
    private final boolean owned;
    // Record ids in the order they were added, which is ascending, and their data by id.
    private final Vector ids = new Vector();
    private final Hashtable records = new Hashtable();
    private final Vector listeners = new Vector();
    private int authmode = AUTHMODE_PRIVATE;
    private boolean writable;
    private int nextId = 1;
    private int version;
    private long lastModified = System.currentTimeMillis();
    private int size;
    private int openCount;

    RecordStore(String suite, String name, boolean owned) {
        this.suite = suite;
        this.name = name;
        this.owned = owned;
    }

    public static void deleteRecordStore(String recordStoreName)
            throws RecordStoreException, RecordStoreNotFoundException {
        PlatformBridge device = PlatformBridge.get();
        String suite = device.suite();
        synchronized (stores) {
            if (stores.get(key(suite, recordStoreName)) != null) {
                throw new RecordStoreException("record store is open: " + recordStoreName);
            }
            boolean deleted;
            try {
                deleted = device.delete(suite, recordStoreName);
            } catch (IOException e) {
                throw new RecordStoreException("cannot delete " + recordStoreName + ": "
                        + e.getMessage());
            }
            if (!deleted) {
                throw new RecordStoreNotFoundException(recordStoreName);
            }
        }
    }

    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        return open(PlatformBridge.get().suite(), recordStoreName, createIfNecessary,
                AUTHMODE_PRIVATE, false);
    }

    // The access mode and writability are those of a new store; an existing one keeps its own.
    public static RecordStore openRecordStore(String recordStoreName, boolean createIfNecessary,
            int authmode, boolean writable)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        checkAuthmode(authmode);
        return open(PlatformBridge.get().suite(), recordStoreName, createIfNecessary, authmode,
                writable);
    }

    public static RecordStore openRecordStore(String recordStoreName, String vendorName,
            String suiteName) throws RecordStoreException, RecordStoreNotFoundException {
        if (vendorName == null || suiteName == null) {
            throw new IllegalArgumentException("vendor and suite names are required");
        }
        return open(vendorName + '/' + suiteName, recordStoreName, false, AUTHMODE_PRIVATE, false);
    }

    public void setMode(int authmode, boolean writable) throws RecordStoreException {
        checkAuthmode(authmode);
        synchronized (stores) {
            checkOpen();
            if (!owned) {
                throw new SecurityException("only its own suite may change " + name);
            }
            int oldMode = this.authmode;
            boolean oldWritable = this.writable;
            this.authmode = authmode;
            this.writable = writable;
            try {
                save();
            } catch (RecordStoreException e) {
                this.authmode = oldMode;
                this.writable = oldWritable;
                throw e;
            }
        }
    }

    public void closeRecordStore() throws RecordStoreNotOpenException, RecordStoreException {
        synchronized (stores) {
            checkOpen();
            openCount--;
            if (openCount == 0) {
                listeners.removeAllElements();
                stores.remove(key(suite, name));
            }
        }
    }

    public static String[] listRecordStores() {
        PlatformBridge device = PlatformBridge.get();
        String[] names;
        try {
            names = device.list(device.suite());
        } catch (IOException e) {
            return null;
        }
        return names.length == 0 ? null : names;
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
            long free;
            try {
                free = freeSpace(suite);
            } catch (RecordStoreException e) {
                return 0;
            }
            return (int) Math.min(Integer.MAX_VALUE, free);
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
            checkWritable();
            if (freeSpace(suite) < copy.length + RECORD_OVERHEAD) {
                throw new RecordStoreFullException();
            }
            recordId = nextId++;
            Integer key = new Integer(recordId);
            ids.addElement(key);
            records.put(key, copy);
            try {
                targets = modified();
            } catch (RecordStoreException e) {
                nextId--;
                ids.removeElement(key);
                records.remove(key);
                throw e;
            }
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
            checkWritable();
            byte[] data = record(recordId);
            Integer key = new Integer(recordId);
            int index = ids.indexOf(key);
            ids.removeElementAt(index);
            records.remove(key);
            try {
                targets = modified();
            } catch (RecordStoreException e) {
                ids.insertElementAt(key, index);
                records.put(key, data);
                throw e;
            }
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
            checkWritable();
            byte[] old = record(recordId);
            if (freeSpace(suite) + old.length < copy.length) {
                throw new RecordStoreFullException();
            }
            Integer key = new Integer(recordId);
            records.put(key, copy);
            try {
                targets = modified();
            } catch (RecordStoreException e) {
                records.put(key, old);
                throw e;
            }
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

    // Notes a change to the records, saves the store and returns the listeners to tell of it. When
    // the store cannot be saved, nothing is noted and the caller undoes the change.
    private RecordListener[] modified() throws RecordStoreException {
        int oldVersion = version;
        long oldModified = lastModified;
        version++;
        lastModified = System.currentTimeMillis();
        try {
            save();
        } catch (RecordStoreException e) {
            version = oldVersion;
            lastModified = oldModified;
            throw e;
        }
        RecordListener[] targets = new RecordListener[listeners.size()];
        listeners.copyInto(targets);
        return targets;
    }

    private void checkOpen() throws RecordStoreNotOpenException {
        if (openCount == 0) {
            throw new RecordStoreNotOpenException(name + " is not open");
        }
    }

    private void checkWritable() throws RecordStoreNotOpenException {
        checkOpen();
        if (!owned && !(authmode == AUTHMODE_ANY && writable)) {
            throw new SecurityException(name + " may only be read by other suites");
        }
    }

    private static RecordStore open(String suite, String name, boolean create, int authmode,
            boolean writable)
            throws RecordStoreException, RecordStoreFullException, RecordStoreNotFoundException {
        checkName(name);
        PlatformBridge device = PlatformBridge.get();
        boolean owned = suite.equals(device.suite());
        synchronized (stores) {
            String key = key(suite, name);
            RecordStore store = (RecordStore) stores.get(key);
            if (store == null) {
                byte[] image;
                try {
                    image = device.read(suite, name);
                } catch (IOException e) {
                    throw new RecordStoreException("cannot read " + name + ": " + e.getMessage());
                }
                store = new RecordStore(suite, name, owned);
                if (image != null) {
                    store.load(image);
                } else if (!create) {
                    throw new RecordStoreNotFoundException(owned ? name : name + " of " + suite);
                } else {
                    store.authmode = authmode;
                    store.writable = writable;
                    if (freeSpace(suite) < store.image().length) {
                        throw new RecordStoreFullException();
                    }
                    store.save();
                }
            }
            if (!owned && store.authmode != AUTHMODE_ANY) {
                throw new SecurityException(name + " of " + suite + " is private to its suite");
            }
            store.openCount++;
            stores.put(key, store);
            return store;
        }
    }

    private static String key(String suite, String name) {
        return suite + '\n' + name;
    }

    // Writes the store's image to the device.
    private void save() throws RecordStoreException {
        byte[] image = image();
        try {
            PlatformBridge.get().write(suite, name, image);
        } catch (IOException e) {
            throw new RecordStoreException("cannot save " + name + ": " + e.getMessage());
        }
        size = image.length;
    }

    private byte[] image() {
        ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        DataOutputStream out = new DataOutputStream(bytes);
        try {
            out.writeInt(MAGIC);
            out.writeShort(FORMAT);
            out.writeByte(authmode);
            out.writeBoolean(writable);
            out.writeInt(version);
            out.writeLong(lastModified);
            out.writeInt(nextId);
            out.writeInt(ids.size());
            for (int i = 0; i < ids.size(); i++) {
                Integer id = (Integer) ids.elementAt(i);
                byte[] data = (byte[]) records.get(id);
                out.writeInt(id.intValue());
                out.writeInt(data.length);
                out.write(data);
            }
            out.close();
        } catch (IOException e) {
            throw new RuntimeException("cannot write to memory: " + e.getMessage());
        }
        return bytes.toByteArray();
    }

    private void load(byte[] image) throws RecordStoreException {
        DataInputStream in = new DataInputStream(new ByteArrayInputStream(image));
        try {
            if (in.readInt() != MAGIC || in.readShort() != FORMAT) {
                throw new IOException("not a record store");
            }
            authmode = in.readByte() == AUTHMODE_ANY ? AUTHMODE_ANY : AUTHMODE_PRIVATE;
            writable = in.readBoolean();
            version = in.readInt();
            lastModified = in.readLong();
            nextId = in.readInt();
            int count = in.readInt();
            int last = 0;
            for (int i = 0; i < count; i++) {
                int id = in.readInt();
                int length = in.readInt();
                if (id <= last || id >= nextId || length < 0 || length > image.length) {
                    throw new IOException("record " + id + " is damaged");
                }
                byte[] data = new byte[length];
                in.readFully(data);
                Integer key = new Integer(id);
                ids.addElement(key);
                records.put(key, data);
                last = id;
            }
        } catch (IOException e) {
            throw new RecordStoreException(name + " is damaged: " + e.getMessage());
        }
        size = image.length;
    }

    private static long freeSpace(String suite) throws RecordStoreException {
        try {
            return Math.max(0, SUITE_CAPACITY - PlatformBridge.get().used(suite));
        } catch (IOException e) {
            throw new RecordStoreException("cannot measure the stores: " + e.getMessage());
        }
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
