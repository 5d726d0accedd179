/*
 * Describes each predefined base unit and unit prefix as a tag struct of compile-time constants: a
 * name, a symbol, and either a description or a power of ten. BaseUnit<Tag> and UnitPrefix<Tag>
 * pass these constants to the datamodel base classes. PredefinedUnits stores one such object per
 * tag in a map keyed by the tag's name. A new entry needs both a tag here and a place in the tag
 * pack in the PredefinedUnits constructor; a tag alone is never looked up.
 */
#ifndef DDL_DD_PREDEFINED_UNITS_H
#define DDL_DD_PREDEFINED_UNITS_H

#include <ddl/dd/datamodel/base_unit.h>
#include <ddl/dd/datamodel/unit_prefix.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ddl {

/// Tags of the predefined base units: name, symbol and description.
namespace unit {
// clang-format off
struct Metre    { static constexpr const char* name = "Metre";    static constexpr const char* symbol = "m";   static constexpr const char* description = "Fundamental unit for length"; };
// Symbols are no keys: a lookup of "kg" finds nothing, only "Kilogram" does.
struct Kilogram { static constexpr const char* name = "Kilogram"; static constexpr const char* symbol = "kg";  static constexpr const char* description = "Fundamental unit for mass"; };
// Names are capitalized and matched exactly, so "second" finds nothing.
struct Second   { static constexpr const char* name = "Second";   static constexpr const char* symbol = "s";   static constexpr const char* description = "Fundamental unit for time"; };
struct Ampere   { static constexpr const char* name = "Ampere";   static constexpr const char* symbol = "A";   static constexpr const char* description = "Fundamental unit for electric current"; };
struct Kelvin   { static constexpr const char* name = "Kelvin";   static constexpr const char* symbol = "K";   static constexpr const char* description = "Fundamental unit for temperature"; };
struct Mole     { static constexpr const char* name = "Mole";     static constexpr const char* symbol = "mol"; static constexpr const char* description = "Fundamental unit for amount of substance"; };
struct Candela  { static constexpr const char* name = "Candela";  static constexpr const char* symbol = "cd";  static constexpr const char* description = "Fundamental unit for luminous intensity"; };
// Degree and Radiant share one description and differ only in name and symbol.
struct Degree   { static constexpr const char* name = "Degree";   static constexpr const char* symbol = "deg"; static constexpr const char* description = "Non-SI standard unit for angle"; };
struct Radiant  { static constexpr const char* name = "Radiant";  static constexpr const char* symbol = "rad"; static constexpr const char* description = "Non-SI standard unit for angle"; };
// Unitless and Nou both have an empty symbol; only the name tells them apart.
struct Unitless { static constexpr const char* name = "Unitless"; static constexpr const char* symbol = "";    static constexpr const char* description = "No SI, but needed for own unit definitions"; };
// The name is all lower case, unlike the tag.
struct Nou      { static constexpr const char* name = "nou";      static constexpr const char* symbol = "";    static constexpr const char* description = "No SI, but needed for no unit definitions"; };
// clang-format on
} // namespace unit

