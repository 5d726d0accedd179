/*
 * Unit tests for three mapping triggers reached through MapTriggerBase: a periodic one with a
 * period and unit, one named by a source variable, and a data one comparing a source element with
 * a value. Each trigger is bound to a MapConfiguration whose model and sources back the checks and
 * whose error list collects messages. Text setters parse and store each field. Checked setters
 * also look up the source and the element type, which can clear the validity flag, while NoCheck
 * setters only parse. Further tests cover source dependencies, reference and type checks, equality
 * across kinds and cloning.
 */
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>

#include "mapping_test_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapDataTrigger;
using ddl::mapping::MapPeriodicTrigger;
using ddl::mapping::MapSignalTrigger;
using ddl::mapping::MapTriggerBase;
using Errors = std::vector<std::string>;

namespace {

// These are the error codes the result objects are expected to carry.
constexpr std::int32_t invalid_arg = -5;
constexpr std::int32_t invalid_state = -40;
constexpr std::int32_t invalid_type = -42;

// These are the expected message texts, compared verbatim.
const std::string period_message =
    "Invalid period attribute for periodic trigger (expected positive integer)";
const std::string unit_message = "Invalid unit attribute for periodic trigger (expected us, ms or s)";
const std::string variable_message =
    "Variable attribute for data trigger should be a signal element (expected [Signal].[Element])";
const std::string operator_message =
    "Invalid operator attribute for data trigger (expected less_than, greater_than, "
    "less_than_equal, greater_than_equal, equal or not_equal)";
const std::string value_message =
    "Invalid value attribute for data trigger (expected floating point value)";

/// A document over the test model with the source Car of type tCar.
class TriggerTest : public ::testing::Test {
protected:
    // Every fixture test starts with source Car, so "Car" resolves and other names do not.
    void SetUp() override { ASSERT_TRUE(config.addSource("Car", "tCar")); }

    /// The messages appended after the first `count`.
    Errors errorsSince(std::size_t count) const
    {
        // This works only because the list just grows between taking count and calling it; tests
        // use it to ignore messages left by setup.
        return Errors(config.getErrorList().begin() + count, config.getErrorList().end());
    }

    MapConfiguration config{mapping_test::makeModel()};
};

} // namespace

TEST_F(TriggerTest, SetPeriod)
{
    struct Case {
        std::string period, unit;
        double expected; // the period afterwards; 7 when refused
        Errors messages;
    };
    // Periods are stored in ms: 250 us gives 0.25 and 2 s gives 2000. The number must be plain
    // decimal digits with optional leading blanks, up to 4294967295 before scaling. A sign, a
    // fraction, a trailing blank, an empty text, hex and 4294967296 are refused, while zero is
    // accepted. Units must be exactly us, ms or s.
    const Case cases[] = {
        {"250", "us", 0.25, {}},
        {"1", "us", 0.001, {}},
        {"2", "s", 2000.0, {}},
        {"0", "ms", 0.0, {}},
        {"15", "ms", 15.0, {}},
        {" 15", "ms", 15.0, {}},
        {"4294967295", "ms", 4294967295.0, {}},
        {"4294967295", "s", 4294967295000.0, {}},
        {"+5", "ms", 7.0, {period_message}},
        {"-5", "ms", 7.0, {period_message}},
        {"-0", "ms", 7.0, {period_message}},
        {"1.5", "ms", 7.0, {period_message}},
        {"5 ", "ms", 7.0, {period_message}},
        {"", "ms", 7.0, {period_message}},
        {"0x10", "ms", 7.0, {period_message}},
        {"4294967296", "ms", 7.0, {period_message}},
        {"5", "MS", 7.0, {unit_message}},
        {"5", " ms", 7.0, {unit_message}},
        {"5", "", 7.0, {unit_message}},
        {"5", "min", 7.0, {unit_message}},
        {"x", "MS", 7.0, {period_message, unit_message}},
    };
    for (const auto& c : cases) {
        MapPeriodicTrigger trigger(&config);
        // Each case starts from a valid 7 ms period, so a refused input shows up as 7 staying.
        ASSERT_TRUE(trigger.setPeriod("7", "ms"));
        const std::size_t before = config.getErrorList().size();
        const auto result = trigger.setPeriod(c.period, c.unit);
        const std::string context = "'" + c.period + "' '" + c.unit + "'";
        // A bad number and a bad unit are both reported, period first; any failure gives
        // invalid_arg.
        EXPECT_EQ(result.getErrorCode(), c.messages.empty() ? 0 : invalid_arg) << context;
        EXPECT_EQ(trigger.getPeriod(), c.expected) << context;
        EXPECT_EQ(errorsSince(before), c.messages) << context;
        // setPeriod leaves the flag set in every case here.
        EXPECT_TRUE(trigger.isValid()) << context;
    }
}

