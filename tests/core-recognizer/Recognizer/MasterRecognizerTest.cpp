/*
 * Exercises MasterRecognizer, which builds a chain of recognizers from a settings list and runs
 * frames through it. The chain starts with a library-information recognizer and follows the
 * settings sorted by type. Fake settings and recognizers write create, recognize, reset and
 * destroy lines into a shared journal, so tests can check what ran and in which order. Update
 * refuses duplicate or null entries and leaves the chain as it was, while a refused construction
 * leaves no chain. Recognize keeps results across frames, honours a paused callback and reports
 * images and failures according to focus and the callback's wishes.
 */
#include "core-recognizer/Recognizer/MasterRecognizer.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core-recognizer/Recognizer/Recognizers/Data/ResultKeys.h"
#include "support/FakeRecognizer.h"
#include "support/FakeRecognizerSettings.h"
#include "support/LogCapture.h"
#include "support/RecordingRecognitionCallback.h"
#include "support/TestFrame.h"

namespace scandor {
namespace {

using test::FakeRecognizerSettings;
using test::LogCapture;
using test::RecordingRecognitionCallback;
using test::TestFrame;
using Outcome = FakeRecognizerSettings::Outcome;

// Types of the recognizers of the chain from its head (0 is library information).
std::vector<int32_t> chainTypes(const MasterRecognizer& master) {
    std::vector<int32_t> types;
    for (RecognizerPtr r = master.firstRecognizer(); r; r = r->next()) {
        auto* fake = dynamic_cast<test::FakeRecognizer*>(r.get());
        // Recognizers that are not fakes have no type() to read, so they are recorded as
        // RECOGNIZER_LIBRARY_INFO.
        types.push_back(fake != nullptr ? fake->type() : RECOGNIZER_LIBRARY_INFO);
    }
    return types;
}

// Raw addresses of the chain, used to tell whether an update kept or replaced each recognizer
// object.
std::vector<Recognizer*> chainObjects(const MasterRecognizer& master) {
    std::vector<Recognizer*> objects;
    for (RecognizerPtr r = master.firstRecognizer(); r; r = r->next()) objects.push_back(r.get());
    return objects;
}

// Data types of the returned results, in the order recognize gave them.
std::vector<int32_t> resultTypes(const std::vector<RecognitionDataPtr>& results) {
    std::vector<int32_t> types;
    for (const RecognitionDataPtr& r : results) types.push_back(r->type_);
    return types;
}

std::vector<std::string> only(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : journal) {
        // rfind from position 0 can only match at the start, so this is a starts-with test: prefix
        // "recognize" keeps "recognize 2" but not "reset hard 2".
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
}

class MasterRecognizerTest : public ::testing::Test {
protected:
    // Every fake writes into journal, so creation, recognition, reset and destruction are all read
    // from one place.
    Ref<FakeRecognizerSettings> fake(int32_t type, RecognitionDataType dataType = DATA_TYPE_PDF417) {
        return FakeRecognizerSettings::make(type, dataType, &journal);
    }

    std::unique_ptr<MasterRecognizer> make(std::vector<RecognizerSettingsPtr> settings, bool multiple = false) {
        // The master reorders the list it is given, so the list is kept in the fixture where tests
        // can inspect or reuse it; status is reset so each construction reports only its own
        // outcome.
        list = std::move(settings);
        status = STATUS_SUCCESS;
        // No resource context is passed, and the bool asks for multiple results, which clears
        // stopOnFirstValid_ in the context.
        return std::make_unique<MasterRecognizer>(nullptr, DeviceInfo(), list, multiple, status);
    }

