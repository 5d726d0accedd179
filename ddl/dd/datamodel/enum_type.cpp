/*
 * Implements EnumType, whose elements live in a TypeAccessMap with the enumeration type as its
 * parent. The map asks the type whether an element name is taken and reports element changes back,
 * and the type forwards those as sub-item events on both of its subjects. Because the map points
 * back at its owner, every constructor and assignment re-points it at this object. This is done
 * either by copying elements into its own map or by calling setParent after a move. Copies and
 * moves also carry the computed TypeInfo across, unlike other side information.
 */
#include <ddl/dd/datamodel/enum_type.h>

#include <ddl/dd/datamodel/detail/item_events.h>
#include <ddl/dd/datamodel/detail/layout_info_copy.h>
#include <ddl/dd/type_info.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
// The same container name is given to the element map of every enumeration type.
const char* const elements_container_name = "dd::EnumTypes::Elements";
}

EnumType::EnumType(const std::string& name,
                   const std::string& data_type_name,
                   const std::vector<KeyValuePair>& elements)
    : TypeBase(name), m_data_type_name(data_type_name), m_elements(this, elements_container_name)
{
    for (const auto& element : elements) {
        // Each element goes through add, so the map's name check and change reporting apply as
        // they would for later additions.
        m_elements.add(element);
    }
}

EnumType::EnumType(const EnumType& other)
    : TypeBase(other),
      utility::ModelSubjectUtility<EnumType, ModelEventCode>(),
      utility::ModelSubjectUtility<EnumType, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_data_type_name(other.m_data_type_name),
      m_elements(this, elements_container_name)
{
    // Elements are copied into this type's own map with this as parent, so their events reach the
    // copy and not the source.
    other.m_elements.copyTo(m_elements, this);
    detail::copyInfo<TypeInfo>(other, *this);
}

EnumType::EnumType(EnumType&& other)
    : TypeBase(std::move(other)),
      utility::ModelSubjectUtility<EnumType, ModelEventCode>(),
      utility::ModelSubjectUtility<EnumType, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_data_type_name(std::move(other.m_data_type_name)),
      m_elements(std::move(other.m_elements))
{
    // A moved element map still names the source as its parent; without this call, element events
    // would go to the moved-from type.
    m_elements.setParent(this);
    // InfoMap's move constructor takes nothing from the source, so the source's TypeInfo is still
    // there to copy.
    detail::copyInfo<TypeInfo>(other, *this);
}

EnumType& EnumType::operator=(const EnumType& other)
{
    if (this != &other) {
        TypeBase::operator=(other);
        m_data_type_name = other.m_data_type_name;
        other.m_elements.copyTo(m_elements, this);
        // When the source has no TypeInfo, the target keeps the one it already had.
        detail::copyInfo<TypeInfo>(other, *this);
    }
    return *this;
}

EnumType& EnumType::operator=(EnumType&& other)
{
    if (this != &other) {
        TypeBase::operator=(std::move(other));
        m_data_type_name = std::move(other.m_data_type_name);
        m_elements = std::move(other.m_elements);
        // Re-pointing is needed here too, since the moved-in map still names the source as its
        // parent.
        m_elements.setParent(this);
        detail::copyInfo<TypeInfo>(other, *this);
    }
    return *this;
}

EnumType::~EnumType() = default;

TypeOfType EnumType::getTypeOfType() const
{
    return TypeOfType::enum_type;
}

void EnumType::setName(const std::string& name)
{
    detail::renameInMap(*this, m_name, name);
}

const std::string& EnumType::getDataTypeName() const
{
    return m_data_type_name;
}

void EnumType::setDataTypeName(const std::string& data_type_name)
{
    detail::setIfChanged(*this, m_data_type_name, data_type_name, "data_type_name");
}

const EnumType::Elements& EnumType::getElements() const
{
    return m_elements;
}

EnumType::Elements& EnumType::getElements()
{
    return m_elements;
}

bool EnumType::operator==(const EnumType& other) const
{
    return m_data_type_name == other.m_data_type_name && getName() == other.getName() &&
           m_elements == other.m_elements;
}

bool EnumType::operator!=(const EnumType& other) const
{
    return !(*this == other);
}

bool EnumType::validateContains(const KeyValuePair& element) const
{
    return m_elements.contains(element.getName());
}

// The element itself is not used; only the event code and its info text are passed on.
void EnumType::notifyChanged(utility::TypeAccessMapEventCode event,
                             KeyValuePair&,
                             const std::string& info)
{
    detail::forwardEntryEvent(*this, event, info);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
