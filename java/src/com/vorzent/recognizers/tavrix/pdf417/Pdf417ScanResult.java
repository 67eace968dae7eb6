package com.vorzent.recognizers.tavrix.pdf417;

import com.vorzent.recognizers.BaseRecognitionResult;

/**
 * Result of a PDF417 barcode. Its "uncertain" value is true for a symbol the
 * error correction did not confirm (see
 * {@code Pdf417RecognizerSettings.setUncertainScanning}).
 */
public final class Pdf417ScanResult extends BaseRecognitionResult {
    protected Pdf417ScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
