#ifndef TOOLS_LIBRARY_VELKAN_COMMAND_H
#define TOOLS_LIBRARY_VELKAN_COMMAND_H

#include <ostream>
#include <string>
#include <vector>

namespace tools {
namespace velkan {

/// The whole program: `velkan --header <h> [--struct-name <s>]
/// --auto-base-types <description>` (each option also as "--option=value").
/// Writes the header with a safe save; failures go to `err` as one line.
/// @return 0 on success, 1 when the description cannot be read or written
///         as a header, or the header cannot be saved, 2 for a faulty
///         command line.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace velkan
} // namespace tools

#endif // TOOLS_LIBRARY_VELKAN_COMMAND_H
