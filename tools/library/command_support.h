#ifndef TOOLS_LIBRARY_COMMAND_SUPPORT_H
#define TOOLS_LIBRARY_COMMAND_SUPPORT_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tools {

/// Exit codes shared by both programs.
enum ExitCode : int {
    exit_success = 0,
    /// The input could not be read or converted, or the output not written.
    exit_failure = 1,
    /// Unknown option, missing argument or value.
    exit_usage = 2
};

/// The text on one line: line breaks become "; ", so that a caller that
/// shows standard error as one message gets one readable line.
std::string oneLine(const std::string& text);

/// True when both names lead to one existing file, also through a link.
bool isSameFile(const std::string& first, const std::string& second);

/// The failure text for an output named like an input it reads ("the
/// description file"), or empty when the two are different files.
std::string overwritesInput(const std::string& output, const std::string& input, const std::string& what);

/// Writes "<program>: error: <text>" as one line.
int reportFailure(std::ostream& err, const std::string& program, const std::string& text, int code);

/// The frame both programs share: "--help" (or "-h") alone prints the usage
/// to `out`; a command line that `parse` finds faulty (it returns the reason)
/// prints the reason and the usage to `err`; otherwise `perform` runs, and an
/// exception that leaves it becomes one failure line.
int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& program,
               const std::string& usage, const std::function<std::string()>& parse,
               const std::function<int()>& perform);

} // namespace tools

#endif // TOOLS_LIBRARY_COMMAND_SUPPORT_H
