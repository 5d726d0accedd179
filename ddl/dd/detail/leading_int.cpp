/*
 * Parses a leading signed decimal integer by hand. It skips white space, takes at most one sign,
 * and sums the digits in 64 bits. The range check against int comes only after the last digit.
 */
#include <ddl/dd/detail/leading_int.h>

#include <cstdint>
#include <limits>

namespace ddl {
namespace dd {
namespace detail {

bool readLeadingInt(const char* text, int& value)
{
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    const char* const first_digit = text;
    int64_t magnitude = 0;
    constexpr int64_t limit = int64_t{std::numeric_limits<int>::max()} + 1;
    while (*text >= '0' && *text <= '9') {
        // Once magnitude passes INT_MAX+1 it stops growing, so a long digit run can never overflow
        // int64_t but still ends out of range. INT_MAX+1 itself is kept, so that -2147483648 is
        // accepted.
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (*text - '0');
        }
        ++text;
    }
    if (text == first_digit) {
        return false;
    }
    const int64_t signed_value = negative ? -magnitude : magnitude;
    if (signed_value < std::numeric_limits<int>::min() ||
        signed_value > std::numeric_limits<int>::max()) {
        return false;
    }
    value = static_cast<int>(signed_value);
    return true;
}

} // namespace detail
} // namespace dd
} // namespace ddl
