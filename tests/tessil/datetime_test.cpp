/*
 * Tests the tessil::datetime Date, Time and DateTime values through their formatting, parsing,
 * timestamp and clock functions, comparing each result with a fixed expectation. Formatting must
 * stay in English and print the fields as given under any process time zone or locale. The guards
 * in the anonymous namespace change TZ or LOCPATH only for the scope of one test and restore them
 * in their destructors. Timestamp tests pin two counting origins, chosen by the argument of
 * toTimestamp and fromTimestamp, and walk every calendar day from year 1 to 9999 to check round
 * trips across the Julian to Gregorian change.
 */
#include <tessil/datetime/datetime.h>

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <langinfo.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

using tessil::datetime::Date;
using tessil::datetime::DateTime;
using tessil::datetime::Time;

namespace {

// Sets an environment variable for the lifetime of the guard and restores
// the previous value; TZ changes are handed to the C library at once.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const char* value) : m_name(name)
    {
        // The text behind the getenv pointer may be replaced by the next setenv, so it is copied
        // into m_previous first; m_hadValue keeps "was unset" apart from "was empty".
        const char* previous = std::getenv(name);
        m_hadValue = previous != nullptr;
        if (m_hadValue) m_previous = previous;
        ::setenv(name, value, 1);
        ::tzset();
    }
    // tzset runs after either branch so that the C library drops the test zone before any later
    // test reads local time.
    ~EnvironmentGuard()
    {
        if (m_hadValue) {
            ::setenv(m_name.c_str(), m_previous.c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
        ::tzset();
    }

private:
    std::string m_name;
    bool m_hadValue = false;
    std::string m_previous;
};

class TimeZoneGuard : public EnvironmentGuard {
public:
    // Fixes the variable to TZ, so every use also reruns tzset through the base constructor.
    explicit TimeZoneGuard(const char* zone) : EnvironmentGuard("TZ", zone) {}
};

// Central European time with daylight saving; needs no zone database.
const char* const zoneWithDaylightSaving = "CET-1CEST,M3.5.0,M10.5.0/3";

// Returns the invalid_argument message, or "(no error)" when nothing is thrown, so a failing
// expectation shows the text that came back rather than only a missing exception; other exception
// types pass through.
std::string formatError(const std::string& pattern)
{
    try {
        Date(2024, 2, 29).format(pattern);
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
    return "(no error)";
}

bool isJulianLeapYear(int year) { return year % 4 == 0; }
bool isGregorianLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Uses the Julian leap rule before 1582 and the Gregorian rule from 1582 on; month must be 1..12.
// For example, 1500 gives February 29 days because it is divisible by 4, while 1900 gives 28
// because it is divisible by 100 but not by 400.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year < 1582 ? isJulianLeapYear(year) : isGregorianLeapYear(year);
    return month == 2 && leap ? 29 : days[month - 1];
}

// When ok is false, expected is ignored and the value must stay at its starting state.
template <typename Value>
struct ParseCase {
    const char* text;
    bool ok;
    Value expected;
};

// A refused text leaves the value as it was.
template <typename Value, std::size_t N>
void expectParses(const ParseCase<Value> (&cases)[N], const Value& initial)
{
    // Each case starts from a fresh copy of initial, so no case sees a value left behind by the
    // one before.
    for (const ParseCase<Value>& c : cases) {
        Value value = initial;
        EXPECT_EQ(value.parse(c.text), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.expected : initial) << c.text;
    }
}

} // namespace

// %j counts from 1, so 29 February is 31 + 29 = 060, and %w counts Sunday as 0, giving 4 for
// Thursday. %c and %X print whole seconds and drop the 999999 microseconds, and %x uses a
// two-digit year. With %#, 5 March gives day 31 + 29 + 5 = 65 without padding.
TEST(DateTimeFormatTest, Conversions)
{
    struct Case {
        DateTime value;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {DateTime(2024, 2, 29, 0, 0, 0, 0), "%d.%m.%Y", "29.02.2024"},
        {DateTime(2024, 2, 29, 0, 0, 0, 0), "%A", "Thursday"},
        {DateTime(2024, 2, 29, 0, 0, 0, 0), "%a %b %B %j %w", "Thu Feb February 060 4"},
        {DateTime(2024, 2, 29, 13, 45, 30, 999999), "%c", "Thu Feb 29 13:45:30 2024"},
        {DateTime(2024, 2, 29, 13, 45, 30, 0), "%x %X", "02/29/24 13:45:30"},
        {DateTime(2024, 2, 29, 13, 5, 9, 0), "%I:%M:%S %p", "01:05:09 PM"},
        {DateTime(2024, 2, 29, 0, 0, 0, 0), "%y %U %W", "24 08 09"},
        {DateTime(2024, 2, 29, 0, 0, 0, 0), "%%d 100%%", "%d 100%"},
        {DateTime(2024, 2, 29, 0, 0, 0, 0), "no conversion", "no conversion"},
        // "%#" drops leading zeros of numbers and is ignored elsewhere.
        {DateTime(2024, 3, 5, 7, 8, 9, 0), "%#d.%#m.%#y %#H:%#M:%#S %#j", "5.3.24 7:8:9 65"},
        {DateTime(2024, 3, 5, 7, 8, 9, 0), "%#A %#b %#p", "Tuesday Mar AM"},
        // Fields are printed as they are, out of range or not.
        {DateTime(2024, 2, 31, 0, 0, 0, 0), "%d.%m.%Y", "31.02.2024"},
        {DateTime(1, 1, 1, 0, 0, 0, 0), "%Y-%m-%d", "1-01-01"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.format(c.pattern), c.expected) << c.pattern;
    }
}

// A Date carries no time of day, so hour, minute and second print as zeros.
TEST(DateTimeFormatTest, DateFormatsMidnight)
{
    EXPECT_EQ(Date(2024, 2, 29).format("%d.%m.%Y %H:%M:%S"), "29.02.2024 00:00:00");
}

// Every listed pattern, "%%Z" included, makes format throw invalid_argument, and the message ends
// in the whole pattern, not just the offending conversion.
TEST(DateTimeFormatTest, RefusedPatternsThrowWithThePattern)
{
    const char* const patterns[] = {"%Z", "%e", "%%Z", "%d %z", "%F", "%T", "50%",
                                    "%#", "%#Z", "%#%", "%#-"};
    for (const char* pattern : patterns) {
        EXPECT_EQ(formatError(pattern), std::string("Invalid format string: ") + pattern)
            << pattern;
    }
}

// An empty pattern gives empty text, without throwing, for all three value types and for formatTm.
TEST(DateTimeFormatTest, EmptyPatternGivesEmptyText)
{
    EXPECT_EQ(DateTime(2024, 2, 29, 1, 2, 3, 4).format(""), "");
    EXPECT_EQ(Date(2024, 2, 29).format(""), "");
    EXPECT_EQ(Time(1, 2, 3, 4).format(""), "");
    std::tm record{};
    EXPECT_EQ(tessil::datetime::formatTm(record, ""), "");
}

// formatTm takes a full year and a month counted from 1, and writes the C form back into the
// record. Here 2024 becomes tm_year 124 and month 2 becomes tm_mon 1. It also fills tm_wday 4
// (Thursday) and tm_yday 59, which counts from 0: 31 + 28 days precede the date.
TEST(DateTimeFormatTest, FormatTmFillsTheRecord)
{
    std::tm record{};
    record.tm_year = 2024;
    record.tm_mon = 2;
    record.tm_mday = 29;
    record.tm_hour = 13;
    record.tm_isdst = -1;
    EXPECT_EQ(tessil::datetime::formatTm(record, "%d.%m.%Y %H"), "29.02.2024 13");
    EXPECT_EQ(record.tm_year, 124);
    EXPECT_EQ(record.tm_mon, 1);
    EXPECT_EQ(record.tm_mday, 29);
    EXPECT_EQ(record.tm_hour, 13);
    EXPECT_EQ(record.tm_wday, 4);
    EXPECT_EQ(record.tm_yday, 59);
}

TEST(DateTimeFormatTest, ValueIsKeptInEveryTimeZone)
{
    // 02:30 on that day does not exist in this zone; a local-time
    // normalisation would move it to 03:30.
    TimeZoneGuard zone(zoneWithDaylightSaving);
    EXPECT_EQ(DateTime(2024, 3, 31, 2, 30, 0, 0).format("%H:%M"), "02:30");
    // On 27 October the zone's clocks go back, so 02:30 occurs twice; the text and the weekday
    // still come from the fields alone.
    EXPECT_EQ(DateTime(2024, 10, 27, 2, 30, 0, 0).format("%d.%m.%Y %H:%M %A"),
              "27.10.2024 02:30 Sunday");
    // 31 March 2024 is day 31 + 29 + 31 = 91 of the year.
    EXPECT_EQ(Date(2024, 3, 31).format("%A %j"), "Sunday 091");
}

// Runs only when a German LC_TIME can be set. Cleanup comes before GTEST_SKIP, which returns from
// the test, so a skipped run leaves no locale, LOCPATH or temporary folder behind.
TEST(DateTimeFormatTest, IndependentOfTheProcessLocale)
{
    // Hosts often carry no locale but C; then one is compiled into a
    // temporary folder when the locale sources are there. The C library
    // remembers a failed lookup per folder, so the folder is only searched
    // once the locale is in it.
    const std::string previous = std::setlocale(LC_TIME, nullptr);
    const char* const name = "de_DE.UTF-8";
    // The process id keeps the folders of test processes running at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("datetime_locale_" + std::to_string(::getpid()));
    std::unique_ptr<EnvironmentGuard> path;
    // localedef runs only when the locale cannot be set directly. Its output is discarded, and a
    // nonzero exit just lets the test skip.
    if (std::setlocale(LC_TIME, name) == nullptr) {
        std::filesystem::create_directories(folder);
        const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / name).string() +
                                    "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            // LOCPATH is set only after a successful compile, and resetting the guard below unsets
            // it again.
            path = std::make_unique<EnvironmentGuard>("LOCPATH", folder.c_str());
        }
    }
    const bool switched = std::setlocale(LC_TIME, name) != nullptr;
    // Read only while the German locale is active; DAY_5 is the fifth day counted from Sunday.
    const std::string native = switched ? ::nl_langinfo(DAY_5) : "";
    // The text is formatted while the German locale is still in effect, which is the situation
    // under test.
    const std::string text = Date(2024, 2, 29).format("%A %B %c");
    // The locale is switched back before LOCPATH and the folder it was loaded from go away.
    std::setlocale(LC_TIME, previous.c_str());
    path.reset();
    std::filesystem::remove_all(folder);
    if (!switched) GTEST_SKIP() << "no German locale available";
    EXPECT_EQ(native, "Donnerstag");  // the locale is really in effect
    EXPECT_EQ(text, "Thursday February Thu Feb 29 00:00:00 2024");
}

