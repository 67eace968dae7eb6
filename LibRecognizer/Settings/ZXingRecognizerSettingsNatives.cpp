// Natives of the Java ZXingRecognizerSettings: each setter changes its one flag.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_zxing_ZXingRecognizerSettings.h"

// Forwards to SCANDOR_SETTINGS_FLAG with ZXingRecognizerSettings as the class. Each pair binds
// exactly one field: the getter reads what the setter wrote, and false for a 0 handle.
#define ZXING_FLAG(setter, getter, field)                                                                     \
    SCANDOR_SETTINGS_FLAG(Java_com_vorzent_recognizers_tavrix_zxing_ZXingRecognizerSettings_,                 \
                          ZXingRecognizerSettings, setter, getter, field)

// Same lifetime as the other settings: a new holder at count 1, freed only by the base class's
// nativeDestruct with this handle.
extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_recognizers_tavrix_zxing_ZXingRecognizerSettings_nativeConstruct(JNIEnv*, jobject) {
    return scandor::newSettingsHolder<scandor::ZXingRecognizerSettings>();
}

// Ten symbology switches come first, then inverse and slow thorough scanning. No setter here
// touches another field, unlike the null-quiet-zone setter of Pdf417 and USDL.
ZXING_FLAG(nativeSetScanAztecCode, nativeShouldScanAztecCode, scanAztecCode_)
ZXING_FLAG(nativeSetScanCode128, nativeShouldScanCode128, scanCode128_)
ZXING_FLAG(nativeSetScanCode39, nativeShouldScanCode39, scanCode39_)
ZXING_FLAG(nativeSetScanDataMatrixCode, nativeShouldScanDataMatrixCode, scanDataMatrixCode_)
ZXING_FLAG(nativeSetScanEAN13Code, nativeShouldScanEAN13Code, scanEAN13Code_)
ZXING_FLAG(nativeSetScanEAN8Code, nativeShouldScanEAN8Code, scanEAN8Code_)
ZXING_FLAG(nativeSetScanITFCode, nativeShouldScanITFCode, scanITFCode_)
ZXING_FLAG(nativeSetScanQRCode, nativeShouldScanQRCode, scanQRCode_)
ZXING_FLAG(nativeSetScanUPCACode, nativeShouldScanUPCACode, scanUPCACode_)
ZXING_FLAG(nativeSetScanUPCECode, nativeShouldScanUPCECode, scanUPCECode_)
ZXING_FLAG(nativeSetInverseScanning, nativeIsInverseScanMode, inverseScanning_)
ZXING_FLAG(nativeSetSlowThoroughScan, nativeIsSlowThoroughScan, slowThoroughScan_)
