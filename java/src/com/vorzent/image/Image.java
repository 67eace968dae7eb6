package com.vorzent.image;

import android.graphics.Bitmap;
import java.nio.ByteBuffer;

/** An image held by the native library: pixels, a region of interest, its kind, orientation and name. */
public final class Image implements AutoCloseable {
    /** An image Java bitmaps cannot show (3 channels, for instance). */
    public static final int IMAGE_FORMAT_NONE = -1;
    public static final int IMAGE_FORMAT_ALPHA_8 = 0;
    public static final int IMAGE_FORMAT_BGRA_8888 = 1;
    public static final int IMAGE_FORMAT_YUV_NV21 = 2;

    private long nativeContext;

    Image(long nativeContext) {
        this.nativeContext = nativeContext;
    }

    public long getNativeContext() {
        return nativeContext;
    }

    public int getWidth() {
        return nativeGetWidth(nativeContext);
    }

    public int getHeight() {
        return nativeGetHeight(nativeContext);
    }

    public int getImageType() {
        return nativeGetImageType(nativeContext);
    }

    public int getImageFormat() {
        return nativeGetImageFormat(nativeContext);
    }

    public String getImageName() {
        return nativeGetImageName(nativeContext);
    }

    /** A view of the native pixels, valid while this image is open. */
    public ByteBuffer getPixelBuffer() {
        return nativeGetPixelBuffer(nativeContext);
    }

    public int getRowStride() {
        return nativeGetRowStride(nativeContext);
    }

    /** left, top, right, bottom. */
    public int[] getRoi() {
        int[] roi = new int[4];
        nativeGetRoi(nativeContext, roi);
        return roi;
    }

    /** Ignored (and logged) unless the region lies inside the image with a positive area. */
    public void setRoi(int left, int top, int right, int bottom) {
        nativeSetRoi(nativeContext, left, top, right, bottom);
    }

    public int getImageOrientation() {
        return nativeGetImageOrientation(nativeContext);
    }

    public void setImageOrientation(int orientation) {
        nativeSetImageOrientation(nativeContext, orientation);
    }

    /** Copies the region of interest into an RGBA_8888 bitmap of the region's size; false for any other bitmap. */
    public boolean copyPixelsToBitmap(Bitmap bitmap) {
        return nativeCopyPixelsToBitmap(nativeContext, bitmap);
    }

    /** An image that owns a copy of the pixels; null when there is no memory for one. */
    public Image copy() {
        long copy = nativeClone(nativeContext);
        return copy == 0 ? null : new Image(copy);
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private native void nativeDestruct(long nativeContext);

    private native long nativeClone(long nativeContext);

    private native int nativeGetWidth(long nativeContext);

    private native int nativeGetHeight(long nativeContext);

    private native int nativeGetImageType(long nativeContext);

    private native int nativeGetImageFormat(long nativeContext);

    private native String nativeGetImageName(long nativeContext);

    private native ByteBuffer nativeGetPixelBuffer(long nativeContext);

    private native int nativeGetRowStride(long nativeContext);

    private native void nativeGetRoi(long nativeContext, int[] roi);

    private native void nativeSetRoi(long nativeContext, int left, int top, int right, int bottom);

    private native int nativeGetImageOrientation(long nativeContext);

    private native void nativeSetImageOrientation(long nativeContext, int orientation);

    private native boolean nativeCopyPixelsToBitmap(long nativeContext, Bitmap bitmap);
}
