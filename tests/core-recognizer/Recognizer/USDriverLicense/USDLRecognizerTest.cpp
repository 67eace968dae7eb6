#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLRecognizer.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/Pdf417/Pdf417Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"
#include "core-utils/CoreUtils/DeviceInfo.h"
#include "support/BandedFrames.h"
#include "support/LicenceCards.h"
#include "support/RecognizerDriver.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/Symbols.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::CardBarcodes;
using test::CardPayload;
using test::LicenceCard;
using test::RecordingRecognitionCallback;
using test::TestFrame;
using test::elementBytes;

// Easy 1280x720 cards, drawn once per process: drawing costs more than reading.
const LicenceCard& card(uint32_t seed, CardPayload payload = CardPayload::Standard,
                        CardBarcodes barcodes = CardBarcodes::Pdf417Only) {
    static std::map<std::tuple<uint32_t, CardPayload, CardBarcodes>, LicenceCard> cards;
    const auto key = std::make_tuple(seed, payload, barcodes);
    auto found = cards.find(key);
    if (found == cards.end()) {
        test::LicenceCardOptions options;
        options.payload = payload;
        options.barcodes = barcodes;
        found = cards.emplace(key, test::makeLicenceCard(seed, options)).first;
    }
    return found->second;
}

const LicenceCard& licenceA() { return card(1); }
const LicenceCard& licenceB() { return card(2); }
const LicenceCard& stripeCard() { return card(3, CardPayload::MagStripe); }
const LicenceCard& cardWith1D() { return card(4, CardPayload::Standard, CardBarcodes::With1D); }

// The grey image a camera's NV21 frame gives.
cv::Mat greyOf(const LicenceCard& licence) {
    cv::Mat grey;
    cv::cvtColor(licence.image, grey, cv::COLOR_BGR2GRAY);
    return grey;
}

// Every value the card promises, under its key.
void expectLicence(const RecognitionData& result, const LicenceCard& licence) {
    EXPECT_TRUE(result.valid_);
    EXPECT_FALSE(result.empty_);
    for (const auto& [key, value] : licence.values) {
        EXPECT_EQ(result.getString(ResultKey(key)), value) << key;
    }
}

// Counts the images of one byte size that OpenCV allocates while it is the
// default allocator (from construction to destruction); the allocating is left
// to OpenCV's own allocator.
class SizedImageCounter : public cv::MatAllocator {
public:
    explicit SizedImageCounter(size_t bytes)
        : bytes_(bytes), own_(cv::Mat::getStdAllocator()), previous_(cv::Mat::getDefaultAllocator()) {
        cv::Mat::setDefaultAllocator(this);
    }
    ~SizedImageCounter() override { cv::Mat::setDefaultAllocator(previous_); }

    cv::UMatData* allocate(int dims, const int* sizes, int type, void* data, size_t* step, cv::AccessFlag flags,
                           cv::UMatUsageFlags usage) const override {
        size_t bytes = CV_ELEM_SIZE(type);
        for (int i = 0; i < dims; ++i) bytes *= static_cast<size_t>(sizes[i]);
        if (data == nullptr && bytes == bytes_) ++count_;
        return own_->allocate(dims, sizes, type, data, step, flags, usage);
    }
    bool allocate(cv::UMatData* data, cv::AccessFlag flags, cv::UMatUsageFlags usage) const override {
        return own_->allocate(data, flags, usage);
    }
    void deallocate(cv::UMatData* data) const override { own_->deallocate(data); }

    int count() const { return count_; }

private:
    const size_t bytes_;
    cv::MatAllocator* const own_;
    cv::MatAllocator* const previous_;
    // OpenCV's and the worker pool's threads allocate too.
    mutable std::atomic<int> count_{0};
};

std::vector<cv::Point> rounded(const std::vector<cv::Point2f>& points) {
    std::vector<cv::Point> out;
    for (const cv::Point2f& p : points) out.emplace_back(cvRound(p.x), cvRound(p.y));
    return out;
}

class USDLRecognizerTest : public ::testing::Test {
protected:
    USDLRecognizerTest() : settings(new USDLRecognizerSettings, false) {}

