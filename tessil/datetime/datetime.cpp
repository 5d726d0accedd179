/*
 * Implements plain date, time and date-time value types with text formatting, two strict parsers,
 * one lenient parser, timestamp conversion and clock reads. All formatting funnels through
 * formatTm. It checks the pattern, translates it into a C library pattern, shifts the record to
 * the library's year and month bases, recomputes weekday and day of the year as UTC, and runs
 * strftime_l in the "C" locale with a growing buffer. DateTime inherits its calendar fields from
 * Date and its clock fields from Time, and converts to and from microsecond counts through a
 * Julian day number. Each clock function builds a DateTime from one realtime clock read and slices
 * it where needed.
 */
#include <tessil/datetime/datetime.h>

#include <tessil/detail/c_locale.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <time.h>
#include <vector>

namespace tessil {
namespace datetime {

namespace {

// ------------------------------------------------------------- formatting

const std::string allowedConversions = "aAbBcdHIjmMpSUwWxXyY";
// Conversions whose leading zeros "%#" drops; the others ignore the flag.
const std::string numericConversions = "dHIjmMSUwWyY";

// The message carries the whole pattern, not just the offending conversion.
[[noreturn]] void throwInvalidFormat(const std::string& format)
{
    throw std::invalid_argument("Invalid format string: " + format);
}

// Neither "%" nor "#" is in the list; callers test those two separately.
bool isAllowed(char c) { return allowedConversions.find(c) != std::string::npos; }

// Every "%" must be followed by an allowed conversion, "%" or "#". The check
// looks at the character after each "%" on its own, so "%%Z" is refused too.
void checkPattern(const std::string& format)
{
    // Stops one short of the end, so a trailing lone "%" passes here and is refused later by
    // toLibraryPattern.
    for (std::size_t i = 0; i + 1 < format.size(); ++i) {
        const char next = format[i + 1];
        // A "%#" passes here whatever follows, because the character after "#" is never checked as
        // a conversion. toLibraryPattern then refuses "%#" not followed by an allowed conversion,
        // e.g. "%#Q".
        if (format[i] == '%' && !isAllowed(next) && next != '%' && next != '#') {
            throwInvalidFormat(format);
        }
    }
}

// Turns the checked pattern into one for the C library: a lone "%" at the
// end and "%#" before anything but a conversion are refused, and "%#x" (no
// leading zeros for numbers) becomes the C library's "%-x".
std::string toLibraryPattern(const std::string& format)
{
    std::string result;
    result.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            result += format[i];
            continue;
        }
        // A "%" as the last character has no conversion to copy.
        if (i + 1 >= format.size()) throwInvalidFormat(format);
        char conversion = format[++i];
        // The escaped percent stays "%%", so strftime prints a single "%".
        if (conversion == '%') {
            result += "%%";
            continue;
        }
        result += '%';
        // Example: "%#d" on day 5 becomes "%-d" and prints "5", while "%#p" becomes "%p", because
        // p is not numeric and the flag is dropped.
        if (conversion == '#') {
            if (i + 1 >= format.size() || !isAllowed(format[i + 1])) throwInvalidFormat(format);
            conversion = format[++i];
            if (numericConversions.find(conversion) != std::string::npos) result += '-';
        }
        result += conversion;
    }
    return result;
}

// Fills weekday and day of the year from the calendar fields as UTC, so that
// no time zone or daylight saving rule can move the value that is printed.
// A date the system cannot represent keeps the weekday and day of the year
// it came with.
void fillWeekdayAndYearDay(std::tm& record)
{
    // Works on a copy, so timegm cannot normalise the caller's other fields, e.g. turn day 32 into
    // the next month.
    std::tm copy = record;
    copy.tm_isdst = 0;
    // A sentinel outside 0-6: the fields are taken over only if timegm replaced it.
    copy.tm_wday = -1;
    ::timegm(&copy);
    if (copy.tm_wday == -1) return;
    record.tm_wday = copy.tm_wday;
    record.tm_yday = copy.tm_yday;
}

std::string formatWithLibrary(const std::tm& record, const std::string& format)
{
    const std::string pattern = toLibraryPattern(format);
    // No allowed conversion yields more than 16 characters per pattern
    // character, so the bound is never reached by a non-empty result; an
    // empty result makes strftime report 0 at every size.
    const std::size_t bound = 16 * format.size() + 1024;
    // Starts 512 bytes beyond the pattern length and grows by 512. Example: a 10-character pattern
    // tries sizes 522, 1034 and 1546, then gives up, because 1546 reaches the bound 1184.
    std::vector<char> buffer(format.size() + 512);
    for (;;) {
        // With the "C" locale, month and weekday names come out in English whatever locale the
        // process has set.
        const std::size_t length = ::strftime_l(buffer.data(), buffer.size(), pattern.c_str(),
                                                &record, tessil::detail::cLocale());
        if (length > 0) return std::string(buffer.data(), length);
        if (buffer.size() >= bound) return std::string();
        buffer.resize(buffer.size() + 512);
    }
}

std::tm makeRecord(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                   int32_t second)
{
    // Takes the full year and the 1-based month unchanged; formatTm shifts them to the tm bases
    // later. tm_isdst -1 leaves daylight saving undecided, and fillWeekdayAndYearDay sets it to 0
    // on its own copy only.
    std::tm record{};
    record.tm_year = year;
    record.tm_mon = month;
    record.tm_mday = day;
    record.tm_hour = hour;
    record.tm_min = minute;
    record.tm_sec = second;
    record.tm_isdst = -1;
    return record;
}

// ---------------------------------------------------------------- parsing

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBlankOrPunctuation(unsigned char c)
{
    // Covers space, tab through carriage return, and the four ASCII punctuation ranges around
    // digits and letters. Bytes from 127 up count as neither, so readWord stops skipping there and
    // returns an empty word.
    return c == ' ' || (c >= '\t' && c <= '\r') || (c >= '!' && c <= '/') ||
           (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}
// ASCII only and independent of the process locale, unlike std::toupper.
unsigned char toUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
unsigned char toLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// Splits a text of digits and exactly two separators into three parts.
bool splitThree(const std::string& text, char separator, std::string parts[3])
{
    // Parts must start empty because digits are appended to them. Empty parts pass here, e.g.
    // "1..2" gives "1", "" and "2"; the callers' length checks refuse them.
    if (text.empty()) return false;
    std::size_t part = 0;
    for (const char c : text) {
        if (c == separator) {
            if (++part > 2) return false;
        } else if (isDigit(static_cast<unsigned char>(c))) {
            parts[part] += c;
        } else {
            return false;
        }
    }
    // Fewer than two separators fails, e.g. "12.05".
    return part == 2;
}

// Only called on at most four digits, so the value always fits.
int32_t digitsValue(const std::string& digits)
{
    int32_t value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

// Walks a text by position for DateTime::parse. It keeps a reference, so the text must outlive the
// reader.
class LenientReader {
public:
    explicit LenientReader(const std::string& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // Skips to the next digit and appends at most maxDigits digits to field.
    // Fields saturate instead of overflowing when a format reads into the
    // same field again and again.
    void readDigits(int32_t& field, int maxDigits)
    {
        while (!atEnd() && !isDigit(current())) ++m_pos;
        // Any non-digit, letters included, is passed over first; if no digit follows, the field
        // keeps its value. Reading starts from the field's current value, so a second read
        // appends: year 20 followed by "24" gives 2024.
        int64_t value = field;
        for (int count = 0; count < maxDigits && !atEnd() && isDigit(current()); ++count) {
            // Example with maxDigits 2 on "123": reads 12 and leaves "3" for the next conversion.
            value = saturate(value * 10 + (current() - '0'));
            ++m_pos;
        }
        field = static_cast<int32_t>(value);
    }

    // Skips blanks and punctuation and returns the letters that follow.
    std::string readWord()
    {
        while (!atEnd() && isBlankOrPunctuation(current())) ++m_pos;
        // Only ASCII letters are collected, so the word ends at the first digit, punctuation or
        // non-ASCII byte.
        std::string word;
        while (!atEnd() && isLetter(current())) word += static_cast<char>(current()), ++m_pos;
        return word;
    }

    // Values are built in 64 bits, so the clamp to the int32 range sees an overflow before it can
    // happen.
    static int64_t saturate(int64_t value)
    {
        if (value > INT32_MAX) return INT32_MAX;
        if (value < INT32_MIN) return INT32_MIN;
        return value;
    }

private:
    // Precondition: !atEnd().
    unsigned char current() const { return static_cast<unsigned char>(m_text[m_pos]); }

    // A reference to the caller's text, not a copy.
    const std::string& m_text;
    std::size_t m_pos = 0;
};

int32_t monthFromName(std::string word)
{
    static const char* const names[] = {"January", "February", "March",     "April",
                                        "May",     "June",     "July",      "August",
                                        "September", "October", "November", "December"};
    static const char* const abbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Case is normalised first, so "MARCH", "march" and "mAr" match "March" or "Mar". Only full
    // names and three-letter forms count; "Sept" gives 0.
    for (std::size_t i = 0; i < word.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        word[i] = static_cast<char>(i == 0 ? toUpper(c) : toLower(c));
    }
    for (int32_t month = 1; month <= 12; ++month) {
        if (word == names[month - 1] || word == abbreviations[month - 1]) return month;
    }
    // 0 when nothing matches, and DateTime::parse stores that as the month.
    return 0;
}

int32_t applyDesignator(std::string word, int32_t hour)
{
    for (char& c : word) c = static_cast<char>(toUpper(static_cast<unsigned char>(c)));
    // 12 AM is midnight (0). Under PM, hours up to 11 gain 12 (1 PM gives 13), while 12 and hours
    // 13-23 pass unchanged.
    if (word == "AM") return hour == 12 ? 0 : hour;
    if (word == "PM") return hour <= 11 ? hour + 12 : hour;
    // Any other word, the empty one included, yields -1, and parse stores that as the hour.
    return -1;
}

// ------------------------------------------------------------- timestamps

// Julian day 0 lies this many microseconds before the Unix epoch.
constexpr int64_t unixEpochOffset = 210866803200000000LL;
// The offset above equals Julian day 2440588, 1 January 1970, times this value.
constexpr int64_t microsecondsPerDay = 86400000000LL;

// Counts far outside the calendar wrap around like machine integers instead
// of overflowing.
int64_t wrappingAdd(int64_t left, int64_t right)
{
    // Unsigned arithmetic wraps modulo 2^64 by definition; converting back yields the wrapped
    // signed value.
    return static_cast<int64_t>(static_cast<uint64_t>(left) + static_cast<uint64_t>(right));
}

int64_t wrappingMultiply(int64_t left, int64_t right)
{
    return static_cast<int64_t>(static_cast<uint64_t>(left) * static_cast<uint64_t>(right));
}

// Floors rather than truncating toward zero, so -1.5 gives -2 where a plain cast gives -1.
int64_t floorToInt(double value) { return static_cast<int64_t>(std::floor(value)); }

} // namespace

// ------------------------------------------------------------------ Date

Date::Date() : m_nDay(0), m_nMonth(0), m_nYear(0) {}

Date::Date(int32_t nYear, int32_t nMonth, int32_t nDay) : m_nDay(nDay), m_nMonth(nMonth), m_nYear(nYear)
{
}

int32_t Date::getDay() const { return m_nDay; }
int32_t Date::getMonth() const { return m_nMonth; }
int32_t Date::getYear() const { return m_nYear; }

void Date::set(int32_t nYear, int32_t nMonth, int32_t nDay)
{
    m_nDay = nDay;
    m_nMonth = nMonth;
    m_nYear = nYear;
}

// Hour, minute and second are zero. An empty pattern reaches formatTm, which returns the empty
// text.
std::string Date::format(const std::string& strFormat) const
{
    std::tm record = makeRecord(m_nYear, m_nMonth, m_nDay, 0, 0, 0);
    return formatTm(record, strFormat);
}

bool Date::parse(const std::string& strDate)
{
    std::string parts[3];
    if (!splitThree(strDate, '.', parts)) return false;
    int32_t year = 0, month = 0, day = 0;
    // The two layouts are told apart by the part lengths: "05.03.2024" and "2024.03.05" both give
    // 5 March 2024, while "5.3.2024" is refused.
    if (parts[0].size() == 2 && parts[1].size() == 2 && parts[2].size() == 4) {
        day = digitsValue(parts[0]);
        month = digitsValue(parts[1]);
        year = digitsValue(parts[2]);
    } else if (parts[0].size() == 4 && parts[1].size() == 2 && parts[2].size() == 2) {
        year = digitsValue(parts[0]);
        month = digitsValue(parts[1]);
        day = digitsValue(parts[2]);
    } else {
        return false;
    }
    // Year 0000 passes, because only month and day have lower bounds.
    if (year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    set(year, month, day);
    return true;
}

// ------------------------------------------------------------------ Time

Time::Time() : m_nHour(0), m_nMinute(0), m_nSecond(0), m_nMicrosecond(0) {}

Time::Time(int32_t nHour, int32_t nMinute, int32_t nSecond, int32_t nMicrosecond)
    : m_nHour(nHour), m_nMinute(nMinute), m_nSecond(nSecond), m_nMicrosecond(nMicrosecond)
{
}

int32_t Time::getHour() const { return m_nHour; }
int32_t Time::getMinute() const { return m_nMinute; }
int32_t Time::getSecond() const { return m_nSecond; }
int32_t Time::getMicrosecond() const { return m_nMicrosecond; }

void Time::set(int32_t nHour, int32_t nMinute, int32_t nSecond, int32_t nMicrosecond)
{
    m_nHour = nHour;
    m_nMinute = nMinute;
    m_nSecond = nSecond;
    m_nMicrosecond = nMicrosecond;
}

// Builds the record on today's local date, so %a, %j and %x depend on the day this runs.
std::string Time::format(const std::string& strFormat) const
{
    // Returns before the clock is read.
    if (strFormat.empty()) return std::string();
    const Date today = getCurrentLocalDate();
    std::tm record = makeRecord(today.getYear(), today.getMonth(), today.getDay(), m_nHour,
                                m_nMinute, m_nSecond);
    return formatTm(record, strFormat);
}

bool Time::parse(const std::string& strTime)
{
    std::string parts[3];
    if (!splitThree(strTime, ':', parts)) return false;
    // Exactly two digits per part: "9:05:00" and "09:05" both fail.
    if (parts[0].size() != 2 || parts[1].size() != 2 || parts[2].size() != 2) return false;
    const int32_t hour = digitsValue(parts[0]);
    const int32_t minute = digitsValue(parts[1]);
    const int32_t second = digitsValue(parts[2]);
    if (hour > 23 || minute > 59 || second > 59) return false;
    set(hour, minute, second, 0);
    return true;
}

// -------------------------------------------------------------- DateTime

DateTime::DateTime() = default;

DateTime::DateTime(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMinute,
                   int32_t nSecond, int32_t nMicrosecond)
    : Date(nYear, nMonth, nDay), Time(nHour, nMinute, nSecond, nMicrosecond)
{
}

void DateTime::set(int32_t nYear, int32_t nMonth, int32_t nDay, int32_t nHour, int32_t nMinute,
                   int32_t nSecond, int32_t nMicrosecond)
{
    Date::set(nYear, nMonth, nDay);
    Time::set(nHour, nMinute, nSecond, nMicrosecond);
}

std::string DateTime::format(const std::string& strFormat) const
{
    if (strFormat.empty()) return std::string();
    std::tm record =
        makeRecord(getYear(), getMonth(), getDay(), getHour(), getMinute(), getSecond());
    return formatTm(record, strFormat);
}

// Consumes two pattern characters per conversion. Literal pattern characters are skipped without
// being matched, since readDigits and readWord skip their own separators. Example: "%d.%m.%Y
// %H:%M" on "05.03.2024 14:30" gives 5 March 2024 14:30:00.
bool DateTime::parse(const std::string& strFormat, const std::string& strDateTime)
{
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    LenientReader reader(strDateTime);
    std::size_t i = 0;
    // Stops as soon as the input is used up; conversions not reached leave their field at 0.
    while (i < strFormat.size() && !reader.atEnd()) {
        // A "%" as the last pattern character is treated as a literal.
        if (strFormat[i] != '%' || i + 1 == strFormat.size()) {
            ++i;
            continue;
        }
        switch (strFormat[i + 1]) {
        case 'Y': reader.readDigits(year, 4); break;
        case 'y':
            reader.readDigits(year, 2);
            // %y pivots at 69: "68" gives 2068 and "69" gives 1969. The sum is saturated because
            // year may already hold a large value.
            year = static_cast<int32_t>(LenientReader::saturate(int64_t{year} + (year < 69 ? 2000 : 1900)));
            break;
        case 'm': reader.readDigits(month, 2); break;
        case 'b':
        case 'B': month = monthFromName(reader.readWord()); break;
        case 'd': reader.readDigits(day, 2); break;
        case 'H':
        case 'I': reader.readDigits(hour, 2); break;
        case 'M': reader.readDigits(minute, 2); break;
        case 'S': reader.readDigits(second, 2); break;
        case 'p':
        case 'P': hour = applyDesignator(reader.readWord(), hour); break;
        // Unknown conversions consume no input.
        default: break;
        }
        i += 2;
    }
    set(year, month, day, hour, minute, second, 0);
    return true;
}

int64_t DateTime::toTimestamp(int nMode) const
{
    // The time of day is computed in 64 bits, so out-of-range hours cannot overflow int32.
    const int64_t seconds = int64_t{getHour()} * 3600 + int64_t{getMinute()} * 60 + getSecond();
    int64_t t = seconds * 1000000 + getMicrosecond();
    if (nMode == 1) t -= unixEpochOffset;
    // An all-zero date returns only the time of day, after the mode 1 shift above.
    if (getYear() == 0 && getMonth() == 0 && getDay() == 0) return t;

    // Years are counted from March so the leap day falls at their end. January and February belong
    // to the previous year as months 10 and 11.
    int64_t month = int64_t{getMonth()} - 3;
    int64_t year = getYear();
    if (month < 0) {
        month += 12;
        year -= 1;
    }
    // Worked example for 1 January 1970: month 10 of 1969 gives 1 + 719177 + 306 + 1721117 =
    // 2440601. The Gregorian step below subtracts 19 - 4 - 2 = 13, giving 2440588, so mode 1
    // returns 0.
    int64_t julianDay = getDay() + floorToInt(static_cast<double>(year) * 365.25) +
                        floorToInt(static_cast<double>(month) * 30.6 + 0.5) + 1721117;
    // From 15 October 1582 on the calendar is Gregorian.
    if (julianDay > 2299170) {
        const float y = static_cast<float>(year);
        julianDay -= floorToInt(y / 100.0) - floorToInt(y / 400.0) - 2;
    }
    return wrappingAdd(t, wrappingMultiply(julianDay, microsecondsPerDay));
}

void DateTime::fromTimestamp(int64_t nTimestamp, int nMode)
{
    // Mode 1 shifts a Unix count back so that it counts from Julian day 0.
    const int64_t t = nMode == 1 ? wrappingAdd(nTimestamp, unixEpochOffset) : nTimestamp;
    // Whole days come from truncating division; the remainder below gives the time of day.
    int64_t julianDay = static_cast<int32_t>(t / microsecondsPerDay);
    // Above the Gregorian switch, the Gregorian day number is moved to the count the March-based
    // formulas below use.
    if (julianDay > 2299160) {
        const float days = static_cast<float>(julianDay - 1721119);
        julianDay += floorToInt(days / 36524.25) - floorToInt(days / 146097.0) - 2;
    }
    julianDay -= 1721117;
    // Inverse trace for 2440588: the step above adds 19 - 4 - 2 = 13, giving 2440601, and minus
    // 1721117 leaves 719484. That yields year 1969 with 307 days left, month 10, and day 307 - 306
    // = 1, which becomes 1 January 1970.
    int64_t year = floorToInt((static_cast<double>(julianDay) - 0.2) / 365.25);
    julianDay -= floorToInt(static_cast<double>(year) * 365.25);
    int64_t month = floorToInt((static_cast<double>(julianDay) - 0.5) / 30.6);
    const int64_t day = julianDay - floorToInt(static_cast<double>(month) * 30.6 + 0.5);
    month += 3;
    // Months 13 and 14 are January and February of the next year.
    if (month > 12) {
        month -= 12;
        year += 1;
    }
    // Example: 45296000000 microseconds into a day gives 12:34:56.000000.
    const int64_t rest = t % microsecondsPerDay;
    set(static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day),
        static_cast<int32_t>(rest / 3600000000LL), static_cast<int32_t>((rest / 60000000) % 60),
        static_cast<int32_t>((rest / 1000000) % 60), static_cast<int32_t>(rest % 1000000));
}

// ------------------------------------------------------------- equality

bool operator==(const Date& oLeft, const Date& oRight)
{
    return oLeft.getDay() == oRight.getDay() && oLeft.getMonth() == oRight.getMonth() &&
           oLeft.getYear() == oRight.getYear();
}
bool operator!=(const Date& oLeft, const Date& oRight) { return !(oLeft == oRight); }

bool operator==(const Time& oLeft, const Time& oRight)
{
    // Fields are compared as stored, without normalisation, so 24:00:00 differs from 00:00:00.
    return oLeft.getHour() == oRight.getHour() && oLeft.getMinute() == oRight.getMinute() &&
           oLeft.getSecond() == oRight.getSecond() &&
           oLeft.getMicrosecond() == oRight.getMicrosecond();
}
bool operator!=(const Time& oLeft, const Time& oRight) { return !(oLeft == oRight); }

bool operator==(const DateTime& oLeft, const DateTime& oRight)
{
    // Both parts must match, microseconds included.
    return static_cast<const Date&>(oLeft) == static_cast<const Date&>(oRight) &&
           static_cast<const Time&>(oLeft) == static_cast<const Time&>(oRight);
}
bool operator!=(const DateTime& oLeft, const DateTime& oRight) { return !(oLeft == oRight); }

// ------------------------------------------------------------ formatting

std::string formatTm(std::tm& oTm, const std::string& strFormat)
{
    if (strFormat.empty()) return std::string();
    checkPattern(strFormat);
    // The shifts below would overflow int otherwise: tm_year must stay at least INT_MIN after
    // subtracting 1900, and tm_mon after subtracting 1.
    if (oTm.tm_year < INT_MIN + 1900 || oTm.tm_mon == INT_MIN) {
        throw std::out_of_range("Date out of range for formatting");
    }
    oTm.tm_year -= 1900;
    oTm.tm_mon -= 1;
    // Runs after the shift, because timegm expects the tm bases.
    fillWeekdayAndYearDay(oTm);
    return formatWithLibrary(oTm, strFormat);
}

// ---------------------------------------------------------------- clocks

namespace {

// The broken-down fields plus the sub-second part, which std::tm cannot hold.
struct ClockReading {
    std::tm fields;
    int32_t microsecond;
};

// The clock is read to the millisecond, as the values it fills have always
// carried it.
ClockReading readClock(bool bLocal)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    ClockReading reading{};
    const time_t seconds = now.tv_sec;
    // localtime_r applies the process time zone; gmtime_r gives UTC for the System functions.
    if (bLocal) {
        ::localtime_r(&seconds, &reading.fields);
    } else {
        ::gmtime_r(&seconds, &reading.fields);
    }
    // Example: 123456789 ns becomes 123 ms, stored as 123000 microseconds.
    reading.microsecond = static_cast<int32_t>(now.tv_nsec / 1000000) * 1000;
    return reading;
}

DateTime clockDateTime(bool bLocal)
{
    const ClockReading r = readClock(bLocal);
    // Converts back to a full year and a 1-based month.
    return DateTime(r.fields.tm_year + 1900, r.fields.tm_mon + 1, r.fields.tm_mday,
                    r.fields.tm_hour, r.fields.tm_min, r.fields.tm_sec, r.microsecond);
}

} // namespace

// Date and Time results are the matching base of the DateTime, so each call reads the clock once.
Date getCurrentLocalDate() { return clockDateTime(true); }
Time getCurrentLocalTime() { return clockDateTime(true); }
DateTime getCurrentLocalDateTime() { return clockDateTime(true); }
Date getCurrentSystemDate() { return clockDateTime(false); }
Time getCurrentSystemTime() { return clockDateTime(false); }
DateTime getCurrentSystemDateTime() { return clockDateTime(false); }

} // namespace datetime
} // namespace tessil
