/*
 * Makes the custom 1D recognizer from these settings, handing it a counted reference to this
 * object; the creation context goes unused.
 */
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/BarDecoder/BarDecoderRecognizer.h"

namespace scandor {

Ref<Recognizer> BarDecoderRecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    return new BarDecoderRecognizer(Ref<BarDecoderRecognizerSettings>(this));
}

} // namespace scandor
