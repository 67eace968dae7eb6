package com.vorzent.recognizers.tavrix.usdl;

import com.vorzent.recognizers.BaseRecognitionResult;

/** Result of a US driver's licence or identity card. */
public final class USDLScanResult extends BaseRecognitionResult {
    protected USDLScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
