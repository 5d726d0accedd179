/*
 * Implements a unit prefix's value semantics and its change announcements. Copy and move take only
 * name, symbol and power, and they default-construct both subject bases and the side-information
 * map. The name setter delegates to renameInMap. Symbol and power go through setAndAnnounce, each
 * with its field's label. Equality looks at the three stored values only.
 */
#include <ddl/dd/datamodel/unit_prefix.h>

#include <ddl/dd/datamodel/detail/item_events.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

UnitPrefix::UnitPrefix(const std::string& name, const std::string& symbol, int32_t power)
    : m_name(name), m_symbol(symbol), m_power(power)
{
}

UnitPrefix::UnitPrefix(const UnitPrefix& other)
    : utility::ModelSubjectUtility<UnitPrefix, ModelEventCode>(),
      utility::ModelSubjectUtility<UnitPrefix, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_name(other.m_name),
      m_symbol(other.m_symbol),
      m_power(other.m_power)
{
}

// Moves the two strings and copies the power, so the source keeps its power while its strings are
// left valid with unspecified content.
UnitPrefix::UnitPrefix(UnitPrefix&& other)
    : utility::ModelSubjectUtility<UnitPrefix, ModelEventCode>(),
      utility::ModelSubjectUtility<UnitPrefix, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_name(std::move(other.m_name)),
      m_symbol(std::move(other.m_symbol)),
      m_power(other.m_power)
{
}

UnitPrefix::~UnitPrefix() = default;

const std::string& UnitPrefix::getName() const
{
    return m_name;
}

void UnitPrefix::setName(const std::string& name)
{
    detail::renameInMap(*this, m_name, name);
}

const std::string& UnitPrefix::getSymbol() const
{
    return m_symbol;
}

void UnitPrefix::setSymbol(const std::string& symbol)
{
    // The label "symbol" names the changed field in the announcement, as "power" does below.
    detail::setAndAnnounce(*this, m_symbol, symbol, "symbol");
}

int32_t UnitPrefix::getPower() const
{
    return m_power;
}

void UnitPrefix::setPower(int32_t power)
{
    detail::setAndAnnounce(*this, m_power, power, "power");
}

bool UnitPrefix::operator==(const UnitPrefix& other) const
{
    // The integer power is compared first, so prefixes of different power need no text comparison.
    return m_power == other.m_power && m_name == other.m_name && m_symbol == other.m_symbol;
}

bool UnitPrefix::operator!=(const UnitPrefix& other) const
{
    return !(*this == other);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
