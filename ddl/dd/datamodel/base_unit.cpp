/*
 * Holds a base unit's name, symbol and description. Renaming goes through detail::renameInMap and
 * the other setters through detail::setAndAnnounce, while the copy and move constructors start the
 * two subject bases and InfoMap empty and take over only the name and the two strings.
 */
#include <ddl/dd/datamodel/base_unit.h>

#include <ddl/dd/datamodel/detail/item_events.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

BaseUnit::BaseUnit(const std::string& name,
                   const std::string& symbol,
                   const std::string& description)
    : UnitBase(name), m_symbol(symbol), m_description(description)
{
}

BaseUnit::BaseUnit(const BaseUnit& other)
    : UnitBase(other),
      utility::ModelSubjectUtility<BaseUnit, ModelEventCode>(),
      utility::ModelSubjectUtility<BaseUnit, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_symbol(other.m_symbol),
      m_description(other.m_description)
{
}

// The moved-from unit keeps its own watchers; its symbol and description are left as moved-from
// strings.
BaseUnit::BaseUnit(BaseUnit&& other)
    : UnitBase(std::move(other)),
      utility::ModelSubjectUtility<BaseUnit, ModelEventCode>(),
      utility::ModelSubjectUtility<BaseUnit, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_symbol(std::move(other.m_symbol)),
      m_description(std::move(other.m_description))
{
}

BaseUnit::~BaseUnit() = default;

// A fixed answer for this class, so code holding a UnitBase can tell a base unit from a unit.
TypeOfUnit BaseUnit::getTypeOfUnit() const
{
    return TypeOfUnit::base_unit;
}

void BaseUnit::setName(const std::string& name)
{
    detail::renameInMap(*this, m_name, name);
}

const std::string& BaseUnit::getSymbol() const
{
    return m_symbol;
}

void BaseUnit::setSymbol(const std::string& symbol)
{
    detail::setAndAnnounce(*this, m_symbol, symbol, "symbol");
}

const std::string& BaseUnit::getDescription() const
{
    return m_description;
}

void BaseUnit::setDescription(const std::string& description)
{
    detail::setAndAnnounce(*this, m_description, description, "description");
}

bool BaseUnit::operator==(const BaseUnit& other) const
{
    return getName() == other.getName() && m_symbol == other.m_symbol;
}

bool BaseUnit::operator!=(const BaseUnit& other) const
{
    return !(*this == other);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
