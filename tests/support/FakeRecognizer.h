#pragma once
// The recognizer made by FakeRecognizerSettings: follows the settings' script
// frame by frame and tells the callback onRecognitionFinished like the real
// recognizers do.

#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"
#include "support/FakeRecognizerSettings.h"

namespace scandor::test {

class FakeRecognizer : public Recognizer {
public:
    explicit FakeRecognizer(Ref<FakeRecognizerSettings> settings);
    ~FakeRecognizer() override;

    bool recognize(RecognitionContext& context) override;
    void reset(bool hard) override;

    int32_t type() const { return settings_->type_; }
    // Frames seen since construction or reset.
    int frames() const { return frames_; }

private:
    void note(const std::string& what) const;

    Ref<FakeRecognizerSettings> settings_;
    int frames_ = 0;
};

} // namespace scandor::test
