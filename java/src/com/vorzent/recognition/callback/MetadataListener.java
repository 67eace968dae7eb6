package com.vorzent.recognition.callback;

/**
 * Receives what the native recognizers report while a frame is processed, on
 * the thread that called recognize.
 *
 * <p>A method that throws (any exception or error) ends the process: native
 * code logs it and calls the JNI fatal-error function. Catch what your code
 * may throw.
 */
public interface MetadataListener {
    int METADATA_IMAGE = 0;
    int METADATA_TIMING_TEXT = 1;
    int METADATA_DETECTION_RESULT = 3;
    int METADATA_RECOGNITION_RESULT = 4;

    /**
     * One report: an {@code Image} (code 0), a timing text (1), a
     * {@code DetectorResult} (3) or a recognizer's result (4). Must not throw:
     * an exception ends the process.
     */
    void onMetadataAvailable(int code, Object metadata);

    /**
     * A focused frame in which no reader located anything; called only when the
     * callback sends detection metadata. Must not throw: an exception ends the process.
     */
    default void onDetectionFailed() {
    }
}
