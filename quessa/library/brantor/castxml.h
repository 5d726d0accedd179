#ifndef QUESSA_LIBRARY_BRANTOR_CASTXML_H
#define QUESSA_LIBRARY_BRANTOR_CASTXML_H

#include <quessa/library/brantor/import_job.h>
#include <quessa/library/brantor/settings.h>

#include <string>

namespace brantor {

/// Asks the compiler at compiler_path for its default include folders
/// (`-E -x c++ -v /dev/null`) and on success stores them (each folder in
/// double quotes, separated by ";") as "compiler_includedirs", the compiler's
/// absolute path as "compiler_executable" and "gnu" as "compiler_host".
/// Returns the compiler's exit code (-1 when it cannot be started, 1 when its
/// output lists no include folders); on failure the settings stay as they were
/// and the compiler's standard error is appended to error.
int detectCompilerSettings(const std::string& compiler_path, Settings& settings, std::string& error);

/// The line that stands for the message of a program that could not be
/// started at all.
std::string programNotStarted(const std::string& program);

/// Runs CastXML on the job's headers with the arguments of the settings.
/// CastXML writes into a new file of a unique name next to the description,
/// job.castxml_file_path, which the caller removes when done with it; it is
/// left behind when CastXML fails. Several headers are read through one
/// generated header that includes each (removed again). Returns CastXML's
/// exit code, -1 when it cannot be started (error then gets
/// programNotStarted) or the new files cannot be made (then
/// castxml_file_path is empty and error says why); CastXML's standard error
/// is appended to error.
int runCastXml(ImportJob& job, const Settings& settings, std::string& error);

} // namespace brantor

#endif // QUESSA_LIBRARY_BRANTOR_CASTXML_H
