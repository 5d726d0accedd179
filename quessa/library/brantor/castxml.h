#ifndef QUESSA_LIBRARY_BRANTOR_CASTXML_H
#define QUESSA_LIBRARY_BRANTOR_CASTXML_H

#include <quessa/library/brantor/import_job.h>
#include <quessa/library/brantor/settings.h>

#include <tessil/filesystem/path.h>

#include <string>
#include <vector>

namespace brantor {

/// Asks the compiler at compiler_path for its default include folders
/// (`-E -x c++ -v /dev/null`) and on success stores them (each folder in
/// double quotes, separated by ";") as "compiler_includedirs", the compiler's
/// absolute path as "compiler_executable" and "gnu" as "compiler_host".
/// Returns the compiler's exit code (-1 when it cannot be started, 1 when its
/// output lists no include folders); on failure the settings stay as they were
/// and the compiler's standard error is appended to error.
int detectCompilerSettings(const std::string& compiler_path, Settings& settings, std::string& error);

/// Runs a program to its end in the current folder. Its standard error is
/// appended to error; a program that cannot be started leaves the line
/// "Cannot start '<program>'" there instead. Returns the exit code, -1 when
/// the program cannot be started.
int runProgram(const tessil::filesystem::Path& program, const std::vector<std::string>& arguments, std::string& error);

/// Runs CastXML on the job's headers with the arguments of the settings.
/// CastXML writes into a new file of a unique name next to the description,
/// job.castxml_file_path, which the caller removes when done with it; it is
/// left behind when CastXML fails. Several headers are read through one
/// generated header that includes each (removed again). Returns CastXML's
/// exit code (see runProgram), or -1 when the new files cannot be made (then
/// castxml_file_path is empty and error says why).
int runCastXml(ImportJob& job, const Settings& settings, std::string& error);

} // namespace brantor

#endif // QUESSA_LIBRARY_BRANTOR_CASTXML_H
