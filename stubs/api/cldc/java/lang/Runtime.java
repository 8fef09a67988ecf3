package java.lang;

public class Runtime {
    private static final Runtime current = new Runtime();

    // The one runtime is reached through getRuntime().
    Runtime() {}

    public static Runtime getRuntime() {
        return current;
    }

    public void exit(int status) {}

    public long freeMemory() {
        return 0;
    }

    public long totalMemory() {
        return 0;
    }

    public void gc() {}
}