    // Declared before every master: the fakes note their destruction in it.
    std::vector<std::string> journal;
    std::vector<RecognizerSettingsPtr> list;
    ErrorStatus status = STATUS_SUCCESS;
    // A uniform 160x120 grey image; frame wraps it and is reused by most tests.
    cv::Mat grey = cv::Mat(120, 160, CV_8UC1, cv::Scalar(200));
    TestFrame frame{grey};
};

TEST_F(MasterRecognizerTest, ChainFollowsTypeOrderAfterLibraryInformation) {
    auto master = make({fake(RECOGNIZER_PDF417), fake(RECOGNIZER_USDL)});
    EXPECT_EQ(status, STATUS_SUCCESS);
    // PDF417 was given first, yet USDL (type 2) comes before PDF417 (type 14), both behind the
    // library recognizer.
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 2, 14}));
    EXPECT_EQ(list[0]->type_, RECOGNIZER_USDL);
    EXPECT_EQ(list[1]->type_, RECOGNIZER_PDF417);
    // Positions map each type to its index in the chain, the head included.
    EXPECT_EQ(master->recognizerPositions(), (std::map<int32_t, int32_t>{{0, 0}, {2, 1}, {14, 2}}));
    // Only fakes journal, so the library recognizer adds no line, and creation follows the sorted
    // order.
    EXPECT_EQ(journal, (std::vector<std::string>{"create 2", "create 14"}));
    // With multiple false, the chain stops at the first valid result.
    EXPECT_TRUE(master->context().stopOnFirstValid_);
}

TEST_F(MasterRecognizerTest, CreationContextCarriesTheEnginesOwnObjects) {
    ResourceContext resources(nullptr);
    DeviceInfo device;
    device.model = "Model X";
    auto settings = fake(RECOGNIZER_PDF417);
    std::vector<RecognizerSettingsPtr> settingsList{settings};
    MasterRecognizer master(&resources, device, settingsList, false, status);
    EXPECT_EQ(settings->lastCreation.resourceContext, &resources);
    ASSERT_NE(settings->lastCreation.device, nullptr);
    // The device in the creation context is the master's own object rather than the caller's, but
    // it carries the same values.
    EXPECT_NE(settings->lastCreation.device, &device);
    EXPECT_EQ(settings->lastCreation.device->model, "Model X");
    ASSERT_NE(settings->lastCreation.resourceCache, nullptr);
    // The cache handed to recognizers reports no provider here.
    EXPECT_EQ(settings->lastCreation.resourceCache->provider(), nullptr);
}

TEST_F(MasterRecognizerTest, PublishesTheDeviceAsCurrent) {
    DeviceInfo device;
    device.operatingSystem = "Android";
    device.model = "Pixel";
    device.numberOfProcessors = 6;
    device.maxCPUFrequency = 2400;
    device.hq = true;
    device.data->map_["key"] = "value";
    std::vector<RecognizerSettingsPtr> none;
    MasterRecognizer master(nullptr, device, none, false, status);
    // Construction publishes the device's values in the global currentDeviceInfo, even with an
    // empty settings list.
    EXPECT_EQ(currentDeviceInfo.operatingSystem, "Android");
    EXPECT_EQ(currentDeviceInfo.model, "Pixel");
    EXPECT_EQ(currentDeviceInfo.numberOfProcessors, 6);
    EXPECT_EQ(currentDeviceInfo.maxCPUFrequency, 2400);
    EXPECT_TRUE(currentDeviceInfo.hq);
    // The data member compares equal to the caller's, so the key set above is reachable from the
    // global as well.
    EXPECT_EQ(currentDeviceInfo.data, device.data);
}

TEST_F(MasterRecognizerTest, SeedsTheRandomGenerator) {
    // The first draw after seeding with 4 is the reference; construction and
    // resetRecognizers(false) must each reseed with 4 for the next draw to match it.
    srand48(4);
    const double expected = drand48();
    // Seeding with 99 first means a match can only come from the master's own reseeding.
    srand48(99);
    auto master = make({});
    EXPECT_EQ(drand48(), expected);
    srand48(99);
    master->resetRecognizers(false);
    EXPECT_EQ(drand48(), expected);
}

