package com.vorzent.recognizers.settings;

/**
 * Settings of one recognizer. The native settings object is shared with the
 * recognizers made from it, so changes after initialisation reach them too.
 */
public abstract class RecognizerSettings implements AutoCloseable {
    /** Set by the subclass constructor. */
    protected long nativeContext;

    protected RecognizerSettings() {
    }

    public long getNativeContext() {
        return nativeContext;
    }

    public void setEnabled(boolean enabled) {
        nativeSetEnabled(nativeContext, enabled);
    }

    public boolean isEnabled() {
        return nativeIsEnabled(nativeContext);
    }

    public boolean requiresAutofocus() {
        return nativeRequiresAutofocus(nativeContext);
    }

    public boolean requiresLandscapeMode() {
        return nativeRequiresLandscapeMode(nativeContext);
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native void nativeDestruct(long nativeContext);

    private native void nativeSetEnabled(long nativeContext, boolean enabled);

    private native boolean nativeIsEnabled(long nativeContext);

    private native boolean nativeRequiresAutofocus(long nativeContext);

    private native boolean nativeRequiresLandscapeMode(long nativeContext);
}
