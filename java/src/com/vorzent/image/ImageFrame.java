package com.vorzent.image;

/** A still frame over an Image, which must stay open until the frame is closed. */
public final class ImageFrame implements AutoCloseable {
    private long nativeContext;

    /**
     * @param frameSupport the camera view's frame support, or 0
     * @throws NullPointerException when image is null
     */
    public ImageFrame(long frameSupport, Image image) {
        nativeContext = nativeConstruct(frameSupport, image.getNativeContext());
    }

    public long getNativeContext() {
        return nativeContext;
    }

    @Override
    public void close() {
        nativeDestruct(nativeContext);
        nativeContext = 0;
    }

    private static native long nativeConstruct(long frameSupport, long image);

    private static native void nativeDestruct(long nativeContext);
}
