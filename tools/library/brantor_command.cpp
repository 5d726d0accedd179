/*
 * Implements the brantor command line: it parses the arguments into Options, refuses to write over
 * any input file, converts the CastXML output into a description model, fills in its header,
 * validates it and saves it sorted. Warnings and failures go to the error stream and the summary
 * to the output stream. run hands parsing and conversion to runProgram as two lambdas that share
 * one Options, and convert reads what parse has filled in.
 */
#include <tools/library/brantor_command.h>

#include <tools/library/castxml_converter.h>
#include <tools/library/command_support.h>

#include <ddl/dd/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_file.h>
#include <ddl/dd/problem.h>
#include <tessil/datetime/datetime.h>
#include <tessil/system/system.h>

namespace tools {
namespace brantor {
namespace {

const char* const program = "brantor";

const char* const usage_text =
    "Usage: brantor from_xml -x <castxml file> -d <description file> -s <header>... [-t <struct>]\n"
    "       brantor --help\n"
    "\n"
    "Converts the structs, classes and enumerations declared in the headers, as\n"
    "CastXML (--castxml-output=1) describes them, into a description file.\n"
    "\n"
    "  -x <file>     the XML file that CastXML wrote\n"
    "  -d <file>     the description file to write (replaced only on success)\n"
    "  -s <header>   the headers whose declarations are converted, one or more;\n"
    "                declarations of the headers they include are not, unless\n"
    "                those are given too; without -s every header outside /usr\n"
    "                is converted\n"
    "  -t <struct>   keep only this struct and the types it depends on\n"
    "  --help        show this text\n"
    "\n"
    "Pointers, references, unions, long double, templates and arrays without\n"
    "size cannot be described: such members are skipped with a warning. Their\n"
    "room and all padding are kept by reserved_<offset> byte arrays, unused bits\n"
    "between bit fields by reserved_<offset>_<bit> bit fields, so that every\n"
    "member keeps the compiler's offset when positions are recalculated.\n"
    "Bit fields keep their bit positions in the serialized layout only; in memory\n"
    "a description gives each of them a member of its own, so a struct with bit\n"
    "fields is reported with a warning.\n"
    "Exit codes: 0 written, 1 conversion or save failed, or the description file\n"
    "is a file read; 2 faulty command line.\n";

// The conversion input plus the path to write; parse fills it and convert only reads it.
struct Options {
    ConversionInput input;
    std::string description_file;
};

/// Empty text on success, else what is wrong with the command line.
std::string parse(const std::vector<std::string>& args, Options& options)
{
    // The command word must come first, so a call such as "-x a.xml from_xml" is rejected as the
    // unknown command '-x'.
    if (args.empty() || args[0] != "from_xml") {
        return args.empty() ? "missing command from_xml" : "unknown command '" + args[0] + "'";
    }
    for (size_t index = 1; index < args.size(); ++index) {
        const std::string& option = args[index];
        if (option == "-s") {
            // -s takes each following argument that is not empty and does not start with '-'; "-s
            // a.h b.h -d out" collects a.h and b.h and stops at -d.
            while (index + 1 < args.size() && !args[index + 1].empty() && args[index + 1][0] != '-') {
                options.input.headers.push_back(args[++index]);
            }
            if (options.input.headers.empty()) {
                return "option -s needs at least one header";
            }
            continue;
        }
        // A repeated -x, -d or -t overwrites the earlier value, so the last one wins.
        std::string* target = option == "-x"   ? &options.input.castxml_file
                              : option == "-d" ? &options.description_file
                              : option == "-t" ? &options.input.struct_name
                                               : nullptr;
        if (target == nullptr) {
            return "unknown option '" + option + "'";
        }
        // Unlike -s, the value is taken even if it starts with '-': "-d -x" makes "-x" the
        // description file.
        if (index + 1 >= args.size() || args[index + 1].empty()) {
            return "option " + option + " needs a value";
        }
        *target = args[++index];
    }
    // -s and -t are optional, but -x and -d are checked only after all arguments are read.
    if (options.input.castxml_file.empty()) {
        return "option -x is missing";
    }
    if (options.description_file.empty()) {
        return "option -d is missing";
    }
    return {};
}

std::string joined(const std::vector<std::string>& texts, const std::string& separator)
{
    std::string result;
    for (const std::string& text : texts) {
        // The separator goes only between items: {"a.h", "b.h"} with ", " gives "a.h, b.h".
        result += (result.empty() ? "" : separator) + text;
    }
    return result;
}

void fillHeader(ddl::dd::datamodel::Header& header, const Options& options)
{
    // The creation date and the change date are both today's date in the form day.month.year.
    const std::string today = tessil::datetime::getCurrentLocalDate().format("%d.%m.%Y");
    header.setLanguageVersion(ddl::dd::Version(4, 1));
    header.setAuthor(tessil::system::getUserName());
    header.setDateCreation(today);
    header.setDateChange(today);
    // The headers named with -s are listed; without -s, the CastXML file is named instead.
    header.setDescription("Imported from " + (options.input.headers.empty() ? options.input.castxml_file
                                                                            : joined(options.input.headers, ", ")));
}

/// Empty when the description file to write is none of the files read.
std::string overwriteRefusal(const Options& options)
{
    // The CastXML file is checked first, then each header in order, and only the first refusal is
    // kept.
    std::string refusal = overwritesInput(options.description_file, options.input.castxml_file, "the CastXML file");
    for (const std::string& header : options.input.headers) {
        if (refusal.empty()) {
            refusal = overwritesInput(options.description_file, header, "the header");
        }
    }
    return refusal;
}

int convert(const Options& options, std::ostream& out, std::ostream& err)
{
    // The overwrite check runs before any conversion, so a refused target is never read or
    // replaced.
    const std::string refusal = overwriteRefusal(options);
    if (!refusal.empty()) {
        return reportFailure(err, program, refusal, exit_failure);
    }
    const Conversion conversion = convertCastXml(options.input);
    // Warnings are printed before validation, so they also appear when the result is rejected.
    for (const std::string& warning : conversion.warnings) {
        err << program << ": warning: " << warning << '\n';
    }
    // The header must be filled before the DataDefinition wraps the model, so that validation and
    // the saved file include it.
    fillHeader(*conversion.model->getHeader(), options);
    ddl::dd::DataDefinition definition(conversion.model);
    definition.validate(true);
    // Each validation problem becomes text, and they are joined on one line with "; ".
    if (!definition.isValid()) {
        return reportFailure(err, program,
                             "the converted description is not valid: " +
                                 joined(ddl::dd::transformProblemList(definition.getValidationProtocol()), "; "),
                             exit_failure);
    }
    try {
        // Sorted as the editor saves, so that saving an imported description
        // without edits changes nothing but the change date.
        ddl::dd::DDFile::toXMLFileSorted(definition, options.description_file, false);
    }
    catch (const ddl::dd::Error& error) {
        return reportFailure(err, program, "cannot write '" + options.description_file + "': " + error.what(),
                             exit_failure);
    }
    // The counts come from the converted model, so with -t they cover only the kept struct and the
    // types it depends on.
    out << "Wrote " << conversion.model->getStructTypes().getSize() << " struct types and "
        << conversion.model->getEnumTypes().getSize() << " enumerations to " << options.description_file << '\n';
    return exit_success;
}

} // namespace

// Options outlives both lambdas, which capture it by reference, so parse's result reaches convert.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options options;
    return runProgram(
        args, out, err, program, usage_text, [&] { return parse(args, options); },
        [&] { return convert(options, out, err); });
}

} // namespace brantor
} // namespace tools
