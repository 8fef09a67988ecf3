package java.lang;

import java.io.InputStream;

public final class Class {
    // The virtual machine makes one for every loaded type.
    Class() {}

    public static Class forName(String className) throws ClassNotFoundException {
        throw new ClassNotFoundException(className);
    }

    public Object newInstance() throws InstantiationException, IllegalAccessException {
        throw new InstantiationException();
    }

    public boolean isInstance(Object obj) {
        return false;
    }

    public boolean isAssignableFrom(Class cls) {
        return false;
    }

    public boolean isInterface() {
        return false;
    }

    public boolean isArray() {
        return false;
    }

    public String getName() {
        return null;
    }

    public InputStream getResourceAsStream(String name) {
        return null;
    }

    public String toString() {
        return null;
    }
}