    USDLRecognizer& usdl() {
        if (!driver.recognizer) driver.make(settings);
        return static_cast<USDLRecognizer&>(*driver.recognizer);
    }
    const RecognitionData& result() { return *usdl().result(); }

    // A camera frame (not a still image) of the image.
    bool run(const cv::Mat& image) {
        usdl();
        return driver.run(image, false);
    }
    bool run(const ImageFrameBase& frame) {
        usdl();
        return driver.run(frame);
    }
    // The frame with something already shared in the context.
    bool runShared(const ImageFrameBase& frame, const BarcodeResultPtr& barcode, const std::string* text = nullptr) {
        usdl();
        callback.clear();
        context.clear();
        context.frame_ = &frame;
        context.callback_ = &callback;
        if (barcode) sharePdf417Barcode(context, barcode);
        if (text != nullptr) context.sharedData_[SHARED_DATA_BARCODE_TEXT].setString(*text);
        const bool valid = driver.recognizer->recognize(context);
        context.frame_ = nullptr;
        return valid;
    }

    Ref<USDLRecognizerSettings> settings;
    test::RecognizerDriver driver;
    RecognitionContext& context = driver.context;
    RecordingRecognitionCallback& callback = driver.callback;
};

TEST_F(USDLRecognizerTest, SettingsReachTheReadersWhenTheRecognizerIsMade) {
    usdl();
    EXPECT_EQ(settings->refCount(), 2);
    EXPECT_EQ(result().type_, DATA_TYPE_USDL);
    EXPECT_EQ(result().getString(KEY_PAYMENT_DATA_TYPE), "US Driver's License");
    EXPECT_FALSE(result().valid_);
    EXPECT_TRUE(usdl().pdf417Reader().nullQuietZoneAllowed_);
    EXPECT_TRUE(usdl().pdf417Reader().uncertainScanning());
    EXPECT_FALSE(usdl().code39Reader().tryHarder());
    EXPECT_TRUE(usdl().code128Reader().finder().autoScale_);

    // Changes after that wait for a new recognizer (an update makes one).
    settings->nullQuietZoneAllowed_ = false;
    settings->uncertainScanning_ = false;
    settings->tryHarder_ = true;
    settings->autoScaleDetection_ = false;
    EXPECT_TRUE(usdl().pdf417Reader().nullQuietZoneAllowed_);
    EXPECT_FALSE(usdl().code128Reader().tryHarder());
    driver.make(settings);
    EXPECT_FALSE(usdl().pdf417Reader().nullQuietZoneAllowed_);
    EXPECT_FALSE(usdl().pdf417Reader().uncertainScanning());
    EXPECT_TRUE(usdl().code39Reader().tryHarder());
    EXPECT_TRUE(usdl().code128Reader().tryHarder());
    EXPECT_FALSE(usdl().code39Reader().finder().autoScale_);
    EXPECT_FALSE(usdl().code128Reader().finder().autoScale_);
    driver.recognizer.reset();
    EXPECT_EQ(settings->refCount(), 1);
}

TEST_F(USDLRecognizerTest, EasyCardsReadWithTheExactLicenceValues) {
    for (const LicenceCard* licence : {&licenceA(), &licenceB(), &stripeCard()}) {
        SCOPED_TRACE(licence->name);
        driver.make(settings);
        // Colour frames, as bitmaps reach the library, and grey ones, as camera frames do.
        TestFrame colour(licence->image);
        EXPECT_TRUE(run(colour));
        expectLicence(result(), *licence);
        EXPECT_FALSE(result().getBool(KEY_UNCERTAIN, true));
        EXPECT_EQ(elementBytes(result(), KEY_RAWPDF417), licence->pdf417);
        EXPECT_EQ(callback.names(), (std::vector<std::string>{"onDetectionStarted", "getCoordinateTransform",
                                                              "onDetectionFinished", "onRecognitionStarted",
                                                              "onRecognitionFinished"}));
        EXPECT_EQ(callback.last("onRecognitionFinished")->data->getString(KEY_PDF417), licence->pdf417);
        const BarcodeResultPtr shared = sharedPdf417Barcode(context);
        ASSERT_TRUE(shared);
        EXPECT_EQ(shared->text, licence->pdf417);

        driver.make(settings);
        const cv::Mat grey = greyOf(*licence);
        TestFrame camera(grey);
        camera.setNativeGrayscale(true);
        EXPECT_TRUE(run(camera));
        expectLicence(result(), *licence);
    }
}

