#ifndef DDL_MAPPING_MAP_SOURCE_H
#define DDL_MAPPING_MAP_SOURCE_H

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <string>

namespace ddl {
namespace mapping {

class MapConfiguration;

/// An input signal of a mapping: a name and the name of the struct type of
/// the document's description that types it.
///
/// A source keeps a plain pointer to the document that holds it; the
/// document re-binds it whenever it is copied, moved or swapped.
class MapSource {
public:
    /// Empty name and type, valid.
    explicit MapSource(MapConfiguration* config);
    /// Name and type trimmed, valid.
    MapSource(MapConfiguration* config, std::string name, std::string type);

    const std::string& getName() const;
    const std::string& getType() const;
    /// Whether the last description check found the type.
    bool isValid() const;

    /// Renames the source and every reference to it in the document's
    /// targets. Refused (unchanged) without an owner (ERR_INVALID_STATE),
    /// without a description with data types, or when the name is empty or
    /// already used by a signal. Otherwise returns the document's reference
    /// check. The name is stored as given.
    tessil::result::Result setName(std::string name);
    /// Retypes the source. Refused (unchanged) without an owner, without a
    /// description with data types, or for a type that is no struct type of
    /// the description. Otherwise returns the document's description check,
    /// which renews every valid flag.
    tessil::result::Result setType(std::string type);

    /// Reading and writing a `source` element of a mapping file.
    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& source);
    tessil::result::Result writeToDOM(tessil::xml::DOMElement& source) const;

    /// Name and type; owner and valid flag take no part.
    bool operator==(const MapSource& other) const;
    bool operator!=(const MapSource& other) const;

private:
    friend class MapConfiguration;

    MapConfiguration* m_config;
    std::string m_name;
    std::string m_type;
    bool m_valid = true;
};

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_SOURCE_H
