#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <ZXing/ReadBarcode.h>

#include "support/FrameCorpus.h"
#include "support/Symbols.h"

namespace scandor::test {
namespace {

// The default seed of examples/make_corpus; fewer frames than it writes, to
// keep the tests quick under the sanitizers.
constexpr uint32_t kSeed = 20240611;

struct OracleRead {
    bool read = false;
    std::string bytes;
    std::vector<cv::Point2f> corners;  // upper-left, upper-right, lower-left, lower-right
};

ZXing::BarcodeFormat zxingFormat(int zintType) {
    switch (zintType) {
    case ZINT_PDF417: return ZXing::BarcodeFormat::PDF417;
    case ZINT_CODE128: return ZXing::BarcodeFormat::Code128;
    default: return ZXing::BarcodeFormat::Code39;
    }
}

// zxing-cpp, restricted to the frame's symbology, as an independent reader.
OracleRead readWithZxing(const cv::Mat& image, int zintType) {
    OracleRead out;
    ZXing::DecodeHints hints;
    hints.setFormats(zxingFormat(zintType));
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    try {
        ZXing::ImageView view(image.data, image.cols, image.rows, ZXing::ImageFormat::Lum,
                              static_cast<int>(image.step));
        ZXing::Result result = ZXing::ReadBarcode(view, hints);
        if (!result.isValid()) return out;
        out.read = true;
        out.bytes.assign(result.bytes().begin(), result.bytes().end());
        const ZXing::Position& p = result.position();
        for (const ZXing::PointI& q : {p.topLeft(), p.topRight(), p.bottomLeft(), p.bottomRight()})
            out.corners.emplace_back(static_cast<float>(q.x), static_cast<float>(q.y));
    } catch (const std::exception& e) {
        ADD_FAILURE() << "zxing-cpp threw " << e.what();
    }
    return out;
}

bool sameFrame(const CorpusFrame& a, const CorpusFrame& b) {
    if (a.name != b.name || a.zintType != b.zintType || a.payload != b.payload || a.zintArgs != b.zintArgs ||
        a.level != b.level || a.corners != b.corners || a.moduleSize != b.moduleSize ||
        a.angleDegrees != b.angleDegrees || a.inverted != b.inverted || a.hiddenModules != b.hiddenModules ||
        a.symbolModules != b.symbolModules)
        return false;
    if (a.image.size() != b.image.size() || a.image.type() != b.image.type()) return false;
    return cv::countNonZero(a.image != b.image) == 0;
}

// Bilinear position on the symbol from its corners; (0,0) is the upper-left
// corner, (1,1) the lower-right. Good enough for the slight tilt of easy frames.
cv::Point2f onSymbol(const CorpusFrame& f, double u, double v) {
    cv::Point2f top = f.corners[0] + (f.corners[1] - f.corners[0]) * static_cast<float>(u);
    cv::Point2f bottom = f.corners[2] + (f.corners[3] - f.corners[2]) * static_cast<float>(u);
    return top + (bottom - top) * static_cast<float>(v);
}

int pixelAt(const cv::Mat& image, cv::Point2f p) {
    int x = std::clamp(static_cast<int>(std::lround(p.x)), 0, image.cols - 1);
    int y = std::clamp(static_cast<int>(std::lround(p.y)), 0, image.rows - 1);
    return image.at<uint8_t>(y, x);
}

// Generated again, frames come out the same bit for bit; frame i depends on
// the seed and i only, so a shorter corpus is a prefix of a longer one.
TEST(FrameCorpus, SameSeedGivesTheSameFramesBitForBit) {
    std::vector<std::vector<CorpusFrame>> first = {pdf417Corpus(kSeed, 4), code128Corpus(kSeed, 3),
                                                    code39Corpus(kSeed, 3), pdf417Sequence(kSeed, 3)};
    std::vector<std::vector<CorpusFrame>> second = {pdf417Corpus(kSeed, 4), code128Corpus(kSeed, 2),
                                                     code39Corpus(kSeed, 2), pdf417Sequence(kSeed, 3)};
    for (size_t k = 0; k < first.size(); ++k) {
        ASSERT_LE(second[k].size(), first[k].size());
        for (size_t i = 0; i < second[k].size(); ++i)
            EXPECT_TRUE(sameFrame(first[k][i], second[k][i])) << first[k][i].name;
    }
    std::vector<CorpusFrame> other = pdf417Corpus(kSeed + 1, 2);
    for (size_t i = 0; i < other.size(); ++i) EXPECT_NE(other[i].payload, first[0][i].payload);
}

// Where the frame's fields say the symbol is, and how it is damaged, holds.
void checkPlacement(const CorpusFrame& f) {
    ASSERT_EQ(f.image.type(), CV_8UC1);
    ASSERT_EQ(f.image.cols, kCorpusFrameWidth);
    ASSERT_EQ(f.image.rows, kCorpusFrameHeight);
    ASSERT_EQ(f.corners.size(), 4u);
    for (const cv::Point2f& p : f.corners) {
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x, kCorpusFrameWidth - 1);
        EXPECT_LE(p.y, kCorpusFrameHeight - 1);
    }
    // Upper-left, upper-right, lower-right, lower-left go round one way and
    // enclose about the symbol's area.
    std::vector<cv::Point2f> ring = {f.corners[0], f.corners[1], f.corners[3], f.corners[2]};
    EXPECT_GT(std::abs(cv::contourArea(ring, true)), 0.5 * f.symbolModules.area() * f.moduleSize * f.moduleSize);
    EXPECT_GE(f.moduleSize, f.level == 0 ? 2.0 : 1.2);
    EXPECT_LE(f.moduleSize, 4.0);

