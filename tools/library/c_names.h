#ifndef TOOLS_LIBRARY_C_NAMES_H
#define TOOLS_LIBRARY_C_NAMES_H

#include <string>

namespace tools {

/// A letter or underscore, then letters, digits and underscores (ASCII).
bool isCIdentifier(const std::string& name);

/// A keyword of C (up to C23) or of C++ (up to C++20): a generated header
/// must be accepted by compilers of both languages.
bool isCKeyword(const std::string& name);

/// Names a generated header takes from <stdint.h> or defines itself, which a
/// description's own types and elements must not redefine.
bool isReservedTypeName(const std::string& name);

/// Empty when the name can be used in a generated header, else why not,
/// e.g. "'class' is a C/C++ keyword".
std::string cNameProblem(const std::string& name);

} // namespace tools

#endif // TOOLS_LIBRARY_C_NAMES_H
