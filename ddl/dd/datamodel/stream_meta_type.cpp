/*
 * Implements a stream meta type whose properties sit in a TypeAccessMap bound to it. Property
 * renames and changes arrive through notifyChanged and are forwarded as the type's own events. The
 * copy and move constructors first build an empty type through the main constructor and then
 * assign into it, so the property map always has this object as its parent.
 */
#include <ddl/dd/datamodel/stream_meta_type.h>

#include <ddl/dd/datamodel/detail/item_events.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
const char* const properties_container_name = "dd::StreamMetaType::Properties";
}

StreamMetaType::StreamMetaType(const std::string& name,
                               const std::string& version,
                               const std::string& parent,
                               const std::vector<KeyValuePair>& properties)
    : TypeBase(name),
      m_version(version),
      m_parent(parent),
      m_properties(this, properties_container_name)
{
    for (const auto& property : properties) {
        m_properties.add(property);
    }
}

StreamMetaType::StreamMetaType(const StreamMetaType& other)
    : StreamMetaType(std::string())
{
    *this = other;
}

StreamMetaType::StreamMetaType(StreamMetaType&& other) : StreamMetaType(std::string())
{
    *this = std::move(other);
}

StreamMetaType& StreamMetaType::operator=(const StreamMetaType& other)
{
    if (this != &other) {
        TypeBase::operator=(other);
        m_version = other.m_version;
        m_parent = other.m_parent;
        // copyTo fills this type's property map from the other's, passing this type as the parent
        // of the copies.
        other.m_properties.copyTo(m_properties, this);
    }
    return *this;
}

StreamMetaType& StreamMetaType::operator=(StreamMetaType&& other)
{
    if (this != &other) {
        // An exchange leaves the source empty when this one was just created.
        std::string name = getName();
        // The names are exchanged through the qualified TypeBase::setName, which bypasses this
        // class's override and, with it, renameInMap.
        TypeBase::setName(other.getName());
        other.TypeBase::setName(name);
        std::swap(m_version, other.m_version);
        std::swap(m_parent, other.m_parent);
        // The same three-step exchange of the containers, and rebinding of each map to its owner,
        // as in Stream's move assignment.
        Properties held(std::move(m_properties));
        m_properties = std::move(other.m_properties);
        other.m_properties = std::move(held);
        m_properties.setParent(this);
        other.m_properties.setParent(&other);
    }
    return *this;
}

StreamMetaType::~StreamMetaType() = default;

TypeOfType StreamMetaType::getTypeOfType() const
{
    return TypeOfType::stream_meta_type;
}

void StreamMetaType::setName(const std::string& name)
{
    // Overrides TypeBase::setName so that renames go through renameInMap with the inherited
    // m_name.
    detail::renameInMap(*this, m_name, name);
}

const std::string& StreamMetaType::getVersion() const
{
    return m_version;
}

void StreamMetaType::setVersion(const std::string& version)
{
    detail::setIfChanged(*this, m_version, version, "version");
}

const std::string& StreamMetaType::getParent() const
{
    return m_parent;
}

void StreamMetaType::setParent(const std::string& parent)
{
    detail::setIfChanged(*this, m_parent, parent, "parent");
}

const StreamMetaType::Properties& StreamMetaType::getProperties() const
{
    return m_properties;
}

StreamMetaType::Properties& StreamMetaType::getProperties()
{
    return m_properties;
}

bool StreamMetaType::operator==(const StreamMetaType& other) const
{
    return getName() == other.getName() && m_version == other.m_version &&
           m_parent == other.m_parent && m_properties == other.m_properties;
}

bool StreamMetaType::operator!=(const StreamMetaType& other) const
{
    return !(*this == other);
}

bool StreamMetaType::validateContains(const KeyValuePair& property) const
{
    // Checks the name only, so a property of the same name with another type still counts as
    // contained.
    return m_properties.contains(property.getName());
}

void StreamMetaType::notifyChanged(utility::TypeAccessMapEventCode event,
                                   KeyValuePair&,
                                   const std::string& info)
{
    // The pair is unused; only the map event code and its info go to forwardEntryEvent.
    detail::forwardEntryEvent(*this, event, info);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
