package com.vorzent.hardware.camera.camera1.frame;

/**
 * An NV21 preview buffer of the older camera interface, held (pinned, or
 * copied where the JVM copies) until the frame is closed; the library never
 * writes to it.
 */
public final class Camera1PreviewFrame implements AutoCloseable {
    private long nativeContext;

    /**
     * Refused (handle 0 and a log line): a width or height that is odd or not
     * positive, a null array or one shorter than width * height * 3 / 2 bytes,
     * and a scanning region that does not lie inside the frame.
     *
     * @param frameSupport {@code RecognizerView.getNativeFrameSupport()} of the camera view the frame
     *                     belongs to, or 0 for none; it must stay open while the frame lives
     * @param orientation  0 portrait, 1 landscape right, 2 and 3 the two others; any other code is logged and
     *                     taken as 0. It travels with the images sent to the listener; recognition reads the
     *                     pixels as they are
     * @param x            the scanning region, as fractions of the frame's width and height
     */
    public Camera1PreviewFrame(long frameSupport, int width, int height, byte[] nv21, boolean cameraFocused,
                               boolean cameraFocusing, int orientation, float x, float y, float regionWidth,
                               float regionHeight) {
        nativeContext = initializeNativeCamera1Frame(frameSupport, width, height, nv21, cameraFocused,
                cameraFocusing, orientation, x, y, regionWidth, regionHeight);
    }

    /** 0 when the frame was refused. */
    public long getNativeContext() {
        return nativeContext;
    }

    /** Negative when the frame has no quality estimate. */
    public double getFrameQuality() {
        return nativeGetCamera1FrameQuality(nativeContext);
    }

    @Override
    public void close() {
        terminateNativeCamera1Frame(nativeContext);
        nativeContext = 0;
    }

    private static native long initializeNativeCamera1Frame(long frameSupport, int width, int height, byte[] nv21,
                                                            boolean cameraFocused, boolean cameraFocusing,
                                                            int orientation, float x, float y, float regionWidth,
                                                            float regionHeight);

    private static native void terminateNativeCamera1Frame(long nativeContext);

    private static native double nativeGetCamera1FrameQuality(long nativeContext);
}