// Once a licence is read, later frames still locate the symbol but do not
// decode it again, and share nothing: the PDF417 recognizer would take an
// undecoded read for an empty text.
TEST_F(USDLRecognizerTest, ALicenceReadStopsTheDecodingUntilReset) {
    ASSERT_TRUE(run(greyOf(licenceA())));
    EXPECT_TRUE(usdl().pdf417Adapter().barcodeDecoded());

    EXPECT_TRUE(run(greyOf(licenceB())));
    ASSERT_NE(callback.last("onDetectionFinished"), nullptr);
    EXPECT_EQ(callback.last("onDetectionFinished")->detection->detectionStatus_, DETECTION_STATUS_FOUND);
    EXPECT_FALSE(sharedPdf417Barcode(context));
    expectLicence(result(), licenceA());

    // MasterRecognizer resets the result first, then the recognizer.
    driver.recognizer->result()->reset(true);
    usdl().reset(true);
    EXPECT_FALSE(usdl().pdf417Adapter().barcodeDecoded());
    EXPECT_TRUE(run(greyOf(licenceB())));
    expectLicence(result(), licenceB());
    EXPECT_TRUE(sharedPdf417Barcode(context));
}

// A PDF417 that holds no licence is shared for the PDF417 recognizer, but must
// not keep the licence from being read.
TEST_F(USDLRecognizerTest, APdf417WithoutLicenceDataDoesNotStopTheDecoding) {
    const std::string text = "Not a licence: 0123456789 ABCDEFGHIJ";
    const cv::Mat other = test::placeOnCanvas(test::drawSymbol(test::ZINT_PDF417, text, {"--cols=5"}, 3.0, 4),
                                              cv::Size(1280, 720), 5, cv::Point2f(640, 360), 200);
    EXPECT_FALSE(run(other));
    EXPECT_FALSE(result().valid_);
    EXPECT_TRUE(result().empty_);
    EXPECT_EQ(result().values().size(), 1u);
    ASSERT_TRUE(sharedPdf417Barcode(context));
    EXPECT_EQ(sharedPdf417Barcode(context)->text, text);
    EXPECT_FALSE(usdl().pdf417Adapter().barcodeDecoded());

    EXPECT_TRUE(run(greyOf(licenceA())));
    expectLicence(result(), licenceA());
}

// An uncertain read (not confirmed by the error correction) may be a misread:
// it fills the result, the decoding goes on, and the next read replaces it whole.
TEST_F(USDLRecognizerTest, AnUncertainReadIsReplacedByTheNextRead) {
    std::set<std::string> onlyInB;
    for (const auto& entry : licenceB().values) {
        if (licenceA().values.count(entry.first) == 0) onlyInB.insert(entry.first);
    }
    ASSERT_FALSE(onlyInB.empty());

    BarcodeResultPtr uncertain(new BarcodeResult);
    uncertain->text = licenceB().pdf417;
    uncertain->uncertain = true;
    TestFrame blank(cv::Mat(720, 1280, CV_8UC1, cv::Scalar::all(128)));
    EXPECT_TRUE(runShared(blank, uncertain));
    expectLicence(result(), licenceB());
    EXPECT_TRUE(result().getBool(KEY_UNCERTAIN, false));
    EXPECT_FALSE(usdl().pdf417Adapter().barcodeDecoded());

    // A frame that holds no licence, or a PDF417 that is none, changes nothing.
    EXPECT_TRUE(run(cv::Mat(720, 1280, CV_8UC1, cv::Scalar::all(128))));
    expectLicence(result(), licenceB());
    BarcodeResultPtr other(new BarcodeResult);
    other->text = "@\n\x1e\rANSI but nothing else";
    EXPECT_TRUE(runShared(blank, other));
    expectLicence(result(), licenceB());
    EXPECT_TRUE(result().getBool(KEY_UNCERTAIN, false));

    EXPECT_TRUE(run(greyOf(licenceA())));
    expectLicence(result(), licenceA());
    EXPECT_FALSE(result().getBool(KEY_UNCERTAIN, true));
    for (const std::string& key : onlyInB) EXPECT_FALSE(result().containsKey(ResultKey(key))) << key;
    EXPECT_TRUE(usdl().pdf417Adapter().barcodeDecoded());
}

