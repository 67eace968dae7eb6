package com.vorzent.testing;

import java.util.LinkedHashMap;
import java.util.Map;

/** Grey camera frames of one generated licence card, and the values a licence result must hold for it. */
public final class LicenceCardFrames {
    public final Pictures[] frames;
    /** Licence key (or an element's own id) to value; "pdf417" holds the barcode's text. */
    public final Map<String, String> values = new LinkedHashMap<>();

    private LicenceCardFrames(Object[] made) {
        int[] size = (int[]) made[0];
        String[] keyValues = (String[]) made[1];
        for (int i = 0; i + 1 < keyValues.length; i += 2) {
            values.put(keyValues[i], keyValues[i + 1]);
        }
        frames = new Pictures[made.length - 2];
        for (int i = 0; i < frames.length; ++i) {
            frames[i] = Pictures.of(size[0], size[1], (byte[]) made[2 + i]);
        }
    }

    /** One easy card (standard AAMVA text, PDF417 only) that reads in one frame. */
    public static LicenceCardFrames card(int seed) {
        return new LicenceCardFrames(Fixtures.licenceCardFrames(seed, 0));
    }

    /** Frames of one card, each hiding more of its PDF417 than error correction repairs; together they read. */
    public static LicenceCardFrames occludedSequence(int seed, int count) {
        return new LicenceCardFrames(Fixtures.licenceCardFrames(seed, count));
    }
}
