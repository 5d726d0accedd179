/*
 * Reads facts about the running process and host (user name, host name, executable path, error
 * texts) and offers clocks and sleeping built on clock_gettime and nanosleep. The system text
 * readers share one pattern: start with a buffer, double it while the system reports it too small,
 * and give up with an empty result at maxBufferSize. getCurrentMicroseconds keeps one process-wide
 * start reading, so the first call in the process sets time zero.
 */
#include <tessil/system/system.h>

#include <tessil/system/detail/clock.h>

#include <pwd.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace tessil {
namespace system {

namespace {

/// System texts have no fixed upper size; buffers grow up to this bound.
const std::size_t maxBufferSize = std::size_t(1) << 20;

// Starts from the sysconf size hint, or 1024 when there is none, and doubles only on ERANGE; any
// other error, or no entry, gives "", which getUserName answers with $USER.
std::string userNameFromPasswordDatabase()
{
    const long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? static_cast<std::size_t>(hint) : 1024);
    for (;;) {
        passwd entry;
        passwd* found = nullptr;
        const int error = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found);
        if (error == 0) {
            return (found && found->pw_name) ? std::string(found->pw_name) : std::string();
        }
        if (error != ERANGE || buffer.size() >= maxBufferSize) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool readMonotonicClock(timespec& time)
{
    return ::clock_gettime(CLOCK_MONOTONIC, &time) == 0;
}

} // namespace

namespace detail {

// The sub-microsecond rest is dropped, e.g. tv_sec 2 and tv_nsec 1500999 give 2000000 + 1500 =
// 2001500.
std::int64_t toMicroseconds(const timespec& time)
{
    return static_cast<std::int64_t>(time.tv_sec) * 1000000 + time.tv_nsec / 1000;
}

// Dividing before adding keeps the sum from overflowing even at the top of the range; e.g. 1000
// gives 1 and 1001 gives 1 + 1 = 2.
std::uint64_t roundUpToMilliseconds(std::uint64_t microseconds)
{
    return microseconds / 1000 + (microseconds % 1000 != 0 ? 1 : 0);
}

} // namespace detail

std::string getUserName()
{
    std::string name = userNameFromPasswordDatabase();
    if (name.empty()) {
        const char* variable = std::getenv("USER");
        if (variable) {
            name = variable;
        }
    }
    return name;
}

std::string getHostname()
{
    std::vector<char> buffer(256);
    for (;;) {
        if (::gethostname(buffer.data(), buffer.size()) == 0) {
            // A name that exactly fills the buffer may come without its NUL.
            const auto end = std::find(buffer.begin(), buffer.end(), '\0');
            if (end != buffer.end()) {
                return std::string(buffer.begin(), end);
            }
        } else if (errno != ENAMETOOLONG && errno != EINVAL) {
            return std::string();
        }
        if (buffer.size() >= maxBufferSize) {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

filesystem::Path getExecutablePath()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return filesystem::Path();
        }
        // A full buffer may hold a cut text: try again with a larger one.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return filesystem::Path(std::string(buffer.data(), static_cast<std::size_t>(length)));
        }
        if (buffer.size() >= maxBufferSize) {
            return filesystem::Path();
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::int32_t getLastSystemError()
{
    return errno;
}

void resetLastSystemError()
{
    errno = 0;
}

std::string formatSystemError(std::int32_t errorCode)
{
    // Codes the system does not know get a made-up "Unknown error" text;
    // they have no text of their own.
    if (!::strerrorname_np(errorCode)) {
        return std::string();
    }
    std::vector<char> buffer(256);
    for (;;) {
        // The GNU strerror_r may return a text of its own instead of filling the buffer; such a
        // text is complete and is returned as is.
        const char* text = ::strerror_r(errorCode, buffer.data(), buffer.size());
        if (!text) {
            return std::string();
        }
        // A text that fills the buffer may have been cut: read it again
        // with more room.
        const std::size_t length = std::strlen(text);
        // With 256 bytes, a length of 255 leaves no spare byte and may be cut, so the buffer grows
        // to 512; a length of 254 is taken.
        if (text != buffer.data() || length + 1 < buffer.size()
            || buffer.size() >= maxBufferSize) {
            return std::string(text, length);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::uint32_t getTickCount()
{
    timespec time;
    // The boot-time clock also counts suspended time; the monotonic clock is the fallback, and 0
    // means neither could be read.
    if (::clock_gettime(CLOCK_BOOTTIME, &time) != 0 && !readMonotonicClock(time)) {
        return 0;
    }
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(detail::toMicroseconds(time)) / 1000);
}

std::int64_t getCurrentMicroseconds()
{
    static std::atomic<std::int64_t> start{-1};
    timespec time;
    if (!readMonotonicClock(time)) {
        return -1;
    }
    const std::int64_t now = detail::toMicroseconds(time);
    std::int64_t expected = -1;
    // Only the first successful call stores its reading, even when threads race, so that call
    // returns 0.
    start.compare_exchange_strong(expected, now);
    return now - start.load();
}

void sleepMicroseconds(std::uint64_t microseconds)
{
    const std::uint64_t milliseconds = detail::roundUpToMilliseconds(microseconds);
    if (milliseconds == 0) {
        ::sched_yield();
        return;
    }
    timespec request;
    const std::uint64_t seconds = milliseconds / 1000;
    const std::uint64_t maxSeconds = static_cast<std::uint64_t>(std::numeric_limits<time_t>::max());
    // Seconds beyond what time_t holds are clamped rather than wrapped.
    request.tv_sec = static_cast<time_t>(seconds < maxSeconds ? seconds : maxSeconds);
    // E.g. 2500 ms become 2 s and 500000000 ns.
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // A signal ends nanosleep early; go on with what remains.
    timespec remaining;
    while (::nanosleep(&request, &remaining) != 0 && errno == EINTR) {
        request = remaining;
    }
}

void sleepMilliseconds(std::uint32_t milliseconds)
{
    sleepMicroseconds(static_cast<std::uint64_t>(milliseconds) * 1000);
}

// A result of 0 is what isValid reports as valid.
TimerResolutionGuard::TimerResolutionGuard() : m_result(0)
{
}

TimerResolutionGuard::~TimerResolutionGuard() = default;

bool TimerResolutionGuard::isValid() const
{
    return m_result == 0;
}

} // namespace system
} // namespace tessil
