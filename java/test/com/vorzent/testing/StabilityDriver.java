package com.vorzent.testing;

import java.util.List;

/**
 * Drives a scanning session the way a busy app does, frame after frame: every
 * frame kind in turn over zint symbols, a licence card and empty pictures, a
 * callback that asks for everything (its images and results closed at once),
 * every value of every result read and the results closed, the recognizers
 * reset after each read and updated every 1,000 frames. For the long
 * stability run (bench/JavaBindingStabilityRun.cpp).
 */
public final class StabilityDriver implements AutoCloseable {
    private static final JavaFrame.Kind[] KINDS = JavaFrame.Kind.values();

    private final ScanSession<DiscardingListener> session =
            new ScanSession<>(new DiscardingListener(), ScanSession.Flags.all());
    private final Pictures[] pictures;
    private long frames;
    private long reads;

    public StabilityDriver() throws Exception {
        pictures = new Pictures[] {
            Pictures.symbol(Pictures.PDF417, "Stability 0123456789", List.of("--cols=4"), 1.5, 640, 480, 120, 150),
            Pictures.symbol(Pictures.QR, "Stability QR", List.of(), 3, 640, 480, 220, 140),
            LicenceCardFrames.card(11).frames[0],
            Pictures.of(640, 480, new byte[640 * 480]),
        };
    }

    /** Runs count more frames; the number of frames with a valid result so far. */
    public long run(int count) {
        for (int i = 0; i < count; ++i, ++frames) {
            JavaFrame.Kind kind = KINDS[(int) (frames % KINDS.length)];
            Pictures picture = pictures[(int) ((frames / KINDS.length) % pictures.length)];
            boolean read = ResultReading.readAndClose(session.recognize(kind, picture)) > 0;
            if (read) {
                ++reads;
                session.wrapper.reset(true);
            }
            if (frames % 1000 == 999 && session.wrapper.update(session.settings, false) != null) {
                throw new IllegalStateException("update failed");
            }
        }
        return reads;
    }

    /** Calls the listener received so far. */
    public long listenerCalls() {
        return session.listener.calls();
    }

    @Override
    public void close() {
        session.close();
    }
}
