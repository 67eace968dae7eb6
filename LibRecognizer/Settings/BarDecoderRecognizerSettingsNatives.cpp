// Natives of the Java BarDecoderRecognizerSettings.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_bardecoder_BarDecoderRecognizerSettings.h"

// Forwards to SCANDOR_SETTINGS_FLAG with BarDecoderRecognizerSettings as the class, so each getter
// reads the same field its setter writes and no other.
#define BAR_DECODER_FLAG(setter, getter, field)                                                               \
    SCANDOR_SETTINGS_FLAG(Java_com_vorzent_recognizers_tavrix_bardecoder_BarDecoderRecognizerSettings_,       \
                          BarDecoderRecognizerSettings, setter, getter, field)

// Gives Java a holder owning new settings at count 1. The same handle serves the base-class
// natives (enabled, autofocus), and only RecognizerSettings.nativeDestruct frees it.
extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_recognizers_tavrix_bardecoder_BarDecoderRecognizerSettings_nativeConstruct(JNIEnv*, jobject) {
    return scandor::newSettingsHolder<scandor::BarDecoderRecognizerSettings>();
}

// These are plain flags. Unlike Pdf417 and USDL, there is no null-quiet-zone switch that also sets
// other fields.
BAR_DECODER_FLAG(nativeSetScanCode128, nativeShouldScanCode128, scanCode128_)
BAR_DECODER_FLAG(nativeSetScanCode39, nativeShouldScanCode39, scanCode39_)
BAR_DECODER_FLAG(nativeSetInverseScanning, nativeIsInverseScanMode, inverseScanning_)
BAR_DECODER_FLAG(nativeSetAutoScaleDetection, nativeIsAutoScaleDetectionEnabled, autoScaleDetection_)
BAR_DECODER_FLAG(nativeSetTryHarder, nativeIsTryingHarder, tryHarder_)
