/*
 * Produces the shortest "%g" text, from six up to seventeen digits, that parses back to the same
 * double.
 */
#include <ddl/mapping/map_number_format.h>

#include <tessil/strings/strings.h>

#include <cmath>

namespace ddl {
namespace mapping {

namespace {

// Seventeen significant digits tell every double apart.
constexpr int six_digits = 6;
constexpr int all_digits = 17;

bool readsBackAs(const std::string& text, double value)
{
    double read = 0.0;
    return tessil::strings::toDouble(text, read) && read == value;
}

} // namespace

std::string formatNumber(double value)
{
    std::string text = tessil::strings::format("%.*g", six_digits, value);
    // NaN never compares equal to itself, so non-finite values skip the read-back loop.
    if (!std::isfinite(value)) {
        return text;
    }
    for (int digits = six_digits + 1; digits <= all_digits && !readsBackAs(text, value); ++digits) {
        text = tessil::strings::format("%.*g", digits, value);
    }
    return text;
}

} // namespace mapping
} // namespace ddl
