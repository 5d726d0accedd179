#ifndef TOOLS_LIBRARY_CASTXML_CONVERTER_H
#define TOOLS_LIBRARY_CASTXML_CONVERTER_H

#include <ddl/dd/datamodel/data_definition.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {
namespace brantor {

/// A conversion that cannot produce a description; the text is one line.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ConversionInput {
    /// The XML file that CastXML wrote (--castxml-output=1).
    std::string castxml_file;
    /// The headers whose declarations are converted. Empty: every header
    /// that is not a system header.
    std::vector<std::string> headers;
    /// Not empty: keep only this struct type and what it depends on.
    std::string struct_name;
};

struct Conversion {
    /// Data types, enumerations and struct types; the header is left at its
    /// defaults for the caller to fill in.
    std::shared_ptr<ddl::dd::datamodel::DataDefinition> model;
    /// One line per member or type that could not be expressed.
    std::vector<std::string> warnings;
};

/// Converts the structs, classes and enumerations declared in the headers.
///
/// Member layout follows CastXML's: serialized byte and bit positions are
/// the member offsets, and element alignments are chosen so that the
/// description's in-memory layout places every member where the compiler
/// did. Every gap (padding, skipped members, hidden pointers of polymorphic
/// classes) is kept by a "reserved_<offset>" byte array, or by a
/// "reserved_<offset>_<bit>" bit field between bit fields, so that laying
/// the description out again computes the same positions and both layouts
/// of every struct have the compiler's size. Members of a type the
/// description cannot hold are skipped with a warning. A struct with bit
/// fields gets a warning too: the description keeps them in the serialized
/// layout only, and its in-memory layout differs from the compiler's. Headers
/// that declare no struct or enumeration themselves are said so.
///
/// @throw ConversionError when the file cannot be read, is no CastXML output,
///        names none of the headers, or lacks the requested struct type.
Conversion convertCastXml(const ConversionInput& input);

} // namespace brantor
} // namespace tools

#endif // TOOLS_LIBRARY_CASTXML_CONVERTER_H
