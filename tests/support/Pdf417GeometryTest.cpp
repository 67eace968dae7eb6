/*
 * Checks the PDF417 drawing helpers against two outside references. zint's symbols must be
 * reproduced module for module by the codeword drawer, and zxing-cpp must read back what that
 * drawer makes. The first test takes zint's codewords, drops the correction codewords and redraws
 * them with the same column count and level. The second draws one fixed sample in three column
 * counts.
 */
#include "support/Pdf417Geometry.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <ZXing/ReadBarcode.h>

#include "support/Symbols.h"

namespace scandor::test {
namespace {

// zxing-cpp, as an independent reader of what the tests draw.
std::string readWithZxing(const cv::Mat& image) {
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    // The Mat is passed as 8-bit luminance with its own row step as the stride, so a
    // single-channel image with padded rows is still read correctly.
    const ZXing::ImageView view(image.data, image.cols, image.rows, ZXing::ImageFormat::Lum,
                                static_cast<int>(image.step));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // An unread symbol gives an empty string, so a failure shows up as a text mismatch in the
    // expectation rather than as a crash.
    return result.isValid() ? std::string(result.bytes().begin(), result.bytes().end()) : std::string();
}

// Codewords redrawn by our own encoder and drawing come out module for
// module as zint draws them: start and stop patterns, row indicators and
// correction codewords.
TEST(Pdf417Geometry, SymbolsDrawnFromCodewordsMatchZint) {
    struct Case {
        std::string data;
        int columns, ecLevel;
    };
    const Case cases[] = {
        {"Drawn from codewords 0123456789", 3, 2},
        {"Level 0, two columns", 2, 0},
        {"Level 5 in six columns: ABCDEFGHIJKLMNOPQRSTUVWXYZ", 6, 5},
    };
    for (const Case& c : cases) {
        const Pdf417Drawing z = drawPdf417(
            c.data, {"--cols=" + std::to_string(c.columns), "--secure=" + std::to_string(c.ecLevel)}, 1);
        ASSERT_FALSE(z.modules.empty()) << c.data;
        std::vector<int32_t> dataRegion = dataCodewords(z);
        // The trailing 2 << ecLevel codewords are the correction codewords for that level (level
        // 0: 2, level 2: 8, level 5: 64); dropping them makes our drawing compute its own
        // correction codewords.
        dataRegion.resize(dataRegion.size() - (size_t{2} << c.ecLevel));
        const Pdf417Drawing ours = drawPdf417Codewords(dataRegion, c.columns, c.ecLevel, 1);
        // Sizes are checked first because OpenCV treats comparing matrices of different sizes as
        // an error; the mask from != must then have no non-zero entry.
        ASSERT_EQ(ours.modules.size(), z.modules.size()) << c.data;
        EXPECT_EQ(cv::countNonZero(ours.modules != z.modules), 0) << c.data;
        EXPECT_EQ(ours.codewords, z.codewords) << c.data;
        EXPECT_EQ(ours.ecLevel, c.ecLevel) << c.data;
    }
}

TEST(Pdf417Geometry, TheSampleWithOtherCodewordsAfterItsDataIsReadByZxing) {
    using Sample = OtherCodewordsAfterTheData;
    for (const int columns : {3, 4, 6}) {
        const Pdf417Drawing d = drawPdf417Codewords(Sample::dataRegion(), columns, Sample::kEcLevel, 3, 4);
        ASSERT_FALSE(d.image.empty()) << columns;
        // The grid holds 36 codeword slots whichever column count is asked for, so rows come out
        // as 12, 9 and 6.
        EXPECT_EQ(d.rows * d.dataColumns, 36) << columns;
        EXPECT_EQ(readWithZxing(d.image), Sample::kText) << columns;
    }
}

} // namespace
} // namespace scandor::test
