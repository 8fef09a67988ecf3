package java.util;

public class Hashtable {
    public Hashtable() {}

    public Hashtable(int initialCapacity) {}

    public int size() {
        return 0;
    }

    public boolean isEmpty() {
        return true;
    }

    public Enumeration keys() {
        return null;
    }

    public Enumeration elements() {
        return null;
    }

    public boolean contains(Object value) {
        return false;
    }

    public boolean containsKey(Object key) {
        return false;
    }

    public Object get(Object key) {
        return null;
    }

    public Object put(Object key, Object value) {
        return null;
    }

    public Object remove(Object key) {
        return null;
    }

    public void clear() {}

    protected void rehash() {}

    public String toString() {
        return null;
    }
}