// A PDF417 shared by an earlier recognizer is not decoded again; its location
// still marks the area the 1D readers must not look at.
TEST_F(USDLRecognizerTest, ASharedPdf417IsParsedAndItsAreaBlankedForThe1DReaders) {
    settings->scan1DBarcodes_ = true;
    const LicenceCard& licence = cardWith1D();
    const cv::Mat grey = greyOf(licence);
    // The shared location lies over the Code 128, in the engine's corner order.
    BarcodeResultPtr shared(new BarcodeResult);
    shared->text = licence.pdf417;
    // Widened to the bars' quiet zones.
    const cv::Point2f across = (licence.code128Corners[1] - licence.code128Corners[0]) * 0.15f;
    const cv::Point2f down = (licence.code128Corners[2] - licence.code128Corners[0]) * 0.3f;
    shared->location = rounded({licence.code128Corners[0] - across - down, licence.code128Corners[1] + across - down,
                                licence.code128Corners[2] - across + down, licence.code128Corners[3] + across + down});
    TestFrame frame(grey);
    frame.setNativeGrayscale(true);
    runShared(frame, shared);
    EXPECT_EQ(callback.count("onDetectionStarted"), 2u);  // the two 1D readers, not the PDF417 reader
    EXPECT_EQ(result().getString(KEY_PDF417), licence.pdf417);
    EXPECT_EQ(result().getString(KEY_CODE39), licence.code39);
    EXPECT_FALSE(result().containsKey(KEY_CODE128));
    EXPECT_FALSE(usdl().code128Adapter().pointsSeen());
    EXPECT_TRUE(usdl().pdf417Adapter().barcodeDecoded());
    // The frame's own pixels stay as they were.
    EXPECT_EQ(cv::norm(frame.getGrayscaleImage(), grey, cv::NORM_INF), 0);
}

TEST_F(USDLRecognizerTest, CardsWith1DBarcodesReadThemAllWhenAsked) {
    const LicenceCard& licence = cardWith1D();
    const cv::Mat grey = greyOf(licence);
    const cv::Mat original = grey.clone();
    EXPECT_TRUE(run(grey));
    EXPECT_FALSE(result().containsKey(KEY_CODE39));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);

    settings->scan1DBarcodes_ = true;
    for (bool wantsImages : {false, true}) {
        SCOPED_TRACE(wantsImages);
        driver.make(settings);
        callback.wantsImages_ = wantsImages;
        TestFrame frame(grey);
        frame.setNativeGrayscale(true);
        EXPECT_TRUE(run(frame));
        expectLicence(result(), licence);
        EXPECT_EQ(result().getString(KEY_CODE39), licence.code39);
        EXPECT_EQ(result().getString(KEY_CODE128), licence.code128);
        EXPECT_EQ(elementBytes(result(), KEY_RAWCODE39), licence.code39);
        EXPECT_EQ(elementBytes(result(), KEY_RAWCODE128), licence.code128);
        // The blanking painted into a copy, never into the caller's frame.
        EXPECT_EQ(cv::norm(frame.getGrayscaleImage(), original, cv::NORM_INF), 0);
    }

    // Read once, the 1D barcodes are not looked for again.
    EXPECT_TRUE(run(grey));
    EXPECT_EQ(callback.count("onDetectionStarted"), 1u);
}

// The PDF417 area is blanked for the 1D readers, and nothing on a card
// without 1D barcodes passes for one, so the licence stays valid.
TEST_F(USDLRecognizerTest, CardsWithoutThemStayValidWhen1DBarcodesAreAsked) {
    settings->scan1DBarcodes_ = true;
    for (const LicenceCard* licence : {&licenceA(), &stripeCard()}) {
        SCOPED_TRACE(licence->name);
        driver.make(settings);
        EXPECT_TRUE(run(greyOf(*licence)));
        expectLicence(result(), *licence);
        EXPECT_FALSE(usdl().code39Adapter().pointsSeen());
        EXPECT_FALSE(usdl().code128Adapter().pointsSeen());
        EXPECT_EQ(usdl().pdf417Adapter().points().size(), 4u);
    }
}

