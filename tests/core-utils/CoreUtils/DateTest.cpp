/*
 * Tests parseDate, formatDate and the Date record they work on. Parsing finds the DD, MM and YYYY
 * placeholders in the pattern and reads the text at the same character positions, checking the
 * calendar date before it changes the record; formatting writes the fields back into a copy of the
 * pattern. Table tests pin edge cases on each side and a round-trip test ties the two together.
 * The last tests cover how Date's constructors and copies treat the time of day, the parsed flag,
 * the source text and the reference count.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <string>

#include "core-utils/CoreUtils/Date.h"

namespace scandor {
namespace {

// Builds a tm holding only a calendar date, all other fields zero; the month is given 1-based and
// stored 0-based, the year stored as years since 1900.
struct tm dateTm(int day, int month, int year) {
    struct tm t {};
    t.tm_mday = day;
    t.tm_mon = month - 1;
    t.tm_year = year - 1900;
    return t;
}

// Current local broken-down time, read with POSIX localtime_r.
struct tm localNow() {
    struct tm t {};
    const time_t now = time(nullptr);
    localtime_r(&now, &t);
    return t;
}

TEST(ParseDate, Table) {
    // Each row gives a pattern, a text, whether it must parse, and the day, month and year
    // expected. Rows cover leap years (2019, 1900 and 2100 fail; 2000 and 2020 pass), month
    // lengths and out-of-range fields. Positional reading: "1.2.2019" against DD.MM.YYYY reads
    // "1." as the day, ".2" as the month and only "19" in the year slot, so the year is 19. A year
    // slot partly past the text's end parses what is there ("201"); one wholly past it fails.
    struct Case {
        const char* pattern;
        std::string text;
        bool ok;
        int day;
        int month;
        int year;
    } cases[] = {
        {"DD/MM/YYYY", "31/12/2019", true, 31, 12, 2019},
        {"DD/MM/YYYY", "29/02/2019", false, 0, 0, 0},
        {"DD/MM/YYYY", "29/02/1900", false, 0, 0, 0},
        {"DD/MM/YYYY", "29/02/2100", false, 0, 0, 0},
        {"DD/MM/YYYY", "29/02/2020", true, 29, 2, 2020},
        {"DD/MM/YYYY", "29/02/2000", true, 29, 2, 2000},
        {"DD/MM/YYYY", "28/02/2019", true, 28, 2, 2019},
        {"DD/MM/YYYY", "31/04/2019", false, 0, 0, 0},
        {"DD/MM/YYYY", "30/04/2019", true, 30, 4, 2019},
        {"DD/MM/YYYY", "31/11/2019", false, 0, 0, 0},
        {"DD/MM/YYYY", "31/08/2019", true, 31, 8, 2019},
        {"DD/MM/YYYY", "32/01/2019", false, 0, 0, 0},
        {"DD/MM/YYYY", "00/01/2019", false, 0, 0, 0},
        {"DD/MM/YYYY", "01/00/2019", false, 0, 0, 0},
        {"DD/MM/YYYY", "01/13/2019", false, 0, 0, 0},
        // Fields are read by position; non-digits inside a field are skipped.
        {"DD.MM.YYYY", "1.2.2019", true, 1, 2, 19},
        {"DD/MM/YYYY", "3a/b1/2019", true, 3, 1, 2019},
        {"DD/MM/YYYY", "31-12-2019", true, 31, 12, 2019},
        {"YYYYMMDD", "20190305", true, 5, 3, 2019},
        {"MM/DD/YYYY", "02/29/2024", true, 29, 2, 2024},
        // Short texts.
        {"DD/MM/YYYY", "31/12/201", true, 31, 12, 201},
        {"DD/MM/YYYY", "31/12/", false, 0, 0, 0},
        {"DD/MM/YYYY", "31/1", false, 0, 0, 0},
        {"DD/MM/YYYY", "3", false, 0, 0, 0},
        {"DD/MM/YYYY", "", false, 0, 0, 0},
        // Year 0: a blank year field, accepted and leap.
        {"DD/MM/YYYY", "01/01/    ", true, 1, 1, 0},
        {"DD/MM/YYYY", "29/02/    ", true, 29, 2, 0},
        {"DD/MM/YYYY", "29/02/0000", true, 29, 2, 0},
        {"DD/MM/YYYY", "29/02/0100", false, 0, 0, 0},
        {"DD/MM/YYYY", "  /02/2019", false, 0, 0, 0},
        // Missing placeholders never parse.
        {"DD/MM/", "01/02/2019", false, 0, 0, 0},
        {"DD/YYYY", "01/2019", false, 0, 0, 0},
        {"MM/YYYY", "02/2019", false, 0, 0, 0},
        {"", "01/02/2019", false, 0, 0, 0},
        {"D", "1", false, 0, 0, 0},
        // Only the first occurrence counts.
        {"DD-MM-YYYY (DD)", "05-03-2019 (xx)", true, 5, 3, 2019},
        {"DD-MM-YYYY (DD)", "05-03-2019", true, 5, 3, 2019},
        // A NUL inside a field ends that field.
        {"DD/MM/YYYY", std::string("1\0/02/2019", 10), true, 1, 2, 2019},
    };
    // Every row starts from 17 June 1999 so that a failed parse can be seen to leave the record
    // untouched.
    for (const Case& c : cases) {
        Date date(dateTm(17, 6, 1999));
        EXPECT_EQ(parseDate(c.pattern, c.text, date), c.ok) << c.pattern << " " << c.text;
        if (c.ok) {
            EXPECT_EQ(date.tm_.tm_mday, c.day) << c.text;
            EXPECT_EQ(date.tm_.tm_mon, c.month - 1) << c.text;
            EXPECT_EQ(date.tm_.tm_year, c.year - 1900) << c.text;
        } else {
            EXPECT_EQ(date.tm_.tm_mday, 17) << c.text;
            EXPECT_EQ(date.tm_.tm_mon, 5) << c.text;
            EXPECT_EQ(date.tm_.tm_year, 99) << c.text;
        }
    }
}

TEST(ParseDate, TouchesOnlyTheBrokenDownTime) {
    struct tm start = dateTm(17, 6, 1999);
    start.tm_hour = 99;  // out of range on purpose: must survive a failed parse
    start.tm_wday = 42;
    Ref<Date> date(new Date(start));
    // parsed_ and sourceText_ are preset to check that parseDate leaves them as they are.
    date->parsed_ = true;
    date->sourceText_ = "source";

    // 31 February fails and leaves every field unchanged, the out-of-range ones included.
    EXPECT_FALSE(parseDate("DD/MM/YYYY", "31/02/2019", *date));
    EXPECT_EQ(date->tm_.tm_hour, 99);
    EXPECT_EQ(date->tm_.tm_wday, 42);
    EXPECT_EQ(date->tm_.tm_mday, 17);

    EXPECT_TRUE(parseDate("DD/MM/YYYY", "05/03/2019", *date));
    EXPECT_TRUE(date->parsed_);
    EXPECT_EQ(date->sourceText_, "source");
    // Parsing works in place: the Ref still holds the only count.
    EXPECT_EQ(date->refCount(), 1);
    // The rest of the record is today's local time of day.
    EXPECT_GE(date->tm_.tm_hour, 0);
    EXPECT_LE(date->tm_.tm_hour, 23);
    EXPECT_GE(date->tm_.tm_wday, 0);
    EXPECT_LE(date->tm_.tm_wday, 6);
}

TEST(FormatDate, Table) {
    // Rows give a pattern, a date and the exact text; each placeholder is filled zero-padded to
    // its width, e.g. year 987 as 0987, and text outside the first DD, MM and YYYY is copied as
    // is.
    struct Case {
        const char* pattern;
        int day;
        int month;
        int year;
        const char* text;
    } cases[] = {
        {"DD/MM/YYYY", 5, 3, 2019, "05/03/2019"},
        {"DD/MM/YYYY", 31, 12, 2019, "31/12/2019"},
        {"DD/MM/YYYY", 5, 3, 987, "05/03/0987"},
        {"DD/MM/YYYY", 29, 2, 0, "29/02/0000"},
        {"Born DD.MM.YYYY!", 1, 1, 2000, "Born 01.01.2000!"},
        {"YYYYMMDD", 5, 3, 2019, "20190305"},
        {"MM-DD-YYYY", 5, 3, 2019, "03-05-2019"},
        {"DD-MM-YYYY (DD)", 5, 3, 2019, "05-03-2019 (DD)"},
        // A placeholder the pattern lacks is simply not written.
        {"MM/YYYY", 5, 3, 2019, "03/2019"},
        {"DD", 5, 3, 2019, "05"},
        {"YYY", 5, 3, 2019, "YYY"},
        {"", 5, 3, 2019, ""},
        {"no fields", 5, 3, 2019, "no fields"},
        // Fields wider than their slots keep the other fields in place.
        {"DD/MM/YYYY", 123, 3, 2019, "123/03/2019"},
        {"YYYY/MM/DD", 123, 3, 10000, "10000/03/123"},
        {"DD/MM/YYYY", 5, 3, 12345, "05/03/12345"},
        {"DD/MM/YYYY", -5, 3, 2019, "0-5/03/2019"},
        {"MM/DD", 5, 100, 2019, "100/05"},
    };
    // Built straight from the fields, so formatting sees exactly the values in the row,
    // out-of-range ones included.
    for (const Case& c : cases) {
        const Date date(dateTm(c.day, c.month, c.year));
        EXPECT_EQ(formatDate(c.pattern, date), c.text) << c.pattern;
    }
}

TEST(FormatDate, ExtremeFieldsDoNotOverflow) {
    // Day INT_MIN with month and year at INT_MAX: the month shown is INT_MAX + 1 = 2147483648 and
    // the year INT_MAX + 1900 = 2147485547, so the offsets are added without wrapping. The
    // expected text also fixes the exact characters written for a negative field.
    struct tm t = dateTm(INT_MIN, 1, 2000);
    t.tm_mon = INT_MAX;
    t.tm_year = INT_MAX;
    EXPECT_EQ(formatDate("DD/MM/YYYY", Date(t)), "-214748364-8/2147483648/2147485547");
    t.tm_mday = INT_MAX;
    t.tm_mon = INT_MIN;
    t.tm_year = INT_MIN;
    // Month INT_MIN + 1 and year INT_MIN + 1900 are negative here; the string pins how each
    // prints, while the day prints as plain 2147483647.
    EXPECT_EQ(formatDate("YYYY MM DD", Date(t)), "-2147481-7-4-8 -214748364-7 2147483647");
}

// Parsing then formatting with the same pattern reproduces the text, including year 0 and leap
// days.
TEST(FormatDate, RoundTripsParsedDates) {
    struct Case {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"DD/MM/YYYY", "31/12/2019"}, {"DD/MM/YYYY", "29/02/2000"}, {"YYYYMMDD", "20240229"},
        {"MMDDYYYY", "01011970"},     {"DD.MM.YYYY", "09.09.0999"}, {"DD/MM/YYYY", "29/02/0000"},
    };
    for (const Case& c : cases) {
        Date date;
        ASSERT_TRUE(parseDate(c.pattern, c.text, date)) << c.text;
        EXPECT_EQ(formatDate(c.pattern, date), c.text);
    }
}

// A default Date holds today's local date, is not parsed, has no source text and, outside any Ref,
// a zero count.
TEST(Date, NewDateIsTodayLocal) {
    const struct tm before = localNow();
    const Date date;
    const struct tm after = localNow();
    EXPECT_FALSE(date.parsed_);
    EXPECT_TRUE(date.sourceText_.empty());
    EXPECT_EQ(date.refCount(), 0);
    const std::string text = formatDate("DD/MM/YYYY", date);
    // Either side of a midnight between the two readings.
    EXPECT_TRUE(text == formatDate("DD/MM/YYYY", Date(before)) || text == formatDate("DD/MM/YYYY", Date(after)))
        << text;
}

// The constructor keeps every tm field, time of day and DST flag included.
TEST(Date, FromBrokenDownTime) {
    struct tm t = dateTm(5, 3, 2019);
    t.tm_hour = 13;
    t.tm_isdst = 1;
    const Date date(t);
    EXPECT_EQ(date.tm_.tm_mday, 5);
    EXPECT_EQ(date.tm_.tm_mon, 2);
    EXPECT_EQ(date.tm_.tm_year, 119);
    EXPECT_EQ(date.tm_.tm_hour, 13);
    EXPECT_EQ(date.tm_.tm_isdst, 1);
    EXPECT_FALSE(date.parsed_);
    EXPECT_TRUE(date.sourceText_.empty());
    EXPECT_EQ(date.refCount(), 0);
}

// Copy construction carries all values across but not the reference count.
TEST(Date, CopiesStartUncounted) {
    Ref<Date> original(new Date(dateTm(5, 3, 2019)));
    original->parsed_ = true;
    original->sourceText_ = "20190305";
    Ref<Date> second = original;
    ASSERT_EQ(original->refCount(), 2);

    Date copy(*original);
    EXPECT_EQ(copy.refCount(), 0);
    EXPECT_EQ(copy.tm_.tm_mday, 5);
    EXPECT_EQ(copy.tm_.tm_mon, 2);
    EXPECT_EQ(copy.tm_.tm_year, 119);
    EXPECT_TRUE(copy.parsed_);
    EXPECT_EQ(copy.sourceText_, "20190305");

    Ref<Date> other(new Date);
    *other = *original;  // assignment never copies a count
    // other keeps the single count of its own Ref, and original's count stays at 2.
    EXPECT_EQ(other->refCount(), 1);
    EXPECT_EQ(other->sourceText_, "20190305");
    EXPECT_EQ(original->refCount(), 2);
}

} // namespace
} // namespace scandor
