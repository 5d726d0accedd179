/*
 * Tests how MapConfiguration checks a mapping document against its data description.
 * checkDDLConsistency examines sources, targets, their assignments, triggers and transformations,
 * writes each one's validity flag, appends messages to the error list and marks the document as
 * checked, while checkMappingConsistency resolves the names that elements use. The smaller entry
 * points (checkTypeCompatibility, checkTriggerType, checkAssignmentType, findTypeElement,
 * checkSignalName, checkSignalType) are tested one at a time, after checkDescriptionPresent, which
 * empties the error list. Expected messages are compared word for word, in order.
 */
#include "map_document_fixture.h"

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>
#include <ddl/mapping/map_transformation.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ddl::mapping::MapAssignment;
using ddl::mapping::MapConfiguration;
using ddl::mapping::MapDataTrigger;
using ddl::mapping::MapSignalTrigger;
using ddl::mapping::MapTarget;
using ddl_test::connection;
namespace codes = tessil::result::error_codes;
using ddl_test::constant;

namespace {

using Errors = std::vector<std::string>;

class MapChecksTest : public ddl_test::MapDocumentTest {
protected:
    void SetUp() override
    {
        addSources({"S"});
        addTargets({"T"});
        // A whole signal of this source fits a struct element of the same type.
        ASSERT_TRUE(config.addSource("I", "tInner"));
    }

    /// A data trigger on "S.<variable>" owned by the document.
    MapDataTrigger* dataTrigger(const std::string& variable)
    {
        // Bound to config so its messages land there; setComparisonNoCheck skips the type check,
        // leaving an unfit variable for checkTriggerType to judge. Each caller deletes it.
        auto* trigger = new MapDataTrigger(&config);
        EXPECT_TRUE(trigger->setComparisonNoCheck(variable, "equal", "1")) << variable;
        return trigger;
    }
};

// Any other value of which names the signal of a received function; a trigger counter gets modulo
// 3.
MapAssignment function(const std::string& to, const std::string& which)
{
    MapAssignment assignment(to);
    if (which == "simulation_time") {
        EXPECT_TRUE(assignment.setSimulationTimeFunction());
    }
    else if (which == "trigger_counter") {
        EXPECT_TRUE(assignment.setTriggerCounterFunction("3"));
    }
    else {
        EXPECT_TRUE(assignment.setReceivedFunction(which));
    }
    return assignment;
}

// Builds the message for a type mismatch exactly as the check words it, always for target T.
std::string incompatible(const std::string& to)
{
    return "Incompatible types for <assignment> to '" + to + "' in <target> 'T'";
}

// Builds the message for a source element that cannot be found; from is the element path without
// the source name.
std::string unknownSourceElement(const std::string& from, const std::string& to)
{
    return "Source element '" + from + "' unknown or invalid for <assignment> to '" + to
           + "' in <target> 'T'";
}

} // namespace

TEST_F(MapChecksTest, EmptyDocumentPassesBothChecks)
{
    // A document with a description but no content counts as neither checked nor consistent until
    // a check runs; after checkDDLConsistency both flags turn true.
    MapConfiguration empty(description);
    EXPECT_FALSE(empty.isConsistencyChecked());
    EXPECT_FALSE(empty.isConsistent());
    EXPECT_TRUE(empty.checkDDLConsistency());
    EXPECT_TRUE(empty.checkMappingConsistency());
    EXPECT_TRUE(empty.isConsistencyChecked());
    EXPECT_TRUE(empty.isConsistent());
    EXPECT_TRUE(empty.getErrorList().empty());
}