TEST_F(TriggerTest, SetVariable)
{
    MapSignalTrigger trigger(&config);
    config.appendError("earlier");
    ASSERT_TRUE(trigger.setVariable("Car"));
    EXPECT_EQ(trigger.getVariable(), "Car");
    EXPECT_TRUE(trigger.isValid());
    EXPECT_TRUE(config.getErrorList().empty()); // the description check empties it

    // Source names match exactly, with no trimming and case counting. Each failure resets the
    // variable to empty and clears the flag. It also leaves exactly one message, so earlier ones
    // are dropped.
    for (const std::string name : {"Bus", " Car", "car", ""}) {
        EXPECT_EQ(trigger.setVariable(name).getErrorCode(), invalid_arg) << name;
        EXPECT_EQ(config.getErrorList(), Errors{"Trigger references unknown <source> '" + name + "'"})
            << name;
        EXPECT_EQ(trigger.getVariable(), "") << name;
        EXPECT_FALSE(trigger.isValid()) << name;
    }
    // A later good name restores validity.
    ASSERT_TRUE(trigger.setVariable("Car"));
    EXPECT_TRUE(trigger.isValid());
}

TEST(MapTriggerTest, SetVariableNeedsADocumentWithDataTypes)
{
    MapSignalTrigger orphan(nullptr);
    // Without an owner, setVariable fails with invalid_state.
    EXPECT_EQ(orphan.setVariable("Car").getErrorCode(), invalid_state);
    EXPECT_FALSE(orphan.isValid());

    MapConfiguration empty;
    empty.appendError("earlier");
    MapSignalTrigger trigger(&empty);
    // With a configuration that has no model, the call keeps the name and drops the flag. It also
    // replaces the whole list, "earlier" included, with one message.
    EXPECT_EQ(trigger.setVariable("Car").getErrorCode(), invalid_state);
    EXPECT_EQ(trigger.getVariable(), "Car"); // kept after the failed description check
    EXPECT_FALSE(trigger.isValid());
    EXPECT_EQ(empty.getErrorList(), Errors{"No Datatype Description found"});

    // setVariableNoCheck stores the text verbatim with no checks.
    ASSERT_TRUE(trigger.setVariableNoCheck(" any "));
    EXPECT_EQ(trigger.getVariable(), " any ");
}

