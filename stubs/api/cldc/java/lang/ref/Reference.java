package java.lang.ref;

public abstract class Reference {
    private Object referent;

    // The collector knows only the kinds of reference of this package, so none is made outside.
    Reference(Object referent) {
        this.referent = referent;
    }

    public Object get() {
        return referent;
    }

    public void clear() {
        referent = null;
    }
}
