/*
 * Runs a callable in a forked child that measures how far its peak resident set rises during the
 * call, and sends that kilobyte count back through a pipe so the parent can return it after
 * reaping the child.
 */
#include "support/peak_memory.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace bench {

namespace {

// Returns the number that follows a /proc/self/status key such as "VmRSS:", which stoul reads past
// the leading blanks and up to " kB"; 0 when no line starts with the key.
std::size_t statusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stoul(line.substr(std::string(key).size()));
        }
    }
    return 0;
}

} // namespace

std::size_t peakGrowthInChild(const std::function<void()>& run)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) {
        return 0;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        malloc_trim(0);
        // Restart the peak from the resident set that is left.
        std::ofstream("/proc/self/clear_refs") << "5";
        const std::size_t before = statusKilobytes("VmRSS:");
        run();
        const std::size_t peak = statusKilobytes("VmHWM:");
        // Clamped so that a peak below the starting resident set gives 0 instead of wrapping
        // around.
        const std::size_t grown = peak > before ? peak - before : 0;
        const ssize_t written = write(pipe_ends[1], &grown, sizeof grown);
        _exit(written == sizeof grown ? 0 : 1);
    }
    close(pipe_ends[1]);
    std::size_t grown = 0;
    const ssize_t got = read(pipe_ends[0], &grown, sizeof grown);
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got == sizeof grown ? grown : 0;
}

} // namespace bench
