#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"

#include "core-utils/CoreUtils/Log.h"

namespace scandor {

Ref<Recognizer> ZXingRecognizerSettings::createRecognizer(RecognizerCreationContext&) {
    SCANDOR_LOG(LOG_WARNING, "%s is not available in this build", recognizerTitle(type_));
    return nullptr;
}

} // namespace scandor