    if (f.level != 3) {
        EXPECT_TRUE(f.hiddenModules.empty());
        return;
    }
    ASSERT_FALSE(f.hiddenModules.empty());
    EXPECT_EQ(f.hiddenModules & cv::Rect(cv::Point(), f.symbolModules), f.hiddenModules);
    if (f.zintType == ZINT_PDF417) {
        // Few enough codewords that the symbol still reads.
        Pdf417Layout layout = pdf417Layout(f);
        int hidden = (f.hiddenModules.width / 17) * (f.hiddenModules.height / 3);
        EXPECT_LE(hidden, std::max(1, layout.ecCodewords / 2 - 1));
    } else {
        EXPECT_LE(f.hiddenModules.height, f.symbolModules.height / 2);
    }
}

// On easy frames the first and last bars sit where the corners say, with
// light quiet zone outside them: the corners follow the symbol through
// rotation and tilt.
void checkOutermostBars(const CorpusFrame& f) {
    // Centres of the outermost bars, in modules from either end: PDF417
    // start bar 8 modules, stop bar 1; Code 128 start and stop end bars 2;
    // Code 39 narrow bars.
    double first = f.zintType == ZINT_PDF417 ? 4 : f.zintType == ZINT_CODE128 ? 1 : 0.5;
    double last = f.zintType == ZINT_CODE128 ? 1 : 0.5;
    double width = f.symbolModules.width;
    for (double v : {0.3, 0.5, 0.7}) {
        int bar = pixelAt(f.image, onSymbol(f, first / width, v));
        int quiet = pixelAt(f.image, onSymbol(f, -1.5 / width, v));
        int barEnd = pixelAt(f.image, onSymbol(f, (width - last) / width, v));
        int quietEnd = pixelAt(f.image, onSymbol(f, (width + 1.5) / width, v));
        EXPECT_LT(bar + 40, quiet) << "v " << v;
        EXPECT_LT(barEnd + 40, quietEnd) << "v " << v;
    }
}

// The symbol cut out of the frame along its corners and set upright with its
// quiet zone (2 modules for PDF417, 10 for 1D) and a little more: reading that
// tells whether the bytes and the damage are right, whatever rotation
// zxing-cpp itself can follow.
cv::Mat rectified(const CorpusFrame& f, double pixelsPerModule = 0) {
    double k = pixelsPerModule > 0 ? pixelsPerModule : std::max(2.0, f.moduleSize);
    double margin = (f.zintType == ZINT_PDF417 ? 4 : 12) * k;
    float w = static_cast<float>(f.symbolModules.width * k), h = static_cast<float>(f.symbolModules.height * k);
    float m = static_cast<float>(margin);
    std::vector<cv::Point2f> to = {{m - 0.5f, m - 0.5f}, {m + w - 0.5f, m - 0.5f}, {m - 0.5f, m + h - 0.5f},
                                   {m + w - 0.5f, m + h - 0.5f}};
    cv::Mat transform = cv::getPerspectiveTransform(f.corners, to);
    cv::Mat out;
    cv::warpPerspective(f.image, out, transform,
                        cv::Size(static_cast<int>(w + 2 * margin), static_cast<int>(h + 2 * margin)), cv::INTER_LINEAR,
                        cv::BORDER_REPLICATE);
    if (f.inverted) cv::bitwise_not(out, out);
    return out;
}

// Checks a corpus of one symbology. zxing-cpp serves as an independent
// reader: what it reads must be the exact payload, and it must read most easy
// frames as they are and most frames of every level once set upright (level 2
// has cut quiet zones, which it cannot read), or the generator's bytes or
// damage are wrong. Prints its read counts per level.
void checkCorpus(const std::vector<CorpusFrame>& frames, const char* label) {
    struct Count {
        int frames = 0, read = 0, upright = 0;
    };
    std::array<Count, 4> counts;
    std::set<std::string> names;
    for (const CorpusFrame& f : frames) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(names.insert(f.name).second);
        checkPlacement(f);
        if (::testing::Test::HasFatalFailure()) return;
        if (f.level == 0) checkOutermostBars(f);

        Count& c = counts[static_cast<size_t>(f.level)];
        ++c.frames;
        OracleRead r = readWithZxing(f.image, f.zintType);
        if (r.read) {
            EXPECT_EQ(r.bytes, f.payload) << "zxing-cpp read other bytes";
            c.read += r.bytes == f.payload;
        }
        if (r.read && f.zintType == ZINT_PDF417) {
            // Its corners are whole pixels on the outer edges of the start and
            // stop patterns; it takes the stop pattern's top from the row where
            // the start pattern begins, so only x counts there.
            float tolerance = static_cast<float>(std::max(4.0, 1.5 * f.moduleSize));
            for (size_t k = 0; k < 4; ++k) {
                EXPECT_NEAR(r.corners[k].x, f.corners[k].x, tolerance) << "corner " << k;
                if (k == 0 || k == 2) {
                    EXPECT_NEAR(r.corners[k].y, f.corners[k].y, tolerance) << "corner " << k;
                }
            }
        }
        OracleRead u = readWithZxing(rectified(f), f.zintType);
        if (u.read) {
            EXPECT_EQ(u.bytes, f.payload) << "zxing-cpp read other bytes upright";
            c.upright += u.bytes == f.payload;
        }
    }
    std::printf("zxing-cpp on %s frames (read as is / read upright / frames):", label);
    for (size_t level = 0; level < 4; ++level)
        std::printf("  L%zu %d/%d/%d", level, counts[level].read, counts[level].upright, counts[level].frames);
    std::printf("\n");
    for (size_t level = 0; level < 4; ++level) ASSERT_GT(counts[level].frames, 0) << "level " << level;
    EXPECT_GE(counts[0].read * 10, counts[0].frames * 8);
    for (size_t level = 0; level < 4; ++level)
        EXPECT_GE(counts[level].upright * 10, counts[level].frames * (level == 2 ? 2 : 8)) << "level " << level;
}

