/*
 * Keeps a derived unit's numerator, denominator and offset texts with its list of referenced base
 * units. Text changes go through detail::setAndAnnounce, renames through detail::renameInMap, and
 * reference changes are announced on both event channels with the info text ref_unit. findRefUnit
 * matches references by unit name and prefix name only, while equality compares all three fields.
 */
#include <ddl/dd/datamodel/unit.h>

#include <ddl/dd/datamodel/detail/item_events.h>
#include <ddl/dd/dd_error.h>

#include <algorithm>
#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
// Info text attached to both announcements of each reference addition or removal.
const char* const ref_unit_info = "ref_unit";
}

Unit::RefUnit::RefUnit(const std::string& unit_name, int32_t power, const std::string& prefix_name)
    : m_unit_name(unit_name), m_power(power), m_prefix_name(prefix_name)
{
}

const std::string& Unit::RefUnit::getUnitName() const
{
    return m_unit_name;
}

int32_t Unit::RefUnit::getPower() const
{
    return m_power;
}

const std::string& Unit::RefUnit::getPrefixName() const
{
    return m_prefix_name;
}

bool Unit::RefUnit::operator==(const RefUnit& other) const
{
    return m_unit_name == other.m_unit_name && m_power == other.m_power &&
           m_prefix_name == other.m_prefix_name;
}

bool Unit::RefUnit::operator!=(const RefUnit& other) const
{
    return !(*this == other);
}

Unit::Unit(const std::string& name,
           const std::string& numerator,
           const std::string& denominator,
           const std::string& offset,
           const std::vector<RefUnit>& ref_units)
    : UnitBase(name), m_numerator(numerator), m_denominator(denominator), m_offset(offset)
{
    for (const auto& ref_unit : ref_units) {
        // Going through addRefUnit rejects repeats: {m,1,k} followed by {m,2,k} throws on the
        // second.
        addRefUnit(ref_unit);
    }
}

// The subject bases and InfoMap are default-built explicitly instead of copied; UnitBase and the
// unit data are copied.
Unit::Unit(const Unit& other)
    : UnitBase(other),
      utility::ModelSubjectUtility<Unit, ModelEventCode>(),
      utility::ModelSubjectUtility<Unit, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_numerator(other.m_numerator),
      m_denominator(other.m_denominator),
      m_offset(other.m_offset),
      m_ref_units(other.m_ref_units)
{
}

// As the copy, but moving; other keeps its watchers.
Unit::Unit(Unit&& other)
    : UnitBase(std::move(other)),
      utility::ModelSubjectUtility<Unit, ModelEventCode>(),
      utility::ModelSubjectUtility<Unit, utility::TypeAccessMapEventCode>(),
      InfoMap(),
      m_numerator(std::move(other.m_numerator)),
      m_denominator(std::move(other.m_denominator)),
      m_offset(std::move(other.m_offset)),
      m_ref_units(std::move(other.m_ref_units))
{
}

Unit::~Unit() = default;

TypeOfUnit Unit::getTypeOfUnit() const
{
    return TypeOfUnit::unit;
}

void Unit::setName(const std::string& name)
{
    // The field is handed to detail::renameInMap rather than assigned here, leaving the whole
    // rename to that helper.
    detail::renameInMap(*this, m_name, name);
}

const std::string& Unit::getNumerator() const
{
    return m_numerator;
}

void Unit::setNumerator(const std::string& numerator)
{
    detail::setAndAnnounce(*this, m_numerator, numerator, "numerator");
}

const std::string& Unit::getDenominator() const
{
    return m_denominator;
}

void Unit::setDenominator(const std::string& denominator)
{
    detail::setAndAnnounce(*this, m_denominator, denominator, "denominator");
}

const std::string& Unit::getOffset() const
{
    return m_offset;
}

void Unit::setOffset(const std::string& offset)
{
    detail::setAndAnnounce(*this, m_offset, offset, "offset");
}

const std::vector<Unit::RefUnit>& Unit::getRefUnits() const
{
    return m_ref_units;
}

void Unit::addRefUnit(const RefUnit& ref_unit)
{
    // Power is ignored: holding {m,2,k}, adding {m,3,k} throws, while {m,2,""} is accepted because
    // its prefix differs.
    if (findRefUnit(ref_unit) != m_ref_units.end()) {
        throw Error("Unit::addRefUnit",
                    {ref_unit.getUnitName(), std::to_string(ref_unit.getPower()),
                     ref_unit.getPrefixName()},
                    "RefUnit already defined");
    }
    // Appended before the announcement, so watchers already find the new reference in getRefUnits.
    m_ref_units.push_back(ref_unit);
    detail::announceOnBoth(*this, subitem_added, utility::map_subitem_added, ref_unit_info);
}

void Unit::removeRefUnit(const RefUnit& ref_unit)
{
    const auto found = findRefUnit(ref_unit);
    if (found != m_ref_units.end()) {
        // The found reference may differ from ref_unit in power; the remaining references keep
        // their order.
        m_ref_units.erase(found);
        detail::announceOnBoth(*this, subitem_removed, utility::map_subitem_removed,
                               ref_unit_info);
    }
}

std::vector<Unit::RefUnit>::iterator Unit::findRefUnit(const RefUnit& ref_unit)
{
    // Linear scan returning the first match; addRefUnit keeps pairs unique, so there is at most
    // one.
    return std::find_if(m_ref_units.begin(), m_ref_units.end(), [&ref_unit](const RefUnit& held) {
        return held.getPrefixName() == ref_unit.getPrefixName() &&
               held.getUnitName() == ref_unit.getUnitName();
    });
}

bool Unit::operator==(const Unit& other) const
{
    // The size check lets the one-way containment test below act as set equality, since each side
    // holds unique pairs.
    if (getName() != other.getName() || m_numerator != other.m_numerator ||
        m_denominator != other.m_denominator || m_offset != other.m_offset ||
        m_ref_units.size() != other.m_ref_units.size()) {
        return false;
    }
    // The references form a set: their order does not matter.
    return std::all_of(m_ref_units.begin(), m_ref_units.end(), [&other](const RefUnit& ref_unit) {
        // Full RefUnit equality applies here, so {m,1,k} and {m,2,k} make the units unequal.
        return std::find(other.m_ref_units.begin(), other.m_ref_units.end(), ref_unit) !=
               other.m_ref_units.end();
    });
}

bool Unit::operator!=(const Unit& other) const
{
    return !(*this == other);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
