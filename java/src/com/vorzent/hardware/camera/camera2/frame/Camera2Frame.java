package com.vorzent.hardware.camera.camera2.frame;

import java.nio.ByteBuffer;

/**
 * The YUV_420_888 planes of the newer camera interface. Planes already laid
 * out as NV21 are used in place and must stay valid until the frame is closed.
 */
public final class Camera2Frame implements AutoCloseable {
    private long nativeContext;

    /**
     * Refused (handle 0 and a log line): a width or height that is odd or not
     * positive, a plane that is null or not a direct buffer, strides that do
     * not fit the plane's row or a plane too short for them, and a scanning
     * region that does not lie inside the frame.
     *
     * @param frameSupport {@code RecognizerView.getNativeFrameSupport()} of the camera view the frame
     *                     belongs to, or 0 for none; it must stay open while the frame lives
     * @param orientation  0 portrait, 1 landscape right, 2 and 3 the two others; any other code is logged and
     *                     taken as 0. It travels with the images sent to the listener; recognition reads the
     *                     pixels as they are
     * @param x            the scanning region, as fractions of the frame's width and height
     */
    public Camera2Frame(long frameSupport, int width, int height, boolean cameraFocused, boolean cameraFocusing,
                        int orientation, float x, float y, float regionWidth, float regionHeight,
                        ByteBuffer yPlane, int yRowStride, int yPixelStride,
                        ByteBuffer uPlane, int uRowStride, int uPixelStride,
                        ByteBuffer vPlane, int vRowStride, int vPixelStride) {
        nativeContext = initializeNativeCamera2Frame(frameSupport, width, height, cameraFocused, cameraFocusing,
                orientation, x, y, regionWidth, regionHeight, yPlane, yRowStride, yPixelStride, uPlane, uRowStride,
                uPixelStride, vPlane, vRowStride, vPixelStride);
    }

    /** 0 when the frame was refused. */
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
