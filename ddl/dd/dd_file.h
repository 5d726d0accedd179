#ifndef DDL_DD_DD_FILE_H
#define DDL_DD_DD_FILE_H

#include <ddl/dd/data_definition.h>
#include <ddl/dd/version.h>

#include <string>

namespace ddl {
namespace dd {

/// One call from a description file to a validated definition, and back.
namespace DDFile {

/// Reads, validates and lays out the file. A document that cannot be loaded,
/// read or validated (errors; warnings are accepted) is refused with one Error
/// that carries the complete problem list.
DataDefinition fromXMLFile(const std::string& file_path, bool strict = false);
void toXMLFile(const DataDefinition& definition, const std::string& file_path);
void toXMLFileSorted(const DataDefinition& definition, const std::string& file_path, bool sort_order);

} // namespace DDFile

/// One call from a description text to a validated definition, and back.
namespace DDString {

/// As DDFile::fromXMLFile for a text; version is the reader's default
/// language version (0.0: taken from the text).
DataDefinition fromXMLString(const std::string& xml_string,
                             const Version& version = Version::version_not_set,
                             bool strict = false);
/// fromXMLString, whose result must contain that struct type.
DataDefinition DDString(const std::string& struct_type_name,
                        const std::string& xml_string,
                        const Version& version = Version::version_not_set,
                        bool strict = false);
/// The text of a new definition that holds that type (a struct type, or a
/// data, enumeration or predefined data type) and everything it depends on.
std::string toXMLString(const std::string& type_name, const DataDefinition& definition);
std::string toXMLString(const DataDefinition& definition);

} // namespace DDString

} // namespace dd
} // namespace ddl

#endif // DDL_DD_DD_FILE_H
