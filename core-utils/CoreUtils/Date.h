#pragma once

#include <ctime>
#include <string>

#include "core-utils/CoreUtils/RefCounted.h"

namespace scandor {

// A calendar date. Only tm_mday, tm_mon (0..11) and tm_year (since 1900) of
// tm_ carry the date; the other members hold the local time of the moment
// the record was last filled and mean nothing. parsed_ and sourceText_ are
// set by whoever parsed the date.
class Date : public RefCounted<Date> {
public:
    // Today's local date; a Date is never without one.
    Date();
    // The given broken-down time, not parsed, no source text.
    explicit Date(const struct tm& time);
    Date(const Date&) = default;
    Date& operator=(const Date&) = default;
    virtual ~Date() = default;

    struct tm tm_;
    bool parsed_ = false;
    std::string sourceText_;
};

// Reads a date from text laid out like pattern, where "DD", "MM" and "YYYY"
// mark the fields (first occurrence only) and every other character only
// takes room. Non-digits inside a field are skipped. On success replaces
// date.tm_ (other members: today's local time) and returns true; otherwise
// returns false and leaves date alone. Year 0 is accepted and leap.
bool parseDate(const std::string& pattern, const std::string& text, Date& date);

// The pattern with the first "DD", "MM" and "YYYY" replaced by the zero-padded
// day, month and year. A placeholder the pattern lacks is simply not written.
std::string formatDate(const std::string& pattern, const Date& date);

} // namespace scandor
