#ifndef DDL_MAPPING_DETAIL_MAP_FILE_FORMAT_H
#define DDL_MAPPING_DETAIL_MAP_FILE_FORMAT_H

// Small helpers shared by the readers and writers of the mapping file.

#include <tessil/strings/strings.h>
#include <tessil/xml/dom.h>

#include <string>

namespace ddl {
namespace mapping {
namespace detail {

/// The value of an attribute, empty when the element has none. An attribute
/// written twice counts with its later value, as other tools read it; the
/// element's own getAttribute would give the first.
inline std::string attribute(const tessil::xml::DOMElement& element, const char* name)
{
    const tessil::xml::DOMAttributes attributes = element.getAttributes();
    const auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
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
