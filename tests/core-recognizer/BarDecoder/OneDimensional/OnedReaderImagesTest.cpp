#include <initializer_list>
#include <memory>
#include <ostream>
#include <utility>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core-recognizer/BarDecoder/OneDimensional/Code128Reader.h"
#include "core-recognizer/BarDecoder/OneDimensional/Code39Reader.h"
#include "core-utils/CoreUtils/ErrorStatus.h"
#include "support/OnedReads.h"
#include "support/Symbols.h"

namespace scandor {
namespace {

// Drawn symbols every 1D reader must read the same way. Where the two readers
// are held to different conditions (blur, tilts, angles), each row keeps its own.
struct ReaderCase {
    const char* name;
    int zintType;
    std::unique_ptr<OnedReader> (*make)();
    std::string text;        // drawn for sizes, angles, perspective, polarity, try harder
    std::string blurredText; // drawn for the blur test
    double blurPerModule;    // blur sigma as a share of the module size
    double flatAngle;        // the symbol's angle before the perspective tilts
    std::vector<std::vector<cv::Point2f>> tilts;
    double invertedAngle;
    double tryHarderAngle;
    double tryHarderBlur;
};

void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }

const ReaderCase kReaders[] = {
    {"Code128",
     test::ZINT_CODE128,
     []() -> std::unique_ptr<OnedReader> { return std::make_unique<Code128Reader>(); },
     "Scandor-128",
     "12345678901234",
     0.35,
     5,
     {
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
         {{60, 40}, {-60, -20}, {-40, 20}, {40, -30}}, // keystone
         {{0, 60}, {0, -60}, {0, 60}, {0, -60}},       // turned about the vertical axis
         {{-80, 0}, {80, 0}, {20, 0}, {-20, 0}},       // turned about the horizontal axis
     },
     10,
     -10,
     0.6},
    {"Code39",
     test::ZINT_CODE39,
     []() -> std::unique_ptr<OnedReader> { return std::make_unique<Code39Reader>(); },
     "SCAN-39",
     "A1B2C3",
     0.4,
     -5,
     {
         {{60, 40}, {-60, -20}, {-40, 20}, {40, -30}},
         {{0, 60}, {0, -60}, {0, 60}, {0, -60}},
         {{-80, 0}, {80, 0}, {20, 0}, {-20, 0}},
     },
     -10,
     10,
     0.8},
};


class OnedReaderImages : public ::testing::TestWithParam<ReaderCase> {
protected:
    // Status and text of one recognition by a fresh reader of this row's kind.
    std::pair<int, std::string> recognize(const cv::Mat& image, bool tryHarder = false) const {
        std::unique_ptr<OnedReader> reader = GetParam().make();
        const test::OnedRead r = test::readOnce(*reader, image, tryHarder);
        return {r.status, r.text};
    }

    cv::Mat symbol(const std::string& text) const { return test::drawModules(GetParam().zintType, text); }

    static cv::Mat onCanvas(const cv::Mat& modules, double module, double angle, double sigma = 0) {
        return test::onedFrame(modules, module, angle, sigma);
    }

    // `data` reads at every module size and angle, blurred by
    // `blurPerModule` times the module size.
    void readsEverywhere(const std::string& data, std::initializer_list<double> modules,
                         std::initializer_list<double> angles, double blurPerModule) const {
        const cv::Mat drawn = symbol(data);
        ASSERT_FALSE(drawn.empty());
        for (double module : modules) {
            for (double angle : angles) {
                const auto [status, text] = recognize(onCanvas(drawn, module, angle, blurPerModule * module));
                EXPECT_EQ(status, STATUS_SUCCESS) << "module " << module << " angle " << angle;
                EXPECT_EQ(text, data) << "module " << module << " angle " << angle;
            }
        }
    }
};

TEST_P(OnedReaderImages, ReadsAtModuleSizesAndAngles) {
    readsEverywhere(GetParam().text, {1.5, 2.0, 2.5, 3.0, 4.0}, {0.0, 10.0, -10.0, 30.0, -30.0, 90.0, 180.0}, 0);
}

TEST_P(OnedReaderImages, ReadsBlurredSymbols) {
    readsEverywhere(GetParam().blurredText, {1.5, 2.0, 3.0, 4.0}, {0.0, -10.0, 90.0}, GetParam().blurPerModule);
}

TEST_P(OnedReaderImages, ReadsInPerspective) {
    const ReaderCase& c = GetParam();
    const cv::Mat modules = symbol(c.text);
    ASSERT_FALSE(modules.empty());
    const cv::Mat flat = onCanvas(modules, 3.0, c.flatAngle);
    for (size_t i = 0; i < c.tilts.size(); ++i) {
        const auto [status, text] = recognize(test::perspective(flat, c.tilts[i]));
        EXPECT_EQ(status, STATUS_SUCCESS) << i;
        EXPECT_EQ(text, c.text) << i;
    }
}

TEST_P(OnedReaderImages, InvertedPolarityIsReadFromTheInvertedImage) {
    const ReaderCase& c = GetParam();
    const cv::Mat modules = symbol(c.text);
    ASSERT_FALSE(modules.empty());
    const cv::Mat dark = 255 - onCanvas(modules, 3.0, c.invertedAngle, 1.0);
    // Light bars on dark are no symbol to the reader, and certainly not another one.
    const auto [darkStatus, darkText] = recognize(dark);
    EXPECT_NE(darkStatus, STATUS_SUCCESS);
    EXPECT_EQ(darkText, "");
    // The recognizers hand it the frame's inverted grey image.
    const auto [status, text] = recognize(255 - dark);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(text, c.text);
}

TEST_P(OnedReaderImages, TryHarderReadsToo) {
    const ReaderCase& c = GetParam();
    const cv::Mat modules = symbol(c.text);
    ASSERT_FALSE(modules.empty());
    const auto [status, text] = recognize(onCanvas(modules, 2.0, c.tryHarderAngle, c.tryHarderBlur), true);
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(Readers, OnedReaderImages, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) { return info.param.name; });

} // namespace
} // namespace scandor
