/*
 * Creates the SIM number recognizer, which holds a counted reference to these settings; the
 * creation context is not consulted here.
 */
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/SimNumber/SimNumberRecognizer.h"

namespace scandor {

Ref<Recognizer> SimNumberRecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    return new SimNumberRecognizer(Ref<SimNumberRecognizerSettings>(this));
}

} // namespace scandor
