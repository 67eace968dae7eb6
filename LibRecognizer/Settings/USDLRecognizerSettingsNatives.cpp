// Natives of the Java USDLRecognizerSettings.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings.h"

#define USDL_FLAG(setter, getter, field)                                                                      \
    SCANDOR_SETTINGS_FLAG(Java_com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings_,                   \
                          USDLRecognizerSettings, setter, getter, field)

extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings_nativeConstruct(JNIEnv*, jobject) {
    return scandor::newSettingsHolder<scandor::USDLRecognizerSettings>();
}

USDL_FLAG(nativeSetUncertainScanning, nativeIsUncertainScanMode, uncertainScanning_)
USDL_FLAG(nativeSetScan1DBarcodes, nativeIsScanning1DBarcodes, scan1DBarcodes_)
SCANDOR_NULL_QUIET_ZONE_FLAG(Java_com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings_, USDLRecognizerSettings)
