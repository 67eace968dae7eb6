package com.vorzent.hardware.camera.camera2.frame;

import java.nio.ByteBuffer;

/**
 * The YUV_420_888 planes of the newer camera interface. Planes already laid
 * out as NV21 are used in place and must stay valid until the frame is closed.
 */
public final class Camera2Frame implements AutoCloseable {
    private long nativeContext;

    public Camera2Frame(long frameSupport, int width, int height, boolean cameraFocused, boolean cameraFocusing,
                        int orientation, float x, float y, float regionWidth, float regionHeight,
                        ByteBuffer yPlane, int yRowStride, int yPixelStride,
                        ByteBuffer uPlane, int uRowStride, int uPixelStride,
                        ByteBuffer vPlane, int vRowStride, int vPixelStride) {
        nativeContext = initializeNativeCamera2Frame(frameSupport, width, height, cameraFocused, cameraFocusing,
                orientation, x, y, regionWidth, regionHeight, yPlane, yRowStride, yPixelStride, uPlane, uRowStride,
                uPixelStride, vPlane, vRowStride, vPixelStride);
    }

    /** 0 when the frame was refused (odd or non-positive size, short data, bad strides, region outside). */
    public long getNativeContext() {
        return nativeContext;
    }

    /** Negative when the frame has no quality estimate. */
    public double getFrameQuality() {
        return nativeGetCamera2FrameQuality(nativeContext);
    }

    @Override
    public void close() {
        terminateNativeCamera2Frame(nativeContext);
        nativeContext = 0;
    }

    private static native long initializeNativeCamera2Frame(long frameSupport, int width, int height,
                                                            boolean cameraFocused, boolean cameraFocusing,
                                                            int orientation, float x, float y, float regionWidth,
                                                            float regionHeight, ByteBuffer yPlane, int yRowStride,
                                                            int yPixelStride, ByteBuffer uPlane, int uRowStride,
                                                            int uPixelStride, ByteBuffer vPlane, int vRowStride,
                                                            int vPixelStride);

    private static native void terminateNativeCamera2Frame(long nativeContext);

    private static native double nativeGetCamera2FrameQuality(long nativeContext);
}
