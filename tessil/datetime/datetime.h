#ifndef TESSIL_DATETIME_DATETIME_H
#define TESSIL_DATETIME_DATETIME_H

#include <cstdint>
#include <ctime>
#include <string>

namespace tessil {
namespace datetime {

/// A calendar date. No range checks: a Date of all zeros stands for "no
/// date".
class Date {
public:
    Date();
    Date(int32_t nYear, int32_t nMonth, int32_t nDay);

    int32_t getDay() const;
    int32_t getMonth() const;
    int32_t getYear() const;
    void set(int32_t nYear, int32_t nMonth, int32_t nDay);

    /// The date at 00:00:00 through formatTm.
    std::string format(const std::string& strFormat) const;
    /// Accepts "DD.MM.YYYY" and "YYYY.MM.DD" (digits only, year at most 9999,
    /// month 1-12, day 1-31); on failure the date is unchanged.
    bool parse(const std::string& strDate);

private:
    int32_t m_nDay;
    int32_t m_nMonth;
    int32_t m_nYear;
};

/// A time of day with microseconds. No range checks.
class Time {
public:
    Time();
    Time(int32_t nHour, int32_t nMinute, int32_t nSecond, int32_t nMicrosecond);

    int32_t getHour() const;
    int32_t getMinute() const;
    int32_t getSecond() const;
    int32_t getMicrosecond() const;
    void set(int32_t nHour, int32_t nMinute, int32_t nSecond, int32_t nMicrosecond);

    /// The time on the current local date through formatTm; the empty text
    /// for an empty pattern.
    std::string format(const std::string& strFormat) const;
    /// Accepts "HH:MM:SS" (two digits each, hour at most 23, minute and
    /// second at most 59); the microsecond becomes 0. On failure the time is
    /// unchanged.
    bool parse(const std::string& strTime);

private:
    int32_t m_nHour;
    int32_t m_nMinute;
    int32_t m_nSecond;
    int32_t m_nMicrosecond;
};

/// A date followed by a time of day.
class DateTime : public Date, public Time {
public:
    DateTime();
    DateTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMinute,
             int32_t nSecond, int32_t nMicrosecond);

    void set(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMinute,
             int32_t nSecond, int32_t nMicrosecond);

    /// Date and time without the microseconds through formatTm; the empty
    /// text for an empty pattern.
    std::string format(const std::string& strFormat) const;
    /// Lenient strptime-like reading: %Y %y %m %b %B %d %H %I %M %S %p %P are
    /// read, every other format character is passed over. Starts from all
    /// zeros and always succeeds.
    bool parse(const std::string& strFormat, const std::string& strDateTime);

    /// Microseconds since the start of Julian day 0, or since the Unix epoch
    /// with nMode 1. Dates before 15 October 1582 are Julian. A DateTime
    /// whose date is all zeros gives the time of day alone.
    int64_t toTimestamp(int nMode) const;
    /// The inverse of toTimestamp.
    void fromTimestamp(int64_t nTimestamp, int nMode);
};

bool operator==(const Date& oLeft, const Date& oRight);
bool operator!=(const Date& oLeft, const Date& oRight);
bool operator==(const Time& oLeft, const Time& oRight);
bool operator!=(const Time& oLeft, const Time& oRight);
bool operator==(const DateTime& oLeft, const DateTime& oRight);
bool operator!=(const DateTime& oLeft, const DateTime& oRight);

/// Formats a record whose tm_year holds the full year and tm_mon the month
/// 1-12 with strftime conversions, independent of the process locale and
/// time zone. The record is changed: tm_year and tm_mon are made
/// 1900-based and 0-based, and the weekday and day of the year are filled.
/// Throws std::invalid_argument "Invalid format string: " plus the pattern
/// for a conversion other than %a %A %b %B %c %d %H %I %j %m %M %p %S %U %w
/// %W %x %X %y %Y %% (each optionally as %#), and for a lone "%" at the end.
/// An empty pattern gives the empty text.
std::string formatTm(std::tm& oTm, const std::string& strFormat);

Date getCurrentLocalDate();
Time getCurrentLocalTime();
DateTime getCurrentLocalDateTime();
Date getCurrentSystemDate();
Time getCurrentSystemTime();
DateTime getCurrentSystemDateTime();

} // namespace datetime
} // namespace tessil

#endif // TESSIL_DATETIME_DATETIME_H