// One assignment to target T (tSig) from source S (tSig) at a time, checked
// against the description.
TEST_F(MapChecksTest, AssignmentTypes)
{
    struct Case {
        MapAssignment assignment;
        Errors messages;
    };
    // A constant fits one plain element: whole arrays or structs are refused, while "arr[1]" and
    // "inner.x" fit. A dynamic target yields two messages, and an unknown source element gives one
    // message for a plain target but two for the array target "arr".
    const Case cases[] = {
        {constant("a", "1"), {}},
        {constant("arr", "1"), {incompatible("arr")}},
        {constant("arr[1]", "1"), {}},
        {constant("inner", "1"), {incompatible("inner")}},
        {constant("inner.x", "1"), {}},
        {constant("nope", "1"), {"Target element 'nope' unknown or invalid in <target> 'T'"}},
        {constant("inner.nope", "1"),
         {"Target element 'inner.nope' unknown or invalid in <target> 'T'"}},
        {constant("dyn", "1"),
         {"Dynamic target elements are not allowed: 'dyn' in <target> 'T'", incompatible("dyn")}},
        {connection("inner", "S.inner"), {}},
        {connection("other", "S.inner"), {incompatible("other")}},
        {connection("a", "S.inner"), {incompatible("a")}},
        {connection("inner", "S"), {incompatible("inner")}},
        {connection("a", "S"), {incompatible("a")}},
        {connection("inner", "I"), {}},
        {connection("inners[1]", "I"), {}},
        {connection("inners", "I"), {incompatible("inners")}},
        {connection("other", "I"), {incompatible("other")}},
        {connection("inner.x", "I"), {incompatible("inner.x")}},
        {connection("arr", "S.arr"), {}},
        {connection("arr3", "S.arr"), {incompatible("arr3")}},
        {connection("a", "S.arr"), {incompatible("a")}},
        {connection("a", "S.arr[2]"), {}},
        {connection("arr[0]", "S.arr[3]"), {}},
        {connection("inner", "S.inners[1]"), {}},
        {connection("inner", "S.inners"), {incompatible("inner")}},
        {connection("inners[0].x", "S.inners[1].y"), {}},
        {connection("a", "S.nope"), {unknownSourceElement("nope", "a")}},
        {connection("arr", "S.nope"), {unknownSourceElement("nope", "arr"), incompatible("arr")}},
        {connection("a", "S.dyn"), {unknownSourceElement("dyn", "a")}},
        {function("a", "simulation_time"), {}},
        {function("arr", "simulation_time"), {incompatible("arr")}},
        {function("a", "trigger_counter"), {}},
        {function("a", "S"), {}},
        {function("inner", "S"), {incompatible("inner")}},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy of config, so no assignment of an earlier case remains.
        MapConfiguration document(config);
        MapTarget& t = *document.getTarget("T");
        // Skipping the type check lets unfit assignments in, so that checkDDLConsistency is the
        // one to judge them.
        ASSERT_TRUE(t.addAssignmentNoTypeCheck(c.assignment)) << c.assignment.getTo();
        const tessil::result::Result result = document.checkDDLConsistency();
        const bool fits = c.messages.empty();
        const std::string context = c.assignment.getTo() + " from " + c.assignment.getSource()
                                    + "." + c.assignment.getFrom();
        EXPECT_EQ(result.getErrorCode(), fits ? 0 : codes::ERR_INVALID_TYPE) << context;
        EXPECT_EQ(document.getErrorList(), c.messages) << context;
        // A mismatch clears only the assignment's own flag; the target stays valid.
        EXPECT_EQ(t.getAssignmentList().front().isValid(), fits) << context;
        EXPECT_TRUE(t.isValid()) << context;
        EXPECT_TRUE(document.isConsistencyChecked()) << context;
        EXPECT_EQ(document.isConsistent(), fits) << context;
    }
}

