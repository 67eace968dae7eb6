package com.vorzent.recognition;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertNotEquals;

import android.content.res.AssetManager;
import com.vorzent.testing.NativeLibrary;
import java.nio.file.Files;
import java.nio.file.Path;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.api.io.TempDir;

class ResourceProviderTest {
    @BeforeAll
    static void loadLibrary() {
        NativeLibrary.load();
    }

    @Test
    void makesAndEndsAProviderOverAnAssetFolder(@TempDir Path assets) throws Exception {
        Files.createDirectories(assets.resolve("vorzent"));
        Files.write(assets.resolve("vorzent/model.zzip"), new byte[] {1, 2, 3});
        ResourceProvider provider = new ResourceProvider(new AssetManager(assets.toString()));
        assertNotEquals(0, provider.getNativeContext());
        provider.close();
        assertEquals(0, provider.getNativeContext());
        provider.close();
    }

    @Test
    void aProviderWithoutAssetManagerCanBeMadeAndEnded() {
        try (ResourceProvider provider = new ResourceProvider(null)) {
            assertNotEquals(0, provider.getNativeContext());
        }
    }
}