// The smallest int32 year or month makes format throw out_of_range; large and negative years print
// as plain signed numbers.
TEST(DateTimeFormatTest, UnrepresentableYearIsRefusedWithoutOverflow)
{
    EXPECT_THROW(Date(std::numeric_limits<int32_t>::min(), 1, 1).format("%Y"), std::out_of_range);
    EXPECT_THROW(Date(2024, std::numeric_limits<int32_t>::min(), 1).format("%Y"),
                 std::out_of_range);
    // Years far out of the calendar still print.
    EXPECT_EQ(Date(std::numeric_limits<int32_t>::max(), 1, 1).format("%Y"), "2147483647");
    EXPECT_EQ(Date(-44, 3, 15).format("%Y-%m-%d"), "-44-03-15");
}

// Time carries no date, so format fills in today's local date. Reading the date before and after
// accepts either day when the test runs across midnight.
TEST(DateTimeFormatTest, TimeFormatsOnTodaysDate)
{
    const Date before = tessil::datetime::getCurrentLocalDate();
    const std::string text = Time(13, 45, 30, 0).format("%H:%M:%S %d.%m.%Y");
    const Date after = tessil::datetime::getCurrentLocalDate();
    EXPECT_TRUE(text == "13:45:30 " + before.format("%d.%m.%Y") ||
                text == "13:45:30 " + after.format("%d.%m.%Y"))
        << text;
}