TEST_F(MapChecksTest, TypeCompatibilityRule)
{
    const auto inner = description.getStructTypes().get("tInner");
    const auto other = description.getStructTypes().get("tOther");
    // A null struct type marks an element that is not a struct.
    const std::shared_ptr<const ddl::dd::datamodel::StructType> none;
    const ddl::dd::OptionalSize no_index;
    const ddl::dd::OptionalSize index(std::size_t{2});
    struct Case {
        std::shared_ptr<const ddl::dd::datamodel::StructType> source_type;
        ddl::dd::OptionalSize source_index;
        std::size_t source_count;
        std::shared_ptr<const ddl::dd::datamodel::StructType> target_type;
        ddl::dd::OptionalSize target_index;
        std::size_t target_count;
        bool fits;
    };
    // Counts must match unless either side has an index, which selects one element: source count 4
    // with no index against target count 3 fails, but with index 2 it fits a single target. Struct
    // types must be the same on both sides, and a struct never fits a plain element.
    const Case cases[] = {
        {none, no_index, 1, none, no_index, 1, true},
        {none, no_index, 4, none, no_index, 4, true},
        {none, no_index, 4, none, no_index, 3, false},
        {none, index, 4, none, no_index, 1, true},
        {none, no_index, 1, none, index, 3, true},
        {inner, no_index, 1, inner, no_index, 1, true},
        {inner, no_index, 1, other, no_index, 1, false},
        {inner, no_index, 1, none, no_index, 1, false},
        {none, no_index, 1, inner, no_index, 1, false},
        {inner, index, 2, inner, no_index, 1, true},
        {inner, no_index, 2, inner, no_index, 1, false},
    };
    // Counts rows so a failure names the case.
    int row = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(MapConfiguration::checkTypeCompatibility(c.source_type, c.source_index,
                                                           c.source_count, c.target_type,
                                                           c.target_index, c.target_count),
                  c.fits)
            << "row " << row;
        ++row;
    }
}

TEST_F(MapChecksTest, UnknownSignalTypes)
{
    // insertSource and the MapTarget constructor do not check types, so the unknown types reach
    // checkDDLConsistency.
    ASSERT_TRUE(config.insertSource(ddl::mapping::MapSource(&config, "Lost", "tNope")));
    MapTarget lost_target(&config, "LostT", "tGone");
    ASSERT_TRUE(lost_target.addAssignmentNoTypeCheck(constant("nope", "1")));
    ASSERT_TRUE(config.insertTarget(lost_target));
    ASSERT_TRUE(target("T").addAssignmentNoTypeCheck(constant("a", "1")));

    const tessil::result::Result result = config.checkDDLConsistency();
    EXPECT_EQ(result.getErrorCode(), codes::ERR_INVALID_TYPE);
    // One message per unknown signal type, the source before the target; T's constant to "a" fits
    // and adds nothing.
    EXPECT_EQ(errors(), (Errors{"Unknown type 'tNope'", "Unknown type 'tGone'"}));
    EXPECT_TRUE(config.getSource("S")->isValid());
    EXPECT_FALSE(config.getSource("Lost")->isValid());
    EXPECT_TRUE(target("T").isValid());
    EXPECT_FALSE(target("LostT").isValid());
    // The assignments of a target of unknown type are not examined.
    EXPECT_TRUE(target("LostT").getAssignmentList().front().isValid());
    EXPECT_TRUE(config.isConsistencyChecked());
    EXPECT_FALSE(config.isConsistent());
}

TEST_F(MapChecksTest, DescriptionCheckRenewsValidFlags)
{
    MapTarget& t = target("T");
    // A constant to the whole struct "inner" does not fit, and "inner.x" overlaps it.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("inner", "1")));
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("inner.x", "1")));
    // With an overlap the result is ERR_NOT_SUPPORTED rather than ERR_INVALID_TYPE, although the
    // mismatch message is listed as well.
    EXPECT_EQ(config.checkDDLConsistency().getErrorCode(), codes::ERR_NOT_SUPPORTED);
    EXPECT_EQ(errors(),
              (Errors{incompatible("inner"),
                      "<assignment> to 'inner.x' not possible because of <assignment> to inner "
                      "in <target> 'T'"}));
    EXPECT_FALSE(t.getAssignmentList()[0].isValid());
    EXPECT_FALSE(t.getAssignmentList()[1].isValid());
    // The flag takes no part in an assignment's equality.
    EXPECT_TRUE(t.getAssignmentList()[0] == constant("inner", "1"));

    // After removing "inner" the check sets the flag of "inner.x" back to valid: each check
    // rewrites the flags, it does not only clear them.
    ASSERT_TRUE(t.removeAssignment("inner"));
    EXPECT_TRUE(config.checkDDLConsistency());
    EXPECT_TRUE(t.getAssignmentList()[0].isValid());
    EXPECT_TRUE(config.isConsistent());
}

