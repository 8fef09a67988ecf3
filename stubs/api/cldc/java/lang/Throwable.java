package java.lang;

public class Throwable {
    private final String message;

    public Throwable() {
        message = null;
    }

    public Throwable(String message) {
        this.message = message;
    }

    public String getMessage() {
        return message;
    }

    public String toString() {
        String name = getClass().getName();
        return message == null ? name : name + ": " + message;
    }

    public void printStackTrace() {
        System.err.println(this);
    }
}
