package com.vorzent.recognizers.tavrix.bardecoder;

import com.vorzent.recognizers.BaseRecognitionResult;

/** Result of a Code 39 or Code 128 barcode read by the library's own readers. */
public final class BarDecoderScanResult extends BaseRecognitionResult {
    protected BarDecoderScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