TEST_F(TriggerTest, SetComparisonNoCheck)
{
    struct Case {
        std::string variable, operator_name, value;
        std::string source, path, stored_operator;
        double stored_value;
        Errors messages;
    };
    // The variable text is trimmed and split at the first dot into source and path; either part
    // may be empty, but a text without a dot is refused and both are stored empty. The operator
    // must exactly match one of six names, else "" is stored. The value allows leading blanks only
    // and must be finite. Each field is parsed and reported on its own, in the order variable,
    // operator, value; any failure gives invalid_arg, and the flag stays set.
    const Case cases[] = {
        {"  Sig.a.b \t", "equal", "1e3", "Sig", "a.b", "equal", 1000.0, {}},
        {"Sig.a[2].b", "less_than", "-2.5", "Sig", "a[2].b", "less_than", -2.5, {}},
        {"Sig.", "not_equal", " 4", "Sig", "", "not_equal", 4.0, {}},
        {".a", "greater_than_equal", "0", "", "a", "greater_than_equal", 0.0, {}},
        {"Sig.a", "less_than_equal", "1", "Sig", "a", "less_than_equal", 1.0, {}},
        {"Sig.a", "greater_than", "1", "Sig", "a", "greater_than", 1.0, {}},
        {"Sig", "EQUAL", "nan", "", "", "", 0.0, {variable_message, operator_message, value_message}},
        {"Sig.a", " equal", "1", "Sig", "a", "", 1.0, {operator_message}},
        {"Sig.a", "", "1", "Sig", "a", "", 1.0, {operator_message}},
        {"Sig.a", "equal", "1 ", "Sig", "a", "equal", 0.0, {value_message}},
        {"Sig.a", "equal", "inf", "Sig", "a", "equal", 0.0, {value_message}},
        {"Sig.a", "equal", "", "Sig", "a", "equal", 0.0, {value_message}},
        {"", "equal", "1", "", "", "equal", 1.0, {variable_message}},
    };
    for (const auto& c : cases) {
        MapDataTrigger trigger(&config);
        // Each case starts from "Old.x", equal and 3, so the empty or zero fields show that a
        // refused part overwrites the old value.
        ASSERT_TRUE(trigger.setComparisonNoCheck("Old.x", "equal", "3"));
        const std::size_t before = config.getErrorList().size();
        const auto result = trigger.setComparisonNoCheck(c.variable, c.operator_name, c.value);
        const std::string context = "'" + c.variable + "' '" + c.operator_name + "' '" + c.value + "'";
        EXPECT_EQ(result.getErrorCode(), c.messages.empty() ? 0 : invalid_arg) << context;
        EXPECT_EQ(trigger.getSource(), c.source) << context;
        EXPECT_EQ(trigger.getVariable(), c.path) << context;
        EXPECT_EQ(trigger.getOperator(), c.stored_operator) << context;
        EXPECT_EQ(trigger.getValue(), c.stored_value) << context;
        EXPECT_EQ(errorsSince(before), c.messages) << context;
        EXPECT_TRUE(trigger.isValid()) << context;
    }
}

TEST_F(TriggerTest, SetComparison)
{
    MapDataTrigger trigger(&config);
    config.appendError("earlier");
    ASSERT_TRUE(trigger.setComparison("Car.speed", "greater_than_equal", "30"));
    EXPECT_TRUE(trigger.isValid());
    // A successful checked call leaves the error list empty, "earlier" included, after checking
    // the source and the element type.
    EXPECT_TRUE(config.getErrorList().empty());
    EXPECT_EQ(trigger.getSource(), "Car");
    EXPECT_EQ(trigger.getVariable(), "speed");

    // Bad texts: the parser's failure, the flag untouched.
    EXPECT_EQ(trigger.setComparison("Car", "equal", "1").getErrorCode(), invalid_arg);
    EXPECT_EQ(config.getErrorList(), Errors{variable_message});
    EXPECT_TRUE(trigger.isValid());

    // An unknown source.
    EXPECT_EQ(trigger.setComparison("Bus.speed", "equal", "1").getErrorCode(), invalid_arg);
    // The source is stored before it is checked, so the unknown name stays and the flag drops; the
    // message speaks of an assignment.
    EXPECT_EQ(config.getErrorList(), Errors{"Assignment references unknown <source> 'Bus'"});
    EXPECT_FALSE(trigger.isValid());
    EXPECT_EQ(trigger.getSource(), "Bus");
}