TEST_F(MapChecksTest, DataTriggerTypes)
{
    struct Case {
        std::string variable;
        Errors messages;
    };
    // A trigger variable must name a plain element or a struct; a whole array like "S.arr" is not
    // comparable to a float.
    const Case cases[] = {
        {"S.a", {}},
        {"S.arr[1]", {}},
        {"S.inner", {}},
        {"S.inners[0].x", {}},
        {"S.arr",
         {"Data <trigger> variable 'arr' in <source> 'S' should be comparable to a float value"}},
        {"S.nope", {"Source element 'nope' type unknown or invalid for data <trigger> source 'S'"}},
        // A source that the document lacks does not fit either.
        {"Gone.a", {"Source element 'a' type unknown or invalid for data <trigger> source 'Gone'"}},
    };
    for (const Case& c : cases) {
        // Empties the error list, so each case's messages stand alone.
        config.checkDescriptionPresent();
        MapDataTrigger* trigger = dataTrigger(c.variable);
        // The trigger is judged directly, before any target holds it.
        const tessil::result::Result result = config.checkTriggerType(trigger);
        EXPECT_EQ(result.getErrorCode(), c.messages.empty() ? 0 : codes::ERR_INVALID_TYPE)
            << c.variable;
        EXPECT_EQ(errors(), c.messages) << c.variable;

        // The description check writes the outcome into the trigger's flag.
        target("T").appendTrigger(trigger);
        config.checkDDLConsistency();
        EXPECT_EQ(trigger->isValid(), c.messages.empty()) << c.variable;
        // Once removed from the target the trigger is the test's to delete.
        ASSERT_TRUE(target("T").removeTrigger(*trigger));
        delete trigger;
    }
}

TEST_F(MapChecksTest, OtherTriggerKindsPass)
{
    // A signal trigger on a missing source passes the type check without a message.
    MapSignalTrigger trigger(&config);
    trigger.setVariableNoCheck("Gone");
    EXPECT_TRUE(config.checkTriggerType(&trigger));
    EXPECT_TRUE(errors().empty());
}

// Assignments that name a source the document does not hold do not fit;
// nothing looks at the missing source.
TEST_F(MapChecksTest, AssignmentFromMissingSource)
{
    // Despite its name this holds tSig, the type of target T.
    const auto inner = description.getStructTypes().get("tSig");
    ASSERT_TRUE(inner);
    struct Case {
        MapAssignment assignment;
        Errors messages;
    };
    const Case cases[] = {
        {connection("a", "Gone.a"), {unknownSourceElement("a", "a")}},
        {connection("a", "Gone"), {unknownSourceElement("", "a")}},
        {connection("arr", "Gone.arr"), {unknownSourceElement("arr", "arr"), incompatible("arr")}},
        // The signal of "received" is not a connection.
        {function("a", "Gone"), {}},
    };
    for (const Case& c : cases) {
        // Empties the error list before each case.
        config.checkDescriptionPresent();
        // Takes the target's name and struct type directly, with no target lookup.
        const tessil::result::Result result = config.checkAssignmentType("T", *inner, c.assignment);
        EXPECT_EQ(result.getErrorCode(), c.messages.empty() ? 0 : codes::ERR_INVALID_TYPE)
            << c.assignment.getTo();
        EXPECT_EQ(errors(), c.messages) << c.assignment.getTo();
    }
}