// A 1D barcode located but not read keeps the licence incomplete.
TEST_F(USDLRecognizerTest, ALocated1DBarcodeKeepsTheResultInvalidUntilRead) {
    settings->scan1DBarcodes_ = true;
    const LicenceCard& licence = cardWith1D();
    cv::Mat damaged = greyOf(licence);
    // A stripe across the middle of the Code 128's bars: its ends still show.
    const std::vector<cv::Point2f>& c = licence.code128Corners;
    std::vector<cv::Point> stripe = rounded({c[0] + (c[1] - c[0]) * 0.4f, c[0] + (c[1] - c[0]) * 0.6f,
                                             c[2] + (c[3] - c[2]) * 0.6f, c[2] + (c[3] - c[2]) * 0.4f});
    cv::fillConvexPoly(damaged, stripe, cv::Scalar::all(230));

    EXPECT_FALSE(run(damaged));
    EXPECT_TRUE(usdl().code128Adapter().pointsSeen());
    EXPECT_FALSE(usdl().code128Adapter().barcodeDecoded());
    EXPECT_FALSE(result().valid_);
    EXPECT_FALSE(result().empty_);
    EXPECT_EQ(result().getString(KEY_PDF417), licence.pdf417);
    EXPECT_EQ(result().getString(KEY_CODE39), licence.code39);

    EXPECT_TRUE(run(greyOf(licence)));
    EXPECT_TRUE(result().valid_);
    EXPECT_EQ(result().getString(KEY_CODE128), licence.code128);
}

// The 1D readers read a copy of the frame with the PDF417 blanked. Once both
// have read their barcode neither runs again, and the frame is copied no more
// than with 1D scanning off.
TEST_F(USDLRecognizerTest, TheFrameIsCopiedForBlankingOnlyWhileA1DReaderRuns) {
    const LicenceCard& licence = cardWith1D();
    const cv::Mat grey = greyOf(licence);
    cv::Mat damaged = grey.clone();
    // A stripe across the middle of the Code 128's bars: located, not read.
    const std::vector<cv::Point2f>& c = licence.code128Corners;
    cv::fillConvexPoly(damaged,
                       rounded({c[0] + (c[1] - c[0]) * 0.4f, c[0] + (c[1] - c[0]) * 0.6f,
                                c[2] + (c[3] - c[2]) * 0.6f, c[2] + (c[3] - c[2]) * 0.4f}),
                       cv::Scalar::all(230));
    // Frame-sized images made while the recognizer reads a frame after the
    // licence was read from `first`.
    auto framesCopiedAfter = [&](bool scan1D, const cv::Mat& first, const cv::Mat& next) {
        settings->scan1DBarcodes_ = scan1D;
        driver.make(settings);
        TestFrame firstFrame(first);
        firstFrame.setNativeGrayscale(true);
        run(firstFrame);
        EXPECT_TRUE(result().getString(KEY_PDF417) == licence.pdf417);
        TestFrame frame(next);
        frame.setNativeGrayscale(true);
        SizedImageCounter counter(next.total() * next.elemSize());
        run(frame);
        return counter.count();
    };

    const int without1D = framesCopiedAfter(false, grey, grey);
    const int bothRead = framesCopiedAfter(true, grey, grey);
    EXPECT_TRUE(usdl().code39Adapter().barcodeDecoded());
    EXPECT_TRUE(usdl().code128Adapter().barcodeDecoded());
    EXPECT_EQ(bothRead, without1D);

    // The counter sees the copy while the Code 128 reader still runs.
    const int oneToRead = framesCopiedAfter(true, damaged, damaged);
    EXPECT_FALSE(usdl().code128Adapter().barcodeDecoded());
    EXPECT_EQ(oneToRead, without1D + 1);
}

TEST_F(USDLRecognizerTest, UnfocusedFramesAreSkippedWhenSymbolsWithoutQuietZoneAreAllowed) {
    const cv::Mat grey = greyOf(licenceA());
    TestFrame unfocused(grey);
    unfocused.setFocused(false);
    EXPECT_FALSE(run(unfocused));
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_EQ(context.results_.size(), 1u);
    EXPECT_FALSE(result().valid_);

    settings->nullQuietZoneAllowed_ = false;
    driver.make(settings);
    EXPECT_TRUE(run(unfocused));
    expectLicence(result(), licenceA());
}

