#ifndef DDL_DD_VERSIONED_CONTENT_H
#define DDL_DD_VERSIONED_CONTENT_H

#include <ddl/dd/version.h>

#include <string>
#include <vector>

namespace ddl {
namespace dd {

namespace datamodel {
class DataDefinition;
} // namespace datamodel

/// What a description file holds only from some language version on. A file
/// of an older version is written without it. The writer and everything that
/// tells the user what a save leaves out ask here, so that they agree.
enum class VersionedContent {
    element_values,    ///< the "value" of a struct element, from 2.0
    dynamic_arrays,    ///< an element's array size naming the element that counts it, from 2.0
    element_limits,    ///< "min" and "max" of a struct element, from 3.0
    element_defaults,  ///< "default" of a struct element, from 3.0
    element_scaling,   ///< "scale" and "offset" of a struct element, from 3.0
    data_type_limits,  ///< "min" and "max" of a data type, from 3.0
    stream_meta_types  ///< the stream meta types, from 4.0
};

/// The first language version whose files hold the content.
Version getVersionHolding(VersionedContent content);

/// Whether a file of that language version holds the content. Version 0.0
/// (not set) holds none of it, as the writer treats it.
bool isHeldBy(const Version& version, VersionedContent content);

/// The content's name in messages: "element limits", "dynamic arrays", ...
std::string getContentName(VersionedContent content);

/// Why an edit is not written: "language version 2.00 does not hold element
/// limits (from 3.00 on)".
std::string getNotHeldText(const Version& version, VersionedContent content);

/// The items of one kind of content that a file leaves out.
struct ContentLeftOut {
    VersionedContent content;
    /// In the model's order: "tMotion.speed" for an element of the struct
    /// type tMotion, a data type's or a stream meta type's name.
    std::vector<std::string> items;
};

/// What the model holds that a file of the model's own language version is
/// written without: one entry per kind of content that has items, in the
/// order of `VersionedContent`.
std::vector<ContentLeftOut> findContentLeftOut(const datamodel::DataDefinition& model);

/// The streams whose type is a stream meta type that a file of the model's
/// language version leaves out: in such a file their type is not defined.
std::vector<std::string> findStreamsLeftUnresolved(const datamodel::DataDefinition& model);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_VERSIONED_CONTENT_H
