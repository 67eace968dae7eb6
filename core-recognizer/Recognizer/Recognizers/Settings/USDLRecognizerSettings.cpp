/*
 * Builds the US driver's licence recognizer around a counted reference to these settings and
 * ignores the creation context.
 */
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/USDLRecognizer.h"

namespace scandor {

Ref<Recognizer> USDLRecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    return new USDLRecognizer(Ref<USDLRecognizerSettings>(this));
}

} // namespace scandor