TEST_F(MasterRecognizerTest, DuplicateTypesChangeNothing) {
    // Built with multiple true, so stopOnFirstValid_ is false and must stay false after a refused
    // update.
    auto master = make({fake(RECOGNIZER_PDF417), fake(RECOGNIZER_USDL)}, true);
    const std::vector<Recognizer*> before = chainObjects(*master);
    journal.clear();

    for (bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        auto second = fake(RECOGNIZER_PDF417);
        second->enabled_ = !disabled; // disabled entries count as duplicates too
        // ZXING would be new to the chain, yet it is not created because the whole update is
        // refused.
        std::vector<RecognizerSettingsPtr> dup{fake(RECOGNIZER_ZXING), fake(RECOGNIZER_PDF417), second};
        const std::vector<RecognizerSettingsPtr> order = dup;
        ErrorStatus updateStatus = STATUS_SUCCESS;
        LogCapture log;
        master->update(dup, false, updateStatus);
        EXPECT_EQ(updateStatus, ERROR_STATUS_DUPLICATE_ENTRY);
        ASSERT_EQ(log.entries().size(), 1u);
        // Each refused update writes exactly one log line, which names the duplicated type.
        EXPECT_EQ(log.entries()[0].tag, "MasterRecognizer.cpp:60");
        EXPECT_EQ(log.entries()[0].message,
                  "Multiple settings objects of type 'PDF417 recognizer' found. This is not supported!");
        EXPECT_EQ(dup, order) << "a failed update leaves the list as it was";
        EXPECT_EQ(chainObjects(*master), before);
        // The update asked for single results, but the refusal keeps the old flag.
        EXPECT_FALSE(master->context().stopOnFirstValid_);
        EXPECT_TRUE(journal.empty());
    }
    // The old chain still runs, and only its two fakes journal.
    master->recognize(frame, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"recognize 2", "recognize 14"}));
}

TEST_F(MasterRecognizerTest, DuplicateAtConstructionLeavesNoChain) {
    LogCapture log;
    // With the same type twice, the constructor builds nothing, not even the library recognizer.
    auto master = make({fake(RECOGNIZER_USDL), fake(RECOGNIZER_USDL)});
    EXPECT_EQ(status, ERROR_STATUS_DUPLICATE_ENTRY);
    EXPECT_TRUE(log.contains("type 'US Drivers's Licence recognizer'"));
    EXPECT_EQ(master->firstRecognizer(), nullptr);
    RecordingRecognitionCallback callback;
    // With no chain the frame yields no results, yet the callback still hears of a failed
    // detection and a processed frame.
    EXPECT_TRUE(master->recognize(frame, &callback).empty());
    EXPECT_EQ(callback.names(), (std::vector<std::string>{"onDetectionFailed", "onFrameProcessed"}));

    std::vector<RecognizerSettingsPtr> fixed{fake(RECOGNIZER_USDL)};
    ErrorStatus updateStatus = STATUS_SUCCESS;
    // A later valid update builds the chain from scratch, library recognizer included.
    master->update(fixed, false, updateStatus);
    EXPECT_EQ(updateStatus, STATUS_SUCCESS);
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 2}));
}

TEST_F(MasterRecognizerTest, NullSettingsEntryIsRefused) {
    auto master = make({fake(RECOGNIZER_PDF417)});
    std::vector<RecognizerSettingsPtr> broken{fake(RECOGNIZER_USDL), nullptr};
    ErrorStatus updateStatus = STATUS_SUCCESS;
    LogCapture log;
    // A null entry is refused even next to a valid one: the chain and the single-result flag stay
    // as built.
    master->update(broken, true, updateStatus);
    EXPECT_EQ(updateStatus, ERROR_STATUS_POINTER_IS_NULL);
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 14}));
    EXPECT_TRUE(master->context().stopOnFirstValid_);
}

