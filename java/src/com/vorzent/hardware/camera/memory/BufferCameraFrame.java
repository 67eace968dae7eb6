package com.vorzent.hardware.camera.memory;

import java.nio.ByteBuffer;

/** A still frame copied from a video decoder's output buffer; the buffer is free again once constructed. */
public final class BufferCameraFrame implements AutoCloseable {
    private long nativeContext;

    public BufferCameraFrame(long frameSupport, ByteBuffer buffer, int colorFormat, int offset, int width,
                             int height, int stride, int cropLeft, int cropTop, int cropRight, int cropBottom,
                             int orientation, float x, float y, float regionWidth, float regionHeight) {
        nativeContext = initializeNativeBufferFrame(frameSupport, buffer, colorFormat, offset, width, height, stride,
                cropLeft, cropTop, cropRight, cropBottom, orientation, x, y, regionWidth, regionHeight);
    }

    /** 0 when the buffer could not be read. */
    public long getNativeContext() {
        return nativeContext;
    }

    /** Negative when the frame has no quality estimate. */
    public double getFrameQuality() {
        return getNativeBufferFrameQuality(nativeContext);
    }

    @Override
    public void close() {
        terminateNativeBufferFrame(nativeContext);
        nativeContext = 0;
    }

    private static native long initializeNativeBufferFrame(long frameSupport, ByteBuffer buffer, int colorFormat,
                                                           int offset, int width, int height, int stride,
                                                           int cropLeft, int cropTop, int cropRight,
                                                           int cropBottom, int orientation, float x, float y,
                                                           float regionWidth, float regionHeight);

    private static native double getNativeBufferFrameQuality(long nativeContext);

    private static native void terminateNativeBufferFrame(long nativeContext);
}
