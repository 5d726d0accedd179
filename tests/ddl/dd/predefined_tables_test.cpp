// The process-wide tables of predefined data types, base units and prefixes.

#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace ddl::dd;
using ddl::PredefinedDataTypes;
using ddl::PredefinedUnits;

TEST(PredefinedDataTypesTest, EveryNameWithItsValues)
{
    struct Case {
        const char* name;
        const char* alias;
        size_t bits;
        const char* min;
        const char* max;
    };
    // Twelve C types, each with a legacy alias; min and max are strings and are empty for bool,
    // char, float and double.
    const Case cases[] = {
        {"bool", "tBool", 8, "", ""},
        {"char", "tChar", 8, "", ""},
        {"uint8_t", "tUInt8", 8, "0", "255"},
        {"int8_t", "tInt8", 8, "-128", "127"},
        {"uint16_t", "tUInt16", 16, "0", "65535"},
        {"int16_t", "tInt16", 16, "-32768", "32767"},
        {"uint32_t", "tUInt32", 32, "0", "4294967295"},
        {"int32_t", "tInt32", 32, "-2147483648", "2147483647"},
        {"uint64_t", "tUInt64", 64, "0", "18446744073709551615"},
        {"int64_t", "tInt64", 64, "-9223372036854775808", "9223372036854775807"},
        {"float", "tFloat32", 32, "", ""},
        {"double", "tFloat64", 64, "", ""},
    };
    const auto& table = PredefinedDataTypes::getInstance();
    for (const auto& c : cases) {
        // Each row is checked under both names, each converted to std::string; other is the name
        // not being looked up.
        for (const std::string name : {c.name, c.alias}) {
            const std::string other = name == c.name ? c.alias : c.name;
            const auto type = table.getPredefinedType(name);
            ASSERT_NE(type, nullptr) << name;
            EXPECT_EQ(type->getName(), name);
            EXPECT_EQ(type->getTypeOfType(), TypeOfType::data_type) << name;
            // The description is built from the looked-up name, so the alias gets its own text.
            EXPECT_EQ(type->getDescription(), "Predefined DataType for " + name);
            EXPECT_EQ(type->getBitSize(), c.bits) << name;
            EXPECT_EQ(type->getArraySize(), OptionalSize(1)) << name;
            EXPECT_EQ(type->getUnitName(), "") << name;
            EXPECT_EQ(type->getMin(), c.min) << name;
            EXPECT_EQ(type->getMax(), c.max) << name;
            // Alignment is bits divided by eight, read both from the type and from the table; for
            // example, the 16 bits of int16_t give 2.
            EXPECT_EQ(type->getDefaultAlignment(), OptionalSize(c.bits / 8)) << name;
            EXPECT_EQ(table.getDefaultAlignment(name), OptionalSize(c.bits / 8)) << name;
            // The alias list holds exactly the other name of the pair.
            EXPECT_EQ(table.getAliases(name), std::vector<std::string>{other}) << name;
        }
    }
}

TEST(PredefinedDataTypesTest, TableAsAWhole)
{
    const auto& table = PredefinedDataTypes::getInstance();
    // getInstance returns one shared table, and repeated lookups of a name return the same object.
    EXPECT_EQ(&table, &PredefinedDataTypes::getInstance());
    EXPECT_EQ(table.getPredefinedType("int32_t"), table.getPredefinedType("int32_t"));

    const auto types = table.getPredefinedTypes();
    // 12 rows times two names gives 24 types, and the set check shows that no name repeats.
    EXPECT_EQ(types.size(), 24u);
    std::set<std::string> names;
    for (const auto& type : types) {
        names.insert(type->getName());
    }
    EXPECT_EQ(names.size(), 24u);

    // The two names of one C type are two objects that differ in name only.
    const auto c_name = table.getPredefinedType("int32_t");
    const auto legacy = table.getPredefinedType("tInt32");
    EXPECT_NE(c_name, legacy);
    // The two objects compare unequal because their names differ, while their bit sizes match.
    EXPECT_NE(*c_name, *legacy);
    EXPECT_EQ(c_name->getBitSize(), legacy->getBitSize());

    // A copy is a plain data type that can be added to a definition.
    datamodel::DataDefinition definition;
    definition.getDataTypes().add(*legacy);
    // The copy held in the definition compares equal to the predefined type.
    EXPECT_EQ(*definition.getDataTypes().get("tInt32"), *legacy);
}

TEST(PredefinedDataTypesTest, NamesThatAreNotPredefined)
{
    const auto& table = PredefinedDataTypes::getInstance();
    // Lookup is exact: a change of case, surrounding spaces, a missing suffix, an empty name or an
    // unknown type all fail, and each query answers with null or an empty result rather than
    // throwing.
    for (const char* name : {"Int32_t", "int32", " int32_t", "int32_t ", "tint32", "tFloat", "", "long"}) {
        EXPECT_EQ(table.getPredefinedType(name), nullptr) << name;
        EXPECT_FALSE(table.getDefaultAlignment(name).isValid()) << name;
        EXPECT_TRUE(table.getAliases(name).empty()) << name;
    }
}

