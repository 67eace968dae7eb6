package com.vorzent.testing;

import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.NativeResultHolder;

/** Reads results the way an app does: every value by key, values that hold native memory closed, then the result. */
public final class ResultReading {
    private ResultReading() {
    }

    /** The number of valid results; null counts as none. Every result is closed. */
    public static int readAndClose(BaseRecognitionResult[] results) {
        int valid = 0;
        for (BaseRecognitionResult result : results == null ? new BaseRecognitionResult[0] : results) {
            if (result.isValid()) {
                ++valid;
            }
            NativeResultHolder values = result.getResultHolder();
            for (String key : values.getAllKeys()) {
                Object value = values.getObject(key);
                if (value instanceof AutoCloseable) {
                    try {
                        ((AutoCloseable) value).close();
                    } catch (Exception e) {
                        throw new IllegalStateException(e);
                    }
                }
            }
            result.close();
        }
        return valid;
    }
}
