#include <ddl/dd/alignment.h>

#include <stdexcept>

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
    int value = 0;
    try {
        value = std::stoi(text, nullptr, 10);
    } catch (const std::logic_error&) {
        return default_alignment;
    }
    if (value < 1) {
        return 1;
    }
    return isPowerOfTwoUpTo64(value) ? static_cast<size_t>(value) : invalid_alignment;
}

bool isValidAlignment(size_t alignment)
{
    return alignment == 0 || (alignment <= 64 && isPowerOfTwoUpTo64(static_cast<long long>(alignment)));
}

std::string toString(size_t alignment)
{
    return alignment == invalid_alignment ? std::string() : std::to_string(alignment);
}

} // namespace dd
} // namespace ddl