TEST_F(USDLRecognizerTest, SharedTextIsParsedIntoAResultOfItsOwn) {
    ASSERT_TRUE(run(greyOf(licenceA())));
    const std::string text = licenceB().pdf417;
    TestFrame frame(greyOf(licenceA()));
    EXPECT_TRUE(runShared(frame, BarcodeResultPtr(), &text));
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onRecognitionStarted", "onRecognitionFinished"}));
    ASSERT_EQ(context.results_.size(), 1u);
    const RecognitionData& shared = *context.results_[0];
    EXPECT_EQ(&shared, &usdl().textScanResult());
    expectLicence(shared, licenceB());
    EXPECT_FALSE(shared.containsKey(KEY_RAWPDF417));
    EXPECT_FALSE(shared.getBool(KEY_UNCERTAIN, true));
    // The frame's result is untouched.
    expectLicence(result(), licenceA());

    // Text that is no licence: invalid and empty; a reset forgets the earlier text.
    usdl().reset(true);
    const std::string other = "no licence here";
    EXPECT_FALSE(runShared(frame, BarcodeResultPtr(), &other));
    EXPECT_FALSE(usdl().textScanResult().valid_);
    EXPECT_TRUE(usdl().textScanResult().empty_);
}

// Frames that each hide too much of the PDF417 complete it through the votes.
TEST_F(USDLRecognizerTest, OccludedFramesCompleteTheLicenceThroughTheVotes) {
    const std::vector<LicenceCard> frames = test::licenceCardSequence(20240618, 5);
    ASSERT_EQ(frames.size(), 5u);
    int readAt = -1;
    for (size_t i = 0; i < frames.size() && readAt < 0; ++i) {
        if (run(greyOf(frames[i]))) readAt = static_cast<int>(i);
    }
    ASSERT_GE(readAt, 1);
    expectLicence(result(), frames[0]);
}

// The sample card over four camera frames, a different quarter of its PDF417
// columns painted over in each: no frame is a licence alone, and the fourth
// completes it with the card's exact bytes. Before, the votes gave a text
// wrong from its 121st byte, and a valid licence with a wrong date of birth
// and no customer id number.
TEST_F(USDLRecognizerTest, ALicenceSeenInPartsIsValidOnlyWithItsExactBytes) {
    const cv::Mat card = test::sampleCardImage();
    ASSERT_FALSE(card.empty());
    const std::string bytes = test::makeLicenceCard(test::kSampleCardSeed, test::sampleCardOptions()).pdf417;
    const std::vector<cv::Mat> frames = test::bandedFrames(card, cv::Rect(545, 370, 512, 240), 4, 4, false, 255);
    int validAt = -1;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!run(frames[i])) continue;
        EXPECT_EQ(result().getString(KEY_PDF417), bytes) << "frame " << i;
        if (validAt < 0) validAt = static_cast<int>(i);
    }
    EXPECT_EQ(validAt, 3);
}

// Bands across the PDF417's rows, one per frame: the votes never hold every
// row. Before, the sample licence came out valid with its last value cut off
// (the text cut at the last row voted), and the generated one with a
// garbled sex and street (rows voted in the wrong slots).
TEST_F(USDLRecognizerTest, ALicenceBandedAcrossItsRowsIsValidOnlyWithItsExactBytes) {
    const std::string data = SCANDOR_TEST_DATA_DIR;
    struct Case {
        const char* name;
        std::string file;
        cv::Rect area;
        int bands;
        std::vector<int> order;
        uint8_t value;
    };
    const Case cases[] = {
        {"three white bands, twice", data + "/../../examples/data/licence-pdf417.png", cv::Rect(100, 295, 1120, 204),
         3, {0, 1, 2, 0, 1, 2}, 255},
        {"five grey bands", data + "/pdf417/licence-grey-row-bands.png", cv::Rect(0, 53, 1217, 275), 5,
         {3, 4, 1, 2, 0, 3, 4, 1, 2}, 240},
    };
    for (const Case& c : cases) {
        const cv::Mat image = cv::imread(c.file, cv::IMREAD_GRAYSCALE);
        ASSERT_FALSE(image.empty()) << c.name;
        ASSERT_TRUE(run(image)) << c.name;
        const std::string bytes = result().getString(KEY_PDF417);
        usdl().reset(true);
        for (const cv::Mat& frame : test::bandedFrames(image, c.area, c.bands, c.order, true, c.value)) {
            if (!run(frame)) continue;
            EXPECT_EQ(result().getString(KEY_PDF417), bytes) << c.name;
        }
        usdl().reset(true);
    }
}

