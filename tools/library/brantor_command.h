#ifndef TOOLS_LIBRARY_BRANTOR_COMMAND_H
#define TOOLS_LIBRARY_BRANTOR_COMMAND_H

#include <ostream>
#include <string>
#include <vector>

namespace tools {
namespace brantor {

/// The whole program: `brantor from_xml -x <castxml> -d <description>
/// -s <header>... [-t <struct>]`. Writes the description with a safe save;
/// warnings and failures go to `err`, one line each.
/// @return 0 on success, 1 when the conversion or the save failed, 2 for a
///         faulty command line.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace brantor
} // namespace tools

#endif // TOOLS_LIBRARY_BRANTOR_COMMAND_H
