package com.vorzent.recognizers.tavrix.simnumber;

import com.vorzent.recognizers.BaseRecognitionResult;

/** Result of a SIM card number. */
public final class SimNumberScanResult extends BaseRecognitionResult {
    protected SimNumberScanResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
