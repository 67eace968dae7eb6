// Natives of the Java SimNumberRecognizerSettings: the base class's do the rest.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_simnumber_SimNumberRecognizerSettings.h"

SCANDOR_SETTINGS_CONSTRUCT(simnumber, SimNumberRecognizerSettings)
