// Natives of the Java USDLRecognizerSettings.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings.h"

// USDL settings get uncertain scanning, 1D barcode scanning and the null-quiet-zone switch, which
// also sets the autofocus and frame-quality requirements.
SCANDOR_SETTINGS_CONSTRUCT(usdl, USDLRecognizerSettings)
SCANDOR_SETTINGS_FLAG(usdl, USDLRecognizerSettings, nativeSetUncertainScanning, nativeIsUncertainScanMode, uncertainScanning_)
SCANDOR_SETTINGS_FLAG(usdl, USDLRecognizerSettings, nativeSetScan1DBarcodes, nativeIsScanning1DBarcodes, scan1DBarcodes_)
SCANDOR_NULL_QUIET_ZONE_FLAG(usdl, USDLRecognizerSettings)
