package javax.microedition.midlet;

import javax.microedition.io.ConnectionNotFoundException;

// The runner calls the three life-cycle methods itself; the requests a MIDlet makes of its
// device are accepted and ignored, since a headless run has no device state to change.
public abstract class MIDlet {
    protected MIDlet() {}

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    public final void notifyDestroyed() {}

    public final void notifyPaused() {}

    public final void resumeRequest() {}

    public final String getAppProperty(String key) {
        return null;
    }

    // No browser or dialler takes the request; false tells the MIDlet it need not exit first.
    public final boolean platformRequest(String url) throws ConnectionNotFoundException {
        return false;
    }

    public final int checkPermission(String permission) {
        return 1;
    }
}
