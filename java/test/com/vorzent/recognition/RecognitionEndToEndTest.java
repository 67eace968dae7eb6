package com.vorzent.recognition;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotNull;
import static org.junit.jupiter.api.Assertions.assertNull;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vorzent.detectors.DetectorResult;
import com.vorzent.image.Image;
import com.vorzent.recognition.callback.MetadataListener;
import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.tavrix.bardecoder.BarDecoderScanResult;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417ScanResult;
import com.vorzent.recognizers.tavrix.usdl.USDLScanResult;
import com.vorzent.recognizers.tavrix.zxing.ZXingScanResult;
import com.vorzent.testing.JavaFrame;
import com.vorzent.testing.LicenceCardFrames;
import com.vorzent.testing.NativeLibrary;
import com.vorzent.testing.Pictures;
import com.vorzent.testing.RecordingListener;
import com.vorzent.testing.ScanSession;
import com.vorzent.testing.ScanSession.Flags;
import java.util.Arrays;
import java.util.Collection;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** The whole kit from Java, as an app uses it: settings, frames of every kind, results and callbacks. */
class RecognitionEndToEndTest {
    private static final String PDF417_TEXT = "End to end 0123456789";
    private static final String QR_TEXT = "QR end to end";
    private static final String CODE128_TEXT = "CODE128-42";
    private static final int CODE128 = 20;
    private static final int SEQUENCE_SEED = 20240618;
    private static final int SEQUENCE_FRAMES = 5;

    private static Pictures pdf417;
    private static Pictures qr;
    private static Pictures code128;
    private static Pictures blank;
    private static LicenceCardFrames card;
    private static LicenceCardFrames sequence;

    @BeforeAll
    static void draw() throws Exception {
        NativeLibrary.load();
        pdf417 = Pictures.symbol(Pictures.PDF417, PDF417_TEXT, List.of("--cols=4"), 1.5, 640, 480, 120, 150);
        qr = Pictures.symbol(Pictures.QR, QR_TEXT, List.of(), 3, 640, 480, 220, 140);
        code128 = Pictures.symbol(CODE128, CODE128_TEXT, List.of("--height=40"), 1, 640, 480, 150, 200);
        blank = Pictures.of(640, 480, new byte[640 * 480]);
        card = LicenceCardFrames.card(7);
        sequence = LicenceCardFrames.occludedSequence(SEQUENCE_SEED, SEQUENCE_FRAMES);
    }

    /** The values under the keys of the one valid result of the class; every result is closed. */
    private static Map<String, String> validResult(BaseRecognitionResult[] results, Class<?> type,
                                                   Collection<String> keys) {
        assertNotNull(results, "no results");
        Map<String, String> values = new HashMap<>();
        int found = 0;
        for (BaseRecognitionResult result : results) {
            if (type.isInstance(result) && result.isValid()) {
                ++found;
                List<String> present = Arrays.asList(result.getResultHolder().getAllKeys());
                for (String key : keys) {
                    values.put(key, present.contains(key) ? result.getResultHolder().getString(key) : null);
                }
            }
            result.close();
        }
        assertEquals(1, found, "valid " + type.getSimpleName() + " results");
        return values;
    }

    private static String barcodeText(BaseRecognitionResult[] results, Class<?> type) {
        return validResult(results, type, List.of("BarcodeData")).get("BarcodeData");
    }

    private static boolean holdsValid(BaseRecognitionResult[] results, Class<?> type) {
        boolean valid = false;
        if (results != null) {
            for (BaseRecognitionResult result : results) {
                valid |= type.isInstance(result) && result.isValid();
                result.close();
            }
        }
        return valid;
    }