// Only dd.mm.yyyy or yyyy.mm.dd is accepted, with exactly two digits for day and month, four for
// the year, day 1..31, month 1..12 and no surrounding blanks. The starting value 1111-11-11
// differs from every expected result, so a refused text that still wrote a field would be noticed.
TEST(DateTimeParseTest, DateForms)
{
    const ParseCase<Date> cases[] = {
        {"29.02.2024", true, Date(2024, 2, 29)},
        {"2024.02.29", true, Date(2024, 2, 29)},
        {"31.02.2024", true, Date(2024, 2, 31)},  // no month-length check
        {"01.12.9999", true, Date(9999, 12, 1)},
        {"01.01.0000", true, Date(0, 1, 1)},
        {"2024-02-29", false, Date()},
        {"1.2.2024", false, Date()},
        {"29.02.20245", false, Date()},
        {"29.02.24", false, Date()},
        {"29.13.2024", false, Date()},
        {"00.01.2024", false, Date()},
        {"32.01.2024", false, Date()},
        {"29.00.2024", false, Date()},
        {"29.02.2024.", false, Date()},
        {"29..2024", false, Date()},
        {" 29.02.2024", false, Date()},
        {"29.02.2O24", false, Date()},
        {"", false, Date()},
    };
    expectParses(cases, Date(1111, 11, 11));
}

