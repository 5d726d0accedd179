/*
 * Implements the velkan command line: parse turns the arguments into an Options record, and
 * generate reads the description file, renders it with writeHeader and saves the header. run
 * passes both steps to runProgram as callbacks that share one Options object, which parse fills
 * and generate reads. Every failure in generate becomes one line on err and exit_failure. Warnings
 * from writeHeader are printed only after the header has been saved.
 */
#include <tools/library/velkan_command.h>

#include <tools/library/command_support.h>
#include <tools/library/header_writer.h>

#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_file.h>
#include <tessil/filesystem/safe_save.h>

#include <map>

namespace tools {
namespace velkan {
namespace {

const char* const program = "velkan";

const char* const usage_text =
    "Usage: velkan --header <header file> [--struct-name <struct>] --auto-base-types <description file>\n"
    "       velkan --help\n"
    "\n"
    "Writes a C header whose structs have the description's in-memory layout:\n"
    "sizeof and offsetof of every struct equal the description's sizes and\n"
    "byte positions. The header is accepted by C and C++ compilers. An array\n"
    "of a struct whose size is no multiple of its alignment cannot be given\n"
    "that layout: the header says so, and so does a warning.\n"
    "\n"
    "  --header <file>            the header file to write (replaced only on success)\n"
    "  --struct-name <struct>     write only this struct and the types it depends on\n"
    "  --auto-base-types <file>   the description file to read\n"
    "  --help                     show this text\n"
    "\n"
    "Each option may also be given as --option=value.\n"
    "Exit codes: 0 written, 1 description unreadable or not expressible in C,\n"
    "header not saved, or the header file is the description file; 2 faulty\n"
    "command line.\n";

struct Options {
    std::string header;
    std::string struct_name;
    std::string description;
};

// Returns an empty string on success, else a one-line message. Each argument is either
// "--option=value" or "--option" followed by its value, e.g. {"--header=a.h", "--auto-base-types",
// "d.xml"} sets header "a.h" and description "d.xml". A repeated option keeps its last value.
std::string parse(const std::vector<std::string>& args, Options& options)
{
    const std::map<std::string, std::string*> targets = {{"--header", &options.header},
                                                         {"--struct-name", &options.struct_name},
                                                         {"--auto-base-types", &options.description}};
    for (size_t index = 0; index < args.size(); ++index) {
        const std::string& arg = args[index];
        // Without '=', npos makes the substr below take the whole argument as the option name.
        const size_t equals = arg.find('=');
        const std::string option = arg.substr(0, equals);
        const auto target = targets.find(option);
        if (target == targets.end()) {
            return "unknown option '" + arg + "'";
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        }
        else if (index + 1 < args.size()) {
            // The value is consumed here, so the loop does not read it as an option.
            value = args[++index];
        }
        // Refuses both "--header=" and a trailing "--header" that has no argument after it.
        if (value.empty()) {
            return "option " + option + " needs a value";
        }
        *target->second = value;
    }
    if (options.header.empty()) {
        return "option --header is missing";
    }
    if (options.description.empty()) {
        return "option --auto-base-types (the description file) is missing";
    }
    return {};
}

int generate(const Options& options, std::ostream& out, std::ostream& err)
{
    // Checked before anything is read, so the save below can never replace the description it came
    // from.
    const std::string overwrite = overwritesInput(options.header, options.description, "the description file");
    if (!overwrite.empty()) {
        return reportFailure(err, program, overwrite, exit_failure);
    }
    ddl::dd::DataDefinition definition;
    try {
        definition = ddl::dd::DDFile::fromXMLFile(options.description);
    }
    catch (const ddl::dd::Error& error) {
        return reportFailure(err, program, "cannot read '" + options.description + "': " + error.what(), exit_failure);
    }
    HeaderOptions header_options;
    header_options.include_guard = includeGuardFor(options.header);
    header_options.struct_name = options.struct_name;
    // Only '/' separates directories: "data/types.xml" gives "types.xml", and a path without '/'
    // is used unchanged.
    const size_t slash = options.description.find_last_of('/');
    header_options.source_name =
        slash == std::string::npos ? options.description : options.description.substr(slash + 1);
    std::string text;
    std::vector<std::string> warnings;
    try {
        // The header text is built completely before any file is touched, so a HeaderError leaves
        // an existing header as it was.
        text = writeHeader(definition, header_options, &warnings);
    }
    catch (const HeaderError& error) {
        return reportFailure(err, program, "cannot write '" + options.description + "' as a header: " + error.what(),
                             exit_failure);
    }
    std::string error;
    if (!tessil::filesystem::detail::saveFileSafely(options.header, text, error)) {
        return reportFailure(err, program, "cannot write '" + options.header + "': " + error, exit_failure);
    }
    // Warnings go to err even though the run succeeds and returns exit_success.
    for (const std::string& warning : warnings) {
        err << program << ": warning: " << warning << '\n';
    }
    out << "Wrote " << options.header << '\n';
    return exit_success;
}

} // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    return runProgram(
        args, out, err, program, usage_text, [&] { return parse(args, options); },
        [&] { return generate(options, out, err); });
}

} // namespace velkan
} // namespace tools
