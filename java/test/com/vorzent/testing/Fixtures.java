package com.vorzent.testing;

import com.vorzent.recognizers.BaseRecognitionResult;

/**
 * Results, detections and reads the library's engine makes from pictures the
 * tests draw, handed to Java by the binding. The natives live in a library of
 * their own (-Dscandor.fixtures) that shares libScandor.so with the JVM.
 */
public final class Fixtures {
    static {
        NativeLibrary.load();
        String path = System.getProperty("scandor.fixtures");
        if (path == null) {
            throw new IllegalStateException("set -Dscandor.fixtures to the path of the fixtures library");
        }
        System.load(path);
    }

    private Fixtures() {
    }

    /** The PDF417 in a grey picture as a PDF417 result; an empty result when nothing is read. */
    public static native BaseRecognitionResult readPdf417Result(byte[] grey, int width, int height);

    /** The AAMVA licence data of the PDF417 in a grey picture as a driver's licence result. */
    public static native BaseRecognitionResult readLicenceResult(byte[] grey, int width, int height);

    /** What the PDF417 reader reports on locating a symbol: points, then the quadrangle. */
    public static native Object[] pdf417Detections(byte[] grey, int width, int height);

    /** The text the PDF417 reader reads from a frame's grey (or colour) image; null when none. */
    public static native String readFrame(long frame, boolean colour);

    /** x, y, width and height of a frame's region of interest. */
    public static native int[] frameRoi(long frame);

    /** The text the PDF417 reader reads from a region of a grey picture; null when none. */
    public static native String readPicture(byte[] grey, int width, int height, int x, int y, int regionWidth,
                                            int regionHeight);
}