// Only HH:MM:SS with two digits each is accepted, with hours 0..23 and minutes and seconds 0..59.
// The starting microseconds 11 also show that an accepted text sets microseconds to 0.
TEST(DateTimeParseTest, TimeForms)
{
    const ParseCase<Time> cases[] = {
        {"23:59:59", true, Time(23, 59, 59, 0)},
        {"00:00:00", true, Time(0, 0, 0, 0)},
        {"24:00:00", false, Time()},
        {"12:60:00", false, Time()},
        {"12:00:60", false, Time()},
        {"7:05:00", false, Time()},
        {"07:05", false, Time()},
        {"07:05:00:00", false, Time()},
        {"07.05.00", false, Time()},
        {"07:05:00 ", false, Time()},
        {"", false, Time()},
    };
    expectParses(cases, Time(11, 11, 11, 11));
}

// Every one of these inputs makes the two-argument parse return true. Fields the format does not
// reach end up 0, not their starting values. Names match regardless of case, %y maps 69 to 1969
// and 68 to 2068, and 12 AM gives hour 0. Unknown conversions, unmatched names and a trailing "%"
// are passed over.
TEST(DateTimeParseTest, LenientReader)
{
    struct Case {
        const char* format;
        const char* text;
        DateTime expected;
    };
    const int32_t max = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"%d %b %y %I:%M %p", "03 Mar 24 10:15 PM", DateTime(2024, 3, 3, 22, 15, 0, 0)},
        {"%I:%M %p", "12:05 AM", DateTime(0, 0, 0, 0, 5, 0, 0)},
        {"%I:%M %p", "12:05 pm", DateTime(0, 0, 0, 12, 5, 0, 0)},
        {"%I:%M %P", "11:05, xm", DateTime(0, 0, 0, -1, 5, 0, 0)},
        {"%Y-%m-%d %H:%M:%S", "2024-02-29 13:45:30", DateTime(2024, 2, 29, 13, 45, 30, 0)},
        {"%Y%m%d%H%M%S", "20240229134530", DateTime(2024, 2, 29, 13, 45, 30, 0)},
        {"%d. %B %Y", "29. FEBRUARY 2024", DateTime(2024, 2, 29, 0, 0, 0, 0)},
        {"%B", "may", DateTime(0, 5, 0, 0, 0, 0, 0)},
        {"%b", "Sept", DateTime()},
        {"%b %d", "M\xC3\xA4rz 5", DateTime(0, 0, 5, 0, 0, 0, 0)},  // UTF-8 is no letter
        {"%y", "69", DateTime(1969, 0, 0, 0, 0, 0, 0)},
        {"%y", "68", DateTime(2068, 0, 0, 0, 0, 0, 0)},
        {"%Y-%m-%d", "2024", DateTime(2024, 0, 0, 0, 0, 0, 0)},
        {"%Q %d", "7", DateTime(0, 0, 7, 0, 0, 0, 0)},
        {"%d%", "7", DateTime(0, 0, 7, 0, 0, 0, 0)},
        {"%Y%Y%Y", "2024 2024 2024", DateTime(max, 0, 0, 0, 0, 0, 0)},  // saturates
        {"", "2024", DateTime()},
        {"%Y", "", DateTime()},
    };
    for (const Case& c : cases) {
        // Nonzero starting fields show that parse resets the fields it does not read.
        DateTime value(1, 2, 3, 4, 5, 6, 7);
        EXPECT_TRUE(value.parse(c.format, c.text)) << c.format;
        EXPECT_EQ(value, c.expected) << c.format << " / " << c.text;
    }
}

