package com.vorzent.recognizers.settings;

/**
 * Settings of one recognizer. The native settings object is shared with the
 * recognizers made from it, but some options (and whether the recognizer is
 * enabled) are read only when a recognizer is made: set them before
 * {@code NativeRecognizerWrapper.initialize}, or call its {@code update}
 * after a change.
 */
public abstract class RecognizerSettings implements AutoCloseable {
    /** Set by the subclass constructor. */
    protected long nativeContext;

    protected RecognizerSettings() {
    }

    public long getNativeContext() {
        return nativeContext;
    }

    /** The handles native code takes for an array of settings (0 for a null entry); null for null. */
    public static long[] nativeContexts(RecognizerSettings[] settings) {
        if (settings == null) {
            return null;
        }
        long[] handles = new long[settings.length];
        for (int i = 0; i < settings.length; ++i) {
            handles[i] = settings[i] == null ? 0 : settings[i].getNativeContext();
        }
        return handles;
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
