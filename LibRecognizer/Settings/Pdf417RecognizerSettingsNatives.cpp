// Natives of the Java Pdf417RecognizerSettings.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings.h"

#define PDF417_FLAG(setter, getter, field)                                                                    \
    SCANDOR_SETTINGS_FLAG(Java_com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings_,               \
                          Pdf417RecognizerSettings, setter, getter, field)

extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings_nativeConstruct(JNIEnv*, jobject) {
    return scandor::newSettingsHolder<scandor::Pdf417RecognizerSettings>();
}

PDF417_FLAG(nativeSetUncertainScanning, nativeIsUncertainScanMode, uncertainScanning_)
PDF417_FLAG(nativeSetInverseScanning, nativeIsInverseScanMode, inverseScanning_)
SCANDOR_NULL_QUIET_ZONE_FLAG(Java_com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings_, Pdf417RecognizerSettings)