// Mode 1 counts microseconds from 1970-01-01 and mode 0 from 1 January of year -4712. The two
// origins are 2440588 days of 86400000000 microseconds apart, which is 210866803200000000.
// All-zero date fields count as the mode 0 origin, but fromTimestamp maps that count back to year
// -4712, not to the zero fields.
TEST(DateTimeTimestampTest, KnownCounts)
{
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 0).toTimestamp(1), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0, 0).toTimestamp(0), 210866803200000000LL);
    EXPECT_EQ(DateTime(2024, 2, 29, 13, 45, 30, 123456).toTimestamp(1), 1709214330123456LL);
    EXPECT_EQ(DateTime(0, 0, 0, 1, 0, 0, 0).toTimestamp(0), 3600000000LL);
    EXPECT_EQ(DateTime(0, 0, 0, 1, 0, 0, 0).toTimestamp(1), 3600000000LL - 210866803200000000LL);
    // Julian day 0 is 1 January 4713 before Christ (year -4712).
    EXPECT_EQ(DateTime(-4712, 1, 1, 0, 0, 0, 0).toTimestamp(0), 0);

    DateTime value;
    value.fromTimestamp(1709214330123456LL, 1);
    EXPECT_EQ(value, DateTime(2024, 2, 29, 13, 45, 30, 123456));
    value.fromTimestamp(0, 1);
    EXPECT_EQ(value, DateTime(1970, 1, 1, 0, 0, 0, 0));
    value.fromTimestamp(3600000000LL, 0);
    EXPECT_EQ(value, DateTime(-4712, 1, 1, 1, 0, 0, 0));
}

TEST(DateTimeTimestampTest, GregorianReformSkipsTenDays)
{
    // In the count, 4 and 15 October 1582 are consecutive days, exactly one day of microseconds
    // apart.
    const int64_t lastJulian = DateTime(1582, 10, 4, 0, 0, 0, 0).toTimestamp(0);
    const int64_t firstGregorian = DateTime(1582, 10, 15, 0, 0, 0, 0).toTimestamp(0);
    EXPECT_EQ(firstGregorian - lastJulian, 86400000000LL);
}

// For each valid day, 23:59:58.999999 must come back unchanged through mode 0, and each midnight
// must lie exactly one day after the one before. This catches gaps or overlaps at month, year and
// calendar boundaries. Starting at 31 December of year 0 checks 1 January of year 1 as well, and
// the loop stops after five failures.
TEST(DateTimeTimestampTest, EveryDayFromYearOneTo9999RoundTrips)
{
    const int64_t day = 86400000000LL;
    int64_t previous = DateTime(0, 12, 31, 0, 0, 0, 0).toTimestamp(0);
    int failures = 0;
    for (int year = 1; year <= 9999 && failures < 5; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int d = 1; d <= daysInMonth(year, month); ++d) {
                // The ten dates dropped by the reform are no valid days, so they are neither
                // round-tripped nor counted as a step.
                if (year == 1582 && month == 10 && d > 4 && d < 15) continue;
                const DateTime value(year, month, d, 23, 59, 58, 999999);
                const int64_t count = value.toTimestamp(0);
                DateTime back;
                back.fromTimestamp(count, 0);
                const int64_t midnight = DateTime(year, month, d, 0, 0, 0, 0).toTimestamp(0);
                if (back != value || midnight - previous != day) {
                    ADD_FAILURE() << year << "-" << month << "-" << d << " gives "
                                  << back.getYear() << "-" << back.getMonth() << "-"
                                  << back.getDay();
                    ++failures;
                }
                // Updated even after a failure, so a wrong day is reported once and not again at
                // the next day.
                previous = midnight;
            }
        }
    }
}

