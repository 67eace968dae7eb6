package com.vorzent.recognition;

import static org.junit.jupiter.api.Assertions.assertEquals;

import android.content.res.AssetManager;
import com.vorzent.hardware.NativeDeviceManager;
import com.vorzent.recognizers.settings.RecognizerSettings;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.testing.DiscardingListener;
import com.vorzent.testing.JavaFrame;
import com.vorzent.testing.NativeLibrary;
import com.vorzent.testing.Pictures;
import com.vorzent.testing.ResultReading;
import com.vorzent.testing.ScanSession;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.atomic.AtomicReference;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

/** Sessions on threads of their own, as an app with two scanning screens runs them. */
class ConcurrentSessionsTest {
    private static final int FRAMES = 40;

    private static Pictures pdf417;

    @BeforeAll
    static void draw() throws Exception {
        NativeLibrary.load();
        pdf417 = Pictures.symbol(Pictures.PDF417, "Two sessions 0123456789", List.of("--cols=6"), 1.5, 640, 480, 60,
                150);
    }

    /**
     * A careless app ends a session twice, and ends one it never started, while another session reads on its own
     * thread: the reading session must keep the worker pool its symbols are read with, and read every frame.
     */
    @Test
    void endingASessionTwiceLeavesAnotherSessionItsWorkerPool(@TempDir Path assets) throws Exception {
        try (ScanSession<DiscardingListener> reading = new ScanSession<>(new DiscardingListener(),
                ScanSession.Flags.none());
                NativeDeviceManager device = new NativeDeviceManager("13", "maker", "model", "device", 4, 2000, false,
                        false);
                ResourceProvider resources = new ResourceProvider(
                        new AssetManager(assets.toString()));
                Pdf417RecognizerSettings settings = new Pdf417RecognizerSettings()) {
            AtomicBoolean done = new AtomicBoolean();
            AtomicReference<Throwable> failure = new AtomicReference<>();
            int[] read = new int[1];
            Thread reader = new Thread(() -> {
                try {
                    for (int i = 0; i < FRAMES; ++i) {
                        read[0] += ResultReading.readAndClose(reading.recognize(JavaFrame.Kind.CAMERA1, pdf417));
                        reading.wrapper.reset(true); // the next frame decodes afresh
                    }
                } catch (Throwable t) {
                    failure.set(t);
                } finally {
                    done.set(true);
                }
            });
            reader.start();
            int cycles = 0;
            while (!done.get()) {
                try (NativeRecognizerWrapper careless = new NativeRecognizerWrapper();
                        NativeRecognizerWrapper neverStarted = new NativeRecognizerWrapper()) {
                    careless.initialize(new RecognizerSettings[] {settings}, false, resources, device).close();
                    careless.terminate();
                    careless.terminate();
                    neverStarted.terminate();
                }
                ++cycles;
            }
            reader.join();
            if (failure.get() != null) {
                throw new AssertionError("the reading thread failed", failure.get());
            }
            assertEquals(FRAMES, read[0], "frames read while the other session ended " + cycles + " times");
        }
    }
}
