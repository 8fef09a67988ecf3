package javax.microedition.midlet;

import javax.microedition.io.ConnectionNotFoundException;

// The runtime calls the three life-cycle methods; what the MIDlet reports of itself goes to the
// runtime through the midlet package's PlatformBridge. No browser or dialler takes a platform
// request, and every permission is granted.
public abstract class MIDlet {
    protected MIDlet() {}

    protected abstract void startApp() throws MIDletStateChangeException;

    protected abstract void pauseApp();

    protected abstract void destroyApp(boolean unconditional) throws MIDletStateChangeException;

    public final void notifyDestroyed() {
        PlatformBridge.get().destroyed(this);
    }

    public final void notifyPaused() {
        PlatformBridge.get().paused(this);
    }

    public final void resumeRequest() {
        PlatformBridge.get().resumeRequested(this);
    }

    public final String getAppProperty(String key) {
        if (key == null) {
            throw new NullPointerException();
        }
        return PlatformBridge.get().appProperty(key);
    }

    // No browser or dialler takes the request; false tells the MIDlet it need not exit first.
    public final boolean platformRequest(String url) throws ConnectionNotFoundException {
        return false;
    }

    public final int checkPermission(String permission) {
        return 1;
    }
}
