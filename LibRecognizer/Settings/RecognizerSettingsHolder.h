#pragma once

#include <jni.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/BarDecoderRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/Pdf417RecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/SimNumberRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/USDLRecognizerSettings.h"
#include "core-recognizer/Recognizer/Recognizers/Settings/ZXingRecognizerSettings.h"

namespace scandor {

// The native side of a Java settings object: one counted reference to the
// settings, which the recognizers made from them share. Its handle is always
// a RecognizerSettingsHolder*.
class RecognizerSettingsHolder {
public:
    virtual ~RecognizerSettingsHolder() = default;
    // A new counted reference to the held settings.
    virtual RecognizerSettingsPtr getSettings() const = 0;

protected:
    RecognizerSettingsHolder() = default;
    RecognizerSettingsHolder(const RecognizerSettingsHolder&) = delete;
    RecognizerSettingsHolder& operator=(const RecognizerSettingsHolder&) = delete;
};

// The holder of one settings class, made with new settings at count 1.
template <class Settings>
class SettingsHolder final : public RecognizerSettingsHolder {
public:
    SettingsHolder() : settings_(new Settings(), false) {}
    RecognizerSettingsPtr getSettings() const override { return settings_; }
    Settings& settings() const { return *settings_; }

private:
    Ref<Settings> settings_;
};

using Pdf417RecognizerSettingsHolder = SettingsHolder<Pdf417RecognizerSettings>;
using USDLRecognizerSettingsHolder = SettingsHolder<USDLRecognizerSettings>;
using ZXingRecognizerSettingsHolder = SettingsHolder<ZXingRecognizerSettings>;
using SimNumberRecognizerSettingsHolder = SettingsHolder<SimNumberRecognizerSettings>;
using BarDecoderRecognizerSettingsHolder = SettingsHolder<BarDecoderRecognizerSettings>;

template <class Settings>
jlong newSettingsHolder() {
    return toHandle<RecognizerSettingsHolder>(new SettingsHolder<Settings>());
}

// The settings behind a handle of the Java class of Settings; null for 0.
template <class Settings>
Settings* settingsOf(jlong handle) {
    auto* holder = static_cast<SettingsHolder<Settings>*>(fromHandle<RecognizerSettingsHolder>(handle));
    return holder ? &holder->settings() : nullptr;
}

} // namespace scandor

// The natives of the Java settings class com.vorzent.recognizers.tavrix.<package>.<Class>.
#define SCANDOR_SETTINGS_NATIVE(package, Class, name) Java_com_vorzent_recognizers_tavrix_##package##_##Class##_##name

#define SCANDOR_SETTINGS_CONSTRUCT(package, Class)                                                            \
    extern "C" JNIEXPORT jlong JNICALL SCANDOR_SETTINGS_NATIVE(package, Class, nativeConstruct)(JNIEnv*, jobject) { \
        return ::scandor::newSettingsHolder<::scandor::Class>();                                              \
    }

// A setter and a getter of one flag. A handle of 0 (a closed Java object)
// changes nothing and reads false.
#define SCANDOR_SETTINGS_FLAG(package, Class, setter, getter, field)                                          \
    extern "C" JNIEXPORT void JNICALL SCANDOR_SETTINGS_NATIVE(package, Class, setter)(                        \
        JNIEnv*, jobject, jlong handle, jboolean value) {                                                     \
        if (auto* settings = ::scandor::settingsOf<::scandor::Class>(handle))                                 \
            settings->field = ::scandor::isJniTrue(value);                                                    \
    }                                                                                                         \
    extern "C" JNIEXPORT jboolean JNICALL SCANDOR_SETTINGS_NATIVE(package, Class, getter)(                    \
        JNIEnv*, jobject, jlong handle) {                                                                     \
        const auto* settings = ::scandor::settingsOf<::scandor::Class>(handle);                               \
        return ::scandor::toJniBoolean(settings && settings->field);                                          \
    }

// The null-quiet-zone switch: symbols without a quiet zone need sharp,
// focused frames, so the setter writes the same value into both requirement flags.
#define SCANDOR_NULL_QUIET_ZONE_FLAG(package, Class)                                                          \
    extern "C" JNIEXPORT void JNICALL SCANDOR_SETTINGS_NATIVE(package, Class, nativeSetNullQuietZoneAllowed)( \
        JNIEnv*, jobject, jlong handle, jboolean value) {                                                     \
        if (auto* settings = ::scandor::settingsOf<::scandor::Class>(handle)) {                               \
            const bool allowed = ::scandor::isJniTrue(value);                                                 \
            settings->nullQuietZoneAllowed_ = allowed;                                                        \
            settings->requiresAutofocus_ = allowed;                                                           \
            settings->requiresFrameQuality_ = allowed;                                                        \
        }                                                                                                     \
    }                                                                                                         \
    extern "C" JNIEXPORT jboolean JNICALL SCANDOR_SETTINGS_NATIVE(package, Class, nativeIsNullQuietZoneAllowed)( \
        JNIEnv*, jobject, jlong handle) {                                                                     \
        const auto* settings = ::scandor::settingsOf<::scandor::Class>(handle);                               \
        return ::scandor::toJniBoolean(settings && settings->nullQuietZoneAllowed_);                          \
    }