TEST_F(MasterRecognizerTest, DisabledAndUncreatableSettingsLeaveNoTrace) {
    auto disabled = fake(RECOGNIZER_ZXING);
    disabled->enabled_ = false;
    auto missing = fake(RECOGNIZER_SIM_NUMBER);
    // createNothing makes these settings produce no recognizer, and the master skips it without an
    // error.
    missing->createNothing = true;
    auto master = make({disabled, missing, fake(RECOGNIZER_PDF417)});
    EXPECT_EQ(status, STATUS_SUCCESS);
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 14}));
    // Positions stay dense: PDF417 sits at 1 because the skipped entries take no slot.
    EXPECT_EQ(master->recognizerPositions(), (std::map<int32_t, int32_t>{{0, 0}, {14, 1}}));

    disabled->enabled_ = true;
    missing->createNothing = false;
    ErrorStatus updateStatus = STATUS_SUCCESS;
    LogCapture log;
    // The fixture's list, now sorted, holds the same settings objects, so enabling them in place
    // and updating adds ZXING (16) and SIM number (18).
    master->update(list, false, updateStatus);
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 14, 16, 18}));
    EXPECT_EQ(master->recognizerPositions(), (std::map<int32_t, int32_t>{{0, 0}, {14, 1}, {16, 2}, {18, 3}}));
}

TEST_F(MasterRecognizerTest, UpdateReplacesEveryRecognizer) {
    auto pdf = fake(RECOGNIZER_PDF417);
    auto usdl = fake(RECOGNIZER_USDL);
    auto master = make({pdf, usdl});
    // Keep the old objects alive so that new ones cannot reuse their addresses.
    std::vector<RecognizerPtr> old;
    for (RecognizerPtr r = master->firstRecognizer(); r; r = r->next()) old.push_back(r);
    journal.clear();

    // pdf and usdl are reused, yet each gets a new recognizer, and the log line below is counted
    // once for each of those two types.
    std::vector<RecognizerSettingsPtr> next{pdf, fake(RECOGNIZER_ZXING), usdl};
    ErrorStatus updateStatus = STATUS_SUCCESS;
    LogCapture log;
    master->update(next, true, updateStatus);
    EXPECT_EQ(updateStatus, STATUS_SUCCESS);
    // multiple true now clears stopOnFirstValid_.
    EXPECT_FALSE(master->context().stopOnFirstValid_);
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 2, 14, 16}));
    for (Recognizer* now : chainObjects(*master)) {
        for (const RecognizerPtr& before : old) EXPECT_NE(now, before.get());
    }
    EXPECT_EQ(log.count("Creating new recognizer instead of updating existing!"), 2u);
    EXPECT_EQ(journal, (std::vector<std::string>{"create 2", "create 14", "create 16"}));
    // The old recognizers are unlinked and released by the engine.
    for (const RecognizerPtr& r : old) {
        // The old recognizers are unlinked from the chain and held only by this vector.
        EXPECT_EQ(r->next(), nullptr);
        EXPECT_EQ(r->refCount(), 1);
    }
    old.clear();
    // Dropping the last references destroys exactly the two replaced recognizers.
    EXPECT_EQ(only(journal, "destroy"), (std::vector<std::string>{"destroy 2", "destroy 14"}));
}

TEST_F(MasterRecognizerTest, RecognizeOrdersAndFiltersResults) {
    auto oned = fake(RECOGNIZER_BAR_DECODER, DATA_TYPE_BAR_DECODER);
    oned->values = 1;
    auto usdl = fake(RECOGNIZER_USDL, DATA_TYPE_USDL);
    usdl->values = 30;
    auto pdf = fake(RECOGNIZER_PDF417, DATA_TYPE_PDF417);
    pdf->values = 5;
    auto sim = fake(RECOGNIZER_SIM_NUMBER, DATA_TYPE_SIM_NUMBER);
    sim->values = 5; // ties with PDF417: chain order
    auto nothing = fake(RECOGNIZER_ZXING, DATA_TYPE_ZXING); // misses: empty, dropped
    // This recognizer returns a null result, which is dropped just like an empty one.
    auto null = fake(3, DATA_TYPE_ZXING);
    null->outcomes = {Outcome::Null};
    // All four start invalid, and PDF417 is then made the only valid one.
    for (auto* s : {&oned, &usdl, &pdf, &sim}) (*s)->outcomes = {Outcome::Invalid};
    pdf->outcomes = {Outcome::Valid};
    // With multiple results the chain does not stop at PDF417's valid result, so invalid results
    // are returned too.
    auto master = make({sim, pdf, nothing, oned, usdl, null}, true);

    const auto results = master->recognize(frame, nullptr);
    EXPECT_EQ(resultTypes(results), (std::vector<int32_t>{DATA_TYPE_BAR_DECODER, DATA_TYPE_USDL, DATA_TYPE_PDF417,
                                                          DATA_TYPE_SIM_NUMBER}));
    // The context keeps the same four results, but its frame pointer is cleared once recognize
    // returns.
    EXPECT_EQ(master->context().results_.size(), 4u);
    EXPECT_EQ(master->context().frame_, nullptr);
    EXPECT_TRUE(results[2]->valid_);
}

