package com.vorzent.hardware;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import com.vorzent.testing.NativeLibrary;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class NativeDeviceManagerTest {
    @BeforeAll
    static void loadLibrary() {
        NativeLibrary.load();
    }

    @Test
    void makesAndEndsADeviceDescription() {
        NativeDeviceManager device = new NativeDeviceManager("13", "Maker", "Model X", "device", 8, 2400, true,
                false);
        assertNotEquals(0, device.getNativeContext());
        device.close();
        assertEquals(0, device.getNativeContext());
        device.close();
    }

    @Test
    void acceptsTextsOutsideAscii() {
        try (NativeDeviceManager device = new NativeDeviceManager("14 \u03b2", "M\u00fcller", "\ud83d\ude00", "",
                1, 0, false, true)) {
            assertNotEquals(0, device.getNativeContext());
        }
    }
}
