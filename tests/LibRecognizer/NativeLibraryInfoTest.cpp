/*
 * Tests the JNI view of an object that records how library initialisation turned out.
 * createNativeLibraryInfo builds such an object from an error text and two flags. The helpers read
 * it back through the Java-facing getters for the initialised state and the error list, then free
 * it through nativeDestruct. The tests also cover a default-constructed object, a zero handle and
 * the reported build version.
 */
#include "LibRecognizer/NativeLibraryInfo.h"

#include <gtest/gtest.h>

#include "LibCameraUtils/JniUtils/JniArguments.h"
#include "com_vorzent_settings_NativeLibraryInfo.h"
#include "support/Jvm.h"

namespace scandor {
namespace {

class NativeLibraryInfoTest : public test::JniTest {
protected:
    // Compares with JNI_TRUE, so any other jboolean reads as not initialised.
    bool initialized(jlong handle) {
        return Java_com_vorzent_settings_NativeLibraryInfo_nativeIsLibrarySuccessfullyInitialized(env_, nullptr,
                                                                                                   handle) == JNI_TRUE;
    }
    std::string errors(jlong handle) {
        // The error list comes back as a Java string, which javaText turns into std::string for
        // comparison.
        return test::javaText(env_, Java_com_vorzent_settings_NativeLibraryInfo_nativeGetErrorList(env_, nullptr, handle));
    }
    void destruct(jlong handle) { Java_com_vorzent_settings_NativeLibraryInfo_nativeDestruct(env_, nullptr, handle); }
};

TEST_F(NativeLibraryInfoTest, ReportsTheOutcomeItWasMadeWith) {
    struct Case {
        const char* name;
        std::string errorText;
        bool ok, failed;
        bool expectInitialized;
    };
    // The object reads as initialised only when ok is true and failed is false: "did not take
    // place" has ok set and still reads false. The error text, with its leading line feed, must
    // come back unchanged.
    const Case cases[] = {
        {"success", "", true, false, true},
        {"failure", "\nERROR_STATUS_DUPLICATE_ENTRY: duplicate entry found where disallowed", false, false, false},
        {"did not take place", "", true, true, false},
    };
    for (const Case& c : cases) {
        const jlong handle = createNativeLibraryInfo(c.errorText, c.ok, c.failed);
        EXPECT_EQ(initialized(handle), c.expectInitialized) << c.name;
        EXPECT_EQ(errors(handle), c.errorText) << c.name;
        destruct(handle);
    }
}

TEST_F(NativeLibraryInfoTest, ANewObjectReportsNoInitialisation) {
    const jlong handle = Java_com_vorzent_settings_NativeLibraryInfo_nativeConstruct(env_, nullptr);
    EXPECT_FALSE(initialized(handle));
    EXPECT_EQ(errors(handle), "");
    destruct(handle);
}

TEST_F(NativeLibraryInfoTest, AZeroHandleReadsAsNotInitialised) {
    // A zero handle must read as not initialised with an empty error list, and destroying it must
    // be a no-op.
    EXPECT_FALSE(initialized(0));
    EXPECT_EQ(errors(0), "");
    destruct(0);
}

TEST_F(NativeLibraryInfoTest, BuildVersion) {
    EXPECT_EQ(test::javaText(env_, Java_com_vorzent_settings_NativeLibraryInfo_getNativeBuildVersion(env_, nullptr)),
              "6.3.0");
}

} // namespace
} // namespace scandor