TEST_F(MasterRecognizerTest, ResultsStayAcrossFramesUntilReset) {
    auto first = fake(RECOGNIZER_USDL);
    // USDL gives a valid result on the first frame and misses on the second.
    first->outcomes = {Outcome::Valid, Outcome::Miss};
    auto second = fake(RECOGNIZER_PDF417);
    second->outcomes = {Outcome::Valid};
    auto master = make({first, second});

    const auto frame1 = master->recognize(frame, nullptr);
    ASSERT_EQ(frame1.size(), 1u);
    // The miss on frame 2 does not clear the earlier result, which is returned again and is still
    // valid.
    const auto frame2 = master->recognize(frame, nullptr);
    ASSERT_EQ(frame2.size(), 1u);
    EXPECT_EQ(frame2[0], frame1[0]) << "the recognizer's own result object";
    EXPECT_TRUE(frame2[0]->valid_);
    // The valid result ends the chain on every frame.
    EXPECT_EQ(only(journal, "recognize"), (std::vector<std::string>{"recognize 2", "recognize 2"}));

    journal.clear();
    master->resetRecognizers(true);
    // A hard reset reaches each fake in chain order.
    EXPECT_EQ(journal, (std::vector<std::string>{"reset hard 2", "reset hard 14"}));
    // Reset clears the result objects already handed out, as well as the context's stored results.
    EXPECT_FALSE(frame1[0]->valid_);
    EXPECT_TRUE(frame1[0]->empty_);
    EXPECT_TRUE(master->context().results_.empty());

    RecordingRecognitionCallback paused;
    paused.paused_ = true;
    // A paused callback gets the stored results, which the reset has emptied.
    EXPECT_TRUE(master->recognize(frame, &paused).empty());

    journal.clear();
    const auto frame3 = master->recognize(frame, nullptr); // the fakes start their scripts again
    EXPECT_EQ(only(journal, "recognize"), (std::vector<std::string>{"recognize 2"}));
    EXPECT_EQ(frame3.size(), 1u);
}

TEST_F(MasterRecognizerTest, PausedCallbackGetsThePreviousResultsAndNoCalls) {
    auto pdf = fake(RECOGNIZER_PDF417);
    pdf->outcomes = {Outcome::Valid, Outcome::Miss};
    auto master = make({pdf});
    // The first frame stores a valid result, which the paused call must return.
    const auto first = master->recognize(frame, nullptr);
    ASSERT_EQ(first.size(), 1u);
    journal.clear();

    RecordingRecognitionCallback callback;
    callback.paused_ = true;
    callback.wantsImages_ = true;
    callback.wantsDetectionImage_ = true;
    callback.detectionFailed_ = false;
    const auto again = master->recognize(frame, &callback);
    // While paused, recognize returns the previous results without running recognizers, calling
    // back, filling frameImage_ or touching detectionFailed_.
    EXPECT_EQ(again, first);
    EXPECT_TRUE(callback.calls.empty());
    EXPECT_TRUE(callback.frameImage_.empty());
    EXPECT_FALSE(callback.detectionFailed_);
    EXPECT_TRUE(journal.empty());
}

