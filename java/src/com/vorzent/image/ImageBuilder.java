package com.vorzent.image;

import java.nio.ByteBuffer;

/** Makes images over camera buffers, and wraps the images native code hands over. */
public final class ImageBuilder {
    private ImageBuilder() {
    }

    /** Called by native code. */
    static Image buildImageFromNativeContext(long nativeContext) {
        return new Image(nativeContext);
    }

    /**
     * Keeps the preview buffer pinned until the image is closed. Null when the size is not even and positive, the
     * buffer is too short or the region lies outside the frame.
     */
    public static Image buildImageFromCamera1NV21Frame(int width, int height, byte[] nv21, int orientation,
                                                       float x, float y, float regionWidth, float regionHeight) {
        return wrap(buildNativeImageFromCamera1Buffer(width, height, nv21, orientation, x, y, regionWidth,
                regionHeight));
    }

    /**
     * Planes already laid out as NV21 are used in place and must stay valid until the image is closed. Null when
     * the size, a stride or a buffer does not fit.
     */
    public static Image buildImageFromCamera2Planes(int width, int height, int orientation, float x, float y,
                                                    float regionWidth, float regionHeight,
                                                    ByteBuffer yPlane, int yRowStride, int yPixelStride,
                                                    ByteBuffer uPlane, int uRowStride, int uPixelStride,
                                                    ByteBuffer vPlane, int vRowStride, int vPixelStride) {
        return wrap(buildNativeImageFromCamera2Image(width, height, orientation, x, y, regionWidth,
                regionHeight, yPlane, yRowStride, yPixelStride, uPlane, uRowStride, uPixelStride, vPlane,
                vRowStride, vPixelStride));
    }

    private static Image wrap(long nativeContext) {
        return nativeContext == 0 ? null : new Image(nativeContext);
    }

    private static native long buildNativeImageFromCamera1Buffer(int width, int height, byte[] nv21,
                                                                 int orientation, float x, float y,
                                                                 float regionWidth, float regionHeight);

    private static native long buildNativeImageFromCamera2Image(int width, int height, int orientation, float x,
                                                                float y, float regionWidth, float regionHeight,
                                                                ByteBuffer yPlane, int yRowStride,
                                                                int yPixelStride, ByteBuffer uPlane,
                                                                int uRowStride, int uPixelStride,
                                                                ByteBuffer vPlane, int vRowStride,
                                                                int vPixelStride);
}
