/*
 * Creates the PDF417 recognizer, which receives a counted reference to this settings object;
 * nothing from the creation context is read.
 */
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/Pdf417/Pdf417Recognizer.h"

namespace scandor {

Ref<Recognizer> Pdf417RecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    return new Pdf417Recognizer(Ref<Pdf417RecognizerSettings>(this));
}

} // namespace scandor
