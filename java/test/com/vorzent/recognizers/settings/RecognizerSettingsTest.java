package com.vorzent.recognizers.settings;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertFalse;
import static org.junit.jupiter.api.Assertions.assertNotEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import com.vorzent.recognizers.tavrix.bardecoder.BarDecoderRecognizerSettings;
import com.vorzent.recognizers.tavrix.pdf417.Pdf417RecognizerSettings;
import com.vorzent.recognizers.tavrix.simnumber.SimNumberRecognizerSettings;
import com.vorzent.recognizers.tavrix.usdl.USDLRecognizerSettings;
import com.vorzent.recognizers.tavrix.zxing.ZXingRecognizerSettings;
import com.vorzent.testing.NativeLibrary;
import java.util.ArrayList;
import java.util.List;
import java.util.function.BiConsumer;
import java.util.function.Predicate;
import java.util.function.Supplier;
import java.util.stream.Stream;
import org.junit.jupiter.api.BeforeAll;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.MethodSource;

class RecognizerSettingsTest {
    @BeforeAll
    static void loadLibrary() {
        NativeLibrary.load();
    }

    /** One switch of a settings class: its setter, its getter and the value a new object has. */
    static final class Flag<S extends RecognizerSettings> {
        final String name;
        final Supplier<S> make;
        final BiConsumer<S, Boolean> set;
        final Predicate<S> get;
        final boolean startValue;

        Flag(String name, Supplier<S> make, BiConsumer<S, Boolean> set, Predicate<S> get, boolean startValue) {
            this.name = name;
            this.make = make;
            this.set = set;
            this.get = get;
            this.startValue = startValue;
        }

        @Override
        public String toString() {
            return name;
        }
    }

    static Stream<Flag<?>> flags() {
        List<Flag<?>> flags = new ArrayList<>();
        Supplier<Pdf417RecognizerSettings> pdf417 = Pdf417RecognizerSettings::new;
        flags.add(new Flag<>("PDF417 uncertain", pdf417, Pdf417RecognizerSettings::setUncertainScanning,
                Pdf417RecognizerSettings::isUncertainScanMode, true));
        flags.add(new Flag<>("PDF417 null quiet zone", pdf417, Pdf417RecognizerSettings::setNullQuietZoneAllowed,
                Pdf417RecognizerSettings::isNullQuietZoneAllowed, false));
        flags.add(new Flag<>("PDF417 inverse", pdf417, Pdf417RecognizerSettings::setInverseScanning,
                Pdf417RecognizerSettings::isInverseScanMode, false));
        Supplier<USDLRecognizerSettings> usdl = USDLRecognizerSettings::new;
        flags.add(new Flag<>("USDL uncertain", usdl, USDLRecognizerSettings::setUncertainScanning,
                USDLRecognizerSettings::isUncertainScanMode, true));
        flags.add(new Flag<>("USDL null quiet zone", usdl, USDLRecognizerSettings::setNullQuietZoneAllowed,
                USDLRecognizerSettings::isNullQuietZoneAllowed, true));
        flags.add(new Flag<>("USDL 1D", usdl, USDLRecognizerSettings::setScan1DBarcodes,
                USDLRecognizerSettings::isScanning1DBarcodes, false));
        Supplier<ZXingRecognizerSettings> zxing = ZXingRecognizerSettings::new;
        flags.add(new Flag<>("ZXing Aztec", zxing, ZXingRecognizerSettings::setScanAztecCode,
                ZXingRecognizerSettings::shouldScanAztecCode, false));
        flags.add(new Flag<>("ZXing Code 128", zxing, ZXingRecognizerSettings::setScanCode128,
                ZXingRecognizerSettings::shouldScanCode128, false));
        flags.add(new Flag<>("ZXing Code 39", zxing, ZXingRecognizerSettings::setScanCode39,
                ZXingRecognizerSettings::shouldScanCode39, false));
        flags.add(new Flag<>("ZXing Data Matrix", zxing, ZXingRecognizerSettings::setScanDataMatrixCode,
                ZXingRecognizerSettings::shouldScanDataMatrixCode, false));
        flags.add(new Flag<>("ZXing EAN-13", zxing, ZXingRecognizerSettings::setScanEAN13Code,
                ZXingRecognizerSettings::shouldScanEAN13Code, false));
        flags.add(new Flag<>("ZXing EAN-8", zxing, ZXingRecognizerSettings::setScanEAN8Code,
                ZXingRecognizerSettings::shouldScanEAN8Code, false));
        flags.add(new Flag<>("ZXing ITF", zxing, ZXingRecognizerSettings::setScanITFCode,
                ZXingRecognizerSettings::shouldScanITFCode, false));
        flags.add(new Flag<>("ZXing QR", zxing, ZXingRecognizerSettings::setScanQRCode,
                ZXingRecognizerSettings::shouldScanQRCode, false));
        flags.add(new Flag<>("ZXing UPC-A", zxing, ZXingRecognizerSettings::setScanUPCACode,
                ZXingRecognizerSettings::shouldScanUPCACode, false));
        flags.add(new Flag<>("ZXing UPC-E", zxing, ZXingRecognizerSettings::setScanUPCECode,
                ZXingRecognizerSettings::shouldScanUPCECode, false));
        flags.add(new Flag<>("ZXing inverse", zxing, ZXingRecognizerSettings::setInverseScanning,
                ZXingRecognizerSettings::isInverseScanMode, false));
        flags.add(new Flag<>("ZXing thorough", zxing, ZXingRecognizerSettings::setSlowThoroughScan,
                ZXingRecognizerSettings::isSlowThoroughScan, true));
        Supplier<BarDecoderRecognizerSettings> barDecoder = BarDecoderRecognizerSettings::new;
        flags.add(new Flag<>("1D Code 128", barDecoder, BarDecoderRecognizerSettings::setScanCode128,
                BarDecoderRecognizerSettings::shouldScanCode128, true));
        flags.add(new Flag<>("1D Code 39", barDecoder, BarDecoderRecognizerSettings::setScanCode39,
                BarDecoderRecognizerSettings::shouldScanCode39, true));
        flags.add(new Flag<>("1D inverse", barDecoder, BarDecoderRecognizerSettings::setInverseScanning,
                BarDecoderRecognizerSettings::isInverseScanMode, false));
        flags.add(new Flag<>("1D auto scale", barDecoder, BarDecoderRecognizerSettings::setAutoScaleDetection,
                BarDecoderRecognizerSettings::isAutoScaleDetectionEnabled, false));
        flags.add(new Flag<>("1D try harder", barDecoder, BarDecoderRecognizerSettings::setTryHarder,
                BarDecoderRecognizerSettings::isTryingHarder, false));
        return flags.stream();
    }

