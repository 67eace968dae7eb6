/*
 * Tests buildSettingsList, which turns a Java long array of settings handles into a vector of
 * shared settings pointers. The JniTest fixture supplies a real env_, creates holders with
 * newSettingsHolder and destructs every one of them in TearDown. The cases cover null and empty
 * arrays, zero handles, duplicates, disabled settings and element order. They also check reference
 * counts and that the array is left untouched. A duplicate that the list keeps is then rejected by
 * the MasterRecognizer constructor.
 */
#include "LibRecognizer/Settings/SettingsList.h"

#include <vector>

#include <gtest/gtest.h>

#include "LibRecognizer/Settings/RecognizerSettingsHolder.h"
#include "com_vorzent_recognizers_settings_RecognizerSettings.h"
#include "core-recognizer/Recognizer/MasterRecognizer.h"
#include "support/Jvm.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

class SettingsListTest : public test::JniTest {
protected:
    // Destructs every holder made through make before the base teardown runs, while env_ is still
    // usable.
    void TearDown() override {
        for (jlong handle : handles_) {
            Java_com_vorzent_recognizers_settings_RecognizerSettings_nativeDestruct(env_, nullptr, handle);
        }
        JniTest::TearDown();
    }

    template <class Settings>
    jlong make() {
        // Records the handle so TearDown destructs it even when an assertion ends the test early.
        handles_.push_back(newSettingsHolder<Settings>());
        return handles_.back();
    }

    jlongArray array(const std::vector<jlong>& values) {
        jlongArray result = env_->NewLongArray(static_cast<jsize>(values.size()));
        env_->SetLongArrayRegion(result, 0, static_cast<jsize>(values.size()), values.data());
        return result;
    }

    // Returns a raw pointer. The temporary shared pointer ends with the statement, so refCount
    // reads made through it count only the other owners.
    static RecognizerSettings* settings(jlong handle) {
        return fromHandle<RecognizerSettingsHolder>(handle)->getSettings().get();
    }

    std::vector<jlong> handles_;
};

TEST_F(SettingsListTest, ANullArrayGivesNoSettings) {
    test::LogCapture log;
    // A null array returns an empty list and logs two messages, the second warning that no
    // recognizer will be enabled.
    EXPECT_TRUE(buildSettingsList(env_, nullptr).empty());
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"Create settings vector",
                                                        "Settings array is NULL. No recognizer will be enabled!"}));
    EXPECT_EQ(log.entries()[1].tag, "common.cpp:93");
}

TEST_F(SettingsListTest, KeepsOrderDuplicatesAndDisabledSettingsAndSkipsZero) {
    const jlong pdf417 = make<Pdf417RecognizerSettings>();
    const jlong zxing = make<ZXingRecognizerSettings>();
    // Disabled settings still enter the list; they are not filtered out here.
    settings(zxing)->enabled_ = false;
    const std::vector<jlong> values{0, zxing, pdf417, 0, zxing};
    jlongArray handles = array(values);

    std::vector<RecognizerSettingsPtr> list = buildSettingsList(env_, handles);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].get(), settings(zxing));
    EXPECT_EQ(list[1].get(), settings(pdf417));
    EXPECT_EQ(list[2].get(), settings(zxing));
    // zxing is held by its holder and by two list entries (3); pdf417 by its holder and one entry
    // (2). The zero handles add nothing.
    EXPECT_EQ(settings(zxing)->refCount(), 3);
    EXPECT_EQ(settings(pdf417)->refCount(), 2);

    // Reads the Java array back to show buildSettingsList did not write to it.
    std::vector<jlong> after(values.size());
    env_->GetLongArrayRegion(handles, 0, static_cast<jsize>(after.size()), after.data());
    EXPECT_EQ(after, values);

    list.clear();
    // Clearing the list gives back its references, leaving only the holder's.
    EXPECT_EQ(settings(zxing)->refCount(), 1);
}

// Rejecting two settings of one type is the engine's work.
TEST_F(SettingsListTest, TheEngineRejectsADuplicateTheListKeeps) {
    const jlong sim = make<SimNumberRecognizerSettings>();
    std::vector<RecognizerSettingsPtr> list = buildSettingsList(env_, array({sim, sim}));
    ErrorStatus status = STATUS_SUCCESS;
    // The list holds the same SimNumber settings twice; the constructor reports the rejection
    // through the status out parameter.
    MasterRecognizer engine(nullptr, DeviceInfo(), list, false, status);
    EXPECT_EQ(status, ERROR_STATUS_DUPLICATE_ENTRY);
}

TEST_F(SettingsListTest, AnEmptyArrayGivesNoSettings) {
    EXPECT_TRUE(buildSettingsList(env_, array({})).empty());
}

} // namespace
} // namespace scandor
