/*
 * Checks that each ShowImageType enumerator keeps its fixed number and printable name. Values
 * outside the enumeration must give nullptr and exactly one error-priority log entry.
 */
#include <gtest/gtest.h>

#include "core-utils/MVToolset/ShowImageType.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

// The numbers are written out in the cases, so reordering or renumbering the enumeration fails
// here.
TEST(ShowImageType, NamesAndNumbers) {
    struct Case {
        ShowImageType type;
        int value;
        const char* name;
    } cases[] = {
        {ShowImageType::ORIGINAL, 0, "ORIGINAL"},
        {ShowImageType::SUCCESSFUL_SCAN, 1, "SUCCESSFUL_SCAN"},
        {ShowImageType::DEWARPED, 2, "DEWARPED"},
        {ShowImageType::DEBUG_DETECTION, 3, "DEBUG_DETECTION"},
        {ShowImageType::DEBUG_OCR_INPUT, 4, "DEBUG_OCR_INPUT"},
        {ShowImageType::DEBUG_DEWARPED, 5, "DEBUG_DEWARPED"},
        {ShowImageType::DEBUG_MARKED_DEWARPED, 6, "DEBUG_MARKED_DEWARPED"},
    };
    // One capture covers all the known cases, and none of them may log anything.
    test::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
        EXPECT_STREQ(showImageTypeName(c.type), c.name);
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST(ShowImageType, UnknownValuesAreLoggedAndHaveNoName) {
    // 7 is just past the last enumerator, and -1 and 1000 cover negative and far-off values.
    for (int value : {7, -1, 1000}) {
        test::LogCapture log;
        EXPECT_EQ(showImageTypeName(static_cast<ShowImageType>(value)), nullptr);
        auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
        EXPECT_EQ(entries[0].tag, "ShowImageType.cpp:18");
        EXPECT_EQ(entries[0].message, "Image type " + std::to_string(value) + " not recognised!");
    }
}

} // namespace
} // namespace scandor