TEST(FrameCorpus, Pdf417FramesAreSoundAndRead) {
    checkCorpus(pdf417Corpus(kSeed, 32), "PDF417");
}

TEST(FrameCorpus, Code128FramesAreSoundAndRead) {
    checkCorpus(code128Corpus(kSeed, 20), "Code 128");
}

TEST(FrameCorpus, Code39FramesAreSoundAndRead) {
    checkCorpus(code39Corpus(kSeed, 20), "Code 39");
}

// Each frame of a sequence hides more codewords than the error correction
// repairs, every codeword shows in some frame, and the frames' visible parts
// put together (what codeword votes see) read.
TEST(FrameCorpus, EverySequenceFrameAloneIsDamagedButTogetherTheyRead) {
    for (uint32_t seed : {kSeed, kSeed + 1}) {
        std::vector<CorpusFrame> frames = pdf417Sequence(seed, 4);
        ASSERT_EQ(frames.size(), 4u);
        const CorpusFrame& first = frames[0];
        Pdf417Layout layout = pdf417Layout(first);
        ASSERT_GT(layout.columns, 0);
        ASSERT_GT(layout.ecCodewords, 0);
        std::vector<int> hiddenIn(static_cast<size_t>(layout.rows * layout.columns), 0);
        // Upright at 3 pixels per module with a 4-module margin, as rectified() sets them.
        const double k = 3;
        cv::Mat together = rectified(first, k);
        cv::Mat covered(together.size(), CV_8UC1, cv::Scalar::all(255));
        for (const CorpusFrame& f : frames) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(f.payload, first.payload);
            EXPECT_EQ(f.zintArgs, first.zintArgs);
            EXPECT_EQ(f.symbolModules, first.symbolModules);
            EXPECT_EQ(f.level, 3);
            int hidden = 0;
            for (int row = 0; row < layout.rows; ++row) {
                for (int column = 0; column < layout.columns; ++column) {
                    cv::Rect cell(34 + 17 * column, 3 * row, 17, 3);
                    if ((cell & f.hiddenModules).empty()) continue;
                    ++hidden;
                    ++hiddenIn[static_cast<size_t>(row * layout.columns + column)];
                }
            }
            EXPECT_GT(hidden, layout.ecCodewords);

            cv::Mat upright = rectified(f, k);
            ASSERT_EQ(upright.size(), together.size());
            EXPECT_FALSE(readWithZxing(upright, f.zintType).read) << "zxing-cpp read a frame that should be damaged";
            // Take what this frame shows of the parts still covered, keeping a
            // module clear of the occluder's blurred edge.
            cv::Mat visible(together.size(), CV_8UC1, cv::Scalar::all(255));
            cv::Rect hiddenArea(static_cast<int>((4 + f.hiddenModules.x - 1) * k),
                                static_cast<int>((4 + f.hiddenModules.y - 1) * k),
                                static_cast<int>((f.hiddenModules.width + 2) * k),
                                static_cast<int>((f.hiddenModules.height + 2) * k));
            cv::rectangle(visible, hiddenArea, cv::Scalar::all(0), cv::FILLED);
            cv::Mat take = visible & covered;
            upright.copyTo(together, take);
            covered.setTo(cv::Scalar::all(0), take);
        }
        EXPECT_EQ(*std::max_element(hiddenIn.begin(), hiddenIn.end()), 1);
        EXPECT_EQ(cv::countNonZero(covered), 0);
        OracleRead r = readWithZxing(together, first.zintType);
        EXPECT_TRUE(r.read) << first.name;
        EXPECT_EQ(r.bytes, first.payload);
    }
}

