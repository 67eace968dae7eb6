package com.vorzent.hardware.camera.memory;

import android.graphics.Bitmap;

/** A still frame copied from an RGBA_8888 bitmap; the bitmap is free again once constructed. */
public final class BitmapCameraFrame implements AutoCloseable {
    private long nativeContext;

    public BitmapCameraFrame(long frameSupport, Bitmap bitmap, int orientation, float x, float y,
                             float regionWidth, float regionHeight) {
        nativeContext = initializeNativeBitmapFrame(frameSupport, bitmap, orientation, x, y, regionWidth,
                regionHeight);
    }

    /** 0 when the bitmap could not be read. */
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