/// Tags of the predefined unit prefixes: name, symbol and power of ten.
namespace unit_prefix {
// clang-format off
struct yotta { static constexpr const char* name = "yotta"; static constexpr const char* symbol = "Y";  static constexpr int32_t power = 24; };
// power is the exponent of ten; here it gives a factor of 10^21.
struct zetta { static constexpr const char* name = "zetta"; static constexpr const char* symbol = "Z";  static constexpr int32_t power = 21; };
struct exa   { static constexpr const char* name = "exa";   static constexpr const char* symbol = "E";  static constexpr int32_t power = 18; };
struct peta  { static constexpr const char* name = "peta";  static constexpr const char* symbol = "P";  static constexpr int32_t power = 15; };
struct tera  { static constexpr const char* name = "tera";  static constexpr const char* symbol = "T";  static constexpr int32_t power = 12; };
struct giga  { static constexpr const char* name = "giga";  static constexpr const char* symbol = "G";  static constexpr int32_t power = 9; };
// The upper-case "M" marks mega. Lower-case "m" is milli's symbol and also Metre's, so a symbol
// alone does not identify an entry.
struct mega  { static constexpr const char* name = "mega";  static constexpr const char* symbol = "M";  static constexpr int32_t power = 6; };
struct kilo  { static constexpr const char* name = "kilo";  static constexpr const char* symbol = "k";  static constexpr int32_t power = 3; };
// hecto, deca, deci and centi fill the steps between kilo and milli; elsewhere the powers step by
// three.
struct hecto { static constexpr const char* name = "hecto"; static constexpr const char* symbol = "h";  static constexpr int32_t power = 2; };
// "da" is the only two-character prefix symbol.
struct deca  { static constexpr const char* name = "deca";  static constexpr const char* symbol = "da"; static constexpr int32_t power = 1; };
struct deci  { static constexpr const char* name = "deci";  static constexpr const char* symbol = "d";  static constexpr int32_t power = -1; };
struct centi { static constexpr const char* name = "centi"; static constexpr const char* symbol = "c";  static constexpr int32_t power = -2; };
// Descriptions refer to this prefix by its one-l name.
struct milli { static constexpr const char* name = "mili";  static constexpr const char* symbol = "m";  static constexpr int32_t power = -3; };
// The symbol is the ASCII letter "u".
struct micro { static constexpr const char* name = "micro"; static constexpr const char* symbol = "u";  static constexpr int32_t power = -6; };
struct nano  { static constexpr const char* name = "nano";  static constexpr const char* symbol = "n";  static constexpr int32_t power = -9; };
struct pico  { static constexpr const char* name = "pico";  static constexpr const char* symbol = "p";  static constexpr int32_t power = -12; };
struct femto { static constexpr const char* name = "femto"; static constexpr const char* symbol = "f";  static constexpr int32_t power = -15; };
struct atto  { static constexpr const char* name = "atto";  static constexpr const char* symbol = "a";  static constexpr int32_t power = -18; };
struct zepto { static constexpr const char* name = "zepto"; static constexpr const char* symbol = "z";  static constexpr int32_t power = -21; };
// With yocto at -24 and yotta at 24, the twenty powers are symmetric around zero.
struct yocto { static constexpr const char* name = "yocto"; static constexpr const char* symbol = "y";  static constexpr int32_t power = -24; };
// clang-format on
} // namespace unit_prefix

/// A ready-made base unit for a tag of namespace ddl::unit.
template <typename Tag>
class BaseUnit : public dd::datamodel::BaseUnit {
public:
    // Passes the tag's name, symbol and description straight to the datamodel base unit, so each
    // object matches its tag.
    BaseUnit() : dd::datamodel::BaseUnit(Tag::name, Tag::symbol, Tag::description) {}
};

/// A ready-made unit prefix for a tag of namespace ddl::unit_prefix.
template <typename Tag>
class UnitPrefix : public dd::datamodel::UnitPrefix {
public:
    // The tag's int32_t power goes to the datamodel prefix as its exponent.
    UnitPrefix() : dd::datamodel::UnitPrefix(Tag::name, Tag::symbol, Tag::power) {}
};

/// The process-wide table of the predefined base units (11) and unit prefixes
/// (20), keyed by name. Built on first use, read-only afterwards; names are
/// matched exactly, symbols are no keys.
class PredefinedUnits {
public:
    // Returns the one static instance, which is built on the first call.
    static const PredefinedUnits& getInstance();

    /// Empty when the name is not a predefined base unit.
    std::shared_ptr<const dd::datamodel::BaseUnit> getPredefinedBaseUnit(const std::string& name) const;
    /// Empty when the name is not a predefined prefix.
    std::shared_ptr<const dd::datamodel::UnitPrefix> getPredefinedUnitPrefix(const std::string& name) const;
    /// All 11, in no particular order.
    std::vector<std::shared_ptr<const dd::datamodel::BaseUnit>> getPredefinedBaseUnits() const;
    /// All 20, in no particular order.
    std::vector<std::shared_ptr<const dd::datamodel::UnitPrefix>> getPredefinedUnitPrefixes() const;

    // Copying is removed and the constructor is private, so getInstance holds the only instance.
    PredefinedUnits(const PredefinedUnits&) = delete;
    PredefinedUnits& operator=(const PredefinedUnits&) = delete;

private:
    PredefinedUnits();
    // These templates are defined in the source file and instantiated only by the constructor
    // there.
    template <typename... Tags>
    void addBaseUnits();
    template <typename... Tags>
    void addUnitPrefixes();

    // Filled only by the constructor; the instance is const, so the maps never change afterwards.
    std::unordered_map<std::string, std::shared_ptr<const dd::datamodel::BaseUnit>> m_base_units;
    std::unordered_map<std::string, std::shared_ptr<const dd::datamodel::UnitPrefix>> m_unit_prefixes;
};

} // namespace ddl

#endif // DDL_DD_PREDEFINED_UNITS_H
