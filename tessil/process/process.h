#ifndef TESSIL_PROCESS_PROCESS_H
#define TESSIL_PROCESS_PROCESS_H

#include <tessil/filesystem/path.h>

#include <string>
#include <vector>

namespace tessil {
namespace process {

/// Runs executable with the given arguments until it ends and appends what it
/// wrote to its standard output to std_out and to its standard error to
/// std_err, byte for byte. The program is started directly from an argument
/// vector, never through a shell; a name without "/" is looked up in PATH.
/// Standard input is /dev/null. working_folder empty: the current folder.
/// Returns the exit code, 128 + the signal number when a signal ended the
/// child, or -1 (texts unchanged) when the program cannot be started.
int execute(const filesystem::Path& executable,
            const std::vector<std::string>& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out,
            std::string& std_err);
/// As above; the child's standard error is collected and dropped.
int execute(const filesystem::Path& executable,
            const std::vector<std::string>& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out);

/// The same with all arguments in one text, split by splitCommandLine.
int execute(const filesystem::Path& executable,
            const std::string& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out,
            std::string& std_err);
int execute(const filesystem::Path& executable,
            const std::string& arguments,
            const filesystem::Path& working_folder,
            std::string& std_out);

/// Splits one command-line text into arguments: blanks and tabs separate,
/// double quotes group and are removed ("" gives an empty argument), nothing
/// else is interpreted or expanded.
std::vector<std::string> splitCommandLine(const std::string& text);

/// An empty working folder becomes ".". The executable stays as it is: it is
/// passed on as one argument and never needs quoting.
void prepareCommand(filesystem::Path& executable, filesystem::Path& working_folder);

/// Starts executable without capturing anything (standard input /dev/null,
/// standard output and error inherited). Without wait: 0 once started; with
/// wait: the exit code as execute gives it. -1 when it cannot be started.
int run(const filesystem::Path& executable,
        const std::string& arguments,
        const filesystem::Path& working_folder,
        bool wait);

/// The id of the calling process.
int getCurrentProcessId();

/// The variable's value; throws std::system_error when it is not set.
std::string getEnvironmentVariable(const std::string& name);
/// The variable's value, or default_value when it is not set.
std::string getEnvironmentVariable(const std::string& name, const std::string& default_value);
/// Sets the variable; throws std::system_error on failure (for example a
/// name that is empty or holds "=").
void setEnvironmentVariable(const std::string& name, const std::string& value);

} // namespace process
} // namespace tessil

#endif // TESSIL_PROCESS_PROCESS_H