TEST(PredefinedUnitsTest, BaseUnits)
{
    struct Case {
        const char* name;
        const char* symbol;
        const char* description;
    };
    // Eleven base units; Unitless and nou have an empty symbol.
    const Case cases[] = {
        {"Metre", "m", "Fundamental unit for length"},
        {"Kilogram", "kg", "Fundamental unit for mass"},
        {"Second", "s", "Fundamental unit for time"},
        {"Ampere", "A", "Fundamental unit for electric current"},
        {"Kelvin", "K", "Fundamental unit for temperature"},
        {"Mole", "mol", "Fundamental unit for amount of substance"},
        {"Candela", "cd", "Fundamental unit for luminous intensity"},
        {"Degree", "deg", "Non-SI standard unit for angle"},
        {"Radiant", "rad", "Non-SI standard unit for angle"},
        {"Unitless", "", "No SI, but needed for own unit definitions"},
        {"nou", "", "No SI, but needed for no unit definitions"},
    };
    const auto& table = PredefinedUnits::getInstance();
    for (const auto& c : cases) {
        const auto unit = table.getPredefinedBaseUnit(c.name);
        ASSERT_NE(unit, nullptr) << c.name;
        EXPECT_EQ(unit->getName(), c.name);
        EXPECT_EQ(unit->getSymbol(), c.symbol) << c.name;
        EXPECT_EQ(unit->getDescription(), c.description) << c.name;
        EXPECT_EQ(unit->getTypeOfUnit(), TypeOfUnit::base_unit) << c.name;
    }
    EXPECT_EQ(table.getPredefinedBaseUnits().size(), 11u);
    // Names are matched exactly and symbols are not accepted as names, so m and kg find nothing,
    // nor do case or spelling variants.
    for (const char* name : {"metre", "Meter", "m", "Radian", "Nou", "kg", ""}) {
        EXPECT_EQ(table.getPredefinedBaseUnit(name), nullptr) << name;
    }
}

TEST(PredefinedUnitsTest, Prefixes)
{
    struct Case {
        const char* name;
        const char* symbol;
        int32_t power;
    };
    // Twenty prefixes, each with its signed power of ten, for example kilo 3 and deci -1.
    const Case cases[] = {
        {"yotta", "Y", 24}, {"zetta", "Z", 21},  {"exa", "E", 18},    {"peta", "P", 15},
        {"tera", "T", 12},  {"giga", "G", 9},    {"mega", "M", 6},    {"kilo", "k", 3},
        {"hecto", "h", 2},  {"deca", "da", 1},   {"deci", "d", -1},   {"centi", "c", -2},
        {"mili", "m", -3},  {"micro", "u", -6},  {"nano", "n", -9},   {"pico", "p", -12},
        {"femto", "f", -15}, {"atto", "a", -18}, {"zepto", "z", -21}, {"yocto", "y", -24},
    };
    const auto& table = PredefinedUnits::getInstance();
    for (const auto& c : cases) {
        const auto prefix = table.getPredefinedUnitPrefix(c.name);
        ASSERT_NE(prefix, nullptr) << c.name;
        EXPECT_EQ(prefix->getName(), c.name);
        EXPECT_EQ(prefix->getSymbol(), c.symbol) << c.name;
        EXPECT_EQ(prefix->getPower(), c.power) << c.name;
    }
    EXPECT_EQ(table.getPredefinedUnitPrefixes().size(), 20u);
    // Only the exact table spelling is found: milli, a capitalised name, the symbol k, a unit name
    // and the empty name all return null.
    for (const char* name : {"milli", "Kilo", "k", "Metre", ""}) {
        EXPECT_EQ(table.getPredefinedUnitPrefix(name), nullptr) << name;
    }
}

TEST(PredefinedUnitsTest, OneTableOneObjectPerName)
{
    const auto& table = PredefinedUnits::getInstance();
    EXPECT_EQ(&table, &PredefinedUnits::getInstance());
    // As with the data type table, each name maps to one object.
    EXPECT_EQ(table.getPredefinedBaseUnit("Kelvin"), table.getPredefinedBaseUnit("Kelvin"));
    EXPECT_EQ(table.getPredefinedUnitPrefix("mili"), table.getPredefinedUnitPrefix("mili"));

    // Copies are plain items that a definition takes like any other.
    datamodel::DataDefinition definition;
    // The copies keep their values, as the symbol and power checks below show.
    definition.getBaseUnits().add(*table.getPredefinedBaseUnit("nou"));
    definition.getUnitPrefixes().add(*table.getPredefinedUnitPrefix("mili"));
    EXPECT_EQ(definition.getBaseUnits().get("nou")->getSymbol(), "");
    EXPECT_EQ(definition.getUnitPrefixes().get("mili")->getPower(), -3);
}

} // namespace
