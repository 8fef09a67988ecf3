package java.util;

public class Stack extends Vector {
    public Stack() {}

    public Object push(Object item) {
        return item;
    }

    public Object pop() {
        return null;
    }

    public Object peek() {
        return null;
    }

    public boolean empty() {
        return true;
    }

    public int search(Object o) {
        return -1;
    }
}
