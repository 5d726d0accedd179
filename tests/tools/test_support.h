#ifndef TESTS_TOOLS_TEST_SUPPORT_H
#define TESTS_TOOLS_TEST_SUPPORT_H

#include <ddl/dd/data_definition.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tools_test {

struct ProcessResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

/// Runs the program (looked up on PATH when it has no "/") with the
/// arguments, standard input from /dev/null, and collects both outputs.
ProcessResult runProcess(const std::vector<std::string>& argv);

/// A fresh folder, removed again with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::string file(const std::string& name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
std::string dataFile(const std::string& name);

/// CastXML on a header as the import runs it, emulating the system's C++
/// compiler, or its C compiler with `as_c`.
ProcessResult runCastXml(const std::string& header, const std::string& xml_file, bool as_c = false);

/// A C program that fails to compile unless `sizeof` of every struct and
/// `offsetof` of every static element in the header equal the description's
/// in-memory layout.
std::string layoutCheckProgram(const ddl::dd::DataDefinition& definition, const std::string& header);

/// Compiles the source as C (cc) and as C++ (c++) with warnings as errors;
/// the texts are the compilers' complaints, empty when both accept it.
std::vector<std::string> compileBoth(const TempDir& dir, const std::string& source_text);

} // namespace tools_test

#endif // TESTS_TOOLS_TEST_SUPPORT_H