TEST(MapTriggerTest, SetComparisonNeedsADocumentWithDataTypes)
{
    MapDataTrigger orphan(nullptr);
    // Without an owner, the call fails with invalid_state and the flag drops.
    EXPECT_EQ(orphan.setComparison("Car.speed", "equal", "1").getErrorCode(), invalid_state);
    EXPECT_FALSE(orphan.isValid());

    MapConfiguration empty;
    MapDataTrigger trigger(&empty);
    // Unlike setVariable, a missing model here stores nothing, as the empty source shows, and
    // leaves the flag set. The list again holds only the model message.
    EXPECT_EQ(trigger.setComparison("Car.speed", "equal", "1").getErrorCode(), invalid_state);
    EXPECT_EQ(empty.getErrorList(), Errors{"No Datatype Description found"});
    EXPECT_TRUE(trigger.isValid());
    EXPECT_EQ(trigger.getSource(), "");
}

TEST_F(TriggerTest, CheckTriggerReferences)
{
    MapPeriodicTrigger periodic(&config);
    // A periodic trigger has no reference to check, so it passes.
    EXPECT_TRUE(periodic.checkTriggerReferences());

    MapSignalTrigger signal(&config);
    signal.setVariableNoCheck("Car");
    EXPECT_TRUE(signal.checkTriggerReferences());
    signal.setVariableNoCheck("Bus");
    EXPECT_EQ(signal.checkTriggerReferences().getErrorCode(), invalid_arg);

    MapDataTrigger data(&config);
    ASSERT_TRUE(data.setComparisonNoCheck("Car.speed", "equal", "1"));
    EXPECT_TRUE(data.checkTriggerReferences());
    // setSourceNoCheck replaces only the source and keeps the path.
    data.setSourceNoCheck("Truck");
    EXPECT_EQ(data.checkTriggerReferences().getErrorCode(), invalid_arg);

    // Each unknown source adds a message, but the reference checks neither empty the list nor
    // touch the flags.
    EXPECT_EQ(config.getErrorList(), (Errors{"Trigger references unknown <source> 'Bus'",
                                             "Assignment references unknown <source> 'Truck'"}));
    EXPECT_TRUE(signal.isValid());
    EXPECT_TRUE(data.isValid());
}

TEST_F(TriggerTest, SourceDependency)
{
    MapPeriodicTrigger periodic(&config);
    ASSERT_TRUE(periodic.setPeriod("10", "ms"));
    EXPECT_EQ(periodic.getSourceDependency(), "");
    // A periodic trigger has no source dependency: setting one reports success but changes
    // nothing.
    EXPECT_TRUE(periodic.setSourceDependency("Car"));
    EXPECT_EQ(periodic.getSourceDependency(), "");
    EXPECT_EQ(periodic.getPeriod(), 10.0);

    MapSignalTrigger signal(&config);
    signal.setVariableNoCheck("Car");
    MapTriggerBase& signal_base = signal;
    // For a signal trigger the dependency is its variable, and setting it replaces the variable
    // verbatim.
    EXPECT_EQ(signal_base.getSourceDependency(), "Car");
    EXPECT_TRUE(signal_base.setSourceDependency(" Auto "));
    EXPECT_EQ(signal.getVariable(), " Auto ");

    MapDataTrigger data(&config);
    ASSERT_TRUE(data.setComparisonNoCheck("Car.pos.x", "equal", "1"));
    MapTriggerBase& data_base = data;
    // For a data trigger the dependency is only the source part; setting it keeps the path.
    EXPECT_EQ(data_base.getSourceDependency(), "Car");
    EXPECT_TRUE(data_base.setSourceDependency("Auto"));
    EXPECT_EQ(data.getSource(), "Auto");
    EXPECT_EQ(data.getVariable(), "pos.x");
}

