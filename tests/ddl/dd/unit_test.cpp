// Reference units of a unit: one per pair of unit name and prefix name.

#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

namespace {

using namespace ddl::dd;
using namespace ddl::dd::datamodel;

// Returns the what() text of the Error that addRefUnit throws, or an empty string when the add
// succeeds; any other exception passes through.
std::string addError(Unit& unit, const Unit::RefUnit& ref_unit)
{
    try {
        unit.addRefUnit(ref_unit);
    }
    catch (const Error& error) {
        return error.what();
    }
    return "";
}

TEST(UnitTest, AddRefUnit)
{
    struct Case {
        Unit::RefUnit added;
        const char* error;
    };
    // Each unit starts with Metre, power 1, prefix kilo. A duplicate is judged by unit name and
    // prefix together: Metre with kilo is refused at power 2 or -2, while Metre without prefix,
    // Metre with mili and Second with kilo are accepted.
    const Case cases[] = {
        {{"Metre", 2, "kilo"}, "Unit::addRefUnit(Metre, 2, kilo): RefUnit already defined"},
        {{"Metre", -2, "kilo"}, "Unit::addRefUnit(Metre, -2, kilo): RefUnit already defined"},
        {{"Metre", 1, ""}, ""},
        {{"Metre", 1, "mili"}, ""},
        {{"Second", 2, "kilo"}, ""},
    };
    for (const auto& c : cases) {
        Unit unit("u", "1", "1", "0", {Unit::RefUnit("Metre", 1, "kilo")});
        EXPECT_EQ(addError(unit, c.added), c.error) << c.added.getUnitName() << " " << c.added.getPrefixName();
        // An empty expected error means the reference was added, giving 2; a refused one leaves
        // only the first.
        const size_t expected_count = std::string(c.error).empty() ? 2 : 1;
        ASSERT_EQ(unit.getRefUnits().size(), expected_count);
        if (expected_count == 2) {
            EXPECT_EQ(unit.getRefUnits().back(), c.added);
        }
    }
}

TEST(UnitTest, ConstructorRefusesADuplicateReference)
{
    try {
        // The constructor refuses the second Metre without prefix even though its power differs;
        // the message ends in ", )" because the prefix name is empty.
        Unit("u", "1", "1", "0", {Unit::RefUnit("Metre", 1, ""), Unit::RefUnit("Metre", 3, "")});
        FAIL() << "no error";
    }
    catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Unit::addRefUnit(Metre, 3, ): RefUnit already defined");
    }
    EXPECT_TRUE(Unit("u", "1", "1", "0", {}).getRefUnits().empty());
}

TEST(UnitTest, RemoveRefUnitMatchesNamesNotPower)
{
    Unit unit("u", "1", "1", "0",
              {Unit::RefUnit("Metre", 1, ""), Unit::RefUnit("Second", -2, ""), Unit::RefUnit("Mole", 1, "")});
    // Power 5 still matches Second at -2, which is removed while the other two keep their order.
    unit.removeRefUnit(Unit::RefUnit("Second", 5, ""));
    ASSERT_EQ(unit.getRefUnits().size(), 2u);
    EXPECT_EQ(unit.getRefUnits()[0].getUnitName(), "Metre");
    EXPECT_EQ(unit.getRefUnits()[1].getUnitName(), "Mole");
    // Metre with kilo does not match Metre without prefix, so nothing is removed.
    unit.removeRefUnit(Unit::RefUnit("Metre", 1, "kilo"));
    EXPECT_EQ(unit.getRefUnits().size(), 2u);
}

TEST(UnitTest, ValuesAndKinds)
{
    const Unit::RefUnit ref_unit("Metre", -2, "kilo");
    EXPECT_EQ(ref_unit.getPower(), -2);
    EXPECT_EQ(ref_unit.getPrefixName(), "kilo");
    const Unit::RefUnit empty;
    EXPECT_EQ(empty.getUnitName(), "");
    EXPECT_EQ(empty.getPower(), 0);
    EXPECT_EQ(empty.getPrefixName(), "");

    EXPECT_EQ(Unit().getTypeOfUnit(), TypeOfUnit::unit);
    EXPECT_EQ(BaseUnit("b", "", "").getTypeOfUnit(), TypeOfUnit::base_unit);
    EXPECT_EQ(UnitPrefix("yocto", "y", -24).getPower(), -24);
}

TEST(UnitTest, SettingAHeldUnitsNameToANameTakenByABaseUnitFails)
{
    datamodel::DataDefinition definition;
    definition.getBaseUnits().add(BaseUnit("Metre", "m", ""));
    definition.getUnits().add(Unit("u", "1", "1", "0"));
    // The rename is refused, and the unit keeps the name it had.
    EXPECT_THROW(definition.getUnits().access("u")->setName("Metre"), Error);
    EXPECT_EQ(definition.getUnits().get("u")->getName(), "u");
    // Setting its own name again changes nothing and is no clash.
    EXPECT_NO_THROW(definition.getUnits().access("u")->setName("u"));
    EXPECT_NO_THROW(definition.getBaseUnits().access("Metre")->setName("Metre"));
}

} // namespace
