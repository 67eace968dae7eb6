package com.vorzent.recognizers.tavrix.pdf417;

import com.vorzent.recognizers.BaseRecognitionResult;

/** Result of a PDF417 barcode. */
public final class Pdf417ScanResult extends BaseRecognitionResult {
    protected Pdf417ScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