TEST_F(TriggerTest, EqualityAcrossKinds)
{
    MapConfiguration other_config(mapping_test::makeModel());

    MapPeriodicTrigger thousand_ms(&config), one_s(&other_config), other_period(&config);
    ASSERT_TRUE(thousand_ms.setPeriod("1000", "ms"));
    ASSERT_TRUE(one_s.setPeriod("1", "s"));
    ASSERT_TRUE(other_period.setPeriod("1000", "us"));

    MapSignalTrigger signal_car(&config), signal_car2(&other_config), signal_bus(&config);
    signal_car.setVariableNoCheck("Car");
    signal_car2.setVariableNoCheck("Car");
    signal_bus.setVariableNoCheck("Bus");

    // The lambda returns a unique_ptr, so the Pair references below stay bound to objects that
    // live until the end of the test.
    auto makeData = [](MapConfiguration* owner, const char* variable, const char* op, const char* value) {
        auto trigger = std::make_unique<MapDataTrigger>(owner);
        trigger->setComparisonNoCheck(variable, op, value);
        return trigger;
    };
    const auto data = makeData(&config, "Car.speed", "equal", "1");
    const auto data_other_owner = makeData(&other_config, "Car.speed", "equal", "1.0");
    const auto data_other_value = makeData(&config, "Car.speed", "equal", "1.5");
    const auto data_other_operator = makeData(&config, "Car.speed", "not_equal", "1");
    const auto data_other_path = makeData(&config, "Car.gear", "equal", "1");
    const auto data_other_source = makeData(&config, "Bus.speed", "equal", "1");

    struct Pair {
        const char* name;
        const MapTriggerBase& left;
        const MapTriggerBase& right;
        bool equal;
    };
    // Equality ignores the owner and compares by kind and value. Periods are compared in ms, so
    // 1000 ms equals 1 s but not 1000 us. Data triggers compare source, path, operator and parsed
    // value, so "1" equals "1.0". Different kinds are never equal, in either order, even when a
    // signal names the data trigger's source.
    const Pair pairs[] = {
        {"1000 ms and 1 s", thousand_ms, one_s, true},
        {"1000 ms and 1000 us", thousand_ms, other_period, false},
        {"periodic and signal", thousand_ms, signal_car, false},
        {"signal and periodic", signal_car, thousand_ms, false},
        {"same signal, other owner", signal_car, signal_car2, true},
        {"other signal", signal_car, signal_bus, false},
        {"signal and data of its source", signal_car, *data, false},
        {"data and signal of its source", *data, signal_car, false},
        {"data, other owner", *data, *data_other_owner, true},
        {"data, other value", *data, *data_other_value, false},
        {"data, other operator", *data, *data_other_operator, false},
        {"data, other path", *data, *data_other_path, false},
        {"data, other source", *data, *data_other_source, false},
    };
    for (const auto& pair : pairs) {
        EXPECT_EQ(pair.left.isEqual(pair.right), pair.equal) << pair.name;
    }
}

TEST_F(TriggerTest, CloneKeepsKindFieldsOwnerAndFlag)
{
    MapPeriodicTrigger periodic(&config);
    ASSERT_TRUE(periodic.setPeriod("250", "us"));
    MapSignalTrigger signal(&config);
    EXPECT_FALSE(signal.setVariable("Bus")); // invalid from here on
    // NoCheck restores the name "Bus" but not the flag, so signal stays invalid.
    signal.setVariableNoCheck("Bus");
    MapDataTrigger data(&config);
    ASSERT_TRUE(data.setComparison("Car.gear", "less_than", "3"));

    for (const MapTriggerBase* original : {static_cast<const MapTriggerBase*>(&periodic),
                                           static_cast<const MapTriggerBase*>(&signal),
                                           static_cast<const MapTriggerBase*>(&data)}) {
        // The clone has the original's dynamic type, and the caller owns it.
        std::unique_ptr<MapTriggerBase> copy(original->clone());
        EXPECT_EQ(typeid(*copy), typeid(*original));
        EXPECT_TRUE(copy->isEqual(*original));
        EXPECT_EQ(copy->isValid(), original->isValid());
        EXPECT_EQ(copy->getSourceDependency(), original->getSourceDependency());
        // Same owner: the copy finds the document's sources and reports there.
        config.appendError("marker");
        const auto references = copy->checkTriggerReferences();
        // Only the signal copy depends on Bus. Periodic has no dependency and data depends on Car,
        // so those two pass and the marker stays last.
        EXPECT_EQ(static_cast<bool>(references), copy->getSourceDependency() != "Bus");
        EXPECT_EQ(config.getErrorList().back(),
                  references ? "marker" : "Trigger references unknown <source> 'Bus'");
    }

    std::unique_ptr<MapTriggerBase> data_copy(data.clone());
    auto* copied = dynamic_cast<MapDataTrigger*>(data_copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->getOperator(), "less_than");
    EXPECT_EQ(copied->getValue(), 3.0);
    // Changing the copy's comparison leaves the original's path and value as they were.
    ASSERT_TRUE(copied->setComparisonNoCheck("Car.speed", "equal", "9"));
    EXPECT_EQ(data.getVariable(), "gear");
    EXPECT_EQ(data.getValue(), 3.0);
    EXPECT_FALSE(copied->isEqual(data));
}