TEST_F(MasterRecognizerTest, PauseInTheMiddleOfAFrame) {
    auto usdl = fake(RECOGNIZER_USDL);
    usdl->outcomes = {Outcome::Invalid};
    auto pdf = fake(RECOGNIZER_PDF417);
    pdf->outcomes = {Outcome::Valid};
    auto master = make({usdl, pdf});

    RecordingRecognitionCallback callback;
    // The callback pauses itself after its first onRecognitionFinished, which follows USDL's
    // invalid result.
    callback.pauseAfter("onRecognitionFinished", 1);
    const auto results = master->recognize(frame, &callback);
    // PDF417 never runs once the pause takes hold, so the only result is USDL's invalid one.
    EXPECT_EQ(only(journal, "recognize"), (std::vector<std::string>{"recognize 2"}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0]->type_, DATA_TYPE_PDF417); // the fakes' data type
    // A pause mid-frame still ends the frame with onDetectionFailed and onFrameProcessed.
    EXPECT_EQ(callback.names(),
              (std::vector<std::string>{"onRecognitionFinished", "onDetectionFailed", "onFrameProcessed"}));

    // Still paused: the next frame changes nothing.
    callback.clear();
    EXPECT_EQ(master->recognize(frame, &callback), results);
    EXPECT_TRUE(callback.calls.empty());
}

TEST_F(MasterRecognizerTest, CallbackSequenceOfAFocusedFrame) {
    auto pdf = fake(RECOGNIZER_PDF417);
    pdf->outcomes = {Outcome::Valid};
    auto master = make({pdf});
    RecordingRecognitionCallback callback;
    callback.wantsImages_ = true;
    // The sequence below matches a focused frame's: it opens with the focused-frame image.
    frame.setStillImage(true);
    master->recognize(frame, &callback);
    // Images come in pairs: onFrameImage carries the name, type and quality, and onImage carries
    // the pixels; the success pair follows the valid result.
    EXPECT_EQ(callback.names(),
              (std::vector<std::string>{"onFrameImage", "onImage", "onRecognitionFinished", "onFrameImage", "onImage",
                                        "onDetectionFailed", "onFrameProcessed"}));
    EXPECT_EQ(callback.calls[0].imageName, "focusedFrame");
    EXPECT_EQ(callback.calls[0].imageType, ShowImageType::ORIGINAL);
    EXPECT_EQ(callback.calls[0].quality, frame.getQuality());
    EXPECT_EQ(callback.calls[3].imageName, "Success");
    EXPECT_EQ(callback.calls[3].imageType, ShowImageType::SUCCESSFUL_SCAN);
    EXPECT_EQ(callback.calls[4].image.size(), grey.size());
    EXPECT_EQ(callback.last("onFrameProcessed")->results, 1u);
}

