/*
 * Makes the recognizer built on zxing-cpp, giving it a counted reference to these settings; the
 * creation context is unused.
 */
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/ZXing/ZXingRecognizer.h"

namespace scandor {

Ref<Recognizer> ZXingRecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    return new ZXingRecognizer(Ref<ZXingRecognizerSettings>(this));
}

} // namespace scandor
