package com.vorzent.hardware.camera;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vorzent.geometry.Quadrilateral;
import com.vorzent.hardware.camera.camera1.frame.Camera1PreviewFrame;
import com.vorzent.hardware.camera.camera2.frame.Camera2Frame;
import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.NativeResultHolder;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.recognizers.tavrix.zxing.ZXingRecognizerSettings;
import com.vorzent.testing.Fixtures;
import com.vorzent.testing.Pictures;
import com.vorzent.view.recognition.RecognizerView;
import java.nio.ByteBuffer;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Camera frames of drawn symbols are recognised like the picture itself. */
class CameraFrameTest {
    private static final float[][] REGIONS = {{0, 0, 1, 1}, {0.1f, 0.1f, 0.8f, 0.8f}};
    private static Map<String, Pictures> pictures;
    private static Pdf417RecognizerSettings pdf417;
    private static ZXingRecognizerSettings qr;

    @BeforeAll
    static void prepare() throws Exception {
        pictures = Map.of(
                "PDF417 frame 0123456789",
                Pictures.symbol(Pictures.PDF417, "PDF417 frame 0123456789", List.of("--cols=4"), 1.5, 640, 480, 120,
                        150),
                "QR frame 0123456789",
                Pictures.symbol(Pictures.QR, "QR frame 0123456789", List.of(), 4, 640, 480, 300, 200));
        pdf417 = new Pdf417RecognizerSettings();
        qr = new ZXingRecognizerSettings();
        qr.setScanQRCode(true);
    }

    @AfterAll
    static void release() {
        pdf417.close();
        qr.close();
    }

    private static Camera1PreviewFrame camera1(long support, Pictures picture, float[] region) {
        return new Camera1PreviewFrame(support, picture.width, picture.height, picture.nv21(), true, false, 0,
                region[0], region[1], region[2], region[3]);
    }

    private static Camera2Frame camera2(long support, Pictures picture, Pictures.Planes planes, float[] region) {
        return new Camera2Frame(support, picture.width, picture.height, true, false, 0, region[0], region[1],
                region[2], region[3], planes.buffers[0], planes.rowStrides[0], planes.pixelStrides[0],
                planes.buffers[1], planes.rowStrides[1], planes.pixelStrides[1], planes.buffers[2],
                planes.rowStrides[2], planes.pixelStrides[2]);
    }

    private static void close(BaseRecognitionResult[] results) {
        for (BaseRecognitionResult result : results) {
            result.close();
        }
    }

    /** The frame gives the results its region of the picture gives, and reads the text. */
    private static void recognisedLikeThePicture(long frame, Pictures picture, String text, String name) {
        assertNotEquals(0, frame, name);
        int[] roi = Fixtures.frameRoi(frame);
        BaseRecognitionResult[] fromFrame = Fixtures.recognize(frame, pdf417, qr).results;
        BaseRecognitionResult[] fromPicture =
                Fixtures.recognize(picture.crop(roi[0], roi[1], roi[2], roi[3]), pdf417, qr).results;
        try {
            assertEquals(1, fromPicture.length, name);
            assertEquals(1, fromFrame.length, name);
            assertEquals(fromPicture[0].getClass(), fromFrame[0].getClass(), name);
            NativeResultHolder expected = fromPicture[0].getResultHolder();
            NativeResultHolder actual = fromFrame[0].getResultHolder();
            assertEquals(text, actual.getString("BarcodeData"), name);
            assertArrayEquals(expected.getAllKeys(), actual.getAllKeys(), name);
            for (String key : expected.getAllKeys()) {
                Object value = expected.getObject(key);
                if (value instanceof Quadrilateral) {
                    assertArrayEquals(((Quadrilateral) value).getCorners(),
                            ((Quadrilateral) actual.getObject(key)).getCorners(), name + " " + key);
                } else if (value instanceof String || value instanceof Boolean) {
                    assertEquals(value, actual.getObject(key), name + " " + key);
                }
            }
        } finally {
            close(fromFrame);
            close(fromPicture);
        }
    }

    @Test
    void camera1FramesAreRecognisedLikeThePicture() {
        for (Map.Entry<String, Pictures> picture : pictures.entrySet()) {
            for (float[] region : REGIONS) {
                try (Camera1PreviewFrame frame = camera1(0, picture.getValue(), region)) {
                    recognisedLikeThePicture(frame.getNativeContext(), picture.getValue(), picture.getKey(),
                            "Camera1 " + picture.getKey());
                }
            }
        }
    }

    @Test
    void camera2FramesOfEveryLayoutAreRecognisedLikeThePicture() {
        for (Map.Entry<String, Pictures> picture : pictures.entrySet()) {
            Pictures symbol = picture.getValue();
            for (float[] region : REGIONS) {
                for (Map.Entry<String, Pictures.Planes> layout : Map.of("in place", symbol.nv21InPlace(),
                        "fast copy", symbol.nv21Apart(), "planar", symbol.planar()).entrySet()) {
                    try (Camera2Frame frame = camera2(0, symbol, layout.getValue(), region)) {
                        recognisedLikeThePicture(frame.getNativeContext(), symbol, picture.getKey(),
                                "Camera2 " + layout.getKey() + " " + picture.getKey());
                    }
                }
            }
        }
    }

    @Test
    void aRefusedFrameHasNoContextAndNoQuality() {
        Pictures picture = pictures.values().iterator().next();
        Camera1PreviewFrame odd = new Camera1PreviewFrame(0, 641, 480, picture.nv21(), true, false, 0, 0, 0, 1, 1);
        assertEquals(0, odd.getNativeContext());
        assertEquals(-1.0, odd.getFrameQuality());
        odd.close();
        Pictures.Planes planes = picture.planar();
        planes.buffers[0] = ByteBuffer.allocate(picture.width * picture.height); // not direct
        try (Camera2Frame frame = camera2(0, picture, planes, REGIONS[0])) {
            assertEquals(0, frame.getNativeContext());
        }
    }

    @Test
    void theCameraViewScalesTheFrameQuality() {
        Pictures picture = pictures.values().iterator().next();
        try (RecognizerView plain = new RecognizerView(null, 1, 1, 1.0);
             RecognizerView doubled = new RecognizerView(null, 1, 1, 2.0);
             RecognizerView withoutPool = new RecognizerView(null, 2, 8, 1.0);
             Camera1PreviewFrame first = camera1(plain.getNativeFrameSupport(), picture, REGIONS[0]);
             Camera2Frame second = camera2(doubled.getNativeFrameSupport(), picture, picture.nv21InPlace(),
                     REGIONS[0]);
             Camera1PreviewFrame third = camera1(withoutPool.getNativeFrameSupport(), picture, REGIONS[0])) {
            double quality = first.getFrameQuality();
            assertTrue(quality > 0, Double.toString(quality));
            assertEquals(2 * quality, second.getFrameQuality(), 1e-9 * quality);
            assertEquals(-1.0, third.getFrameQuality());
        }
    }
}
