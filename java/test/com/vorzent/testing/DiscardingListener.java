package com.vorzent.testing;

import com.vorzent.recognition.callback.MetadataListener;

/** Counts what the native delegate sends and closes every image and result at once, as a busy app would. */
public final class DiscardingListener implements MetadataListener {
    private long calls;

    @Override
    public void onMetadataAvailable(int code, Object metadata) {
        ++calls;
        if (metadata instanceof AutoCloseable) {
            try {
                ((AutoCloseable) metadata).close();
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        }
    }

    @Override
    public void onDetectionFailed() {
        ++calls;
    }

    public long calls() {
        return calls;
    }
}
