package com.vorzent.recognizers;

/** The library's build information, shown when its trigger symbol is scanned. */
public final class LibraryInfoResult extends BaseRecognitionResult {
    protected LibraryInfoResult(long nativeContext, boolean empty, boolean valid) {
        super(nativeContext, empty, valid);
    }
}
