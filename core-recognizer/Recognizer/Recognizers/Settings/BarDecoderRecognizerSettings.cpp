#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

Ref<Recognizer> BarDecoderRecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    SCANDOR_LOG(LOG_WARNING, "%s is not available in this build", recognizerTitle(type_));
    return nullptr;
}

} // namespace scandor