    @Test
    void everyFrameKindReadsZintSymbolsThroughTheirRecognizers() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            for (JavaFrame.Kind kind : JavaFrame.Kind.values()) {
                assertEquals(PDF417_TEXT, barcodeText(session.recognize(kind, pdf417), Pdf417ScanResult.class),
                        kind.name());
                session.wrapper.reset(true);
                assertEquals(QR_TEXT, barcodeText(session.recognize(kind, qr), ZXingScanResult.class), kind.name());
                session.wrapper.reset(true);
                assertEquals(CODE128_TEXT, barcodeText(session.recognize(kind, code128), BarDecoderScanResult.class),
                        kind.name());
                session.wrapper.reset(true);
            }
        }
    }

    @Test
    void everyFrameKindReadsALicenceCard() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            for (JavaFrame.Kind kind : JavaFrame.Kind.values()) {
                Map<String, String> values = validResult(session.recognize(kind, card.frames[0]),
                        USDLScanResult.class, card.values.keySet());
                assertEquals(card.values, values, kind.name());
                session.wrapper.reset(true);
            }
        }
    }

    @Test
    void callbacksComeInFrameOrderWithWhatTheFlagsAskFor() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.all())) {
            holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, pdf417), Pdf417ScanResult.class);
            List<Integer> codes = session.listener.codes();
            List<Image> images = session.listener.metadata(MetadataListener.METADATA_IMAGE, Image.class);
            assertEquals("focusedFrame", images.get(0).getImageName());
            assertEquals(Image.IMAGE_FORMAT_YUV_NV21, images.get(0).getImageFormat());
            assertEquals(MetadataListener.METADATA_IMAGE, codes.get(0));
            Image last = images.get(images.size() - 1);
            assertEquals("Success", last.getImageName());
            assertEquals(MetadataListener.METADATA_IMAGE, codes.get(codes.size() - 1));
            assertTrue(images.stream().anyMatch(i -> i.getImageName().equals("DetectionImage")));
            int firstDetection = codes.indexOf(MetadataListener.METADATA_DETECTION_RESULT);
            assertTrue(firstDetection > 0, codes.toString());
            assertTrue(codes.indexOf(MetadataListener.METADATA_TIMING_TEXT) > firstDetection, codes.toString());
            assertFalse(codes.contains(RecordingListener.DETECTION_FAILED), codes.toString());
            for (DetectorResult detection : session.listener.metadata(MetadataListener.METADATA_DETECTION_RESULT,
                    DetectorResult.class)) {
                assertEquals(9, detection.getTransform().length);
            }
            session.listener.clear();

            session.wrapper.reset(true);
            assertNull(session.recognize(JavaFrame.Kind.CAMERA1, blank));
            codes = session.listener.codes();
            assertEquals(RecordingListener.DETECTION_FAILED, codes.get(codes.size() - 1), codes.toString());
            assertTrue(session.listener.metadata(MetadataListener.METADATA_IMAGE, Image.class).stream()
                    .noneMatch(i -> i.getImageName().equals("Success")));
        }
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, pdf417), Pdf417ScanResult.class);
            session.recognize(JavaFrame.Kind.CAMERA1, blank);
            assertEquals(List.of(), session.listener.codes());
        }
    }

    /** The frame at which the sequence first reads, in a session that only recognises it. */
    private static int framesUntilTheLicenceReads(ScanSession<?> session) throws Exception {
        for (int i = 0; i < sequence.frames.length; ++i) {
            if (holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, sequence.frames[i]), USDLScanResult.class)) {
                return i;
            }
        }
        return -1;
    }

    @Test
    void anOccludedLicenceCompletesOverFramesUnlessAnUpdateDiscardsTheVotes() throws Exception {
        int readAt;
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            readAt = framesUntilTheLicenceReads(session);
            assertTrue(readAt >= 1, "frame " + readAt);
            // A valid result stays until reset.
            assertEquals(sequence.values, validResult(session.recognize(JavaFrame.Kind.CAMERA1, blank),
                    USDLScanResult.class, sequence.values.keySet()));
        }
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            for (int i = 0; i < readAt; ++i) {
                assertFalse(holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, sequence.frames[i]),
                        USDLScanResult.class));
            }
            assertNull(session.wrapper.update(session.settings, false));
            assertFalse(holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, sequence.frames[readAt]),
                    USDLScanResult.class));
        }
    }

    @Test
    void aPausedCallbackGetsNoResultsAndNoCalls() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.all())) {
            session.callback.setPaused(true);
            assertNull(session.recognize(JavaFrame.Kind.CAMERA1, pdf417));
            assertEquals(List.of(), session.listener.codes());
            session.callback.setPaused(false);
            assertTrue(holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, pdf417), Pdf417ScanResult.class));

            // Paused by the listener while the frame runs.
            session.wrapper.reset(true);
            session.listener.onFirst(MetadataListener.METADATA_DETECTION_RESULT, e -> session.callback.setPaused(true));
            assertNull(session.recognize(JavaFrame.Kind.CAMERA1, pdf417));
        }
    }

    @Test
    void aResetForgetsAValidResult() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            assertTrue(holdsValid(session.recognize(JavaFrame.Kind.BITMAP, pdf417), Pdf417ScanResult.class));
            assertTrue(holdsValid(session.recognize(JavaFrame.Kind.BITMAP, blank), Pdf417ScanResult.class));
            session.wrapper.reset(false);
            assertNull(session.recognize(JavaFrame.Kind.BITMAP, blank));
        }
    }

    @Test
    void aTerminatedSessionRecognisesNothing() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.none())) {
            session.wrapper.terminate();
            assertEquals(0, session.wrapper.getNativeContext());
            assertNull(session.recognize(JavaFrame.Kind.CAMERA1, pdf417));
            assertEquals("Recognizer not initialized!", session.wrapper.update(session.settings, false));
            session.wrapper.reset(true);
        }
    }

    @Test
    void callsFromInsideAFrameCannotPullTheRecognizersAway() throws Exception {
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.all())) {
            String[] answer = new String[1];
            session.listener.onFirst(MetadataListener.METADATA_DETECTION_RESULT,
                e -> answer[0] = session.wrapper.update(session.settings, false));
            assertTrue(holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, pdf417), Pdf417ScanResult.class));
            assertEquals("", answer[0], "update refused");

            session.listener.onFirst(MetadataListener.METADATA_DETECTION_RESULT, e -> session.wrapper.reset(true));
            assertTrue(holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, pdf417), Pdf417ScanResult.class));

            BaseRecognitionResult[][] inner = new BaseRecognitionResult[1][];
            session.listener.onFirst(MetadataListener.METADATA_DETECTION_RESULT, e -> {
                try (JavaFrame frame = JavaFrame.of(JavaFrame.Kind.CAMERA1, pdf417)) {
                    inner[0] = session.wrapper.recognize(frame.context, session.callback);
                }
            });
            assertTrue(holdsValid(session.recognize(JavaFrame.Kind.CAMERA1, pdf417), Pdf417ScanResult.class));
            assertNull(inner[0], "recognize refused");

            // Ended from inside: the frame finishes, then the recognizers go.
            session.listener.onFirst(MetadataListener.METADATA_DETECTION_RESULT, e -> session.wrapper.terminate());
            session.recognize(JavaFrame.Kind.CAMERA1, pdf417);
            assertNull(session.recognize(JavaFrame.Kind.CAMERA1, pdf417));
        }
        try (ScanSession<RecordingListener> session = new ScanSession<>(new RecordingListener(), Flags.all())) {
            session.listener.onFirst(MetadataListener.METADATA_DETECTION_RESULT, e -> session.callback.close());
            assertNull(session.recognize(JavaFrame.Kind.CAMERA1, pdf417));
            assertEquals(0, session.callback.getNativeContext());
        }
    }
}
