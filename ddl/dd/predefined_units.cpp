/*
 * Builds the process-wide tables of predefined base units and unit prefixes from the tag types in
 * the header and answers lookups by exact name. The constructor passes every tag as a template
 * pack to addBaseUnits or addUnitPrefixes. Each tag becomes one shared object keyed by its
 * Tag::name. The two helpers serve both maps: lookUp gives an empty pointer for an unknown name,
 * and allOf copies out every stored pointer.
 */
#include <ddl/dd/predefined_units.h>

namespace ddl {

namespace {

// The nullptr literal converts to an empty shared_ptr of the map's mapped type.
template <typename Map>
auto lookUp(const Map& map, const std::string& name) -> typename Map::mapped_type
{
    const auto found = map.find(name);
    return found == map.end() ? nullptr : found->second;
}

// Copies the shared pointers, so callers share the same immutable objects. The result follows the
// unordered map's iteration order.
template <typename Map>
auto allOf(const Map& map) -> std::vector<typename Map::mapped_type>
{
    std::vector<typename Map::mapped_type> items;
    items.reserve(map.size());
    for (const auto& entry : map) {
        items.push_back(entry.second);
    }
    return items;
}

} // namespace

const PredefinedUnits& PredefinedUnits::getInstance()
{
    static const PredefinedUnits instance;
    return instance;
}

PredefinedUnits::PredefinedUnits()
{
    using namespace unit;
    using namespace unit_prefix;
    // Keys come from Tag::name, not the struct's identifier: Nou is stored as "nou".
    addBaseUnits<Metre, Kilogram, Second, Ampere, Kelvin, Mole, Candela, Degree, Radiant, Unitless,
                 Nou>();
    // Likewise, the milli tag is stored under its name "mili".
    addUnitPrefixes<yotta, zetta, exa, peta, tera, giga, mega, kilo, hecto, deca, deci, centi, milli,
                    micro, nano, pico, femto, atto, zepto, yocto>();
}

// A comma fold emplaces once per tag, left to right. If two tags shared a name, the first would
// stay and the later one would be dropped.
template <typename... Tags>
void PredefinedUnits::addBaseUnits()
{
    (m_base_units.emplace(Tags::name, std::make_shared<const ddl::BaseUnit<Tags>>()), ...);
}

template <typename... Tags>
void PredefinedUnits::addUnitPrefixes()
{
    (m_unit_prefixes.emplace(Tags::name, std::make_shared<const ddl::UnitPrefix<Tags>>()), ...);
}

std::shared_ptr<const dd::datamodel::BaseUnit>
PredefinedUnits::getPredefinedBaseUnit(const std::string& name) const
{
    return lookUp(m_base_units, name);
}

std::shared_ptr<const dd::datamodel::UnitPrefix>
PredefinedUnits::getPredefinedUnitPrefix(const std::string& name) const
{
    return lookUp(m_unit_prefixes, name);
}

std::vector<std::shared_ptr<const dd::datamodel::BaseUnit>> PredefinedUnits::getPredefinedBaseUnits() const
{
    return allOf(m_base_units);
}

std::vector<std::shared_ptr<const dd::datamodel::UnitPrefix>>
PredefinedUnits::getPredefinedUnitPrefixes() const
{
    return allOf(m_unit_prefixes);
}

} // namespace ddl
