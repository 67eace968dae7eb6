package com.vorzent.hardware.camera;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vorzent.hardware.camera.camera1.frame.Camera1PreviewFrame;
import com.vorzent.hardware.camera.camera2.frame.Camera2Frame;
import com.vorzent.testing.Fixtures;
import com.vorzent.testing.Pictures;
import com.vorzent.view.recognition.RecognizerView;
import java.util.List;
import java.util.Map;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Camera frames of drawn symbols read like the picture handed to the reader directly. */
class CameraFrameTest {
    private static final String TEXT = "Camera frame 0123456789";
    private static final float[][] REGIONS = {{0, 0, 1, 1}, {0.1f, 0.1f, 0.8f, 0.8f}};
    private static Pictures picture;

    @BeforeAll
    static void draw() throws Exception {
        picture = Pictures.symbol(Pictures.PDF417, TEXT, List.of("--cols=4"), 1.5, 640, 480, 120, 150);
    }

    private static Camera1PreviewFrame camera1(long support, float[] region) {
        return new Camera1PreviewFrame(support, picture.width, picture.height, picture.nv21(), true, false, 0,
                region[0], region[1], region[2], region[3]);
    }

    private static Camera2Frame camera2(long support, Pictures.Planes planes, float[] region) {
        return new Camera2Frame(support, picture.width, picture.height, true, false, 0, region[0], region[1],
                region[2], region[3], planes.buffers[0], planes.rowStrides[0], planes.pixelStrides[0],
                planes.buffers[1], planes.rowStrides[1], planes.pixelStrides[1], planes.buffers[2],
                planes.rowStrides[2], planes.pixelStrides[2]);
    }

    private static void readsLikeThePicture(long frame, String name) {
        assertNotEquals(0, frame, name);
        int[] roi = Fixtures.frameRoi(frame);
        String direct = Fixtures.readPicture(picture.grey, picture.width, picture.height, roi[0], roi[1], roi[2],
                roi[3]);
        assertEquals(TEXT, direct, name);
        assertEquals(direct, Fixtures.readFrame(frame, false), name);
        assertEquals(direct, Fixtures.readFrame(frame, true), name);
    }

    @Test
    void camera1FramesReadLikeThePicture() {
        for (float[] region : REGIONS) {
            try (Camera1PreviewFrame frame = camera1(0, region)) {
                readsLikeThePicture(frame.getNativeContext(), "Camera1");
            }
        }
    }

    @Test
    void camera2FramesOfEveryLayoutReadLikeThePicture() {
        for (float[] region : REGIONS) {
            for (Map.Entry<String, Pictures.Planes> layout : Map.of("in place", picture.nv21InPlace(), "fast copy",
                    picture.nv21Apart(), "planar", picture.planar()).entrySet()) {
                try (Camera2Frame frame = camera2(0, layout.getValue(), region)) {
                    readsLikeThePicture(frame.getNativeContext(), "Camera2 " + layout.getKey());
                }
            }
        }
    }

    @Test
    void aRefusedFrameHasNoContextAndNoQuality() {
        Camera1PreviewFrame odd = new Camera1PreviewFrame(0, 641, 480, picture.nv21(), true, false, 0, 0, 0, 1, 1);
        assertEquals(0, odd.getNativeContext());
        assertEquals(-1.0, odd.getFrameQuality());
        odd.close();
        Pictures.Planes planes = picture.planar();
        planes.buffers[0] = java.nio.ByteBuffer.allocate(picture.width * picture.height); // not direct
        try (Camera2Frame frame = camera2(0, planes, REGIONS[0])) {
            assertEquals(0, frame.getNativeContext());
        }
    }

    @Test
    void theCameraViewScalesTheFrameQuality() {
        try (RecognizerView plain = new RecognizerView(null, 1, 1, 1.0);
             RecognizerView doubled = new RecognizerView(null, 1, 1, 2.0);
             RecognizerView withoutPool = new RecognizerView(null, 2, 8, 1.0);
             Camera1PreviewFrame first = camera1(plain.getNativeFrameSupport(), REGIONS[0]);
             Camera2Frame second = camera2(doubled.getNativeFrameSupport(), picture.nv21InPlace(), REGIONS[0]);
             Camera1PreviewFrame third = camera1(withoutPool.getNativeFrameSupport(), REGIONS[0])) {
            double quality = first.getFrameQuality();
            assertTrue(quality > 0, Double.toString(quality));
            assertEquals(2 * quality, second.getFrameQuality(), 1e-9 * quality);
            assertEquals(-1.0, third.getFrameQuality());
        }
    }
}
