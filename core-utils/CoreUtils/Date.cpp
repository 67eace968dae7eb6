#include "core-utils/CoreUtils/Date.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core-recognizer/Recognizer/Recognizers/Implementations/Tavrix/USDriverLicense/DigitsToInt.h"
#include "core-utils/CoreUtils/StringUtils.h"

namespace scandor {

namespace {

struct tm currentLocalTime() {
    struct tm local;
    std::memset(&local, 0, sizeof local);
    const time_t now = time(nullptr);
    if (localtime_r(&now, &local) == nullptr) {
        // Only for a clock beyond what struct tm holds; keep a valid date.
        std::memset(&local, 0, sizeof local);
        local.tm_mday = 1;
        local.tm_year = 70;
    }
    return local;
}

// Reads the field marked by the first occurrence of placeholder: -1 when the
// pattern lacks it. False when the field would start at or past the text's end.
bool readField(const std::string& pattern, const char* placeholder, std::size_t width, const std::string& text,
               int& value) {
    const std::size_t position = pattern.find(placeholder);
    if (position == std::string::npos) {
        value = -1;
        return true;
    }
    if (position >= text.size()) return false;
    value = digitsToInt(text.data() + position, static_cast<int>(std::min(width, text.size() - position)));
    return true;
}

bool isLeapYear(int year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int daysInMonth(int month, int year) {
    switch (month) {
    case 2:
        return isLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

} // namespace

Date::Date() : tm_(currentLocalTime()) {}

Date::Date(const struct tm& time) : tm_(time) {}

bool parseDate(const std::string& pattern, const std::string& text, Date& date) {
    int day = -1;
    int month = -1;
    int year = -1;
    if (!readField(pattern, "DD", 2, text, day)) return false;
    if (!readField(pattern, "MM", 2, text, month)) return false;
    if (!readField(pattern, "YYYY", 4, text, year)) return false;

    if (day < 1) return false;
    if (year < 0) return false;
    if (month < 1 || month > 12) return false;
    if (day > daysInMonth(month, year)) return false;

    struct tm local = currentLocalTime();
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    date.tm_ = local;
    return true;
}

std::string formatDate(const std::string& pattern, const Date& date) {
    struct Field {
        std::size_t position;
        std::size_t width;
        std::string text;
    };
    std::vector<Field> fields;
    auto addField = [&](const char* placeholder, std::size_t width, std::string text) {
        const std::size_t position = pattern.find(placeholder);
        if (position != std::string::npos) fields.push_back(Field{position, width, std::move(text)});
    };

    // 64-bit so that odd tm_ values cannot overflow; every piece fits an int again.
    const int64_t d = date.tm_.tm_mday;
    const int64_t m = int64_t{date.tm_.tm_mon} + 1;
    const int64_t y = int64_t{date.tm_.tm_year} + 1900;
    std::string dayText;
    appendNumber(dayText, static_cast<int>(d / 10));
    appendNumber(dayText, static_cast<int>(d % 10));
    std::string monthText;
    appendNumber(monthText, static_cast<int>(m / 10));
    appendNumber(monthText, static_cast<int>(m % 10));
    std::string yearText;
    appendNumber(yearText, static_cast<int>(y / 1000));
    appendNumber(yearText, static_cast<int>((y / 100) % 10));
    appendNumber(yearText, static_cast<int>((y % 100) / 10));
    appendNumber(yearText, static_cast<int>(y % 10));

    addField("DD", 2, std::move(dayText));
    addField("MM", 2, std::move(monthText));
    addField("YYYY", 4, std::move(yearText));

    // The placeholders cannot overlap; writing the rightmost first keeps the
    // other positions valid even when a field comes out wider than its slot.
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.position > b.position; });
    std::string result = pattern;
    for (const Field& field : fields) result.replace(field.position, field.width, field.text);
    return result;
}

} // namespace scandor
