#ifndef DDL_MAPPING_DETAIL_MAP_FILE_FORMAT_H
#define DDL_MAPPING_DETAIL_MAP_FILE_FORMAT_H

// Small helpers shared by the readers and writers of the mapping file.

#include <tessil/strings/strings.h>
#include <tessil/xml/dom.h>
#include <tessil/xml/dom_view.h>

#include <cstring>
#include <string>

namespace ddl {
namespace mapping {
namespace detail {

/// The value of an attribute, empty when the element has none. An attribute
/// written twice counts with its later value, as other tools read it; the
/// element's own getAttribute would give the first.
inline std::string attribute(const tessil::xml::DOMElement& element, const char* name)
{
    // One pass over the document's own texts: a file holds several
    // attributes per assignment and trigger, and copying all of them for
    // each one read was most of the reader's work.
    const char* value = "";
    for (tessil::xml::DOMAttributeView each = tessil::xml::DOMNodeView(element).getFirstAttribute();
         !each.isNull(); each = each.getNext()) {
        if (std::strcmp(each.getName(), name) == 0) {
            value = each.getValue();
        }
    }
    return value;
}

/// The file format treats an empty attribute like a missing one.
inline bool isAttributeMissing(const tessil::xml::DOMElement& element, const char* name)
{
    return attribute(element, name).empty();
}

inline std::string trimmed(std::string text)
{
    tessil::strings::trim(text);
    return text;
}

/// The attribute's value, trimmed.
inline std::string trimmedAttribute(const tessil::xml::DOMElement& element, const char* name)
{
    return trimmed(attribute(element, name));
}

/// A run of blanks; several messages of the format carry long fixed runs.
inline std::string blanks(std::size_t count)
{
    return std::string(count, ' ');
}

} // namespace detail
} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_DETAIL_MAP_FILE_FORMAT_H
