#ifndef TESSIL_SYSTEM_DETAIL_CLOCK_H
#define TESSIL_SYSTEM_DETAIL_CLOCK_H

#include <cstdint>
#include <ctime>

namespace tessil {
namespace system {
namespace detail {

/// Microseconds of a clock reading; exact for any uptime a 64-bit count of
/// microseconds can hold.
std::int64_t toMicroseconds(const timespec& time);

/// Whole milliseconds that cover the microseconds (rounded up); saturates
/// instead of wrapping near the top of the range.
std::uint64_t roundUpToMilliseconds(std::uint64_t microseconds);

} // namespace detail
} // namespace system
} // namespace tessil

#endif // TESSIL_SYSTEM_DETAIL_CLOCK_H
