/*
 * Checks the symbol helpers: the PDF417 module geometry, the white quiet zone around a scaled Code
 * 128 symbol, and that binary data draws while data zint refuses records a non-fatal test failure.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/Symbols.h"

namespace scandor::test {
namespace {

TEST(Symbols, Pdf417ModulesAreOnePixelWideAndThreeTall) {
    cv::Mat modules = drawModules(ZINT_PDF417, "HELLO", {"--cols=2"});
    ASSERT_FALSE(modules.empty());
    // With --cols=2 the expected width is 69 + 34 = 103 modules.
    EXPECT_EQ(modules.cols, 69 + 17 * 2);
    EXPECT_EQ(modules.rows % 3, 0);
    EXPECT_EQ(modules.at<uint8_t>(0, 0), 0); // start pattern begins with a bar
}

TEST(Symbols, ScaledSymbolHasAQuietZone) {
    cv::Mat symbol = drawSymbol(ZINT_CODE128, "AB12", {}, 2.0, 10);
    ASSERT_FALSE(symbol.empty());
    // At 2 pixels per module with a 10-module quiet zone, pixels 0 to 19 on each side are white
    // and column 20 is the first bar pixel.
    EXPECT_EQ(symbol.at<uint8_t>(5, 5), 255);
    EXPECT_EQ(symbol.at<uint8_t>(symbol.rows / 2, 20), 0);
}

TEST(Symbols, BinaryDataAndBadDataAreHandled) {
    std::string bytes("\x00\xff\x80zz", 5);
    EXPECT_FALSE(drawModules(ZINT_PDF417, bytes, {"--binary"}).empty());
    EXPECT_NONFATAL_FAILURE(drawModules(ZINT_EAN, "not digits"), "zint");
}

} // namespace
} // namespace scandor::test
