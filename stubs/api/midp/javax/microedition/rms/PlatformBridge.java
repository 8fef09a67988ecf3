package javax.microedition.rms;

import java.io.IOException;
import java.util.Enumeration;
import java.util.Hashtable;
import java.util.Vector;

// Where record stores are kept between runs. Each store is one image of bytes, written whole on
// every change, so that the device only ever holds a store as it was after some complete change.
// A suite is named by the text "vendor/suite name"; the running suite's is suite(). A runtime
// provides the subclass javax.microedition.rms.JdkPlatformBridge, found by name so that these
// classes still build for a phone without it; without one the stores live in memory and last as
// long as the run.
abstract class PlatformBridge {
    private static PlatformBridge instance;

    PlatformBridge() {}

    static synchronized PlatformBridge get() {
        if (instance == null) {
            try {
                instance = (PlatformBridge) Class.forName(
                        "javax.microedition.rms.JdkPlatformBridge").newInstance();
            } catch (Throwable none) {
                instance = new InMemory();
            }
        }
        return instance;
    }

    // The running suite's name, "vendor/suite name".
    abstract String suite();

    // The names of the stores the suite has, in no particular order; empty when it has none.
    abstract String[] list(String suite) throws IOException;

    // The image of the store, or null when the suite has no store of that name.
    abstract byte[] read(String suite, String name) throws IOException;

    // Replaces the store's image with IMAGE, creating the store if need be; after a failure the
    // previous image is still there.
    abstract void write(String suite, String name, byte[] image) throws IOException;

    // Removes the store; false when there was none.
    abstract boolean delete(String suite, String name) throws IOException;

    // The bytes that all the suite's stores take together.
    abstract long used(String suite) throws IOException;

    private static final class InMemory extends PlatformBridge {
        private final Hashtable images = new Hashtable();

        String suite() {
            return "suite";
        }

        synchronized String[] list(String suite) {
            Vector names = new Vector();
            String prefix = suite + '\n';
            for (Enumeration e = images.keys(); e.hasMoreElements();) {
                String key = (String) e.nextElement();
                if (key.startsWith(prefix)) {
                    names.addElement(key.substring(prefix.length()));
                }
            }
            String[] result = new String[names.size()];
            names.copyInto(result);
            return result;
        }

        synchronized byte[] read(String suite, String name) {
            return (byte[]) images.get(suite + '\n' + name);
        }

        synchronized void write(String suite, String name, byte[] image) {
            images.put(suite + '\n' + name, image);
        }

        synchronized boolean delete(String suite, String name) {
            return images.remove(suite + '\n' + name) != null;
        }

        synchronized long used(String suite) {
            long total = 0;
            String prefix = suite + '\n';
            for (Enumeration e = images.keys(); e.hasMoreElements();) {
                String key = (String) e.nextElement();
                if (key.startsWith(prefix)) {
                    total += ((byte[]) images.get(key)).length;
                }
            }
            return total;
        }
    }
}
