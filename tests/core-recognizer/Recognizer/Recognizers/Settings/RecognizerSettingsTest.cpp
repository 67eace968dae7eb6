/*
 * Checks the starting values of each recognizer settings type, how settings objects are reference
 * counted, and the title given to each recognizer type number.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/RecognizerType.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"

namespace scandor {
namespace {

// Passing false adopts the new object without adding a reference, so its count starts at 1.
template <class T>
Ref<T> adopt() {
    return Ref<T>(new T, false);
}

// The defaults shared by every settings type: one reference, the given type, enabled, and no
// frame-quality, autofocus or landscape requirement.
void expectBase(const RecognizerSettings& s, RecognizerType type) {
    EXPECT_EQ(s.refCount(), 1);
    EXPECT_EQ(s.type_, type);
    EXPECT_TRUE(s.enabled_);
    EXPECT_FALSE(s.requiresFrameQuality_);
    EXPECT_FALSE(s.requiresAutofocus_);
    EXPECT_FALSE(s.requiresLandscapeMode_);
}

// Defaults differ by type. For example, nullQuietZoneAllowed_ starts false for PDF417 and true for
// USDL.
TEST(RecognizerSettings, StartValues) {
    auto pdf = adopt<Pdf417RecognizerSettings>();
    expectBase(*pdf, RECOGNIZER_PDF417);
    EXPECT_FALSE(pdf->inverseScanning_);
    EXPECT_FALSE(pdf->nullQuietZoneAllowed_);
    EXPECT_TRUE(pdf->uncertainScanning_);

    auto usdl = adopt<USDLRecognizerSettings>();
    expectBase(*usdl, RECOGNIZER_USDL);
    EXPECT_FALSE(usdl->scan1DBarcodes_);
    EXPECT_TRUE(usdl->nullQuietZoneAllowed_);
    EXPECT_TRUE(usdl->uncertainScanning_);
    EXPECT_TRUE(usdl->autoScaleDetection_);
    EXPECT_FALSE(usdl->tryHarder_);

    auto oned = adopt<BarDecoderRecognizerSettings>();
    expectBase(*oned, RECOGNIZER_BAR_DECODER);
    EXPECT_FALSE(oned->inverseScanning_);
    EXPECT_FALSE(oned->autoScaleDetection_);
    EXPECT_FALSE(oned->tryHarder_);
    EXPECT_TRUE(oned->scanCode39_);
    EXPECT_TRUE(oned->scanCode128_);

    auto zxing = adopt<ZXingRecognizerSettings>();
    expectBase(*zxing, RECOGNIZER_ZXING);
    EXPECT_FALSE(zxing->inverseScanning_);
    EXPECT_TRUE(zxing->slowThoroughScan_);
    // All ten ZXing format switches start off, so a new ZXing recognizer reads nothing until one
    // is set.
    for (bool format : {zxing->scanAztecCode_, zxing->scanCode128_, zxing->scanCode39_, zxing->scanDataMatrixCode_,
                        zxing->scanEAN13Code_, zxing->scanEAN8Code_, zxing->scanITFCode_, zxing->scanQRCode_,
                        zxing->scanUPCACode_, zxing->scanUPCECode_}) {
        EXPECT_FALSE(format);
    }

    expectBase(*adopt<SimNumberRecognizerSettings>(), RECOGNIZER_SIM_NUMBER);
}

// A settings object is adopted by its first holder and deleted with the last.
TEST(RecognizerSettings, CountedFromOne) {
    Ref<RecognizerSettings> held = adopt<Pdf417RecognizerSettings>();
    {
        // Copying a Ref adds one reference, and leaving the scope drops it again.
        Ref<RecognizerSettings> second = held;
        EXPECT_EQ(held->refCount(), 2);
    }
    EXPECT_EQ(held->refCount(), 1);
}

TEST(RecognizerType, Titles) {
    struct Case {
        int32_t type;
        const char* title;
    };
    // Known type numbers map to fixed titles; the titles are compared byte for byte, spelling
    // included.
    for (const Case& c : {Case{0, "Library information recognizer"}, Case{2, "US Drivers's Licence recognizer"},
                          Case{14, "PDF417 recognizer"}, Case{15, "Custom 1D barcode recognizer"},
                          Case{16, "ZXing recognizer"}, Case{18, "Sim number recognizer"}}) {
        EXPECT_STREQ(recognizerTitle(c.type), c.title);
    }
    // Types this library does not build, in range or not, share a placeholder.
    for (int32_t type : {1, 17, 68, 69, 1000, -1, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(type);
        // Checked first so that every type, including the extremes of int32_t, is shown to get a
        // real string.
        ASSERT_NE(recognizerTitle(type), nullptr);
        EXPECT_STREQ(recognizerTitle(type), "Unknown recognizer");
    }
}

} // namespace
} // namespace scandor
