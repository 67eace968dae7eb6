/*
 * Checks the licence-card generator against what its header promises. The same seed must give the
 * same frame, and a different seed a different payload. A batch of cards must have the promised
 * levels, sizes, values and corners, and a sequence must hide a different band of one symbol in
 * each frame. The committed sample image must read, through a MasterRecognizer holding one USDL
 * recognizer, as the generator's PDF417, Code 39 and Code 128 text. The helper `inside` checks
 * corner lists against the frame.
 */
#include "support/LicenceCards.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "support/TestFrame.h"

namespace scandor::test {
namespace {

// True only for exactly four corners, each within the pixel-centre range 0..width-1 and
// 0..height-1; an empty list, as for a symbol the card lacks, gives false.
bool inside(const std::vector<cv::Point2f>& corners, cv::Size frame) {
    for (const cv::Point2f& p : corners) {
        if (p.x < 0 || p.y < 0 || p.x > frame.width - 1 || p.y > frame.height - 1) return false;
    }
    return corners.size() == 4;
}

TEST(LicenceCards, TheSameSeedDrawsTheSameFrame) {
    LicenceCardOptions options;
    options.level = 1;
    const LicenceCard a = makeLicenceCard(5, options);
    const LicenceCard b = makeLicenceCard(5, options);
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.pdf417, b.pdf417);
    // NORM_INF is the largest difference over all pixels and channels, so 0 means the two frames
    // are bit-identical.
    EXPECT_EQ(cv::norm(a.image, b.image, cv::NORM_INF), 0);
    const LicenceCard c = makeLicenceCard(6, options);
    // Seed 6 must change the PDF417 text itself, so the seed reaches the payload and not only the
    // picture.
    EXPECT_NE(a.pdf417, c.pdf417);
}

TEST(LicenceCards, CardsHoldWhatTheyPromise) {
    const std::vector<LicenceCard> cards = licenceCards(11, 4);
    ASSERT_EQ(cards.size(), 4u);
    std::set<std::string> names;
    for (size_t i = 0; i < cards.size(); ++i) {
        const LicenceCard& card = cards[i];
        SCOPED_TRACE(card.name);
        names.insert(card.name);
        // Levels cycle with the index, so card 3 is level 0 again.
        EXPECT_EQ(card.level, static_cast<int>(i % 3));
        EXPECT_EQ(card.image.type(), CV_8UC3);
        // Even indexes are 1280x720 and odd ones 1920x1080, so four cards cover both sizes.
        EXPECT_EQ(card.image.size(), i % 2 == 0 ? cv::Size(1280, 720) : cv::Size(1920, 1080));
        EXPECT_EQ(card.values.at("pdf417"), card.pdf417);
        EXPECT_GE(card.aamvaVersion, 0);
        EXPECT_LE(card.aamvaVersion, 8);
        EXPECT_TRUE(inside(card.pdf417Corners, card.image.size()));
        EXPECT_GT(card.moduleSize, 1.0);
        // A card has both 1D barcodes or neither: its Code 39 text and corners are empty together,
        // and its Code 128 is empty exactly when its Code 39 is.
        EXPECT_EQ(card.code39.empty(), card.code39Corners.empty());
        EXPECT_EQ(card.code128.empty(), card.code39.empty());
    }
    EXPECT_EQ(names.size(), cards.size());

    LicenceCardOptions options;
    options.payload = CardPayload::MagStripe;
    options.barcodes = CardBarcodes::With1D;
    const LicenceCard stripe = makeLicenceCard(3, options);
    EXPECT_EQ(stripe.aamvaVersion, 0);
    // A magnetic-stripe payload has version 0 and marks its document type in the values.
    EXPECT_EQ(stripe.values.at("Document Type"), "Magnetic");
    EXPECT_FALSE(stripe.code39.empty());
    EXPECT_FALSE(stripe.code128.empty());
    EXPECT_TRUE(inside(stripe.code39Corners, stripe.image.size()));
    EXPECT_TRUE(inside(stripe.code128Corners, stripe.image.size()));

    options.payload = CardPayload::Standard;
    options.barcodes = CardBarcodes::Pdf417Only;
    // The same seed with other options, so the options, not the seed, choose the payload kind and
    // the barcodes.
    const LicenceCard standard = makeLicenceCard(3, options);
    EXPECT_GE(standard.aamvaVersion, 1);
    EXPECT_TRUE(standard.code39.empty());
    EXPECT_TRUE(standard.code128Corners.empty());
}

TEST(LicenceCards, SequenceFramesHideDifferentBandsOfOneSymbol) {
    const std::vector<LicenceCard> frames = licenceCardSequence(8, 3);
    ASSERT_EQ(frames.size(), 3u);
    std::set<int> bands;
    for (const LicenceCard& frame : frames) {
        EXPECT_EQ(frame.level, 3);
        EXPECT_EQ(frame.pdf417, frames[0].pdf417);
        EXPECT_FALSE(frame.hiddenModules.empty());
        // The x of the hidden rectangle is the first hidden module column, so three distinct
        // values mean three different bands.
        bands.insert(frame.hiddenModules.x);
    }
    EXPECT_EQ(bands.size(), 3u);
}

// The sample card of examples/data (make_licence_cards --sample) reads as the
// generator's card.
TEST(LicenceCards, TheCommittedSampleReadsAsTheGeneratorsCard) {
    // Regenerated from the seed and options the sample was drawn with, to compare text and size.
    const LicenceCard expected = makeLicenceCard(kSampleCardSeed, sampleCardOptions());
    const cv::Mat sample =
        cv::imread(std::string(SCANDOR_TEST_DATA_DIR) + "/../../examples/data/licence-card.png", cv::IMREAD_UNCHANGED);
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(sample.type(), CV_8UC1);
    EXPECT_EQ(sample.size(), expected.image.size());

    Ref<USDLRecognizerSettings> settings(new USDLRecognizerSettings, false);
    // 1D scanning is switched on so that the Code 39 and Code 128 are read as well as the PDF417.
    settings->scan1DBarcodes_ = true;
    std::vector<RecognizerSettingsPtr> list{settings};
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), list, false, status);
    TestFrame frame(sample);
    frame.setStillImage(true);
    const std::vector<RecognitionDataPtr> results = master.recognize(frame, nullptr);
    // Exactly one result is expected for the one card.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0]->valid_);
    EXPECT_EQ(results[0]->getString(KEY_PDF417), expected.pdf417);
    EXPECT_EQ(results[0]->getString(KEY_CODE39), expected.code39);
    EXPECT_EQ(results[0]->getString(KEY_CODE128), expected.code128);
}

} // namespace
} // namespace scandor::test
