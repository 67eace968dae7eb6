package com.vorzent.recognition.callback;

/** Receives what the native recognizers report while a frame is processed. */
public interface MetadataListener {
    int METADATA_IMAGE = 0;
    int METADATA_TIMING_TEXT = 1;
    int METADATA_DETECTION_RESULT = 3;
    int METADATA_RECOGNITION_RESULT = 4;

    void onMetadataAvailable(int code, Object metadata);

    default void onDetectionFailed() {
    }
}
