#ifndef TOOLS_LIBRARY_HEADER_WRITER_H
#define TOOLS_LIBRARY_HEADER_WRITER_H

#include <ddl/dd/data_definition.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tools {
namespace velkan {

/// A description that cannot be written as a header; the text is one line.
class HeaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HeaderOptions {
    /// Name of the include guard macro.
    std::string include_guard;
    /// Not empty: only this struct type and what it depends on.
    std::string struct_name;
    /// Named in the header's first comment.
    std::string source_name;
};

/// The include guard for a header file: its file name in upper case with
/// every other character turned into "_".
std::string includeGuardFor(const std::string& header_path);

/// A C header, accepted by C and C++ compilers alike, whose structs have
/// exactly the description's in-memory layout: the `sizeof` of each struct and
/// the `offsetof` of each of its static elements are the description's
/// deserialized sizes and byte positions. Members are byte-packed and every
/// gap is an explicit padding array, so no compiler's own alignment rules
/// take part; the struct's own alignment is kept where its size allows it.
///
/// Predefined data types map to their C types, other data types become
/// typedefs of an integer of equal size, enumerations become enum
/// declarations (elements of such a type use its data type, so that the size
/// is the description's, and name the enumeration in a comment), dynamic
/// arrays and what follows them become comments.
///
/// An array of a struct type whose size is no multiple of its alignment
/// has padded items in the description and unpadded ones in C: the header
/// says so in a comment above the struct, and `warnings` (when given) gets
/// one line for it.
///
/// @throw HeaderError for a name that is no C identifier or a keyword, an
///        enumeration value that is no integer, a missing struct type, or a
///        layout that C cannot express.
std::string writeHeader(const ddl::dd::DataDefinition& definition, const HeaderOptions& options,
                        std::vector<std::string>* warnings = nullptr);

} // namespace velkan
} // namespace tools

#endif // TOOLS_LIBRARY_HEADER_WRITER_H