    /** Reads every switch of the object's class, in table order. */
    private static List<Boolean> allFlags(RecognizerSettings settings) {
        List<Boolean> values = new ArrayList<>();
        flags().filter(f -> f.make.get().getClass() == settings.getClass())
                .forEach(f -> values.add(read(f, settings)));
        return values;
    }

    @SuppressWarnings("unchecked")
    private static <S extends RecognizerSettings> boolean read(Flag<S> flag, RecognizerSettings settings) {
        return flag.get.test((S) settings);
    }

    @ParameterizedTest
    @MethodSource("flags")
    <S extends RecognizerSettings> void eachSwitchStartsAsDocumentedAndChangesAlone(Flag<S> flag) {
        try (S settings = flag.make.get()) {
            assertEquals(flag.startValue, flag.get.test(settings));
            for (boolean value : new boolean[] {!flag.startValue, flag.startValue, true, false}) {
                List<Boolean> before = allFlags(settings);
                flag.set.accept(settings, value);
                assertEquals(value, flag.get.test(settings));
                List<Boolean> after = allFlags(settings);
                for (int i = 0; i < before.size(); ++i) {
                    if (before.get(i) != after.get(i)) {
                        assertEquals(value, after.get(i), "only the switch itself may change");
                    }
                }
            }
        }
    }

    @Test
    void everyClassStartsEnabledWithoutRequirements() {
        for (RecognizerSettings settings : new RecognizerSettings[] {new Pdf417RecognizerSettings(),
                new USDLRecognizerSettings(), new ZXingRecognizerSettings(), new SimNumberRecognizerSettings(),
                new BarDecoderRecognizerSettings()}) {
            try (settings) {
                assertNotEquals(0, settings.getNativeContext());
                assertTrue(settings.isEnabled());
                assertFalse(settings.requiresAutofocus());
                assertFalse(settings.requiresLandscapeMode());
                settings.setEnabled(false);
                assertFalse(settings.isEnabled());
                settings.setEnabled(true);
                assertTrue(settings.isEnabled());
            }
        }
    }

    @Test
    void allowingSymbolsWithoutQuietZoneRequiresAutofocus() {
        try (Pdf417RecognizerSettings pdf417 = new Pdf417RecognizerSettings();
             USDLRecognizerSettings usdl = new USDLRecognizerSettings()) {
            assertTrue(usdl.isNullQuietZoneAllowed());
            assertFalse(usdl.requiresAutofocus());
            pdf417.setNullQuietZoneAllowed(true);
            usdl.setNullQuietZoneAllowed(true);
            assertTrue(pdf417.requiresAutofocus());
            assertTrue(usdl.requiresAutofocus());
            pdf417.setNullQuietZoneAllowed(false);
            assertFalse(pdf417.requiresAutofocus());
        }
    }

    @Test
    void aClosedObjectReadsFalseAndClosesAgainSafely() {
        ZXingRecognizerSettings settings = new ZXingRecognizerSettings();
        settings.close();
        assertEquals(0, settings.getNativeContext());
        settings.setScanQRCode(true);
        assertFalse(settings.shouldScanQRCode());
        assertFalse(settings.isEnabled());
        settings.close();
    }
}
