/*
 * Converts alignment texts to byte counts and back. toAlignment accepts only powers of two up to
 * 64 and turns any other number into invalid_alignment, which toString writes as an empty text.
 */
#include <ddl/dd/alignment.h>

#include <ddl/dd/detail/leading_int.h>

namespace ddl {
namespace dd {

namespace {

bool isPowerOfTwoUpTo64(long long value)
{
    return value == 1 || value == 2 || value == 4 || value == 8 || value == 16 || value == 32
           || value == 64;
}

} // namespace

size_t toAlignment(const std::string& text, size_t default_alignment)
{
    return toAlignment(text.c_str(), default_alignment);
}

size_t toAlignment(const char* text, size_t default_alignment)
{
    // As std::stoi reads it, without a string and an exception per text.
    int value = 0;
    if (!detail::readLeadingInt(text, value)) {
        return default_alignment;
    }
    // Zero and negative numbers, such as "0" or "-4", give 1.
    if (value < 1) {
        return 1;
    }
    // For example "16 bytes" gives 16 and "12" gives 255.
    return isPowerOfTwoUpTo64(value) ? static_cast<size_t>(value) : invalid_alignment;
}

bool isValidAlignment(size_t alignment)
{
    // 0 passes here, although toAlignment only returns it when a caller passes it as the default.
    return alignment == 0 || (alignment <= 64 && isPowerOfTwoUpTo64(static_cast<long long>(alignment)));
}

std::string toString(size_t alignment)
{
    return alignment == invalid_alignment ? std::string() : std::to_string(alignment);
}

} // namespace dd
} // namespace ddl
