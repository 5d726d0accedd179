/*
 * Converts decimal texts to bool, fixed-width integers and floating-point numbers, and numbers
 * back to text, reading in the C locale whatever the process locale is. Each public to/is function
 * wraps its argument in a Text, and the convert overloads pick a checker by target type. Each
 * checker calls a strto*_l reader with cLocale() and accepts only when the reader stops exactly at
 * the text's end. Narrow integers are read through a wider type and range-checked, 64-bit integers
 * are checked against the exact limit texts when the reader saturates, and float is read as a
 * double and bounded. isSameDecimal compares two texts reduced to sign, significant digits and
 * power of ten.
 */
#include <tessil/strings/string_convert.h>

#include <tessil/detail/c_locale.h>
#include <tessil/strings/string_functions.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tessil {
namespace strings {

namespace {

using ::tessil::detail::cLocale;

/// A text with its length; the std::string forms keep embedded NULs, so a
/// text with one never reads as a number.
struct Text {
    // Both textOf forms point this at NUL-terminated storage, which the strto readers need; length
    // can exceed strlen(begin) when a std::string holds a NUL.
    const char* begin;
    std::size_t length;

    // One past the last character; a reader succeeds only when it stops exactly here.
    const char* end() const { return begin + length; }
    bool empty() const { return length == 0; }
};

Text textOf(const char* text)
{
    // Null becomes an empty text, so every converter fails on it instead of reading through the
    // pointer.
    return text != nullptr ? Text{text, std::strlen(text)} : Text{"", 0};
}

Text textOf(const std::string& text)
{
    return Text{text.c_str(), text.size()};
}

// Built once with format, which prints in the C locale, so the text matches digit for digit what
// the reader accepts.
const std::string& largestInt64Text()
{
    static const std::string text = format("%lld", std::numeric_limits<long long>::max());
    return text;
}

const std::string& smallestInt64Text()
{
    static const std::string text = format("%lld", std::numeric_limits<long long>::min());
    return text;
}

const std::string& largestUInt64Text()
{
    static const std::string text =
        format("%llu", std::numeric_limits<unsigned long long>::max());
    return text;
}

bool isCSpace(char character)
{
    // The C-locale space set: the blank plus the codes from tab through carriage return.
    return character == ' ' || (character >= '\t' && character <= '\r');
}

/// Whether the number, behind the blanks the readers skip, starts with "-".
bool isNegative(Text text)
{
    // Skips blanks as the readers do, so "  -5" counts as negative.
    const char* position = text.begin;
    while (position != text.end() && isCSpace(*position)) {
        ++position;
    }
    return position != text.end() && *position == '-';
}

/// Whether the text, after one optional leading "+" when allowed, is exactly
/// the limit text.
bool isLimitText(Text text, const std::string& limit, bool allow_plus)
{
    // Only one "+" is stripped; the reader has already rejected any text with two signs.
    if (allow_plus && !text.empty() && text.begin[0] == '+') {
        ++text.begin;
        --text.length;
    }
    // Byte-exact: "9223372036854775808" saturates to the largest value but differs from its text,
    // so it is refused.
    return text.length == limit.size() && std::memcmp(text.begin, limit.data(), text.length) == 0;
}

template <typename Number, typename Reader>
bool readNumber(Text text, Number& value, Reader reader)
{
    // Without this check "" would pass, because the reader returns 0 with end equal to begin,
    // which is also text.end().
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    value = reader(text.begin, &end, 10, cLocale());
    // A trailing character or an embedded NUL stops the reader early and fails here; errno is not
    // consulted, so callers handle saturated results themselves.
    return end == text.end();
}

// These overloads pick the strto*_l reader that matches the storage type, so the templates below
// call readNumber(text, read) by type alone.
bool readNumber(Text text, long& value)
{
    return readNumber(text, value, strtol_l);
}

bool readNumber(Text text, long long& value)
{
    return readNumber(text, value, strtoll_l);
}

bool readNumber(Text text, unsigned long& value)
{
    return readNumber(text, value, strtoul_l);
}

bool readNumber(Text text, unsigned long long& value)
{
    return readNumber(text, value, strtoull_l);
}

template <typename Target, typename Read>
bool convertSigned(Text text, Target& value)
{
    // A saturated reading lies outside the narrower target and is refused, e.g. "300" for int8
    // reads 300 > 127; int32 reads through long long because, with a 32-bit long, a saturated
    // reading would equal the int32 limit and pass.
    Read read = 0;
    if (!readNumber(text, read) || read < std::numeric_limits<Target>::min() ||
        read > std::numeric_limits<Target>::max()) {
        return false;
    }
    value = static_cast<Target>(read);
    return true;
}

/// The unsigned readers wrap a negative number around; only "-0" (a
/// negative sign on the value 0) is kept.
template <typename Target, typename Read>
bool convertUnsigned(Text text, Target& value)
{
    Read read = 0;
    // The sign check catches wrap-arounds that still fit, e.g. "-18446744073709551615" wraps to 1
    // for uint32 yet is negative; "-0" reads 0 and is accepted.
    if (!readNumber(text, read) || read > std::numeric_limits<Target>::max() || (read != 0 && isNegative(text))) {
        return false;
    }
    value = static_cast<Target>(read);
    return true;
}

bool convertInt64(Text text, std::int64_t& value)
{
    // Overflowing texts saturate, so a reading at either limit is trusted only when the text is
    // exactly that limit ("+" allowed before the largest).
    long long read = 0;
    if (!readNumber(text, read)) {
        return false;
    }
    // The reader saturates at the extremes, so only their exact texts count.
    if (read == std::numeric_limits<long long>::max() &&
        !isLimitText(text, largestInt64Text(), true)) {
        return false;
    }
    if (read == std::numeric_limits<long long>::min() &&
        !isLimitText(text, smallestInt64Text(), false)) {
        return false;
    }
    value = static_cast<std::int64_t>(read);
    return true;
}

bool convertUInt64(Text text, std::uint64_t& value)
{
    unsigned long long read = 0;
    // Any leading "-" fails here, "-0" included, because the reader turns "-1" into the largest
    // value.
    if (!readNumber(text, read) || isNegative(text)) {
        return false;
    }
    // "18446744073709551616" saturates to the largest value but is not its text, so it fails.
    if (read == std::numeric_limits<unsigned long long>::max() &&
        !isLimitText(text, largestUInt64Text(), true)) {
        return false;
    }
    value = static_cast<std::uint64_t>(read);
    return true;
}

bool convertDouble(Text text, double& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtod_l also reads forms such as "inf", "nan" and hexadecimal; isfinite refuses infinity
    // and NaN, including the HUGE_VAL an overflowing text reads as.
    const double read = strtod_l(text.begin, &end, cLocale());
    if (end != text.end() || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

constexpr double largest_float_text_value = 3.4028235e38;

bool convertFloat(Text text, float& value)
{
    double read = 0.0;
    // E.g. "3.5e38" fails here, while "3.4028235e38" passes and is clamped to FLT_MAX below.
    if (!convertDouble(text, read) || read > largest_float_text_value ||
        read < -largest_float_text_value) {
        return false;
    }
    // 3.4028235e38 lies a little above the largest float; clamp instead of
    // leaving the narrowing to the rounding mode.
    value = static_cast<float>(std::clamp(read, -static_cast<double>(FLT_MAX),
                                          static_cast<double>(FLT_MAX)));
    return true;
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

/// Digits, optionally followed by one "." or "," and digits. Sets has_point
/// for a ".".
bool isNumericText(Text text, bool& has_point)
{
    // No sign or blanks: "1." and ".5" fail because each side of the separator needs a digit.
    const char* position = text.begin;
    const char* digits_start = position;
    while (position != text.end() && isDigit(*position)) {
        ++position;
    }
    if (position == digits_start) {
        return false;
    }
    has_point = false;
    if (position == text.end()) {
        return true;
    }
    if (*position != '.' && *position != ',') {
        return false;
    }
    has_point = *position == '.';
    ++position;
    const char* fraction_start = position;
    while (position != text.end() && isDigit(*position)) {
        ++position;
    }
    return position != fraction_start && position == text.end();
}

bool convertBool(Text text, bool& value)
{
    if (text.empty()) {
        return false;
    }
    bool has_point = false;
    if (isNumericText(text, has_point)) {
        // A "," is not a "0", so "0,0" is true.
        bool all_zero = true;
        for (const char* position = text.begin; position != text.end(); ++position) {
            // "0.0" reads as all zeros and gives false, "00" also false, "2" true.
            if (*position != '0' && !(has_point && *position == '.')) {
                all_zero = false;
            }
        }
        value = !all_zero;
        return true;
    }
    // A text with an embedded NUL is refused before the NUL-terminated word compare, which would
    // otherwise match "true" inside "true\0x".
    if (text.length != std::strlen(text.begin)) {
        return false;
    }
    // isEqualNoCase compares in the C locale, so "TRUE" and "True" match; blanks around the word
    // make it fail.
    if (isEqualNoCase(text.begin, "true")) {
        value = true;
        return true;
    }
    if (isEqualNoCase(text.begin, "false")) {
        value = false;
        return true;
    }
    return false;
}

// Overload resolution on the reference type routes each target to its checker and the reader width
// it needs.
bool convert(Text text, bool& value) { return convertBool(text, value); }
bool convert(Text text, std::int8_t& value) { return convertSigned<std::int8_t, long>(text, value); }
bool convert(Text text, std::int16_t& value) { return convertSigned<std::int16_t, long>(text, value); }
bool convert(Text text, std::int32_t& value) { return convertSigned<std::int32_t, long long>(text, value); }
bool convert(Text text, std::int64_t& value) { return convertInt64(text, value); }
bool convert(Text text, std::uint8_t& value) { return convertUnsigned<std::uint8_t, unsigned long>(text, value); }
bool convert(Text text, std::uint16_t& value) { return convertUnsigned<std::uint16_t, unsigned long>(text, value); }
bool convert(Text text, std::uint32_t& value) { return convertUnsigned<std::uint32_t, unsigned long long>(text, value); }
bool convert(Text text, std::uint64_t& value) { return convertUInt64(text, value); }
bool convert(Text text, float& value) { return convertFloat(text, value); }
bool convert(Text text, double& value) { return convertDouble(text, value); }

template <typename Target>
Target convertOrZero(Text text)
{
    Target value{};
    // Each checker assigns value only on success, and the ternary gives Target{} (0, 0.0 or false)
    // on failure.
    return convert(text, value) ? value : Target{};
}

template <typename Target>
bool isConvertible(Text text)
{
    Target value{};
    return convert(text, value);
}

} // namespace

// Defines six functions per type; all wrap the argument with textOf and go through convert,
// convertOrZero or isConvertible.
#define TESSIL_STRINGS_DEFINE_CONVERSION(Name, Type)                                          \
    Type to##Name(const std::string& text) { return convertOrZero<Type>(textOf(text)); }      \
    Type to##Name(const char* text) { return convertOrZero<Type>(textOf(text)); }             \
    bool to##Name(const std::string& text, Type& value) { return convert(textOf(text), value); } \
    bool to##Name(const char* text, Type& value) { return convert(textOf(text), value); }     \
    bool is##Name(const std::string& text) { return isConvertible<Type>(textOf(text)); }      \
    bool is##Name(const char* text) { return isConvertible<Type>(textOf(text)); }

TESSIL_STRINGS_DEFINE_CONVERSION(Bool, bool)
TESSIL_STRINGS_DEFINE_CONVERSION(Int8, std::int8_t)
TESSIL_STRINGS_DEFINE_CONVERSION(Int16, std::int16_t)
TESSIL_STRINGS_DEFINE_CONVERSION(Int32, std::int32_t)
TESSIL_STRINGS_DEFINE_CONVERSION(Int64, std::int64_t)
TESSIL_STRINGS_DEFINE_CONVERSION(UInt8, std::uint8_t)
TESSIL_STRINGS_DEFINE_CONVERSION(UInt16, std::uint16_t)
TESSIL_STRINGS_DEFINE_CONVERSION(UInt32, std::uint32_t)
TESSIL_STRINGS_DEFINE_CONVERSION(UInt64, std::uint64_t)
TESSIL_STRINGS_DEFINE_CONVERSION(Float, float)
TESSIL_STRINGS_DEFINE_CONVERSION(Double, double)

#undef TESSIL_STRINGS_DEFINE_CONVERSION

// Initial buffer sizes: the length of the longest text of the type plus its
// NUL; "%f" results of 8 characters and more grow the buffer.
std::string toString(std::int8_t value) { return format(5, "%d", static_cast<int>(value)); }
// The int16 value is promoted to int for "%hd"; "-32768" is 6 characters plus the NUL, hence 7.
std::string toString(std::int16_t value) { return format(7, "%hd", value); }
std::string toString(std::int32_t value) { return format(12, "%d", value); }
std::string toString(std::int64_t value) { return format(21, "%lld", static_cast<long long>(value)); }
std::string toString(std::uint8_t value) { return format(4, "%u", static_cast<unsigned>(value)); }
std::string toString(std::uint16_t value) { return format(6, "%u", static_cast<unsigned>(value)); }
std::string toString(std::uint32_t value) { return format(11, "%u", value); }
std::string toString(std::uint64_t value)
{
    return format(21, "%llu", static_cast<unsigned long long>(value));
}
// float is promoted to double for the variadic call; 1.5f gives "1.500000".
std::string toString(float value) { return format(9, "%f", static_cast<double>(value)); }
std::string toString(double value) { return format(9, "%f", value); }
// Returns a literal, so no formatting or locale is involved.
std::string toString(bool value) { return value ? "true" : "false"; }

namespace {

/// A decimal number as its sign, its significant digits (none for zero) and
/// the power of ten of the first of them. The sign counts for zero too: a
/// file tells -0 from 0.
struct Decimal {
    // Zero keeps its sign here with empty digits and power 0, so "-0.0e5" equals "-0" but not "0".
    bool negative = false;
    // No leading or trailing zeros: "120.5" keeps "1205" and "0.05" keeps "5".
    std::string digits;
    long long power = 0;

    bool operator==(const Decimal& other) const
    {
        // The fields are normalized, so equal numbers compare equal field by field.
        return negative == other.negative && digits == other.digits && power == other.power;
    }
};

bool readDecimal(const std::string& text, Decimal& decimal)
{
    std::size_t position = 0;
    const auto readDigits = [&](std::string& digits) {
        while (position < text.size() && isDigit(text[position])) {
            digits += text[position++];
        }
    };
    bool negative = false;
    // At most one sign before the digits.
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position++] == '-';
    }
    std::string whole;
    std::string fraction;
    readDigits(whole);
    if (position < text.size() && text[position] == '.') {
        ++position;
        readDigits(fraction);
    }
    // At least one digit is needed on either side of the point: "." fails, ".5" and "5." pass.
    if (whole.empty() && fraction.empty()) {
        return false;
    }
    bool negativeExponent = false;
    std::string exponentDigits;
    if (position < text.size() && (text[position] == 'e' || text[position] == 'E')) {
        ++position;
        if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
            negativeExponent = text[position++] == '-';
        }
        readDigits(exponentDigits);
        // An "e" without digits, as in "1e", fails.
        if (exponentDigits.empty()) {
            return false;
        }
        // Strips the exponent's leading zeros so its length measures its size: "0003" becomes "3",
        // and "000" becomes empty, read as 0.
        exponentDigits.erase(0, std::min(exponentDigits.find_first_not_of('0'), exponentDigits.size()));
    }
    // Trailing characters or blanks make the text fail.
    if (position != text.size()) {
        return false;
    }
    const std::string digits = whole + fraction;
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    decimal = Decimal();
    decimal.negative = negative;
    if (first == digits.size()) {
        return true;  // zero, whatever its exponent
    }
    // Beyond nine digits the exponent puts the number out of every
    // floating-point range; such texts are not compared.
    if (exponentDigits.size() > 9) {
        return false;
    }
    long long exponent = exponentDigits.empty() ? 0 : std::stoll(exponentDigits);
    exponent = negativeExponent ? -exponent : exponent;
    // A nonzero digit exists here, so find_last_not_of cannot return npos.
    decimal.digits = digits.substr(first, digits.find_last_not_of('0') + 1 - first);
    // The first digit's power is the exponent plus the whole part's length minus one minus the
    // leading zeros skipped: "0.05" gives digits "005", first 2, power 0+1-1-2 = -2; "1e3" and
    // "1000" both give digits "1" and power 3.
    decimal.power = exponent + static_cast<long long>(whole.size()) - 1 - static_cast<long long>(first);
    return true;
}

} // namespace

bool isSameDecimal(const std::string& first, const std::string& second)
{
    Decimal firstDecimal;
    Decimal secondDecimal;
    // Short-circuits, so a failing first text skips reading the second.
    return readDecimal(first, firstDecimal) && readDecimal(second, secondDecimal) && firstDecimal == secondDecimal;
}

bool toWholeNumberDigits(const std::string& text, std::string& digits)
{
    const bool negative = !text.empty() && text[0] == '-';
    // The index just past an optional sign.
    const std::size_t first = (negative || (!text.empty() && text[0] == '+')) ? 1 : 0;
    // Empty text, a lone sign or any non-digit fails before digits is touched.
    if (first == text.size() || text.find_first_not_of("0123456789", first) != std::string::npos) {
        return false;
    }
    // Capped at the last character so an all-zero text keeps one "0": "-000" gives "-0", "+007"
    // gives "7".
    const std::size_t significant = std::min(text.find_first_not_of('0', first), text.size() - 1);
    digits = (negative ? "-" : "") + text.substr(significant);
    return true;
}

} // namespace strings
} // namespace tessil
