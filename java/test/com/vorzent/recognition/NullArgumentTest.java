package com.vorzent.recognition;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.content.res.AssetManager;
import com.vorzent.hardware.NativeDeviceManager;
import com.vorzent.hardware.camera.camera1.frame.Camera1PreviewFrame;
import com.vorzent.hardware.camera.camera2.frame.Camera2Frame;
import com.vorzent.hardware.camera.memory.BitmapCameraFrame;
import com.vorzent.hardware.camera.memory.BufferCameraFrame;
import com.vorzent.image.ImageFrame;
import com.vorzent.recognition.callback.RecognitionProcessCallback;
import com.vorzent.recognizers.settings.RecognizerSettings;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.settings.NativeLibraryInfo;
import com.vorzent.testing.NativeLibrary;
import java.io.File;
import java.nio.file.Files;
import org.junit.jupiter.api.AfterAll;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

/** Null arguments of the constructors and of initialize do what their documentation says, and nothing worse. */
class NullArgumentTest {
    private static File assets;
    private static NativeDeviceManager device;
    private static ResourceProvider resources;

    @BeforeAll
    static void prepare() throws Exception {
        NativeLibrary.load();
        assets = Files.createTempDirectory("scandor-assets").toFile();
        device = new NativeDeviceManager("13", "maker", "model", "device", 2, 2000, false, false);
        resources = new ResourceProvider(new AssetManager(assets.getPath()));
    }

    @AfterAll
    static void release() {
        resources.close();
        device.close();
        assets.delete();
    }

    /** A null listener would end the process at the first callback: refused at once. */
    @Test
    void aNullListenerIsRefusedByTheConstructor() {
        assertThrows(NullPointerException.class, () -> new RecognitionProcessCallback(null, true, true, false,
                false, true, true, true, true, true, true, true, 0));
    }

    private interface Handle {
        long make() throws Exception;
    }

    /** Frames refuse missing pixels with handle 0; the other objects are made. */
    @Test
    void nullDataGivesNoFrameAndNullTextsOrAssetsAreAccepted() throws Exception {
        Object[][] cases = {
            {"bitmap frame", (Handle) () -> {
                try (BitmapCameraFrame frame = new BitmapCameraFrame(0, null, 1, 0, 0, 1, 1)) {
                    return frame.getNativeContext();
                }
            }, false},
            {"Camera1 frame", (Handle) () -> {
                try (Camera1PreviewFrame frame = new Camera1PreviewFrame(0, 64, 48, null, true, false, 0, 0, 0, 1,
                        1)) {
                    return frame.getNativeContext();
                }
            }, false},
            {"Camera2 frame", (Handle) () -> {
                try (Camera2Frame frame = new Camera2Frame(0, 64, 48, true, false, 0, 0, 0, 1, 1, null, 64, 1, null,
                        64, 2, null, 64, 2)) {
                    return frame.getNativeContext();
                }
            }, false},
            {"buffer frame", (Handle) () -> {
                try (BufferCameraFrame frame = new BufferCameraFrame(0, null, 21, 0, 64, 48, 64, 0, 0, 0, 0, 1, 0, 0,
                        1, 1)) {
                    return frame.getNativeContext();
                }
            }, false},
            {"device texts", (Handle) () -> {
                try (NativeDeviceManager made = new NativeDeviceManager(null, null, null, null, 2, 0, false, false)) {
                    return made.getNativeContext();
                }
            }, true},
            {"asset manager", (Handle) () -> {
                try (ResourceProvider made = new ResourceProvider(null)) {
                    return made.getNativeContext();
                }
            }, true},
        };
        for (Object[] c : cases) {
            long handle = ((Handle) c[1]).make();
            assertEquals(c[2], handle != 0, (String) c[0]);
        }
        assertThrows(NullPointerException.class, () -> new ImageFrame(0, null));
    }

    @Test
    void initializeSkipsMissingSettingsAndRefusesMissingResourcesOrDevice() {
        try (Pdf417RecognizerSettings pdf417 = new Pdf417RecognizerSettings()) {
            for (RecognizerSettings[] settings : new RecognizerSettings[][] {null, {null, pdf417}}) {
                try (NativeRecognizerWrapper wrapper = new NativeRecognizerWrapper();
                     NativeLibraryInfo info = wrapper.initialize(settings, false, resources, device)) {
                    assertTrue(info.isLibrarySuccessfullyInitialized(), info.getErrorList());
                    wrapper.terminate();
                }
            }
        }
        try (NativeRecognizerWrapper wrapper = new NativeRecognizerWrapper()) {
            assertThrows(NullPointerException.class, () -> wrapper.initialize(null, false, null, device));
            assertThrows(NullPointerException.class, () -> wrapper.initialize(null, false, resources, null));
        }
    }
}
