package com.vorzent.testing;

import android.content.res.AssetManager;
import com.vorzent.hardware.NativeDeviceManager;
import com.vorzent.recognition.NativeRecognizerWrapper;
import com.vorzent.recognition.ResourceProvider;
import com.vorzent.recognition.callback.MetadataListener;
import com.vorzent.recognition.callback.RecognitionProcessCallback;
import com.vorzent.recognizers.BaseRecognitionResult;
import com.vorzent.recognizers.settings.RecognizerSettings;
import com.vorzent.recognizers.tavrix.bardecoder.BarDecoderRecognizerSettings;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.recognizers.tavrix.simnumber.SimNumberRecognizerSettings;
import com.vorzent.recognizers.tavrix.usdl.USDLRecognizerSettings;
import com.vorzent.recognizers.tavrix.zxing.ZXingRecognizerSettings;
import com.vorzent.settings.NativeLibraryInfo;
import java.io.IOException;
import java.io.UncheckedIOException;
import java.nio.file.Files;
import java.nio.file.Path;

/**
 * A scanning session set up the way an app sets one up: the driver's licence,
 * PDF417, ZXing (QR Code), 1D (Code 128) and SIM number recognizers, device,
 * resources, wrapper and a callback of the given listener, not paused.
 */
public final class ScanSession<L extends MetadataListener> implements AutoCloseable {
    /** What the callback is asked to send. */
    public static final class Flags {
        public boolean detections;
        public boolean timing;
        public boolean original;
        public boolean successfulScan;
        public boolean detectionImage;

        public static Flags none() {
            return new Flags();
        }

        public static Flags all() {
            Flags flags = new Flags();
            flags.detections = flags.timing = flags.original = flags.successfulScan = flags.detectionImage = true;
            return flags;
        }
    }

    public final L listener;
    public final NativeDeviceManager device = new NativeDeviceManager("13", "maker", "model", "device",
            Runtime.getRuntime().availableProcessors(), 2000, false, false);
    public final ResourceProvider resources;
    private final Path assets;
    public final RecognizerSettings[] settings = newSettings();
    public final NativeRecognizerWrapper wrapper = new NativeRecognizerWrapper();
    public final RecognitionProcessCallback callback;

    public ScanSession(L listener, Flags flags) {
        this.listener = listener;
        try {
            assets = Files.createTempDirectory("assets");
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
        resources = new ResourceProvider(new AssetManager(assets.toString()));
        try (NativeLibraryInfo info = wrapper.initialize(settings, false, resources, device)) {
            if (!info.isLibrarySuccessfullyInitialized()) {
                throw new IllegalStateException("the recognizers did not start:" + info.getErrorList());
            }
        }
        callback = new RecognitionProcessCallback(listener, flags.detections, flags.timing, false, false,
                flags.original, false, flags.successfulScan, false, flags.detectionImage, false, false, 0);
        callback.setScanningRegion(0, 0, 1, 1);
        callback.setPaused(false);
    }

    public static RecognizerSettings[] newSettings() {
        ZXingRecognizerSettings zxing = new ZXingRecognizerSettings();
        zxing.setScanQRCode(true);
        BarDecoderRecognizerSettings oneD = new BarDecoderRecognizerSettings();
        oneD.setScanCode128(true);
        return new RecognizerSettings[] {new USDLRecognizerSettings(), new Pdf417RecognizerSettings(), zxing, oneD,
            new SimNumberRecognizerSettings()};
    }

    /** The picture as a frame of the kind, recognised; the frame is closed again. */
    public BaseRecognitionResult[] recognize(JavaFrame.Kind kind, Pictures picture) {
        try (JavaFrame frame = JavaFrame.of(kind, picture)) {
            return wrapper.recognize(frame.context, callback);
        }
    }

    @Override
    public void close() {
        if (listener instanceof AutoCloseable) {
            try {
                ((AutoCloseable) listener).close();
            } catch (Exception e) {
                throw new IllegalStateException(e);
            }
        }
        callback.close();
        if (wrapper.getNativeContext() != 0) {
            wrapper.terminate(); // unless the test ended it already
        }
        for (RecognizerSettings s : settings) {
            s.close();
        }
        resources.close();
        device.close();
        try {
            Files.deleteIfExists(assets);
        } catch (IOException e) {
            throw new UncheckedIOException(e);
        }
    }
}
