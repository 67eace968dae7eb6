#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

Ref<Recognizer> Pdf417RecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    SCANDOR_LOG(LOG_WARNING, "%s is not available in this build", recognizerTitle(type_));
    return nullptr;
}

} // namespace scandor