TEST(FrameCorpus, LicenceTextsFollowTheAamvaLayout) {
    for (uint32_t seed = 0; seed < 40; ++seed) {
        std::string text = fictionalLicenceText(seed);
        SCOPED_TRACE(seed);
        ASSERT_EQ(text.rfind("@\n\x1e\rANSI 6", 0), 0u);
        for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
        size_t digits = 0;
        while (std::isdigit(static_cast<unsigned char>(text[9 + digits]))) ++digits;
        ASSERT_TRUE(digits == 10 || digits == 12) << digits;
        size_t d = 9 + digits;
        ASSERT_EQ(text.substr(d - 2, 2), "02");
        for (int i = 0; i < 2; ++i) {
            std::string type = text.substr(d + 10 * i, 2);
            size_t offset = std::stoul(text.substr(d + 10 * i + 2, 4));
            size_t length = std::stoul(text.substr(d + 10 * i + 6, 4));
            ASSERT_LE(offset + length, text.size());
            EXPECT_EQ(text.substr(offset, 2), type);
            EXPECT_EQ(text[offset + length - 1], '\r');
            if (i == 0) {
                EXPECT_EQ(type, "DL");
            } else {
                EXPECT_EQ(type[0], 'Z');
                EXPECT_EQ(offset + length, text.size());
            }
        }
        EXPECT_NE(text.find("DAQ"), std::string::npos);
    }
    EXPECT_NE(fictionalLicenceText(1), fictionalLicenceText(2));
}

