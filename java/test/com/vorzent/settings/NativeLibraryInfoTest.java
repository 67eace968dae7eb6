package com.vorzent.settings;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;

import com.vorzent.testing.NativeLibrary;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;

class NativeLibraryInfoTest {
    @BeforeAll
    static void loadLibrary() {
        NativeLibrary.load();
    }

    @Test
    void aNewObjectStandsForAnInitialisationThatDidNotTakePlace() {
        try (NativeLibraryInfo info = new NativeLibraryInfo()) {
            assertFalse(info.isLibrarySuccessfullyInitialized());
            assertEquals("", info.getErrorList());
        }
    }

    @Test
    void reportsTheBuildVersion() {
        try (NativeLibraryInfo info = new NativeLibraryInfo()) {
            assertEquals("6.3.0", info.getBuildVersion());
        }
    }

    @Test
    void aClosedObjectReadsAsNotInitialisedAndClosesAgainSafely() {
        NativeLibraryInfo info = new NativeLibraryInfo();
        info.close();
        assertFalse(info.isLibrarySuccessfullyInitialized());
        assertEquals("", info.getErrorList());
        info.close();
    }
}
