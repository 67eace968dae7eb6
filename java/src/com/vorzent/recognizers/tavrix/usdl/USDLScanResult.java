package com.vorzent.recognizers.tavrix.usdl;

import com.vorzent.recognizers.BaseRecognitionResult;

/**
 * Result of a US driver's licence or identity card. Its "uncertain" value is
 * true for a licence read from a PDF417 symbol the error correction did not
 * confirm (see {@code USDLRecognizerSettings.setUncertainScanning}).
 */
public final class USDLScanResult extends BaseRecognitionResult {
    protected USDLScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
