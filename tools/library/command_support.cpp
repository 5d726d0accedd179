/*
 * Shared helpers for the command-line programs. runProgram sets the order of work: a lone help
 * flag prints the usage, then `parse` checks the command line, then `perform` runs. A usage
 * problem ends with exit_usage. Any exception from `perform` is turned by reportFailure into one
 * "error:" line and exit_failure. oneLine, isSameFile and overwritesInput shape failure texts and
 * catch an output that names an input file.
 */
#include <tools/library/command_support.h>

#include <exception>
#include <filesystem>
#include <system_error>

namespace tools {

std::string oneLine(const std::string& text)
{
    std::string result;
    // Example: "a\r\nb\n" gives "a; b": the "\r\n" pair makes one separator, and the final line
    // end has nothing after it, so it adds none. Leading line ends add none either, because the
    // result is still empty.
    for (size_t index = 0; index < text.size(); ++index) {
        const char character = text[index];
        if (character == '\r' || character == '\n') {
            // A line end pair or several line ends give one separator.
            while (index + 1 < text.size() && (text[index + 1] == '\r' || text[index + 1] == '\n')) {
                ++index;
            }
            if (!result.empty() && index + 1 < text.size()) {
                result += "; ";
            }
            continue;
        }
        result += character;
    }
    return result;
}

bool isSameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    // Both must exist; one that does not is no input that could be lost.
    return std::filesystem::equivalent(first, second, error) && !error;
}

std::string overwritesInput(const std::string& output, const std::string& input, const std::string& what)
{
    if (!isSameFile(output, input)) {
        return {};
    }
    return "cannot write '" + output + "' over " + what + " '" + input + "' it reads; the file was left as it was";
}

int reportFailure(std::ostream& err, const std::string& program, const std::string& text, int code)
{
    err << program << ": error: " << oneLine(text) << '\n';
    return code;
}

int runProgram(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const std::string& program,
               const std::string& usage, const std::function<std::string()>& parse, const std::function<int()>& perform)
{
    // Only a command line of exactly one help flag prints the usage; "--help" among other
    // arguments goes to `parse` like any other option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usage;
        return exit_success;
    }
    // `parse` runs before `perform`, so a faulty command line never starts the work; it gets the
    // usage text and exit_usage instead of a failure line.
    const std::string problem = parse();
    if (!problem.empty()) {
        err << program << ": error: " << problem << '\n' << usage;
        return exit_usage;
    }
    try {
        return perform();
    }
    catch (const std::exception& error) {
        return reportFailure(err, program, error.what(), exit_failure);
    }
    catch (...) {
        return reportFailure(err, program, "unexpected failure", exit_failure);
    }
}

} // namespace tools
