package com.vorzent.recognizers.tavrix.zxing;

import com.vorzent.recognizers.BaseRecognitionResult;

/** Result of a barcode read through the open-source barcode library. */
public final class ZXingScanResult extends BaseRecognitionResult {
    protected ZXingScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
