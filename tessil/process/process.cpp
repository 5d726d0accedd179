/*
 * Starts programs with posix_spawn from an argument vector and, for execute, collects their
 * output. execute opens two close-on-exec pipes, and spawn makes their write ends the child's
 * standard output and error. execute then closes its own write ends, drain reads both pipes until
 * each reports its end, and only then does waitForExit reap the child and decode its status.
 * Reading before waiting is required: a child that fills a pipe would block and never exit. run
 * uses the same spawn with inherited output and waits only when asked.
 */
#include <tessil/process/process.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child gets this process's current environment, including values set
// with setEnvironmentVariable.
extern char** environ;

namespace tessil {
namespace process {

namespace {

/// Closes the descriptors it holds when it goes out of scope.
class Descriptors {
public:
    ~Descriptors()
    {
        for (int& fd : fds) {
            closeOne(fd);
        }
    }
    static void closeOne(int& fd)
    {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    // pipe2 fills the pairs at index 0 and 2, read end first. closeOne resets the slot to -1, so
    // the destructor never closes a descriptor twice.
    int fds[4] = {-1, -1, -1, -1};  // out read, out write, err read, err write
};

// Wraps the file actions so that each early return in spawn destroys them.
class FileActions {
public:
    FileActions() { ::posix_spawn_file_actions_init(&actions); }
    ~FileActions() { ::posix_spawn_file_actions_destroy(&actions); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;
    posix_spawn_file_actions_t actions;
};

/// Starts the program; its standard output and error go to out_fd and err_fd
/// (-1: inherited). The pid, or -1.
pid_t spawn(const filesystem::Path& executable,
            const std::vector<std::string>& arguments,
            const filesystem::Path& working_folder,
            int out_fd,
            int err_fd)
{
    // Copies are taken because prepareCommand changes its arguments in place.
    filesystem::Path program = executable;
    filesystem::Path folder = working_folder;
    prepareCommand(program, folder);
    std::string program_text = program.toString();
    // The child changes to its working folder before the program is loaded:
    // a relative program path means the one below this process's folder.
    if (program_text.find('/') != std::string::npos && program_text[0] != '/') {
        try {
            program_text = program.makeAbsolute().toString();
        } catch (const std::exception&) {
            return -1;
        }
    }
    const std::string folder_text = folder.toString();
    if (program_text.empty()) {
        return -1;
    }

    // texts owns the strings that argv points into, and argv is built only after texts is
    // complete. The pointers therefore stay valid through the spawn call; argv[0] is the program
    // path.
    std::vector<std::string> texts;
    texts.reserve(arguments.size() + 1);
    texts.push_back(program_text);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(&text[0]);
    }
    argv.push_back(nullptr);