TEST_F(MasterRecognizerTest, ImagesAndFailureReportsFollowFocusAndWishes) {
    struct Case {
        const char* name;
        bool focused;
        bool wantsImages;
        Outcome outcome;
        std::vector<std::string> calls;
    };
    // The focused-frame image needs focus and wanted images, the success image needs a valid
    // result and wanted images, and only the focused frames here get onDetectionFailed.
    const std::vector<Case> cases = {
        {"unfocused, read", false, true, Outcome::Valid,
         {"onRecognitionFinished", "onFrameImage", "onImage", "onFrameProcessed"}},
        {"focused, nothing valid", true, true, Outcome::Invalid,
         {"onFrameImage", "onImage", "onRecognitionFinished", "onDetectionFailed", "onFrameProcessed"}},
        {"focused, no images wanted", true, false, Outcome::Valid,
         {"onRecognitionFinished", "onDetectionFailed", "onFrameProcessed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pdf = fake(RECOGNIZER_PDF417);
        pdf->outcomes = {c.outcome};
        auto master = make({pdf});
        TestFrame testFrame(grey);
        testFrame.setFocused(c.focused);
        RecordingRecognitionCallback callback;
        callback.wantsImages_ = c.wantsImages;
        master->recognize(testFrame, &callback);
        EXPECT_EQ(callback.names(), c.calls);
    }
}

TEST_F(MasterRecognizerTest, DetectionFailedIsSetAtTheStartOfEveryFrame) {
    auto pdf = fake(RECOGNIZER_PDF417);
    // With reportsDetection, the first frame's invalid result clears detectionFailed, while the
    // second frame's miss leaves it true, so the flag is not carried over.
    pdf->reportsDetection = true;
    pdf->outcomes = {Outcome::Invalid, Outcome::Miss};
    auto master = make({pdf});
    RecordingRecognitionCallback callback;
    master->recognize(frame, &callback);
    EXPECT_FALSE(callback.last("onDetectionFailed")->detectionFailed);
    master->recognize(frame, &callback);
    EXPECT_TRUE(callback.last("onDetectionFailed")->detectionFailed);
}

TEST_F(MasterRecognizerTest, DetectionImageIsABgrCopyOfTheFrame) {
    auto master = make({});
    cv::Mat bgra(40, 50, CV_8UC4, cv::Scalar(10, 20, 30, 255));
    // Grey, BGRA and BGR inputs must all give a three-channel copy of the frame's size.
    const cv::Mat inputs[] = {grey, bgra, cv::Mat(40, 50, CV_8UC3, cv::Scalar(1, 2, 3))};
    for (const cv::Mat& input : inputs) {
        SCOPED_TRACE(input.channels());
        TestFrame testFrame(input);
        RecordingRecognitionCallback callback;
        callback.wantsDetectionImage_ = true;
        master->recognize(testFrame, &callback);
        ASSERT_EQ(callback.frameImage_.type(), CV_8UC3);
        EXPECT_EQ(callback.frameImage_.size(), input.size());
        // The engine draws into the copy, never into the frame.
        EXPECT_NE(callback.frameImage_.data, testFrame.getColorImage().data);
    }
    // A frame without colour leaves no stale image to draw into.
    TestFrame noColour{cv::Mat()};
    ASSERT_TRUE(noColour.getColorImage().empty());
    RecordingRecognitionCallback callback;
    callback.wantsDetectionImage_ = true;
    // A stale image is planted to show that a frame without colour clears it.
    callback.frameImage_ = grey.clone();
    master->recognize(noColour, &callback);
    EXPECT_TRUE(callback.frameImage_.empty());
}

TEST_F(MasterRecognizerTest, NullCallbackRunsTheChain) {
    auto pdf = fake(RECOGNIZER_PDF417);
    pdf->outcomes = {Outcome::Valid};
    pdf->reportsDetection = true;
    auto master = make({pdf});
    EXPECT_EQ(master->recognize(frame, nullptr).size(), 1u);
    // A null callback is replaced by a default one that is not paused, so the chain runs in full.
    EXPECT_FALSE(callbackOrDefault(nullptr).paused_);
}

// Rebuilding the chain from inside a callback (an application reacting to a
// result) must not pull recognizers from under the running frame.
TEST_F(MasterRecognizerTest, UpdateFromACallbackWhileAFrameRuns) {
    struct UpdatingCallback : RecognitionCallback {
        void onRecognitionFinished(const RecognitionData&) override {
            // The update runs only once, because master is cleared afterwards and later frames
            // must not rebuild the chain.
            if (master == nullptr) return;
            ErrorStatus s = STATUS_SUCCESS;
            master->update(*settings, true, s);
            master = nullptr;
        }
        MasterRecognizer* master = nullptr;
        std::vector<RecognizerSettingsPtr>* settings = nullptr;
    };
    // The update happens inside the first onRecognitionFinished, while the frame is still walking
    // the old chain.
    auto master = make({fake(RECOGNIZER_USDL), fake(RECOGNIZER_PDF417)}, true);
    std::vector<RecognizerSettingsPtr> replacement{fake(RECOGNIZER_ZXING)};
    UpdatingCallback callback;
    LogCapture log;
    callback.master = master.get();
    callback.settings = &replacement;
    master->recognize(frame, &callback);
    // After that frame, the replacement chain is in place.
    EXPECT_EQ(chainTypes(*master), (std::vector<int32_t>{0, 16}));
    journal.clear();
    master->recognize(frame, &callback);
    // The next frame runs only the new ZXING recognizer.
    EXPECT_EQ(only(journal, "recognize"), (std::vector<std::string>{"recognize 16"}));
}

} // namespace
} // namespace scandor