TEST_F(MapChecksTest, FindTypeElement)
{
    EXPECT_TRUE(config.findTypeElement("tSig", "inners[1].y").isValid());
    // An index in the path is reported as the element's array position.
    EXPECT_EQ(config.findTypeElement("tSig", "arr[2]").getArrayPos().getValue(), 2u);
    EXPECT_FALSE(config.findTypeElement("tSig", "nope").isValid());
    EXPECT_FALSE(config.findTypeElement("tSig", "").isValid());
    EXPECT_FALSE(config.findTypeElement("tNope", "a").isValid());
    // A default configuration has an empty description, so no type is found.
    EXPECT_FALSE(MapConfiguration().findTypeElement("tSig", "a").isValid());
}

// A target whose type left the description refuses assignments with the
// message for an unknown element.
TEST_F(MapChecksTest, AddAssignmentAfterTypeLeftDescription)
{
    ddl::dd::DataDefinition smaller;
    smaller.getDataTypes().add(ddl::dd::datamodel::DataType("tFloat64", 64));
    // The unchecked setter installs a definition without tSig and leaves target T in place.
    ASSERT_TRUE(config.setDescriptionUnchecked(smaller));
    MapTarget& t = target("T");
    // addAssignment checks the type and refuses, so nothing is added.
    EXPECT_EQ(t.addAssignment(constant("a", "1")).getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(), (Errors{"Target element 'a' unknown or invalid in <target> 'T'"}));
    EXPECT_TRUE(t.getAssignmentList().empty());
}

TEST_F(MapChecksTest, MappingConsistency)
{
    MapTarget& t = target("T");
    // Both the transformation "tr" and the source "Gone" are missing from the document.
    MapAssignment both = connection("a", "Gone.a");
    ASSERT_TRUE(both.setTransformation("tr"));
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(both));
    // An assignment from S.b resolves and adds no message.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(connection("b", "S.b")));
    auto* trigger = new MapSignalTrigger(&config);
    trigger->setVariableNoCheck("Away");
    t.appendTrigger(trigger);

    // Trigger messages come first; within an assignment the transformation is reported before the
    // source.
    EXPECT_EQ(config.checkMappingConsistency().getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), (Errors{"Trigger references unknown <source> 'Away'",
                                "Unknown <transformation> 'tr' in <assignment> 'a'",
                                "Unknown <source> 'Gone' in <assignment> 'a'"}));
    // A failed mapping check leaves the document not marked as checked.
    EXPECT_FALSE(config.isConsistencyChecked());
}

TEST_F(MapChecksTest, TransformationsAreResolved)
{
    ASSERT_TRUE(config.addTransformation("poly", "polynomial"));
    ASSERT_TRUE(config.addTransformation("table", "enum_table"));
    // The DDL check resolves each transformation against the description; the freshly added enum
    // table fails it while the polynomial passes.
    EXPECT_EQ(config.checkDDLConsistency().getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(),
              (Errors{"<from> attribute for <transformation> 'table' should be an enumeration"}));
    EXPECT_TRUE(config.getTransformation("poly")->isValid());
    EXPECT_FALSE(config.getTransformation("table")->isValid());
    EXPECT_FALSE(config.isConsistent());
}

TEST_F(MapChecksTest, SignalNameAndTypeChecks)
{
    // An empty name is refused without a message.
    EXPECT_EQ(config.checkSignalName("").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_TRUE(errors().empty());
    // Both target and source names are taken; these calls do not empty the list, so their messages
    // pile up.
    EXPECT_EQ(config.checkSignalName("T").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(config.checkSignalName("S").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), (Errors{"A signal with the name 'T' already exists",
                                "A signal with the name 'S' already exists"}));
    // Names are compared case-sensitively, so "s" is free while "S" is taken.
    EXPECT_TRUE(config.checkSignalName("s"));
    EXPECT_TRUE(config.checkSignalType("tInner"));
    // A name that is not a known signal type is refused and appends one message.
    EXPECT_EQ(config.checkSignalType("tFloat64").getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors().back(), "Unknown type 'tFloat64'");
    EXPECT_TRUE(config.checkDescriptionPresent());
    EXPECT_TRUE(errors().empty());
}
