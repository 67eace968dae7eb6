package com.vorzent.testing;

import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.settings.RecognizerSettings;

/**
 * Recognitions of camera frames and of pictures the tests draw, and a licence
 * result of the AAMVA parser, handed to Java by the binding. The natives live
 * in a library of their own (-Dscandor.fixtures) that shares libScandor.so
 * with the JVM.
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

    /** What one frame gives a MasterRecognizer made from the settings. */
    public static final class Recognition {
        public final BaseRecognitionResult[] results;
        /** Detection results the recognizers reported. */
        public final Object[] detections;

        private Recognition(Object[] parts) {
            results = (BaseRecognitionResult[]) parts[0];
            detections = (Object[]) parts[1];
        }
    }

    /** A camera frame (its native context) through recognizers of these settings. */
    public static Recognition recognize(long frame, RecognizerSettings... settings) {
        return new Recognition(recognizeFrame(frame, RecognizerSettings.nativeContexts(settings)));
    }

    /** A grey picture, as it is, through recognizers of these settings. */
    public static Recognition recognize(Pictures picture, RecognizerSettings... settings) {
        return new Recognition(recognizePicture(picture.grey, picture.width, picture.height,
                RecognizerSettings.nativeContexts(settings)));
    }

    private static native Object[] recognizeFrame(long frame, long[] settings);

    private static native Object[] recognizePicture(byte[] grey, int width, int height, long[] settings);

    /** The AAMVA licence data of the PDF417 in a grey picture as a driver's licence result. */
    public static native BaseRecognitionResult readLicenceResult(byte[] grey, int width, int height);

    /** Grey frames of a generated licence card (see LicenceCardFrames). */
    static native Object[] licenceCardFrames(int seed, int frames);

    /** x, y, width and height of a frame's region of interest. */
    public static native int[] frameRoi(long frame);
}
