package com.vorzent.testing;

/** Loads libScandor.so from the path in the system property scandor.library, once. */
public final class NativeLibrary {
    private static boolean loaded;

    private NativeLibrary() {
    }

    public static synchronized void load() {
        if (!loaded) {
            String path = System.getProperty("scandor.library");
            if (path == null) {
                throw new IllegalStateException("set -Dscandor.library to the path of libScandor.so");
            }
            System.load(path);
            loaded = true;
        }
    }
}
