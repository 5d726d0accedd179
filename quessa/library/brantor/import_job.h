#ifndef QUESSA_LIBRARY_BRANTOR_IMPORT_JOB_H
#define QUESSA_LIBRARY_BRANTOR_IMPORT_JOB_H

#include <string>
#include <vector>

namespace brantor {

/// The data of one header import run.
struct ImportJob {
    ImportJob(const std::string& description_file_path,
              const std::vector<std::string>& include_dirs,
              const std::vector<std::string>& header_files)
        : description_file_path(description_file_path),
          header_files(header_files),
          include_dirs(include_dirs)
    {
    }

    /// The XML file CastXML writes; set by runCastXml.
    std::string castxml_file_path;
    std::string description_file_path;
    std::vector<std::string> header_files;
    std::vector<std::string> start_symbols;
    std::vector<std::string> include_dirs;
    std::vector<std::string> extra_castxml_args;
};

} // namespace brantor

#endif // QUESSA_LIBRARY_BRANTOR_IMPORT_JOB_H
