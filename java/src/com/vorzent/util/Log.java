package com.vorzent.util;

/** Where the native library may keep its logs; read by native code at initialisation. Null when none is named. */
public final class Log {
    private static volatile String logFolder;

    private Log() {
    }

    public static String getLogFolder() {
        return logFolder;
    }

    public static void setLogFolder(String folder) {
        logFolder = folder;
    }
}