// The driver's licence and the PDF417 recognizers in one chain: the frame's
// symbol is decoded once, and both results agree.
TEST(USDLRecognizerChain, SharesTheFramesPdf417WithThePdf417Recognizer) {
    std::vector<RecognizerSettingsPtr> list{RecognizerSettingsPtr(new Pdf417RecognizerSettings, false),
                                            RecognizerSettingsPtr(new USDLRecognizerSettings, false)};
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), list, true, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    RecordingRecognitionCallback callback;
    const cv::Mat grey = greyOf(licenceA());

    for (int frameNumber = 1; frameNumber <= 2; ++frameNumber) {
        SCOPED_TRACE(frameNumber);
        callback.clear();
        TestFrame frame(grey);
        frame.setNativeGrayscale(true);
        const std::vector<RecognitionDataPtr> results = master.recognize(frame, &callback);
        ASSERT_EQ(results.size(), 2u);
        // More values first.
        const RecognitionData& licence = *results[0];
        const RecognitionData& pdf417 = *results[1];
        ASSERT_EQ(licence.type_, DATA_TYPE_USDL);
        ASSERT_EQ(pdf417.type_, DATA_TYPE_PDF417);
        expectLicence(licence, licenceA());
        EXPECT_TRUE(pdf417.valid_);
        EXPECT_EQ(pdf417.getString(KEY_BARCODE_DATA), licenceA().pdf417);
        EXPECT_EQ(elementBytes(pdf417, KEY_RAW_BARCODE_DATA), licenceA().pdf417);
        // The first frame is decoded by the licence recognizer alone; later
        // ones only located by it (the licence is read) and read by the
        // PDF417 recognizer.
        EXPECT_EQ(callback.count("onDetectionStarted"), frameNumber == 1 ? 1u : 2u);
    }
}

TEST(USDLRecognizerChain, ResetAndUpdateStartAfresh) {
    Ref<USDLRecognizerSettings> settings(new USDLRecognizerSettings, false);
    std::vector<RecognizerSettingsPtr> list{settings};
    ErrorStatus status = STATUS_SUCCESS;
    MasterRecognizer master(nullptr, DeviceInfo(), list, false, status);
    ASSERT_EQ(status, STATUS_SUCCESS);
    auto readLicence = [&](const LicenceCard& licence) -> RecognitionDataPtr {
        const cv::Mat grey = greyOf(licence);
        TestFrame frame(grey);
        frame.setNativeGrayscale(true);
        const std::vector<RecognitionDataPtr> results = master.recognize(frame, nullptr);
        return results.empty() ? RecognitionDataPtr() : results[0];
    };
    auto chainUsdl = [&]() -> const USDLRecognizer& {
        return static_cast<const USDLRecognizer&>(*master.firstRecognizer()->next());
    };

    ASSERT_TRUE(readLicence(licenceA()));
    RecognitionDataPtr kept = readLicence(licenceB());
    ASSERT_TRUE(kept);
    expectLicence(*kept, licenceA());

    master.resetRecognizers(true);
    EXPECT_FALSE(chainUsdl().pdf417Adapter().barcodeDecoded());
    RecognitionDataPtr afresh = readLicence(licenceB());
    ASSERT_TRUE(afresh);
    expectLicence(*afresh, licenceB());

    settings->tryHarder_ = true;
    EXPECT_FALSE(chainUsdl().code39Reader().tryHarder());
    master.update(list, false, status);
    EXPECT_TRUE(chainUsdl().code39Reader().tryHarder());
    EXPECT_FALSE(chainUsdl().pdf417Adapter().barcodeDecoded());
    RecognitionDataPtr updated = readLicence(licenceA());
    ASSERT_TRUE(updated);
    expectLicence(*updated, licenceA());
}

} // namespace
} // namespace scandor
