/*
 * Drives the external tools of a header import: it asks a compiler for its default include folders
 * and runs CastXML on a job's headers. detectCompilerSettings stores "compiler_includedirs",
 * "compiler_executable" and "compiler_host" in the settings, and runCastXml reads them back. The
 * include folder text is written quoted and ";"-separated on one side and split again by
 * splitIncludeFolders on the other. runCastXml first creates its unique output file, then a
 * wrapper header when there are several headers, fills the "castxml_args" template and runs
 * CastXML through runProgram.
 */
#include <quessa/library/brantor/castxml.h>

#include <quessa/library/brantor/command_template.h>
#include <tessil/filesystem/path.h>
#include <tessil/process/process.h>
#include <tessil/strings/strings.h>
#include <tessil/system/system.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace brantor {

namespace {

// Compared with whole lines after trimming, so each marker must match exactly.
const char* const include_list_start = "#include <...> search starts here:";
const char* const include_list_end = "End of search list.";

/// The absolute path of a compiler given by path or by a name in PATH; the
/// text as it is when it cannot be found.
std::string locateProgram(const std::string& program)
{
    // Path construction or makeAbsolute may throw; the catch below then returns the text
    // unchanged.
    try {
        // A text holding "/" is taken as a path and not searched for in PATH.
        if (program.find('/') != std::string::npos) {
            tessil::filesystem::Path path(program);
            return path.isAbsolute() ? program : path.makeAbsolute().toString();
        }
        // An unset PATH is searched as an empty list.
        const char* search_path = std::getenv("PATH");
        for (const std::string& folder : tessil::strings::split(search_path ? search_path : "", ":")) {
            const std::string candidate = folder + "/" + program;
            // Folders are tried in PATH order and the first executable hit wins. For example, with
            // PATH "/opt/bin:/usr/bin" and c++ in both, the result is "/opt/bin/c++".
            if (::access(candidate.c_str(), X_OK) == 0) {
                return tessil::filesystem::Path(candidate).makeAbsolute().toString();
            }
        }
    } catch (const std::exception&) {
        // An unusable path: the text stands.
    }
    return program;
}

/// The folders listed between the two marker lines of the compiler's
/// verbose preprocessor output.
std::vector<std::string> parseIncludeFolders(const std::string& output)
{
    std::vector<std::string> folders;
    // Becomes true only after the start marker, so lines before it are ignored and output without
    // the marker gives an empty list.
    bool inside = false;
    for (std::string line : tessil::strings::split(output, "\n")) {
        tessil::strings::trim(line);
        if (line == include_list_start) {
            inside = true;
        } else if (line == include_list_end) {
            // The end marker stops the scan even if more text follows.
            break;
        } else if (inside && !line.empty()) {
            const std::string framework = " (framework directory)";
            // The strict ">" keeps a line that is only the suffix as it is; a longer line loses
            // the suffix so only the folder remains.
            if (line.size() > framework.size()
                && line.compare(line.size() - framework.size(), framework.size(), framework) == 0) {
                line.resize(line.size() - framework.size());
            }
            folders.push_back(line);
        }
    }
    return folders;
}

/// The folders of a "compiler_includedirs" text: separated by ";", each may
/// stand in double quotes; empty ones are dropped.
std::vector<std::string> splitIncludeFolders(const std::string& text)
{
    std::vector<std::string> folders;
    for (std::string folder : tessil::strings::split(text, ";")) {
        tessil::strings::trim(folder);
        // Quotes are stripped only when both ends carry one: "\"/usr/include\"" becomes
        // "/usr/include".
        if (folder.size() >= 2 && folder.front() == '"' && folder.back() == '"') {
            folder = folder.substr(1, folder.size() - 2);
        }
        // A lone quote (size 1, not stripped above) and an emptied "\"\"" are both dropped here.
        if (!folder.empty() && folder != "\"") {
            folders.push_back(folder);
        }
    }
    return folders;
}

/// Creates a new, empty file of a name nobody uses yet: folder/stem, six
/// random characters, suffix. The path, or "" with a message in error.
std::string createUniqueFile(const std::string& folder,
                             const std::string& stem,
                             const std::string& suffix,
                             std::string& error)
{
    // mkstemps replaces the six X in place and keeps the suffix length of trailing characters. For
    // example, folder "doc", stem "api.castxml-" and suffix ".xml" give
    // "doc/api.castxml-XXXXXX.xml" with the X replaced.
    std::string pattern = folder + "/" + stem + "XXXXXX" + suffix;
    const int fd = ::mkstemps(&pattern[0], static_cast<int>(suffix.size()));
    if (fd < 0) {
        error += "Cannot create a file in '" + folder + "': " + std::strerror(errno) + "\n";
        return std::string();
    }
    ::close(fd);
    return pattern;
}

/// The header CastXML reads: the single header itself, else a new header
/// next to the output that includes each of them (CastXML takes one input).
/// "" with a message in error when it cannot be written.
std::string writeWrapperHeader(const std::vector<std::string>& headers,
                               const std::string& folder,
                               const std::string& stem,
                               std::string& error)
{
    std::string content;
    for (const std::string& header : headers) {
        std::string path = header;
        try {
            // Made absolute so the wrapper, which lives in another folder, still finds headers
            // given relative to the current folder; on an exception the text is kept as given.
            path = tessil::filesystem::Path(header).makeAbsolute().toString();
        } catch (const std::exception&) {
        }
        // A newline would break the #include line, and a path with both '"' and '>' fits neither
        // include form.
        if (path.find('\n') != std::string::npos
            || (path.find('"') != std::string::npos && path.find('>') != std::string::npos)) {
            error += "Cannot include the header '" + header + "'\n";
            return std::string();
        }
        // A path holding '"' is written in angle brackets, any other in quotes: "/src/a.h" gives
        // #include "/src/a.h".
        const bool angled = path.find('"') != std::string::npos;
        content += std::string("#include ") + (angled ? "<" : "\"") + path + (angled ? ">" : "\"") + "\n";
    }
    const std::string wrapper = createUniqueFile(folder, stem + ".headers-", ".h", error);
    if (wrapper.empty()) {
        return wrapper;
    }
    FILE* file = std::fopen(wrapper.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // fclose is checked even after a full write because it flushes buffered data; a failed wrapper
    // is removed again.
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        error += "Cannot write '" + wrapper + "'\n";
        std::remove(wrapper.c_str());
        return std::string();
    }
    return wrapper;
}

} // namespace

