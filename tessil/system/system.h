#ifndef TESSIL_SYSTEM_SYSTEM_H
#define TESSIL_SYSTEM_SYSTEM_H

#include <tessil/filesystem/path.h>

#include <cstdint>
#include <string>

namespace tessil {
namespace system {

/// The name of the user the process runs as (effective user); $USER when
/// the password database has no entry; "" when neither is known.
std::string getUserName();
/// The host name; "" when it cannot be read.
std::string getHostname();
/// The full path of the running executable; the empty path when unknown.
filesystem::Path getExecutablePath();

/// The calling thread's last system error (errno).
std::int32_t getLastSystemError();
/// Sets the calling thread's last system error to success (0).
void resetLastSystemError();
/// The system's readable text for an error code; "" for an unknown code.
std::string formatSystemError(std::int32_t errorCode);

/// Milliseconds since the system started, wrapping after about 49.7 days.
std::uint32_t getTickCount();
/// Microseconds since the first call of this function in the process; -1
/// when the clock cannot be read.
std::int64_t getCurrentMicroseconds();
/// Sleeps the microseconds rounded up to whole milliseconds; 0 yields the
/// processor. Signals do not cut the sleep short.
void sleepMicroseconds(std::uint64_t microseconds);
void sleepMilliseconds(std::uint32_t milliseconds);

/// Holds a fine system timer resolution for its lifetime. Linux timers are
/// fine already, so the guard changes nothing and is always valid.
class TimerResolutionGuard {
public:
    TimerResolutionGuard();
    ~TimerResolutionGuard();
    TimerResolutionGuard(const TimerResolutionGuard&) = delete;
    TimerResolutionGuard& operator=(const TimerResolutionGuard&) = delete;

    bool isValid() const;

private:
    std::int32_t m_result;
};

} // namespace system
} // namespace tessil

#endif // TESSIL_SYSTEM_SYSTEM_H
