// Natives of the Java RecognizerSettings base class.

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_settings_RecognizerSettings.h"

using scandor::fromHandle;
using scandor::RecognizerSettingsHolder;
using scandor::RecognizerSettingsPtr;

namespace {

// The settings of a handle, counted while in use; null for 0.
RecognizerSettingsPtr settingsOf(jlong handle) {
    // Every settings handle is a RecognizerSettingsHolder*, whatever the Java subclass, so the
    // base-class natives reach the common fields through the virtual getSettings without knowing
    // the concrete settings type.
    const RecognizerSettingsHolder* holder = fromHandle<RecognizerSettingsHolder>(handle);
    return holder ? holder->getSettings() : nullptr;
}

} // namespace

// Frees the holder made by any subclass's nativeConstruct; the virtual destructor runs the right
// SettingsHolder's destructor. A handle of 0 deletes null and does nothing. Each handle must be
// destroyed once and not used afterwards.
extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeDestruct(JNIEnv*,
                                                                                                       jobject,
                                                                                                       jlong handle) {
    delete fromHandle<RecognizerSettingsHolder>(handle);
}

extern "C" JNIEXPORT void JNICALL Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeSetEnabled(
    JNIEnv*, jobject, jlong handle, jboolean enabled) {
    // enabled_ lives in the base settings, so this one setter serves every subclass; a 0 handle
    // changes nothing.
    if (RecognizerSettingsPtr settings = settingsOf(handle)) settings->enabled_ = scandor::isJniTrue(enabled);
}

extern "C" JNIEXPORT jboolean JNICALL Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeIsEnabled(
    JNIEnv*, jobject, jlong handle) {
    RecognizerSettingsPtr settings = settingsOf(handle);
    // A closed object reads false, as the subclass getters do.
    return scandor::toJniBoolean(settings && settings->enabled_);
}

// This is read-only from Java. For Pdf417 and USDL, its value follows the null-quiet-zone setter.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeRequiresAutofocus(JNIEnv*, jobject, jlong handle) {
    RecognizerSettingsPtr settings = settingsOf(handle);
    return scandor::toJniBoolean(settings && settings->requiresAutofocus_);
}

// Read-only from Java, like requiresAutofocus_; a 0 handle reads false.
extern "C" JNIEXPORT jboolean JNICALL
Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeRequiresLandscapeMode(JNIEnv*, jobject,
                                                                                     jlong handle) {
    RecognizerSettingsPtr settings = settingsOf(handle);
    return scandor::toJniBoolean(settings && settings->requiresLandscapeMode_);
}
