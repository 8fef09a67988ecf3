package java.util;

public class Vector {
    protected Object[] elementData;
    protected int elementCount;
    protected int capacityIncrement;

    public Vector() {}

    public Vector(int initialCapacity) {}

    public Vector(int initialCapacity, int capacityIncrement) {}

    public void copyInto(Object[] anArray) {}

    public void trimToSize() {}

    public void ensureCapacity(int minCapacity) {}

    public void setSize(int newSize) {}

    public int capacity() {
        return 0;
    }

    public int size() {
        return 0;
    }

    public boolean isEmpty() {
        return true;
    }

    public Enumeration elements() {
        return null;
    }

    public boolean contains(Object elem) {
        return false;
    }

    public int indexOf(Object elem) {
        return -1;
    }

    public int indexOf(Object elem, int index) {
        return -1;
    }

    public int lastIndexOf(Object elem) {
        return -1;
    }

    public int lastIndexOf(Object elem, int index) {
        return -1;
    }

    public Object elementAt(int index) {
        return null;
    }

    public Object firstElement() {
        return null;
    }

    public Object lastElement() {
        return null;
    }

    public void setElementAt(Object obj, int index) {}

    public void removeElementAt(int index) {}

    public void insertElementAt(Object obj, int index) {}

    public void addElement(Object obj) {}

    public boolean removeElement(Object obj) {
        return false;
    }

    public void removeAllElements() {}

    public String toString() {
        return null;
    }
}
