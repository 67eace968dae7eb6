package com.vorzent.hardware.camera.memory;

import java.nio.ByteBuffer;

/**
 * A still frame copied from a video decoder's output buffer; the buffer is
 * free again once constructed. Still frames always count as focused.
 */
public final class BufferCameraFrame implements AutoCloseable {
    private long nativeContext;

    /**
     * Copies height * 3 / 2 rows of width bytes, stride apart (width when 0),
     * from offset on, and reads only the grey (Y) rows. Refused (handle 0 and
     * a log line): a
     * null or non-direct buffer; a colour format other than 19
     * (YUV420Planar), 21 (YUV420SemiPlanar), 0x7FA30C00 and 0x7FA30C04 (the
     * tiled 0x7FA30C03 included); a width or height that is odd or not
     * positive; a negative offset, a stride shorter than the width, or a
     * buffer too short for height * 3 / 2 rows; a scanning region that does
     * not lie inside the frame. The four crop values are not read.
     *
     * @param frameSupport {@code RecognizerView.getNativeFrameSupport()} of the camera view the frame
     *                     belongs to, or 0 for none; it must stay open while the frame lives
     * @param orientation  0 portrait, 1 landscape right, 2 and 3 the two others; any other code is logged and
     *                     taken as 1. It travels with the images sent to the listener; recognition reads the
     *                     pixels as they are
     * @param x            the scanning region, as fractions of the frame's width and height
     */
    public BufferCameraFrame(long frameSupport, ByteBuffer buffer, int colorFormat, int offset, int width,
                             int height, int stride, int cropLeft, int cropTop, int cropRight, int cropBottom,
                             int orientation, float x, float y, float regionWidth, float regionHeight) {
        nativeContext = initializeNativeBufferFrame(frameSupport, buffer, colorFormat, offset, width, height, stride,
                cropLeft, cropTop, cropRight, cropBottom, orientation, x, y, regionWidth, regionHeight);
    }

    /** 0 when the frame was refused. */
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
