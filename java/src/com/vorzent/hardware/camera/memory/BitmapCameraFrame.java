package com.vorzent.hardware.camera.memory;

import android.graphics.Bitmap;

/**
 * A still frame copied from an RGBA_8888 ({@code Bitmap.Config.ARGB_8888})
 * bitmap; the bitmap is free again once constructed. Still frames always
 * count as focused.
 */
public final class BitmapCameraFrame implements AutoCloseable {
    private long nativeContext;

    /**
     * Refused (handle 0 and a log line): a null or recycled bitmap, any other
     * pixel format, and a scanning region that holds no pixel.
     *
     * @param frameSupport {@code RecognizerView.getNativeFrameSupport()} of the camera view the frame
     *                     belongs to, or 0 for none; it must stay open while the frame lives
     * @param orientation  0 portrait, 1 landscape right, 2 and 3 the two others; any other code is logged and
     *                     taken as 1. It travels with the images sent to the listener; recognition reads the
     *                     pixels as they are
     * @param x            the scanning region, as fractions of the bitmap's width and height
     */
    public BitmapCameraFrame(long frameSupport, Bitmap bitmap, int orientation, float x, float y,
                             float regionWidth, float regionHeight) {
        nativeContext = initializeNativeBitmapFrame(frameSupport, bitmap, orientation, x, y, regionWidth,
                regionHeight);
    }

    /** 0 when the frame was refused. */
    public long getNativeContext() {
        return nativeContext;
    }

    @Override
    public void close() {
        terminateNativeBitmapFrame(nativeContext);
        nativeContext = 0;
    }

    private static native long initializeNativeBitmapFrame(long frameSupport, Bitmap bitmap, int orientation,
                                                           float x, float y, float regionWidth,
                                                           float regionHeight);

    private static native void terminateNativeBitmapFrame(long nativeContext);
}