int runProgram(const tessil::filesystem::Path& program, const std::vector<std::string>& arguments, std::string& error)
{
    std::string output;
    // The program's standard output is discarded; only error is kept.
    const int code = tessil::process::execute(program, arguments, tessil::filesystem::Path(), output, error);
    if (code == -1) {
        error += "Cannot start '" + program.toString() + "'\n";
    }
    return code;
}

int detectCompilerSettings(const std::string& compiler_path, Settings& settings, std::string& error)
{
    const std::string compiler = locateProgram(compiler_path);
    std::string output;
    std::string messages;
    // -E only preprocesses, -x c++ forces C++, -v prints the search list, and /dev/null is an
    // empty input.
    const int code = tessil::process::execute(tessil::filesystem::Path(compiler),
                                              std::vector<std::string>{"-E", "-x", "c++", "-v", "/dev/null"},
                                              tessil::filesystem::Path(), output, messages);
    // A failed run returns before any setting is written.
    if (code != 0) {
        error += messages;
        return code;
    }
    // The list goes to standard error; read standard output too.
    const std::vector<std::string> folders = parseIncludeFolders(messages + "\n" + output);
    // A run that exits with 0 but lists no folder still reports failure with 1.
    if (folders.empty()) {
        error += messages;
        return 1;
    }
    std::vector<std::string> quoted;
    for (const std::string& folder : folders) {
        // Each folder is quoted so that splitIncludeFolders can recover it. For example,
        // /usr/include and /usr/local/include give "\"/usr/include\";\"/usr/local/include\"".
        quoted.push_back("\"" + folder + "\"");
    }
    settings.setValue("compiler_includedirs", tessil::strings::join(quoted, ";"));
    settings.setValue("compiler_executable", compiler);
    settings.setValue("compiler_host", "gnu");
    return 0;
}

int runCastXml(ImportJob& job, const Settings& settings, std::string& error)
{
    const tessil::filesystem::Path description(job.description_file_path);
    std::string folder = description.getParent().toString();
    // A description without a folder, such as "api.json", has an empty parent, so the new files go
    // to ".".
    if (folder.empty()) {
        folder = ".";
    }
    std::string stem = description.getLastElement().toString();
    const std::string extension = description.getExtension();
    // The resize drops the extension and its dot: "doc/api.json" gives the stem "api".
    if (!extension.empty()) {
        stem.resize(stem.size() - extension.size() - 1);
    }

    // CastXML writes into a file of our own, so that no file of the user's
    // is ever overwritten or, after the import, deleted.
    job.castxml_file_path = createUniqueFile(folder, stem + ".castxml-", ".xml", error);
    if (job.castxml_file_path.empty()) {
        return -1;
    }
    // A single header is passed as it is; no headers leave the HEADER_FILE_PATH list empty.
    std::vector<std::string> inputs = job.header_files;
    std::string wrapper;
    if (inputs.size() > 1) {
        wrapper = writeWrapperHeader(job.header_files, folder, stem, error);
        if (wrapper.empty()) {
            return -1;
        }
        inputs = {wrapper};
    }

    // The compiler's default folders come first, then the job's; empty job entries are skipped.
    std::vector<std::string> includes = splitIncludeFolders(settings.getRawValue("compiler_includedirs"));
    for (const std::string& include : job.include_dirs) {
        if (!include.empty()) {
            includes.push_back(include);
        }
    }
    // getValue makes the compiler path absolute, while the host and output path go in as stored.
    const std::map<std::string, std::string> values = {
        {"COMPILER_HOST", settings.getRawValue("compiler_host")},
        {"COMPILER_EXECUTABLE", tessil::filesystem::Path(settings.getValue("compiler_executable")).toString()},
        {"CASTXML_FILE_PATH", job.castxml_file_path},
    };
    // Include folders become one "-I" argument pair each; headers get no option.
    const std::map<std::string, ListPlaceholder> lists = {
        {"INCLUDE_DIRS", {includes, "-I"}},
        {"HEADER_FILE_PATH", {inputs, ""}},
    };
    std::vector<std::string> arguments = fillCommandTemplate(settings.getRawValue("castxml_args"), values, lists);
    // Start symbols are joined by commas into one argument after the template's arguments.
    if (!job.start_symbols.empty()) {
        arguments.push_back("--castxml-start");
        arguments.push_back(tessil::strings::join(job.start_symbols, ","));
    }
    // The job's extra arguments come last.
    arguments.insert(arguments.end(), job.extra_castxml_args.begin(), job.extra_castxml_args.end());

    const int code = runProgram(tessil::filesystem::Path(settings.getValue("castxml_executable")), arguments, error);
    // The wrapper is removed whatever CastXML returned, while the output file is left for the
    // caller.
    if (!wrapper.empty()) {
        std::remove(wrapper.c_str());
    }
    return code;
}

} // namespace brantor
