// Natives of the Java SimNumberRecognizerSettings: the base class's do the rest.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_tavrix_simnumber_SimNumberRecognizerSettings.h"

extern "C" JNIEXPORT jlong JNICALL
Java_com_vorzent_recognizers_tavrix_simnumber_SimNumberRecognizerSettings_nativeConstruct(JNIEnv*, jobject) {
    return scandor::newSettingsHolder<scandor::SimNumberRecognizerSettings>();
}
