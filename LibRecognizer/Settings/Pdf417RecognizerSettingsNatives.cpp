// Natives of the Java Pdf417RecognizerSettings.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings.h"

// Besides the base-class natives, Pdf417 settings get uncertain and inverse scanning, and the
// null-quiet-zone switch, whose setter also copies its value into requiresAutofocus_ and
// requiresFrameQuality_.
SCANDOR_SETTINGS_CONSTRUCT(pdf417, Pdf417RecognizerSettings)
SCANDOR_SETTINGS_FLAG(pdf417, Pdf417RecognizerSettings, nativeSetUncertainScanning, nativeIsUncertainScanMode, uncertainScanning_)
SCANDOR_SETTINGS_FLAG(pdf417, Pdf417RecognizerSettings, nativeSetInverseScanning, nativeIsInverseScanMode, inverseScanning_)
SCANDOR_NULL_QUIET_ZONE_FLAG(pdf417, Pdf417RecognizerSettings)
