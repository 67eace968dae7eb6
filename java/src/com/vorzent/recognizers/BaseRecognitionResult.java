package com.vorzent.recognizers;

/** One recognizer's result for a frame; owns its native copy. Made by native code. */
public class BaseRecognitionResult implements AutoCloseable {
    private final NativeResultHolder resultHolder;
    private final boolean empty;
    private final boolean valid;

    protected BaseRecognitionResult(long nativeContext, boolean empty, boolean valid) {
        this.resultHolder = new NativeResultHolder(nativeContext);
        this.empty = empty;
        this.valid = valid;
    }

    public boolean isEmpty() {
        return empty;
    }

    public boolean isValid() {
        return valid;
    }

    public NativeResultHolder getResultHolder() {
        return resultHolder;
    }

    @Override
    public void close() {
        resultHolder.close();
    }
}
