#include <tessil/system/system.h>

#include <tessil/system/detail/clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <limits>
#include <thread>

#include <pthread.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace sys = tessil::system;

namespace {

std::atomic<int> signalsSeen{0};

void countSignal(int)
{
    ++signalsSeen;
}

std::int64_t elapsedMilliseconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now() - start)
        .count();
}

} // namespace

TEST(SystemTest, UserNameComesFromThePasswordDatabase)
{
    const passwd* entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(sys::getUserName(), entry->pw_name);
}

TEST(SystemTest, HostnameIsComplete)
{
    utsname names;
    ASSERT_EQ(::uname(&names), 0);
    EXPECT_EQ(sys::getHostname(), names.nodename);
}

TEST(SystemTest, ExecutablePathNamesThisProgram)
{
    const tessil::filesystem::Path path = sys::getExecutablePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.isAbsolute());
    EXPECT_EQ(path.getLastElement().toString(), "tessil_tests");
    struct stat mine;
    struct stat found;
    ASSERT_EQ(::stat("/proc/self/exe", &mine), 0);
    ASSERT_EQ(::stat(path.toString().c_str(), &found), 0);
    EXPECT_EQ(mine.st_ino, found.st_ino);
}

TEST(SystemTest, LastSystemError)
{
    errno = ENOENT;
    EXPECT_EQ(sys::getLastSystemError(), ENOENT);
    sys::resetLastSystemError();
    EXPECT_EQ(sys::getLastSystemError(), 0);
    EXPECT_EQ(errno, 0);
}

TEST(SystemTest, FormatSystemError)
{
    for (int code : {ENOENT, EACCES, EEXIST}) {
        const std::string text = sys::formatSystemError(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_EQ(text, std::strerror(code));
    }
    for (int code : {99999, -1, std::numeric_limits<std::int32_t>::max()}) {
        EXPECT_EQ(sys::formatSystemError(code), "") << code;
    }
}

TEST(SystemTest, ClocksAdvanceWithTime)
{
    const std::int64_t first = sys::getCurrentMicroseconds();
    const std::uint32_t firstTick = sys::getTickCount();
    EXPECT_GE(first, 0);
    sys::sleepMilliseconds(20);
    const std::int64_t second = sys::getCurrentMicroseconds();
    EXPECT_GE(second - first, 20000);
    // Unsigned difference: correct across a wrap of the tick count too.
    EXPECT_GE(static_cast<std::uint32_t>(sys::getTickCount() - firstTick), 19u);
}

TEST(SystemTest, MicrosecondsOfLongUptimes)
{
    // 200 days of uptime in nanoseconds times 1000 would leave 64 bits.
    const std::int64_t days200 = 200LL * 24 * 3600;
    EXPECT_EQ(sys::detail::toMicroseconds(timespec{days200, 999999999}),
              days200 * 1000000 + 999999);
    EXPECT_EQ(sys::detail::toMicroseconds(timespec{0, 1500}), 1);
}

TEST(SystemTest, SleepRoundsUpToMillisecondsAndSaturates)
{
    struct Case { std::uint64_t microseconds; std::uint64_t milliseconds; };
    const Case cases[] = {
        {0, 0}, {1, 1}, {999, 1}, {1000, 1}, {1001, 2},
        {5000000ULL * 1000, 5000000},
        {std::numeric_limits<std::uint64_t>::max(),
         std::numeric_limits<std::uint64_t>::max() / 1000 + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::detail::roundUpToMilliseconds(c.microseconds), c.milliseconds)
            << c.microseconds;
    }
}

TEST(SystemTest, SleepLastsAtLeastTheRoundedTime)
{
    auto start = std::chrono::steady_clock::now();
    sys::sleepMicroseconds(1001);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
    sys::sleepMicroseconds(0);
}

TEST(SystemTest, SleepSurvivesSignals)
{
    struct sigaction action {};
    action.sa_handler = countSignal;  // no SA_RESTART: the signal interrupts
    sigemptyset(&action.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);
    signalsSeen = 0;

    const pthread_t sleeper = ::pthread_self();
    std::atomic<bool> done{false};
    std::thread interrupter([&] {
        while (!done) {
            ::pthread_kill(sleeper, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    sys::sleepMilliseconds(60);
    const std::int64_t slept = elapsedMilliseconds(start);
    done = true;
    interrupter.join();
    ::sigaction(SIGUSR1, &saved, nullptr);

    EXPECT_GT(signalsSeen.load(), 0);
    EXPECT_GE(slept, 60);
}

TEST(SystemTest, TimerResolutionGuardIsValid)
{
    const sys::TimerResolutionGuard guard;
    EXPECT_TRUE(guard.isValid());
}
