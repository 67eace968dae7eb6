/*
 * Drives the JNI entry points of the recognizer settings classes directly, passing a null JNIEnv
 * and jobject, and inspects the native settings behind each returned handle. Two tables drive most
 * tests. kClasses pairs each class's native constructor with the RecognizerType its settings
 * should report. kFlags lists every boolean setter/getter pair with the value a fresh object
 * reads. Each test constructs a handle, reads or changes the settings through the natives or
 * directly through settingsOfHandle, and destructs the handle at the end. Reference counts are
 * checked so that no native keeps a reference behind, and handle zero is exercised on its own.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_settings_RecognizerSettings.h"
#include "com_vorzent_recognizers_tavrix_bardecoder_BarDecoderRecognizerSettings.h"
#include "com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings.h"
#include "com_vorzent_recognizers_tavrix_simnumber_SimNumberRecognizerSettings.h"
#include "com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings.h"
#include "com_vorzent_recognizers_tavrix_zxing_ZXingRecognizerSettings.h"
#include "support/Jvm.h"

namespace scandor {
namespace {

using Constructor = jlong (*)(JNIEnv*, jobject);
using Setter = void (*)(JNIEnv*, jobject, jlong, jboolean);
using Getter = jboolean (*)(JNIEnv*, jobject, jlong);

// One settings class: the name used in failure messages, its native constructor and the type its
// new settings must report.
struct SettingsClass {
    const char* name;
    Constructor construct;
    RecognizerType type;
};

// Pastes the package and class names into the JNI symbol of that class's nativeConstruct; #Class
// becomes the display name.
#define SETTINGS_CLASS(package, Class, type) \
    {#Class, &Java_com_vorzent_recognizers_tavrix_##package##_##Class##_nativeConstruct, type}

const SettingsClass kClasses[] = {
    SETTINGS_CLASS(pdf417, Pdf417RecognizerSettings, RECOGNIZER_PDF417),
    SETTINGS_CLASS(usdl, USDLRecognizerSettings, RECOGNIZER_USDL),
    SETTINGS_CLASS(zxing, ZXingRecognizerSettings, RECOGNIZER_ZXING),
    SETTINGS_CLASS(simnumber, SimNumberRecognizerSettings, RECOGNIZER_SIM_NUMBER),
    SETTINGS_CLASS(bardecoder, BarDecoderRecognizerSettings, RECOGNIZER_BAR_DECODER),
};

// One boolean option. construct also says which class the flag belongs to: allFlags and the setter
// test group flags by comparing this pointer. startValue is what the getter reads right after
// construction.
struct Flag {
    const char* name;
    Constructor construct;
    Setter set;
    Getter get;
    bool startValue;
};

// Pastes the JNI symbols of the class constructor, setter and getter; the name becomes e.g.
// "Pdf417RecognizerSettings.nativeSetUncertainScanning".
#define FLAG(package, Class, setter, getter, start)                                                       \
    {#Class "." #setter, &Java_com_vorzent_recognizers_tavrix_##package##_##Class##_nativeConstruct,       \
     &Java_com_vorzent_recognizers_tavrix_##package##_##Class##_##setter,                                  \
     &Java_com_vorzent_recognizers_tavrix_##package##_##Class##_##getter, start}

// Within one class, the order of entries fixes the index each flag gets in the vector from
// allFlags. SimNumberRecognizerSettings has no entries, so only the class and base tests cover it.
const Flag kFlags[] = {
    FLAG(pdf417, Pdf417RecognizerSettings, nativeSetUncertainScanning, nativeIsUncertainScanMode, true),
    FLAG(pdf417, Pdf417RecognizerSettings, nativeSetNullQuietZoneAllowed, nativeIsNullQuietZoneAllowed, false),
    FLAG(pdf417, Pdf417RecognizerSettings, nativeSetInverseScanning, nativeIsInverseScanMode, false),
    FLAG(usdl, USDLRecognizerSettings, nativeSetUncertainScanning, nativeIsUncertainScanMode, true),
    FLAG(usdl, USDLRecognizerSettings, nativeSetNullQuietZoneAllowed, nativeIsNullQuietZoneAllowed, true),
    FLAG(usdl, USDLRecognizerSettings, nativeSetScan1DBarcodes, nativeIsScanning1DBarcodes, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanAztecCode, nativeShouldScanAztecCode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanCode128, nativeShouldScanCode128, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanCode39, nativeShouldScanCode39, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanDataMatrixCode, nativeShouldScanDataMatrixCode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanEAN13Code, nativeShouldScanEAN13Code, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanEAN8Code, nativeShouldScanEAN8Code, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanITFCode, nativeShouldScanITFCode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanQRCode, nativeShouldScanQRCode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanUPCACode, nativeShouldScanUPCACode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetScanUPCECode, nativeShouldScanUPCECode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetInverseScanning, nativeIsInverseScanMode, false),
    FLAG(zxing, ZXingRecognizerSettings, nativeSetSlowThoroughScan, nativeIsSlowThoroughScan, true),
    FLAG(bardecoder, BarDecoderRecognizerSettings, nativeSetScanCode128, nativeShouldScanCode128, true),
    FLAG(bardecoder, BarDecoderRecognizerSettings, nativeSetScanCode39, nativeShouldScanCode39, true),
    FLAG(bardecoder, BarDecoderRecognizerSettings, nativeSetInverseScanning, nativeIsInverseScanMode, false),
    FLAG(bardecoder, BarDecoderRecognizerSettings, nativeSetAutoScaleDetection, nativeIsAutoScaleDetectionEnabled,
         false),
    FLAG(bardecoder, BarDecoderRecognizerSettings, nativeSetTryHarder, nativeIsTryingHarder, false),
};

#undef FLAG
#undef SETTINGS_CLASS

// Every class here is released through the base class nativeDestruct, whatever class constructed
// the handle.
void destruct(jlong handle) {
    Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeDestruct(nullptr, nullptr, handle);
}

// Returns the holder's shared pointer. A caller that keeps the result adds one to the count, which
// SettingsAreSharedAndOutliveTheirHolder relies on.
RecognizerSettingsPtr settingsOfHandle(jlong handle) {
    return fromHandle<RecognizerSettingsHolder>(handle)->getSettings();
}

// Every getter of the handle's class, in table order.
std::vector<bool> allFlags(jlong handle, Constructor construct) {
    std::vector<bool> values;
    for (const Flag& f : kFlags) {
        // Comparing against JNI_TRUE maps any other jboolean a getter might return to false.
        if (f.construct == construct) values.push_back(f.get(nullptr, nullptr, handle) == JNI_TRUE);
    }
    return values;
}

// Each constructor must give settings of its own type that start enabled with no camera
// requirements, held by exactly one reference.
TEST(RecognizerSettingsNativesTest, ConstructMakesSettingsOfTheClassAtCountOne) {
    for (const SettingsClass& c : kClasses) {
        const jlong handle = c.construct(nullptr, nullptr);
        // The temporary pointer dies at the end of this statement, so the count below does not
        // include it; the raw pointer stays valid only because the holder still owns the settings.
        RecognizerSettings* settings = settingsOfHandle(handle).get();
        EXPECT_EQ(settings->type_, c.type) << c.name;
        EXPECT_EQ(settings->refCount(), 1) << c.name;
        EXPECT_TRUE(settings->enabled_) << c.name;
        EXPECT_FALSE(settings->requiresAutofocus_) << c.name;
        EXPECT_FALSE(settings->requiresFrameQuality_) << c.name;
        EXPECT_FALSE(settings->requiresLandscapeMode_) << c.name;
        destruct(handle);
    }
}

// Only a JNI boolean of exactly 1 is true; each setter changes its one flag.
TEST(RecognizerSettingsNativesTest, EachSetterStoresTrueOnlyForOneAndChangesOnlyItsFlag) {
    for (const Flag& f : kFlags) {
        const jlong handle = f.construct(nullptr, nullptr);
        // Checks the value straight after construction, before any setter runs.
        EXPECT_EQ(f.get(nullptr, nullptr, handle) == JNI_TRUE, f.startValue) << f.name;

        // Expected results in order: true, false, false, false, true. The values 2 and 255 are
        // nonzero but still store false, and the final 1 shows true can be set again after them.
        for (const jboolean value : {jboolean{1}, jboolean{2}, jboolean{0}, jboolean{255}, jboolean{1}}) {
            // Snapshot of every flag of this class before the set. Only this flag's slot is then
            // overwritten, so any side effect on a sibling flag fails the comparison.
            std::vector<bool> expected = allFlags(handle, f.construct);
            size_t index = 0;
            // Walks the table in the same order and with the same filter as allFlags, so index
            // reaches the slot allFlags gives this flag.
            for (const Flag& g : kFlags) {
                if (g.construct != f.construct) continue;
                if (&g == &f) expected[index] = value == 1;
                ++index;
            }
            f.set(nullptr, nullptr, handle, value);
            EXPECT_EQ(allFlags(handle, f.construct), expected) << f.name << " set to " << int(value);
        }
        destruct(handle);
    }
}

// kClasses[3] is the SimNumber settings, used here only as a concrete object for the base class
// natives.
TEST(RecognizerSettingsNativesTest, BaseNatives) {
    const jlong handle = kClasses[3].construct(nullptr, nullptr);
    auto isEnabled = [&] {
        return Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeIsEnabled(nullptr, nullptr, handle);
    };
    EXPECT_EQ(isEnabled(), JNI_TRUE);
    // 2 reads back as false, the same only-1-is-true rule the class setters follow.
    Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeSetEnabled(nullptr, nullptr, handle, 2);
    EXPECT_EQ(isEnabled(), JNI_FALSE);
    Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeSetEnabled(nullptr, nullptr, handle, 1);
    EXPECT_EQ(isEnabled(), JNI_TRUE);

    // The field is written directly because no landscape setter is called; only the getter is
    // under test.
    settingsOfHandle(handle)->requiresLandscapeMode_ = true;
    EXPECT_EQ(Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeRequiresLandscapeMode(nullptr, nullptr,
                                                                                                    handle),
              JNI_TRUE);
    // The natives above look the settings up by handle; a count of 1 here shows none of them kept
    // the pointer.
    const RecognizerSettings* raw = settingsOfHandle(handle).get();
    EXPECT_EQ(raw->refCount(), 1) << "a native left a reference behind";
    destruct(handle);
}

// For PDF417 and USDL, the null quiet zone setter also switches requiresAutofocus_ and
// requiresFrameQuality_ together. A value of 2 clears both, since it stores false.
TEST(RecognizerSettingsNativesTest, NullQuietZoneAlsoSetsBothRequirements) {
    struct Case {
        const char* name;
        Constructor construct;
        Setter set;
    };
    const Case cases[] = {
        {"PDF417", &Java_com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings_nativeConstruct,
         &Java_com_vorzent_recognizers_tavrix_pdf417_Pdf417RecognizerSettings_nativeSetNullQuietZoneAllowed},
        {"USDL", &Java_com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings_nativeConstruct,
         &Java_com_vorzent_recognizers_tavrix_usdl_USDLRecognizerSettings_nativeSetNullQuietZoneAllowed},
    };
    for (const Case& c : cases) {
        const jlong handle = c.construct(nullptr, nullptr);
        // Kept for the whole case so the fields can be read directly. It is reset before destruct
        // so that the holder's release comes last.
        RecognizerSettingsPtr settings = settingsOfHandle(handle);
        auto requiresAutofocus = [&] {
            return Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeRequiresAutofocus(nullptr, nullptr,
                                                                                                     handle);
        };
        // Made without the requirements, even where the switch starts on (USDL).
        EXPECT_EQ(requiresAutofocus(), JNI_FALSE) << c.name;
        c.set(nullptr, nullptr, handle, 1);
        EXPECT_EQ(requiresAutofocus(), JNI_TRUE) << c.name;
        EXPECT_TRUE(settings->requiresFrameQuality_) << c.name;
        c.set(nullptr, nullptr, handle, 2);
        EXPECT_EQ(requiresAutofocus(), JNI_FALSE) << c.name;
        EXPECT_FALSE(settings->requiresFrameQuality_) << c.name;
        settings.reset();
        destruct(handle);
    }
}

// Handle 0 is accepted by destruct, by the base setter and getter, and by every class setter and
// getter; every getter reads JNI_FALSE.
TEST(RecognizerSettingsNativesTest, AZeroHandleChangesNothingAndReadsFalse) {
    destruct(0);
    Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeSetEnabled(nullptr, nullptr, 0, 1);
    EXPECT_EQ(Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeIsEnabled(nullptr, nullptr, 0), JNI_FALSE);
    for (const Flag& f : kFlags) {
        f.set(nullptr, nullptr, 0, 1);
        EXPECT_EQ(f.get(nullptr, nullptr, 0), JNI_FALSE) << f.name;
    }
}

// The settings are shared, not copied: what holds them sees later changes and
// keeps them alive after Java has let go.
TEST(RecognizerSettingsNativesTest, SettingsAreSharedAndOutliveTheirHolder) {
    const jlong handle = Java_com_vorzent_recognizers_tavrix_zxing_ZXingRecognizerSettings_nativeConstruct(nullptr, nullptr);
    // Stands for a second owner, such as an engine: the count is the holder plus this copy.
    RecognizerSettingsPtr engineCopy = settingsOfHandle(handle);
    EXPECT_EQ(engineCopy->refCount(), 2);
    Java_com_vorzent_recognizers_tavrix_zxing_ZXingRecognizerSettings_nativeSetScanQRCode(nullptr, nullptr, handle, 1);
    // After Java's handle is released, only engineCopy is left, and it still sees the QR flag set
    // through the handle. This shows both refer to one object.
    destruct(handle);
    EXPECT_EQ(engineCopy->refCount(), 1);
    // The static_cast is valid because the handle came from the ZXing constructor.
    EXPECT_TRUE(static_cast<ZXingRecognizerSettings&>(*engineCopy).scanQRCode_);
}

} // namespace
} // namespace scandor