    FileActions file_actions;
    posix_spawn_file_actions_t* actions = &file_actions.actions;
    // The child runs these actions in order: /dev/null as input, the pipe write ends duplicated
    // onto 1 and 2, then the change of folder. The duplicates lose close-on-exec, while the
    // originals close at exec. Failing to record any action gives -1.
    if (::posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0) != 0
        || (out_fd >= 0 && ::posix_spawn_file_actions_adddup2(actions, out_fd, 1) != 0)
        || (err_fd >= 0 && ::posix_spawn_file_actions_adddup2(actions, err_fd, 2) != 0)
        || ::posix_spawn_file_actions_addchdir_np(actions, folder_text.c_str()) != 0) {
        return -1;
    }
    // The child starts with default signal handling and no blocked signals,
    // whatever this process has set up.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // Only SIGPIPE is reset: handled signals return to default at exec anyway, but an ignored
    // SIGPIPE would stay ignored in the child.
    sigset_t defaults;
    sigset_t empty;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGPIPE);
    ::sigemptyset(&empty);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setsigmask(&attributes, &empty);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = -1;
    // A name without "/" is looked up in PATH, as a command line would find it.
    const bool search = program_text.find('/') == std::string::npos;
    // Both calls return an error number rather than setting errno, and any non-zero value gives
    // -1.
    const int error = search ? ::posix_spawnp(&pid, program_text.c_str(), actions, &attributes, argv.data(), environ)
                             : ::posix_spawn(&pid, program_text.c_str(), actions, &attributes, argv.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    return error == 0 ? pid : -1;
}

// Retries waitpid on EINTR. A child killed by SIGKILL (9) gives 137. Any other status, or a
// waitpid failure, gives -1.
int waitForExit(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return 128 + WTERMSIG(status);
    }
    return -1;
}

/// Reads both pipes as data arrives until both have ended, so that the child
/// never blocks on a full pipe.
void drain(int out_fd, int err_fd, std::string& std_out, std::string& std_err)
{
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* targets[2] = {&std_out, &std_err};
    char buffer[65536];
    // Counts the pipes that have not yet ended; the loop stops when both have.
    int open_count = 2;
    while (open_count > 0) {
        // A poll failure other than EINTR returns with what was read so far, and execute then
        // still waits for the child.
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (int index = 0; index < 2; ++index) {
            if (fds[index].fd < 0 || fds[index].revents == 0) {
                continue;
            }
            // One read per ready pipe in each poll round keeps a busy pipe from starving the
            // other. A hang-up with no data reads 0 and ends that pipe. A read error other than
            // EINTR also ends it, while EINTR leaves it for the next round.
            const ssize_t count = ::read(fds[index].fd, buffer, sizeof(buffer));
            if (count > 0) {
                targets[index]->append(buffer, static_cast<size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                fds[index].fd = -1;  // ended; poll ignores negative descriptors
                --open_count;
            }
        }
    }
}

} // namespace

int execute(const filesystem::Path& executable,
            const std::vector<std::string>& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out,
            std::string& std_err)
{
    Descriptors pipes;
    // If the second pipe2 fails, the Descriptors destructor closes the first pair, and the texts
    // stay untouched.
    if (::pipe2(&pipes.fds[0], O_CLOEXEC) != 0 || ::pipe2(&pipes.fds[2], O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t pid = spawn(executable, arguments, working_folder, pipes.fds[1], pipes.fds[3]);
    // Without our copies of the write ends, the read ends report their end
    // once the child (and whatever it started) has closed them.
    Descriptors::closeOne(pipes.fds[1]);
    Descriptors::closeOne(pipes.fds[3]);
    // The read ends are closed by the Descriptors destructor on this path, so nothing was
    // appended.
    if (pid < 0) {
        return -1;
    }
    drain(pipes.fds[0], pipes.fds[2], std_out, std_err);
    return waitForExit(pid);
}

int execute(const filesystem::Path& executable,
            const std::vector<std::string>& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out)
{
    // The standard error is still read, so the child cannot block on it, and is then dropped.
    std::string std_err;
    return execute(executable, arguments, working_folder, std_out, std_err);
}

int execute(const filesystem::Path& executable,
            const std::string& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out,
            std::string& std_err)
{
    return execute(executable, splitCommandLine(arguments), working_folder, std_out, std_err);
}

int execute(const filesystem::Path& executable,
            const std::string& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out)
{
    std::string std_err;
    return execute(executable, splitCommandLine(arguments), working_folder, std_out, std_err);
}

// Quotes toggle a mode that keeps blanks, and a quote marks an argument even with no text. For
// example, a "b c" "" gives a, b c and an empty argument; x"y z"w gives the single argument xy zw.
// An unclosed quote keeps the rest together, and backslashes are ordinary characters.
std::vector<std::string> splitCommandLine(const std::string& text)
{
    std::vector<std::string> arguments;
    std::string current;
    bool in_argument = false;
    bool quoted = false;
    for (const char character : text) {
        if (character == '"') {
            quoted = !quoted;
            in_argument = true;
        } else if (!quoted && (character == ' ' || character == '\t')) {
            if (in_argument) {
                arguments.push_back(current);
                current.clear();
                in_argument = false;
            }
        } else {
            current += character;
            in_argument = true;
        }
    }
    if (in_argument) {
        arguments.push_back(current);
    }
    return arguments;
}

void prepareCommand(filesystem::Path& executable, filesystem::Path& working_folder)
{
    (void)executable;
    if (working_folder.isEmpty()) {
        working_folder = filesystem::Path(".");
    }
}

int run(const filesystem::Path& executable,
        const std::string& arguments,
        const filesystem::Path& working_folder,
        bool wait)
{
    const pid_t pid = spawn(executable, splitCommandLine(arguments), working_folder, -1, -1);
    if (pid < 0) {
        return -1;
    }
    // The child's output goes to this process's own standard output and error.
    if (!wait) {
        // Reaped by nobody until this process ends; the caller did not ask
        // for the outcome.
        return 0;
    }
    return waitForExit(pid);
}

int getCurrentProcessId()
{
    return static_cast<int>(::getpid());
}

// A variable set to an empty value returns an empty text rather than throwing.
std::string getEnvironmentVariable(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) {
        throw std::system_error(ENOENT, std::system_category(), "environment variable " + name);
    }
    return value;
}

std::string getEnvironmentVariable(const std::string& name, const std::string& default_value)
{
    // std::system_error derives from std::exception, so an unset variable returns default_value.
    try {
        return getEnvironmentVariable(name);
    } catch (const std::exception&) {
        return default_value;
    }
}

void setEnvironmentVariable(const std::string& name, const std::string& value)
{
    // The third argument 1 replaces an existing value, and errno from setenv becomes the error
    // code.
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
        throw std::system_error(errno, std::system_category(), "environment variable " + name);
    }
}

} // namespace process
} // namespace tessil
