#pragma once
// Heads every chain: watches for one PDF417 symbol holding the trigger text
// and answers with the library's build version. Reports nothing to the
// recognition callback.

#include <cstdint>
#include <string>

#include "core-recognizer/BarDecoder/Pdf417/Pdf417Reader.h"
#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/LibraryInfo/LibraryInfoResult.h"
#include "core-recognizer/Recognizer/Recognizers/Recognizer.h"

namespace scandor {

// The library's version as reported to applications.
inline constexpr const char* LIBRARY_VERSION = "6.3.0";
// The 32-character text of the PDF417 symbol that asks for the build version.
inline constexpr const char* LIBRARY_INFO_TRIGGER = "SCANDOR-LIBRARY-INFO-REQUEST-V01";

class LibraryInfoRecognizer : public Recognizer {
public:
    LibraryInfoRecognizer();
    ~LibraryInfoRecognizer() override;

    // Reads the first frame after construction or reset and then every sixth,
    // in a centred band at most 250 pixels wide. A match stays valid until reset.
    bool recognize(RecognitionContext& context) override;
    void reset(bool hard) override;

private:
    Ref<LibraryInfoResult> scanResult_;
    Pdf417Reader pdf417Reader_;
    int32_t framesToSkip_ = 0;
};

} // namespace scandor