TEST(FrameCorpus, ZintEscapeKeepsEveryByte) {
    EXPECT_EQ(zintEscape(std::string("A\\B\0\x1d\x7f~", 7)), "A\\\\B\\x00\\x1D\\x7F~");
}

// One zint run for many symbols draws each as a run of its own would.
TEST(FrameCorpus, BatchDrawingMatchesSingleDrawing) {
    struct Case {
        int type;
        std::vector<std::string> items;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {ZINT_CODE128, {"AB \\x", std::string("\0\r\nq", 4), "12345678", "z "}, {}},
        {ZINT_CODE39, {"ABC", "A-B.C $/+%", "0123456789"}, {}},
        // Row heights of stacked symbols must not carry over from one to the next.
        {ZINT_PDF417, {"SHORT", std::string(120, 'L'), std::string("\x80\xff\0\n", 4)}, {"--cols=4", "--binary"}},
    };
    for (const Case& c : cases) {
        std::vector<cv::Mat> batch = drawModulesBatch(c.type, c.items, c.args);
        ASSERT_EQ(batch.size(), c.items.size());
        for (size_t i = 0; i < c.items.size(); ++i) {
            std::vector<std::string> args = c.args;
            args.push_back("--esc");
            cv::Mat single = drawModules(c.type, zintEscape(c.items[i]), args);
            ASSERT_FALSE(single.empty());
            ASSERT_EQ(batch[i].size(), single.size()) << c.type << " item " << i;
            EXPECT_EQ(cv::countNonZero(batch[i] != single), 0) << c.type << " item " << i;
        }
    }
}

// The README's sample images (examples/data, written by make_corpus --samples)
// are corpus frames: the generator still makes them, and they read.
TEST(FrameCorpus, SampleImagesComeFromTheGenerator) {
    struct Sample {
        const char* file;
        std::vector<CorpusFrame> frames;
    };
    // make_corpus's sample seed and the frames it chooses from.
    const uint32_t seed = 11;
    Sample samples[] = {{"licence-pdf417.png", pdf417Corpus(seed, 12)}, {"code128.png", code128Corpus(seed, 4)}};
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        cv::Mat image =
            cv::imread(std::string(SCANDOR_TEST_DATA_DIR) + "/../../examples/data/" + sample.file, cv::IMREAD_GRAYSCALE);
        ASSERT_FALSE(image.empty());
        const CorpusFrame* match = nullptr;
        for (const CorpusFrame& f : sample.frames) {
            if (f.level != 0 || f.image.size() != image.size()) continue;
            cv::Mat difference;
            cv::absdiff(f.image, image, difference);
            if (cv::mean(difference)[0] < 0.5) match = &f;
        }
        ASSERT_NE(match, nullptr) << "no frame of seed " << seed << " looks like the sample";
        OracleRead r = readWithZxing(image, match->zintType);
        EXPECT_TRUE(r.read);
        EXPECT_EQ(r.bytes, match->payload);
        if (match->zintType == ZINT_PDF417) {
            EXPECT_EQ(match->payload.rfind("@\n\x1e\rANSI ", 0), 0u);
        }
    }
}

} // namespace
} // namespace scandor::test