TEST_F(TriggerTest, DataTriggerType)
{
    const std::string unknown = "' type unknown or invalid for data <trigger> source 'Car'";
    const std::string not_single = "' in <source> 'Car' should be comparable to a float value";
    struct Case {
        std::string path;
        std::string message; // empty: the element fits
    };
    // A checked setComparison also checks the type of the path inside the source. Scalar members,
    // indexed array elements and nested members fit. An unindexed array is refused as not
    // comparable to a float. Unknown paths, too-deep paths and an empty path are reported as
    // unknown. Both refusals give invalid_type.
    const Case cases[] = {
        {"speed", ""},
        {"light", ""},
        {"wheels[2]", ""},
        {"pos.x", ""},
        {"pos", ""}, // a single struct element: its type is not examined
        {"wheels", "Data <trigger> variable 'wheels" + not_single},
        {"wheel", "Source element 'wheel" + unknown},
        {"pos.z", "Source element 'pos.z" + unknown},
        {"speed.x", "Source element 'speed.x" + unknown},
        {"", "Source element '" + unknown},
    };
    for (const auto& c : cases) {
        MapDataTrigger trigger(&config);
        const auto result = trigger.setComparison("Car." + c.path, "equal", "1");
        if (c.message.empty()) {
            EXPECT_TRUE(result) << c.path;
            EXPECT_TRUE(config.getErrorList().empty()) << c.path;
        } else {
            EXPECT_EQ(result.getErrorCode(), invalid_type) << c.path;
            EXPECT_EQ(config.getErrorList(), Errors{c.message}) << c.path;
        }
        EXPECT_EQ(trigger.isValid(), c.message.empty()) << c.path;
        // checkTriggerType repeats the type check and reaches the same outcome.
        EXPECT_EQ(trigger.checkTriggerType(), c.message.empty()) << c.path;
    }
}

TEST_F(TriggerTest, CheckTriggerTypeSetsTheFlag)
{
    MapDataTrigger data(&config);
    ASSERT_TRUE(data.setComparisonNoCheck("Car.wheels", "equal", "1"));
    // checkTriggerType sets the flag either way: false for an unindexed array, true again once it
    // is indexed.
    EXPECT_FALSE(data.checkTriggerType());
    EXPECT_FALSE(data.isValid());
    data.setComparisonNoCheck("Car.wheels[0]", "equal", "1");
    EXPECT_TRUE(data.checkTriggerType());
    EXPECT_TRUE(data.isValid());
    // A trigger whose source is gone does not fit.
    data.setSourceNoCheck("Bus");
    // A missing source makes the element type unknown, and the message names that source.
    EXPECT_FALSE(data.checkTriggerType());
    EXPECT_EQ(config.getErrorList().back(),
              "Source element 'wheels[0]' type unknown or invalid for data <trigger> source 'Bus'");

    MapSignalTrigger signal(&config);
    EXPECT_FALSE(signal.setVariable("Bus"));
    // For a signal trigger the type check passes and sets the flag again, even after a refused
    // variable.
    EXPECT_TRUE(signal.checkTriggerType());
    EXPECT_TRUE(signal.isValid());

    MapPeriodicTrigger periodic(&config);
    // A periodic trigger passes the type check as well.
    EXPECT_TRUE(periodic.checkTriggerType());
}
