/*
 * Checks logMessage, the SCANDOR_LOG macro and the error-status texts through LogCapture, which
 * records each call's priority, tag and message. Levels map to Android priorities, with other
 * numbers falling back mostly to WARN. The tag joins a source name and a number, and
 * errorStatusMessage returns "Unknown error" for codes without text.
 */
#include <gtest/gtest.h>

#include <string>

#include "core-utils/CoreUtils/ErrorStatus.h"
#include "core-utils/CoreUtils/Log.h"
#include "platform/AndroidLog.h"
#include "support/LogCapture.h"

namespace scandor {
namespace {

TEST(LogMessage, LevelsMapToAndroidPriorities) {
    // The six named levels map to their Android counterparts. Of the other numbers listed, 7 maps
    // to ERROR and the rest, including -1 and 100, to WARN.
    struct Case {
        int level;
        int priority;
    } cases[] = {
        {LOG_VERBOSE, ANDROID_LOG_VERBOSE}, {LOG_DEBUG, ANDROID_LOG_DEBUG}, {LOG_INFO, ANDROID_LOG_INFO},
        {LOG_WARNING, ANDROID_LOG_WARN},    {LOG_ERROR, ANDROID_LOG_ERROR}, {LOG_FATAL, ANDROID_LOG_FATAL},
        {6, ANDROID_LOG_WARN},              {7, ANDROID_LOG_ERROR},         {8, ANDROID_LOG_WARN},
        {-1, ANDROID_LOG_WARN},             {100, ANDROID_LOG_WARN},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        logMessage(c.level, 0, "File.cpp", 12, "level %d", c.level);
        auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u) << c.level;
        EXPECT_EQ(entries[0].priority, c.priority) << c.level;
        EXPECT_EQ(entries[0].tag, "File.cpp:12");
        EXPECT_EQ(entries[0].message, "level " + std::to_string(c.level));
    }
}

TEST(LogMessage, FatalLevelDoesNotEndTheProcess) {
    test::LogCapture log;
    // LOG_FATAL is logged at FATAL priority, yet the process continues, so this check is reached.
    logMessage(LOG_FATAL, 0, "F.cpp", 1, "still here");
    EXPECT_TRUE(log.contains("still here"));
}

TEST(LogMessage, LongTagIsCutAt99CharactersButMessageIsNot) {
    test::LogCapture log;
    std::string file(120, 'f');
    std::string longText(3000, 'm');
    // A 120-character name plus ":1234" is cut to 99 characters, which drops the colon and number
    // entirely; the 3000-character message is kept whole.
    logMessage(LOG_ERROR, 0, file.c_str(), 1234, "%s", longText.c_str());
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].tag, std::string(99, 'f'));
    EXPECT_EQ(entries[0].message, longText);
}

TEST(LogMessage, NullFileAndFormatAreHarmless) {
    test::LogCapture log;
    // A null file leaves nothing before ":5", and a null format gives an empty message.
    logMessage(LOG_ERROR, 0, nullptr, 5, nullptr);
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].tag, ":5");
    EXPECT_EQ(entries[0].message, "");
}

TEST(LogMessage, MacroUsesTheBaseNameOfTheSource) {
    test::LogCapture log;
    SCANDOR_LOG(LOG_DEBUG, "x=%d", 3);
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    // rfind with position 0 can only match at the start, so this checks that the tag begins with
    // this file's base name and not its path.
    EXPECT_EQ(entries[0].tag.rfind("LogAndStatusTest.cpp:", 0), 0u) << entries[0].tag;
}

TEST(ErrorStatusMessage, Table) {
    struct Case {
        int code;
        const char* text;
    } cases[] = {
        {0, "STATUS_SUCCESS: Completed successfully"},
        {1, "ERROR_STATUS_FAIL: Generic error"},
        {7, "ERROR_STATUS_INVALID_IMAGE_FORMAT: image not in assumed format"},
        {23, "ERROR_STATUS_FILE_NOT_FOUND: file not found"},
        {25, "ERROR_STATUS_PDF417_INVALID: invalid Pdf417"},
        {26, "ERROR_STATUS_PDF417_EC_FAILD: Error correction procedure failed"},
        {29, "ERROR_STATUS_QRCODE_NOT_PRESENT: could not locate QR code finder patterns on image"},
        {30, "Unknown error"},
        {31, "Unknown error"},
        {32, "ERROR_STATUS_INVALID_LENGTH: invalid buffer length"},
        {35, "ERROR_STATUS_INCOMPLETE_BARCODE: only part of barcode is read"},
        {39, "ERROR_STATUS_ABBYY_ERROR: Error occurred in ABBYY OCR Engine: "},
        {40, "Unknown error"},
        {41, "ERROR_STATUS_DUPLICATE_ENTRY: duplicate entry found where disallowed"},
        {47, "ERROR_STATUS_INVALID_MASK_SIZE: mask size different from frame"},
        {48, "Unknown error"},
        {-1, "Unknown error"},
        {1 << 30, "Unknown error"},
    };
    for (const Case& c : cases) EXPECT_STREQ(errorStatusMessage(c.code), c.text) << c.code;
}

TEST(ErrorStatusMessage, EveryAssignedTextStartsWithItsNameAndEveryCodeHasText) {
    // The scan runs from -5 to 59, past both ends of the table. No code returns null, and each
    // assigned text contains "STATUS_" and a ": " separator.
    for (int code = -5; code < 60; ++code) {
        const char* text = errorStatusMessage(code);
        ASSERT_NE(text, nullptr) << code;
        std::string s(text);
        if (s != "Unknown error") {
            EXPECT_NE(s.find("STATUS_"), std::string::npos) << code;
            EXPECT_NE(s.find(": "), std::string::npos) << code;
        }
    }
}

TEST(ErrorStatusMessage, LogErrorStatusLogsTheTextAtErrorLevel) {
    test::LogCapture log;
    // The tag is fixed inside ErrorStatus.cpp rather than taken from the caller, priority is
    // always ERROR, and an unassigned code such as 40 logs "Unknown error".
    logErrorStatus(ERROR_STATUS_DUPLICATE_ENTRY);
    logErrorStatus(40);
    auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].priority, ANDROID_LOG_ERROR);
    EXPECT_EQ(entries[0].tag, "ErrorStatus.cpp:121");
    EXPECT_EQ(entries[0].message, "ERROR_STATUS_DUPLICATE_ENTRY: duplicate entry found where disallowed");
    EXPECT_EQ(entries[1].message, "Unknown error");
}

} // namespace
} // namespace scandor
