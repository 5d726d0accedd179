/*
 * Table-driven checks of tessil::strings conversions between text and numbers for each integer
 * width, float, double and bool, plus exact decimal comparison and extraction of whole-number
 * digits. checkConversions sends every row through the named out-parameter form, the named value
 * form, the is-test and the generic to/is templates. Each form is called with both a C string and
 * a std::string, so all of them must agree. The tables fix how signs, blanks, leading zeros,
 * separators, special values and range limits are treated. A locale test builds a decimal-comma
 * locale to show that parsing and printing keep the point and leave the caller's locale in effect.
 */
#include <tessil/strings/strings.h>

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace strings = tessil::strings;

// One table row: the text, whether conversion must succeed, and the value expected when it does.
template <typename T>
struct Case {
    const char* text;
    bool ok;
    T value;
};

/// Checks every form of one conversion (named, generic; std::string and
/// NUL-terminated text) against a table. A failed conversion must leave the
/// target at 42 and give 0 from the value form.
template <typename T, typename Convert, typename Value, typename Test>
void checkConversions(const std::vector<Case<T>>& cases, Convert convert, Value value_of, Test test)
{
    for (const Case<T>& c : cases) {
        const std::string text = c.text;
        // 42 is preset so that a failed conversion that wrote to its target is noticed.
        T from_text = T(42);
        T from_string = T(42);
        T generic = T(42);
        EXPECT_EQ(convert(c.text, from_text), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(convert(text, from_string), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(strings::to(text, generic), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(test(c.text), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(test(text), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(strings::is<T>(c.text), c.ok) << '"' << c.text << '"';
        // On failure the out-parameter forms must keep the preset 42, while the value forms must
        // return 0.
        const T expected = c.ok ? c.value : T(42);
        EXPECT_EQ(from_text, expected) << '"' << c.text << '"';
        EXPECT_EQ(from_string, expected) << '"' << c.text << '"';
        EXPECT_EQ(generic, expected) << '"' << c.text << '"';
        const T expected_value = c.ok ? c.value : T(0);
        EXPECT_EQ(value_of(c.text), expected_value) << '"' << c.text << '"';
        EXPECT_EQ(value_of(text), expected_value) << '"' << c.text << '"';
        EXPECT_EQ(strings::to<T>(text), expected_value) << '"' << c.text << '"';
    }
}

// Token pasting turns Name into the toName and isName functions. Each lambda takes const auto&, so
// the same lambda serves the const char* call and the std::string call inside checkConversions.
#define CHECK_CONVERSIONS(Name, Type, cases)                                               \
    checkConversions<Type>(                                                                \
        cases, [](const auto& text, Type& value) { return strings::to##Name(text, value); }, \
        [](const auto& text) { return strings::to##Name(text); },                          \
        [](const auto& text) { return strings::is##Name(text); })

TEST(StringsConversionTest, Int8)
{
    // A leading blank and a plus sign are accepted, and leading zeros as in "007" are fine. A
    // trailing blank, hex, a decimal point, a lone sign or a doubled sign make the row fail.
    const std::vector<Case<std::int8_t>> cases = {
        {"127", true, 127}, {"-128", true, -128}, {"128", false, 0}, {"-129", false, 0},
        {" 5", true, 5},    {"5 ", false, 0},     {"+5", true, 5},   {"0x10", false, 0},
        {"", false, 0},     {"-", false, 0},      {"  ", false, 0},  {"1.0", false, 0},
        {"+-1", false, 0},  {"007", true, 7},
    };
    CHECK_CONVERSIONS(Int8, std::int8_t, cases);
}

TEST(StringsConversionTest, Int16)
{
    const std::vector<Case<std::int16_t>> cases = {
        {"32767", true, 32767}, {"-32768", true, -32768}, {"32768", false, 0},
        {"-32769", false, 0},   {"\t-12", true, -12},    {"12a", false, 0},
    };
    CHECK_CONVERSIONS(Int16, std::int16_t, cases);
}

TEST(StringsConversionTest, Int32)
{
    // Both 32-bit limits succeed exactly, one step beyond either fails, and a 23-digit text fails
    // instead of wrapping. "-0" reads as 0.
    const std::vector<Case<std::int32_t>> cases = {
        {"2147483647", true, 2147483647},
        {"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"0", true, 0},
        {"-0", true, 0},
    };
    CHECK_CONVERSIONS(Int32, std::int32_t, cases);
}

TEST(StringsConversionTest, Int64OnlyTheExactLimitTextsSucceed)
{
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    // Near the 64-bit limits, only the plain spellings succeed. A leading zero or a leading blank
    // before the 19 digits is refused, although a blank before a short number such as " -5" is
    // accepted. Texts one past a limit, or far above it, fail.
    const std::vector<Case<std::int64_t>> cases = {
        {"9223372036854775807", true, max},
        {"+9223372036854775807", true, max},
        {"-9223372036854775808", true, min},
        {"9223372036854775806", true, max - 1},
        {"-9223372036854775807", true, min + 1},
        {"09223372036854775807", false, 0},
        {" 9223372036854775807", false, 0},
        {" -9223372036854775808", false, 0},
        {"-09223372036854775808", false, 0},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"9999999999999999997", false, 0},
        {"-9999999999999999998", false, 0},
        {"+-9223372036854775808", false, 0},
        {" -5", true, -5},
        {"-0", true, 0},
        {"", false, 0},
    };
    CHECK_CONVERSIONS(Int64, std::int64_t, cases);
}

TEST(StringsConversionTest, UInt8AndUInt16)
{
    // For 8 bits, "-0" is accepted as 0, but any other negative text fails, with or without a
    // leading blank.
    const std::vector<Case<std::uint8_t>> cases8 = {
        {"255", true, 255}, {"256", false, 0}, {"-0", true, 0},  {"-1", false, 0},
        {" -5", false, 0},  {" 7", true, 7},   {"+8", true, 8},  {"-256", false, 0},
    };
    CHECK_CONVERSIONS(UInt8, std::uint8_t, cases8);

    // The 16-bit rows repeat the rules: "-0" is accepted, and a negative number after a newline is
    // still refused.
    const std::vector<Case<std::uint16_t>> cases16 = {
        {"65535", true, 65535}, {"65536", false, 0}, {"-0", true, 0},
        {"-1", false, 0},       {"\n-1", false, 0},  {"-65535", false, 0},
    };
    CHECK_CONVERSIONS(UInt16, std::uint16_t, cases16);
}

TEST(StringsConversionTest, UInt32RefusesNegativeNumbers)
{
    // Negative texts fail even when their magnitude fits, such as "-4294967295". Only "-0" is
    // accepted.
    const std::vector<Case<std::uint32_t>> cases = {
        {"4294967295", true, 4294967295U},
        {"4294967296", false, 0},
        {"-0", true, 0},
        {"-1", false, 0},
        {" -5", false, 0},
        // Wraps around to 1 in the reader.
        {"-18446744073709551615", false, 0},
        {"-4294967295", false, 0},
        {"42", true, 42},
    };
    CHECK_CONVERSIONS(UInt32, std::uint32_t, cases);
}

TEST(StringsConversionTest, UInt64)
{
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    // Unlike the narrower unsigned types, 64 bits refuse "-0" as well. A leading zero or leading
    // blank before the full 20 digits is refused, while " 5" is accepted.
    const std::vector<Case<std::uint64_t>> cases = {
        {"18446744073709551615", true, max},
        {"+18446744073709551615", true, max},
        {"18446744073709551614", true, max - 1},
        {"18446744073709551616", false, 0},
        {"018446744073709551615", false, 0},
        {" 18446744073709551615", false, 0},
        {"-0", false, 0},
        {"-1", false, 0},
        {" -5", false, 0},
        {"\t-0", false, 0},
        {" 5", true, 5},
        {"", false, 0},
    };
    CHECK_CONVERSIONS(UInt64, std::uint64_t, cases);
}

TEST(StringsConversionTest, Double)
{
    // Forms such as ".5", "5." and "1e3" are accepted. Infinity and NaN texts and an overflow such
    // as 1e999 are refused. An underflow such as 1e-999 succeeds as 0.0. A comma, a trailing blank
    // or a bare exponent marker fails.
    const std::vector<Case<double>> cases = {
        {"1e3", true, 1000.0},  {"-0.5", true, -0.5},  {".5", true, 0.5},    {"5.", true, 5.0},
        {" 2.5", true, 2.5},    {"2.5 ", false, 0},    {"1,5", false, 0},    {"inf", false, 0},
        {"-inf", false, 0},     {"nan", false, 0},     {"1e999", false, 0},  {"-1e999", false, 0},
        {"1e-999", true, 0.0},  {"", false, 0},        {"abc", false, 0},    {"1.5e", false, 0},
    };
    CHECK_CONVERSIONS(Double, double, cases);
}

TEST(StringsConversionTest, Float)
{
    // The range check uses float limits, so 3.5e38 fails although it fits a double, while the
    // exact FLT_MAX text succeeds. 1e-50 underflows to 0 and is accepted.
    const std::vector<Case<float>> cases = {
        {"3.5e38", false, 0},         {"-3.5e38", false, 0},
        {"-3.4e38", true, -3.4e38F},  {"3.4028235e38", true, FLT_MAX},
        {"-3.4028235e38", true, -FLT_MAX}, {"0.25", true, 0.25F},
        {"1e-50", true, 0.0F},        {"nan", false, 0},
    };
    CHECK_CONVERSIONS(Float, float, cases);
}

TEST(StringsConversionTest, Bool)
{
    // Numeric text is read as true when it is non-zero, and either '.' or ',' may separate the
    // fraction. A fraction needs digits on both sides, so "1." and ".5" fail. "true" and "false"
    // match in any case. A leading blank, a sign or extra letters fail.
    const std::vector<Case<bool>> cases = {
        {"1", true, true},     {"12", true, true},    {"0.5", true, true},  {"1,0", true, true},
        {"TRUE", true, true},  {"true", true, true},  {"0,0", true, true},  {"0", true, false},
        {"000", true, false},  {"0.00", true, false}, {"False", true, false}, {"yes", false, false},
        {"1.", false, false},  {".5", false, false},  {"1.2.3", false, false}, {"", false, false},
        {" 1", false, false},  {"truex", false, false}, {"-1", false, false},
    };
    for (const auto& c : cases) {
        bool value = false;
        EXPECT_EQ(strings::toBool(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(strings::isBool(std::string(c.text)), c.ok) << c.text;
        // The value form gives true only for a successful parse of a true text, so failures and
        // false texts both return false.
        EXPECT_EQ(strings::toBool(c.text), c.ok && c.value) << c.text;
    }
    bool untouched = true;
    // A failed parse must leave the out-parameter as it was, here true.
    EXPECT_FALSE(strings::toBool("maybe", untouched));
    EXPECT_TRUE(untouched);
}

TEST(StringsConversionTest, NullAndEmbeddedNulTexts)
{
    std::int32_t value = 42;
    // A null text is refused without writing the target.
    EXPECT_FALSE(strings::toInt32(static_cast<const char*>(nullptr), value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(strings::isDouble(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(strings::isBool(static_cast<const char*>(nullptr)));
    // The whole std::string must be the number.
    EXPECT_FALSE(strings::toInt32(std::string("5\0x", 3), value));
    EXPECT_FALSE(strings::isDouble(std::string("2.5\0", 4)));
    // The NUL inside the std::string counts as a character, so "true" and "1" followed by a NUL
    // are not booleans.
    EXPECT_FALSE(strings::isBool(std::string("true\0", 5)));
    EXPECT_FALSE(strings::isBool(std::string("1\0", 2)));
    EXPECT_EQ(value, 42);
}

TEST(StringsConversionTest, NumbersToText)
{
    // Each integer width prints its extreme values exactly, including the most negative ones.
    EXPECT_EQ(strings::toString(std::int8_t(-128)), "-128");
    EXPECT_EQ(strings::toString(std::int16_t(-32768)), "-32768");
    EXPECT_EQ(strings::toString(std::int32_t(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(strings::toString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(strings::toString(std::uint8_t(255)), "255");
    EXPECT_EQ(strings::toString(std::uint16_t(65535)), "65535");
    EXPECT_EQ(strings::toString(std::uint32_t(4294967295U)), "4294967295");
    EXPECT_EQ(strings::toString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // Floating values print with six fixed decimals, so 1e20 comes out with all 21 integer digits.
    EXPECT_EQ(strings::toString(2.5F), "2.500000");
    EXPECT_EQ(strings::toString(-1.0F), "-1.000000");
    EXPECT_EQ(strings::toString(1e20), "100000000000000000000.000000");
    EXPECT_EQ(strings::toString(0.0), "0.000000");
    EXPECT_EQ(strings::toString(true), "true");
    EXPECT_EQ(strings::toString(false), "false");
}

/// Builds a locale with "," as decimal point in a temporary folder; empty
/// when the locale tools are not there.
std::string makeCommaLocale()
{
    // The process id in the folder name keeps test processes that run at the same time from
    // sharing one folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tessil_locale_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // localedef compiles a German UTF-8 locale into the folder, and its output is discarded. A
    // non-zero exit means the tools or sources are missing.
    const std::string command = "localedef -i de_DE -f UTF-8 '" + (folder / "de_DE.UTF-8").string() +
                                "' >/dev/null 2>&1";
    // On failure the folder is removed and an empty string tells the caller to skip.
    if (std::system(command.c_str()) != 0) {
        std::filesystem::remove_all(folder);
        return std::string();
    }
    ::setenv("LOCPATH", folder.c_str(), 1);
    // LOCPATH lets setlocale find the compiled locale in the temporary folder.
    return folder.string();
}

TEST(StringsConversionTest, IndependentOfTheProcessLocale)
{
    const std::string folder = makeCommaLocale();
    // The test is skipped when the locale cannot be built or selected, and any folder that was
    // made is removed first.
    if (folder.empty() || std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
        GTEST_SKIP() << "no locale with a decimal comma can be built here";
    }
    // This probe checks that the C library itself prints a comma in this locale, so the test
    // really exercises a different decimal separator.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    const std::string comma_probe = probe;

    // Every result is collected while the comma locale is active, and the checks run only after
    // the locale is reset. A failing check therefore never leaves the process in that locale.
    const std::string printed = strings::toString(2.5);
    const std::string formatted = strings::format("%.2f", 0.25);
    double value = 0.0;
    const bool point_read = strings::toDouble("2.5", value);
    const bool comma_read = strings::isDouble("2,5");
    const bool bool_read = strings::toBool("TRUE");

    // A second probe after the library calls shows that they left the caller's locale in effect.
    std::snprintf(probe, sizeof probe, "%.1f", 2.5);
    const std::string comma_after = probe;
    // Restores the C locale and drops LOCPATH before the folder is deleted, so later tests run in
    // the usual environment.
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
    std::filesystem::remove_all(folder);

    EXPECT_EQ(comma_probe, "2,5"); // the test really runs in a comma locale
    EXPECT_EQ(printed, "2.500000");
    EXPECT_EQ(formatted, "0.25");
    EXPECT_TRUE(point_read);
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(comma_read);
    EXPECT_TRUE(bool_read);
    EXPECT_EQ(comma_after, "2,5"); // the caller's locale is back
}

} // namespace

TEST(StringsConversionTest, SameDecimalComparesEveryDigit)
{
    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    // Equality is decided digit by digit, not through a double. The two 16-digit texts differ only
    // in their last digit, which a double would lose. Exponent and zero spellings normalize, so
    // "0e999999999999" equals "0". The sign of zero counts, so "-0" is not "0". "1e9999999999" is
    // not even the same as itself.
    const Case cases[] = {
        {"1e3", "1000", true},
        {"+1000.0", "1000", true},
        {"1.50", "1.5", true},
        {".5", "0.5", true},
        {"5.", "5", true},
        {"0.001", "1E-3", true},
        {"-2.5e+02", "-250", true},
        {"007", "7", true},
        {"0.0", "0", true},
        {"0e5", "0", true},
        {"0e999999999999", "0", true},
        {"9007199254740993", "9007199254740992", false},
        {"18446744073709551615", "1.8446744073709552e+19", false},
        {"0.1000000000000000000001", "0.1", false},
        {"-0", "0", false},
        {"-1", "1", false},
        {"1e3", "1e4", false},
        {"", "0", false},
        {".", "0", false},
        {"e3", "1000", false},
        {"1e", "1", false},
        {"1e+", "1", false},
        {" 1", "1", false},
        {"1 ", "1", false},
        {"0x10", "16", false},
        {"inf", "inf", false},
        {"1,5", "1.5", false},
        {"1e9999999999", "1e9999999999", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strings::isSameDecimal(c.first, c.second), c.same) << c.first << " / " << c.second;
        // Every row is checked in both orders, so the comparison must be symmetric.
        EXPECT_EQ(strings::isSameDecimal(c.second, c.first), c.same) << c.second << " / " << c.first;
    }
}

TEST(StringsConversionTest, WholeNumberDigitsKeepEveryDigit)
{
    struct Case {
        const char* text;
        const char* digits;  // null: no whole number
    };
    // A plus sign and leading zeros are stripped, while a minus sign is kept, even in "-0". Texts
    // beyond 64-bit range keep all their digits. Any exponent, decimal point, comma, blank, lone
    // sign or hex text is refused.
    const Case cases[] = {
        {"1000000", "1000000"},
        {"18446744073709551615", "18446744073709551615"},
        {"-9223372036854775809", "-9223372036854775809"},
        {"+007", "7"},
        {"-007", "-7"},
        {"000", "0"},
        {"-0", "-0"},
        {"+0", "0"},
        {"1e6", nullptr},
        {"1.0", nullptr},
        {"1,000", nullptr},
        {" 1", nullptr},
        {"1 ", nullptr},
        {"-", nullptr},
        {"+", nullptr},
        {"", nullptr},
        {"0x10", nullptr},
    };
    for (const Case& c : cases) {
        std::string digits = "unchanged";
        EXPECT_EQ(strings::toWholeNumberDigits(c.text, digits), c.digits != nullptr) << c.text;
        // A refusal must leave the output string as "unchanged".
        EXPECT_EQ(digits, c.digits != nullptr ? c.digits : "unchanged") << c.text;
    }
}
