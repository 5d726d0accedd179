#ifndef DDL_MAPPING_MAP_SIGNAL_NAME_H
#define DDL_MAPPING_MAP_SIGNAL_NAME_H

#include <string>

namespace ddl {
namespace mapping {

/// Whether a signal of this name reads back from a mapping file as the same
/// signal: not empty, no "." (an element path starts after the signal name's
/// first point), no "[" or "]" (array indices), no white space (the reader
/// trims names and paths) and no character that XML can not carry (a file
/// holding one is refused by a conforming reader).
bool isValidSignalName(const std::string& name);

/// "'<name>' is not a valid signal name", with each character of the name
/// that XML can not carry shown as "<U+000C>".
std::string invalidSignalNameMessage(const std::string& name);

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_SIGNAL_NAME_H
