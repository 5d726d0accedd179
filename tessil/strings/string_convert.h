#ifndef TESSIL_STRINGS_STRING_CONVERT_H
#define TESSIL_STRINGS_STRING_CONVERT_H

// Conversion between decimal texts and numbers, independent of the process
// locale. Include <tessil/strings/strings.h>.
//
// A text converts only when the whole text is one number of the target type
// (leading blanks and one sign are allowed, trailing characters are not).
// For each type there are three forms, each for std::string and for a
// NUL-terminated text (null counts as empty):
//   - toX(text)         the number, or 0 (false) when the text is not one;
//   - toX(text, value)  true and the number stored, or false with value left
//                       untouched;
//   - isX(text)         whether toX(text, value) would succeed.

#include <cstdint>
#include <string>

namespace tessil {
namespace strings {

#define TESSIL_STRINGS_DECLARE_CONVERSION(Name, Type)          \
    Type to##Name(const std::string& text);                    \
    Type to##Name(const char* text);                           \
    bool to##Name(const std::string& text, Type& value);       \
    bool to##Name(const char* text, Type& value);              \
    bool is##Name(const std::string& text);                    \
    bool is##Name(const char* text);

/// Decimal numbers ("0" false, "0.5" or "1,0" true) or "true" and "false"
/// in any case.
TESSIL_STRINGS_DECLARE_CONVERSION(Bool, bool)
TESSIL_STRINGS_DECLARE_CONVERSION(Int8, std::int8_t)
TESSIL_STRINGS_DECLARE_CONVERSION(Int16, std::int16_t)
TESSIL_STRINGS_DECLARE_CONVERSION(Int32, std::int32_t)
TESSIL_STRINGS_DECLARE_CONVERSION(Int64, std::int64_t)
/// The unsigned conversions refuse negative numbers; 8, 16 and 32 bits
/// accept "-0".
TESSIL_STRINGS_DECLARE_CONVERSION(UInt8, std::uint8_t)
TESSIL_STRINGS_DECLARE_CONVERSION(UInt16, std::uint16_t)
TESSIL_STRINGS_DECLARE_CONVERSION(UInt32, std::uint32_t)
TESSIL_STRINGS_DECLARE_CONVERSION(UInt64, std::uint64_t)
/// Finite values only: "inf", "nan" and overflowing texts fail.
TESSIL_STRINGS_DECLARE_CONVERSION(Float, float)
TESSIL_STRINGS_DECLARE_CONVERSION(Double, double)

#undef TESSIL_STRINGS_DECLARE_CONVERSION

/// Decimal text of a number; floating-point values with six decimals
/// ("%f"), bools as "true" or "false".
std::string toString(std::int8_t value);
std::string toString(std::int16_t value);
std::string toString(std::int32_t value);
std::string toString(std::int64_t value);
std::string toString(std::uint8_t value);
std::string toString(std::uint16_t value);
std::string toString(std::uint32_t value);
std::string toString(std::uint64_t value);
std::string toString(float value);
std::string toString(double value);
std::string toString(bool value);
// A pointer would silently convert to bool.
template <typename T>
std::string toString(const T*) = delete;

/// Whether two decimal number texts mean exactly the same number, digit for
/// digit: "1e3", "1000" and "+1000.0" do; "9007199254740993" and
/// "9007199254740992" do not, though both read as the same double. A text
/// is an optional sign, digits with an optional point, and an optional
/// exponent ("e" or "E", an optional sign, digits), without blanks; false
/// when either text is none. The sign counts for zero too ("-0" is not "0").
bool isSameDecimal(const std::string& first, const std::string& second);

/// The digits of a whole number written without a point or an exponent (an
/// optional sign, then digits, no blanks) as a file keeps them: every digit,
/// but no plus sign and no leading zeros ("+007" gives "7", "-0" stays
/// "-0"). False, leaving digits alone, for any other text.
bool toWholeNumberDigits(const std::string& text, std::string& digits);

namespace detail {

template <typename T>
struct Conversion;

#define TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Name, Type)                           \
    template <>                                                                        \
    struct Conversion<Type> {                                                          \
        static bool to(const std::string& text, Type& value) { return to##Name(text, value); } \
        static bool to(const char* text, Type& value) { return to##Name(text, value); } \
        static bool is(const std::string& text) { return is##Name(text); }             \
        static bool is(const char* text) { return is##Name(text); }                    \
    };

TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Bool, bool)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Int8, std::int8_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Int16, std::int16_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Int32, std::int32_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Int64, std::int64_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(UInt8, std::uint8_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(UInt16, std::uint16_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(UInt32, std::uint32_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(UInt64, std::uint64_t)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Float, float)
TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION(Double, double)

#undef TESSIL_STRINGS_DEFINE_GENERIC_CONVERSION

} // namespace detail

// Generic forms chosen by the target type: to<std::uint32_t>(text),
// to(text, value), is<double>(text).

template <typename T>
bool to(const std::string& text, T& value)
{
    return detail::Conversion<T>::to(text, value);
}
template <typename T>
bool to(const char* text, T& value)
{
    return detail::Conversion<T>::to(text, value);
}
template <typename T>
T to(const std::string& text)
{
    T value{};
    return detail::Conversion<T>::to(text, value) ? value : T{};
}
template <typename T>
T to(const char* text)
{
    T value{};
    return detail::Conversion<T>::to(text, value) ? value : T{};
}
template <typename T>
bool is(const std::string& text)
{
    return detail::Conversion<T>::is(text);
}
template <typename T>
bool is(const char* text)
{
    return detail::Conversion<T>::is(text);
}

} // namespace strings
} // namespace tessil

#endif // TESSIL_STRINGS_STRING_CONVERT_H
