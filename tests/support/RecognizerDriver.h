#pragma once
// Drives one recognizer over frames the way the chain does, with a context of
// its own and a recording callback, for tests of single recognizers.
//
//   RecognizerDriver driver(settings);           // settings->createRecognizer
//   driver.callback.detectionAnswer = false;
//   EXPECT_TRUE(driver.run(image));              // a still TestFrame of image
//   EXPECT_EQ(driver.result().getString(KEY_BARCODE_DATA), "...");

#include <string>
#include <vector>

#include <opencv2/core.hpp>

#include "core-recognizer/Recognizer/RecognitionContext.h"
#include "core-recognizer/Recognizer/Recognizers/Data/RecognitionData.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/RecognizerSettings.h"
#include "support/RecordingRecognitionCallback.h"

namespace scandor::test {

class RecognizerDriver {
public:
    RecognizerDriver() = default;
    explicit RecognizerDriver(const RecognizerSettingsPtr& settings) { make(settings); }

    // A new recognizer from the settings, replacing the one driven so far.
    void make(const RecognizerSettingsPtr& settings);

    // Forgets the callback's calls and the context's results and shared data,
    // puts `earlier` (results of recognizers before this one) into the
    // context and runs the recognizer on the frame; its answer.
    bool run(const ImageFrameBase& frame, const std::vector<RecognitionDataPtr>& earlier = {});
    // The same on a TestFrame of the image (a still image unless `still` is false).
    bool run(const cv::Mat& image, bool still = true);

    const RecognitionData& result() const { return *recognizer->result(); }

    RecognizerPtr recognizer;
    RecognitionContext context;
    RecordingRecognitionCallback callback;
};

// The bytes of all elements of an element-list value; "(none)" when the key
// is missing or holds another kind of value.
std::string elementBytes(const RecognitionData& data, ResultKey key);

} // namespace scandor::test
