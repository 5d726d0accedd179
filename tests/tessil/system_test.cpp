/*
 * Tests tessil::system against the POSIX facilities it reports on: the user name, the host name,
 * the executable path, errno and its message text, clocks, sleeps and a timer resolution guard.
 * Several tests ask the operating system the same question directly, so each helper must give the
 * same answer exactly. One test relaunches this very binary through a hard link under a very deep
 * folder and reads its GoogleTest output. The clock helpers in detail/clock.h are checked on fixed
 * numbers, including overflow edges, and one test checks that a sleep lasts its full time while
 * signals keep arriving.
 */
#include <tessil/system/system.h>

#include <tessil/system/detail/clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace sys = tessil::system;

namespace {

// Atomic because the signal handler increments it while the test thread reads it.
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
    // The file must be named tessil_tests, which is also the name given to the hard link in the
    // long-path test.
    EXPECT_EQ(path.getLastElement().toString(), "tessil_tests");
    struct stat mine;
    struct stat found;
    ASSERT_EQ(::stat("/proc/self/exe", &mine), 0);
    ASSERT_EQ(::stat(path.toString().c_str(), &found), 0);
    // Equal inode numbers show that the reported path leads to the running file even when its
    // spelling differs from /proc/self/exe.
    EXPECT_EQ(mine.st_ino, found.st_ino);
}

TEST(SystemTest, LongExecutablePathIsNotCut)
{
    // Runs this program again under a path far longer than any fixed buffer
    // and lets it check its own path there.
    std::string base = std::filesystem::temp_directory_path().string() + "/tessil_exe_XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of the string.
    ASSERT_NE(::mkdtemp(&base[0]), nullptr);
    std::string deep = base;
    // Six levels of 100 characters each push the path past the 600 characters asserted further
    // down.
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(100, static_cast<char>('a' + i));
    }
    std::filesystem::create_directories(deep);
    const std::string program = deep + "/tessil_tests";
    const std::string output = base + "/output";
    int status = -1;
    // A hard link keeps the same file under the expected name. /proc/self/exe is tried first, and
    // the path reported by the library is the fallback.
    const bool linked = ::link("/proc/self/exe", program.c_str()) == 0
                        || ::link(sys::getExecutablePath().toString().c_str(), program.c_str()) == 0;
    if (linked) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's standard output goes to the report file, and standard error is duplicated
        // onto it, so the report holds both.
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        // The child runs only the executable-path test, which then checks its own deep path and
        // file name.
        std::string filter = "--gtest_filter=SystemTest.ExecutablePathNamesThisProgram";
        std::string name = program;
        char* argv[] = {&name[0], &filter[0], nullptr};
        // The child runs one chosen test, so sharding set up by the test runner must not reach it.
        std::vector<char*> environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::strncmp(*entry, "GTEST_", 6) != 0) {
                environment.push_back(*entry);
            }
        }
        environment.push_back(nullptr);
        pid_t child = -1;
        // If spawning fails, status stays -1, so the exit check below fails and shows whatever
        // report exists.
        if (::posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environment.data()) == 0) {
            ::waitpid(child, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    std::ifstream in(output);
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The temporary tree is removed before any skip or assertion, so it is deleted whichever way
    // the test ends.
    std::filesystem::remove_all(base);
    if (!linked) {
        GTEST_SKIP() << "cannot link the program into a temporary folder";
    }
    ASSERT_GT(program.size(), 600u);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    // GoogleTest's summary line shows that the filter matched and exactly one test passed in the
    // child.
    EXPECT_NE(report.find("[  PASSED  ] 1 test."), std::string::npos) << report;
}

TEST(SystemTest, LastSystemError)
{
    // getLastSystemError reflects errno, and resetting sets errno itself back to 0.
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
        // For known codes the text must match strerror exactly.
        EXPECT_EQ(text, std::strerror(code));
    }
    // Unknown or negative codes must give an empty string.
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
    // After a 20 ms sleep the microsecond clock must have moved by at least 20000.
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
    // Nanoseconds below a whole microsecond are dropped, so 1500 ns gives 1.
    EXPECT_EQ(sys::detail::toMicroseconds(timespec{0, 1500}), 1);
}

TEST(SystemTest, SleepRoundsUpToMillisecondsAndSaturates)
{
    struct Case { std::uint64_t microseconds; std::uint64_t milliseconds; };
    // Every started millisecond counts, so 1 and 999 µs give 1 and 1001 µs gives 2. The largest
    // input gives its quotient plus one, 18446744073709552, which shows the rounding does not
    // wrap.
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
    // 1001 µs rounds up to 2 ms, so at least 2 ms must pass.
    sys::sleepMicroseconds(1001);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2));
    // A zero sleep must simply return.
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

    // pthread_kill sends the signal to the sleeping thread itself, so that thread's sleep is the
    // one interrupted.
    const pthread_t sleeper = ::pthread_self();
    std::atomic<bool> done{false};
    // Sends a signal about every 5 ms until the sleep ends, so the 60 ms sleep is interrupted many
    // times.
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

    // At least one signal must have been handled, or the test would not show anything about
    // interrupted sleeps.
    EXPECT_GT(signalsSeen.load(), 0);
    EXPECT_GE(slept, 60);
}

TEST(SystemTest, TimerResolutionGuardIsValid)
{
    // The guard is expected to report itself valid right after it is built.
    const sys::TimerResolutionGuard guard;
    EXPECT_TRUE(guard.isValid());
}