TEST(DateTimeTimestampTest, ExtremeFieldsDoNotOverflow)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    // Only the absence of undefined behaviour matters here.
    DateTime(max, max, max, max, max, max, max).toTimestamp(1);
    DateTime(min, min, min, min, min, min, min).toTimestamp(1);
    // Covers both ends of int64 in mode 1 and the lower end in mode 0.
    DateTime value;
    value.fromTimestamp(std::numeric_limits<int64_t>::max(), 1);
    value.fromTimestamp(std::numeric_limits<int64_t>::min(), 1);
    value.fromTimestamp(std::numeric_limits<int64_t>::min(), 0);
}

// Each entry of different changes exactly one field by one, so equality must compare all seven
// fields; Date(value) keeps only the date part.
TEST(DateTimeValueTest, ConstructionAndEquality)
{
    const DateTime value(2024, 2, 29, 13, 45, 30, 123456);
    EXPECT_EQ(value.getYear(), 2024);
    EXPECT_EQ(value.getMonth(), 2);
    EXPECT_EQ(value.getDay(), 29);
    EXPECT_EQ(value.getHour(), 13);
    EXPECT_EQ(value.getMinute(), 45);
    EXPECT_EQ(value.getSecond(), 30);
    EXPECT_EQ(value.getMicrosecond(), 123456);
    EXPECT_EQ(DateTime(), DateTime(0, 0, 0, 0, 0, 0, 0));

    const DateTime different[] = {
        DateTime(2025, 2, 29, 13, 45, 30, 123456), DateTime(2024, 3, 29, 13, 45, 30, 123456),
        DateTime(2024, 2, 28, 13, 45, 30, 123456), DateTime(2024, 2, 29, 14, 45, 30, 123456),
        DateTime(2024, 2, 29, 13, 46, 30, 123456), DateTime(2024, 2, 29, 13, 45, 31, 123456),
        DateTime(2024, 2, 29, 13, 45, 30, 123457),
    };
    for (const DateTime& other : different) {
        EXPECT_NE(value, other) << other.format("%c") << " " << other.getMicrosecond();
        EXPECT_FALSE(value == other);
    }
    DateTime copy;
    copy.set(2024, 2, 29, 13, 45, 30, 123456);
    EXPECT_EQ(copy, value);
    EXPECT_EQ(Date(2024, 2, 29), Date(value));
    EXPECT_NE(Time(1, 2, 3, 4), Time(1, 2, 3, 5));
}

// Cut to whole seconds, the system clock must lie between two std::time reads taken around it. Its
// microseconds are multiples of 1000, so it has at most millisecond precision.
TEST(DateTimeClockTest, SystemClockFollowsTheEpoch)
{
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const DateTime now = tessil::datetime::getCurrentSystemDateTime();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    const int64_t seconds = now.toTimestamp(1) / 1000000;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_EQ(now.getMicrosecond() % 1000, 0);
}

// Local minus system time must be five hours within two seconds, which allows for the two clocks
// being read at different moments.
TEST(DateTimeClockTest, LocalClockFollowsTheTimeZone)
{
    TimeZoneGuard zone("XST-5");  // always five hours ahead of UTC
    const int64_t system = tessil::datetime::getCurrentSystemDateTime().toTimestamp(1);
    const int64_t local = tessil::datetime::getCurrentLocalDateTime().toTimestamp(1);
    const int64_t offset = (local - system) / 1000000;
    EXPECT_GE(offset, 5 * 3600 - 2);
    EXPECT_LE(offset, 5 * 3600 + 2);

    const Date localDate = tessil::datetime::getCurrentLocalDate();
    const Time localTime = tessil::datetime::getCurrentLocalTime();
    // Only plausibility is checked for these getters, since their exact values depend on when the
    // test runs.
    EXPECT_NE(localDate, Date());
    EXPECT_EQ(Date(tessil::datetime::getCurrentSystemDateTime()).getYear() > 1970, true);
    EXPECT_EQ(localTime.getMicrosecond() % 1000, 0);
}
