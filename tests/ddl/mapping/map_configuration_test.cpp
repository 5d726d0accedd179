/*
 * Tests how MapConfiguration manages its sources, targets, transformations, description and
 * header, and what copying, moving and swapping a document carry over. The fixture builds a small
 * checked document; each test changes it and reads the targets back through paths and
 * getReferencedSources. expectOwnedBy makes the triggers and transformations of a copied, moved or
 * swapped document fail once each, showing that they report into that document's error list. As
 * the tests show, add and remove calls start a fresh error list, while insertSource and
 * insertTarget refuse without a message.
 */
#include "map_document_fixture.h"

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>
#include <ddl/mapping/map_transformation.h>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using ddl::mapping::MapAssignment;
using ddl::mapping::MapConfiguration;
using ddl::mapping::MapPeriodicTrigger;
using ddl::mapping::MapPolynomTransformation;
using ddl::mapping::MapSignalTrigger;
using ddl::mapping::MapSource;
using ddl::mapping::MapTarget;
using ddl::mapping::MapTriggerBase;
using ddl_test::connection;
namespace codes = tessil::result::error_codes;
using ddl_test::constant;

namespace {

using Errors = std::vector<std::string>;

/// Two sources, two targets with assignments and triggers, a polynomial.
class MapConfigurationTest : public ddl_test::MapDocumentTest {
protected:
    void SetUp() override
    {
        // T gets "a" from S.a scaled by poly, "b" from R.b and a signal trigger on S; U gets
        // "inner" from S.inner, "n" as received of S, a trigger on R and a 10 ms periodic trigger.
        addSources({"S", "R"});
        addTargets({"T", "U"});
        ASSERT_TRUE(config.addTransformation("poly", "polynomial"));
        MapAssignment scaled = connection("a", "S.a");
        ASSERT_TRUE(scaled.setTransformation("poly"));
        ASSERT_TRUE(target("T").addAssignment(scaled));
        ASSERT_TRUE(target("T").addAssignment(connection("b", "R.b")));
        ASSERT_TRUE(target("U").addAssignment(connection("inner", "S.inner")));
        MapAssignment received("n");
        ASSERT_TRUE(received.setReceivedFunction("S"));
        ASSERT_TRUE(target("U").addAssignment(received));
        ASSERT_TRUE(target("T").addTrigger(signalTrigger(config, "S")));
        ASSERT_TRUE(target("U").addTrigger(signalTrigger(config, "R")));
        auto* periodic = new MapPeriodicTrigger(&config);
        ASSERT_TRUE(periodic->setPeriod("10", "ms"));
        ASSERT_TRUE(target("U").addTrigger(periodic));
        // Every test starts from a checked, consistent document.
        ASSERT_TRUE(config.checkDDLConsistency());
    }

    static MapSignalTrigger* signalTrigger(MapConfiguration& owner, const std::string& source)
    {
        auto* trigger = new MapSignalTrigger(&owner);
        // The unchecked setter does not require the source to exist.
        trigger->setVariableNoCheck(source);
        return trigger;
    }

    // Lists the target paths of a target's assignments in their stored order.
    static std::vector<std::string> paths(const MapTarget& t)
    {
        std::vector<std::string> result;
        for (const MapAssignment& assignment : t.getAssignmentList()) {
            result.push_back(assignment.getTo());
        }
        return result;
    }

    /// Every trigger of the document that a setter with a bad value makes
    /// report: its message must reach `expected`'s error list.
    static void expectOwnedBy(MapConfiguration& expected)
    {
        for (const MapTarget& t : expected.getTargetList()) {
            for (MapTriggerBase* trigger : t.getTriggerList()) {
                // Only periodic triggers are probed; a bad period must add exactly one message to
                // expected's list.
                if (auto* periodic = dynamic_cast<MapPeriodicTrigger*>(trigger)) {
                    const std::size_t before = expected.getErrorList().size();
                    EXPECT_FALSE(periodic->setPeriod("x", "ms"));
                    EXPECT_EQ(expected.getErrorList().size(), before + 1) << t.getName();
                }
            }
        }
        for (auto* transformation : expected.getTransformationList()) {
            // A polynomial with a bad first coefficient must add exactly one message as well.
            if (auto* polynomial = dynamic_cast<MapPolynomTransformation*>(transformation)) {
                const std::size_t before = expected.getErrorList().size();
                EXPECT_FALSE(polynomial->setCoefficients({"x", "", "", "", ""}));
                EXPECT_EQ(expected.getErrorList().size(), before + 1);
            }
        }
    }
};

} // namespace

TEST_F(MapConfigurationTest, NameClashesAndUnknownTypes)
{
    EXPECT_TRUE(config.addSource("a", "tInner"));
    // Sources and targets share one set of names, so a target cannot take the name of source "a".
    EXPECT_EQ(config.addTarget("a", "tInner").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"A signal with the name 'a' already exists"});
    EXPECT_EQ(config.getTarget("a"), nullptr);
    EXPECT_EQ(config.getTargetList().size(), 2u);

    EXPECT_EQ(config.addTarget("T", "tSig").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"A signal with the name 'T' already exists"});

    EXPECT_EQ(config.addSource("b", "tNope").getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(), Errors{"Unknown type 'tNope'"});
    EXPECT_EQ(config.addTarget("b", "tFloat64").getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(), Errors{"Unknown type 'tFloat64'"});

    // A blank name is refused without a message; insert calls leave the previous list alone.
    EXPECT_EQ(config.insertSource(MapSource(&config, "   ", "tSig")).getErrorCode(),
              codes::ERR_INVALID_ARG);
    EXPECT_EQ(config.insertTarget(MapTarget(&config, "", "tSig")).getErrorCode(),
              codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"Unknown type 'tFloat64'"});  // no message of their own

    // A source's name and type are checked as given: blanks at either end
    // are refused, not trimmed away.
    EXPECT_EQ(config.addSource(" a ", "tInner").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"' a ' is not a valid signal name"});
    EXPECT_EQ(config.addSource("c", " tInner").getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(), Errors{"Unknown type ' tInner'"});
    EXPECT_EQ(config.addSource(" c ", "tInner").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"' c ' is not a valid signal name"});
    EXPECT_EQ(config.getSource("c"), nullptr);

    // Names that would not read back from the file are refused too.
    EXPECT_EQ(config.addTarget("odd name.with[dots]", "tInner").getErrorCode(), codes::ERR_INVALID_ARG);
    // Accepted although "a" exists, because names are compared case-sensitively.
    EXPECT_TRUE(config.addSource("A", "tInner"));

    MapConfiguration bare;
    // Without a description every add is refused with ERR_INVALID_STATE and nothing is stored.
    EXPECT_EQ(bare.addSource("a", "tSig").getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(bare.getErrorList(), Errors{"No Datatype Description found"});
    EXPECT_EQ(bare.addTarget("a", "tSig").getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_TRUE(bare.getSourceList().empty());
    EXPECT_TRUE(bare.getTargetList().empty());
}

TEST_F(MapConfigurationTest, Transformations)
{
    // A name that is taken is refused even with another type.
    EXPECT_EQ(config.addTransformation("poly", "enum_table").getErrorCode(),
              codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"A transformation with this name already exists"});
    EXPECT_EQ(config.getTransformationList().size(), 1u);
    // Type names must match exactly: "Polynomial" is refused.
    EXPECT_EQ(config.addTransformation("other", "Polynomial").getErrorCode(),
              codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors().back(),
              "Invalid transformation type (expected <polynomial> or <enum_table>)");
    EXPECT_EQ(config.getTransformation("other"), nullptr);

    // Removing the empty name succeeds and adds no message.
    EXPECT_TRUE(config.removeTransformation(""));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(config.removeTransformation("nope").getErrorCode(), codes::ERR_NOT_FOUND);
    EXPECT_EQ(config.getTransformationList().size(), 1u);

    // The assignment that uses the transformation goes with it.
    EXPECT_TRUE(config.removeTransformation("poly"));
    EXPECT_TRUE(config.getTransformationList().empty());
    EXPECT_EQ(paths(target("T")), Errors{"b"});
    // S stays referenced by T through its signal trigger, even though the assignment from S.a has
    // gone.
    EXPECT_EQ(target("T").getReferencedSources(), (std::set<std::string>{"R", "S"}));
}

/// An assignment names its transformation trimmed: a new transformation whose
/// name has white space at either end could never be named by one and is
/// refused, as is a name that the file could not hold (none, or one with a
/// character that XML can not carry); every name that is taken can be named,
/// also after a save and a load.
TEST_F(MapConfigurationTest, NewTransformationNamesCanBeNamedByAnAssignment)
{
    // Each pair holds a name and how the message shows it; a control character appears in the
    // written escaped form.
    const std::pair<std::string, std::string> refused[] = {
        {" a", " a"}, {"a ", "a "}, {" a ", " a "}, {"\ta", "\ta"}, {"a\r\n", "a\r\n"}, {"   ", "   "},
        {" poly", " poly"}, {"", ""}, {"\x01N", "<U+0001>N"}, {"N\x0c" "x", "N<U+000C>x"},
        {"\x1b[0m", "<U+001B>[0m"}};
    for (const auto& [name, shown] : refused) {
        const std::size_t before = errors().size();
        EXPECT_EQ(config.addTransformation(name, "polynomial").getErrorCode(), codes::ERR_INVALID_ARG)
            << '"' << name << '"';
        // Each refusal adds exactly one message.
        ASSERT_EQ(errors().size(), before + 1);
        EXPECT_EQ(errors().back(), "'" + shown + "' is not a valid transformation name");
    }
    EXPECT_EQ(config.getTransformationList().size(), 1u);

    // Inner blanks and dots are allowed; each name scales a different element of arr.
    const std::pair<std::string, std::string> taken[] = {{"a", "arr[0]"}, {"a b", "arr[1]"}, {"x.y", "arr[2]"}};
    for (const auto& [name, element] : taken) {
        ASSERT_TRUE(config.addTransformation(name, "polynomial")) << name;
        MapAssignment scaled = connection(element, "S.a");
        ASSERT_TRUE(scaled.setTransformation(name));
        EXPECT_TRUE(target("T").addAssignment(scaled)) << name;
    }
    tessil::xml::DOM dom;
    ASSERT_TRUE(config.writeToDOM(dom));
    MapConfiguration again(description);
    // Reloading into a fresh document over the same description yields equal targets, and every
    // taken name resolves again.
    ASSERT_TRUE(again.loadFromDOM(dom, MapConfiguration::load_replace));
    EXPECT_TRUE(again.getTargetList() == config.getTargetList());
    for (const auto& [name, element] : taken) {
        EXPECT_NE(again.getTransformation(name), nullptr) << name;
    }
}

TEST_F(MapConfigurationTest, RemovingSourceCleansEveryTarget)
{
    // The triggers taken off pass to the caller.
    const MapTriggerBase* on_s = target("T").getTriggerList()[0];
    // The pointer is taken before removal, since removeSource hands the triggers it drops to the
    // caller; the unique_ptr frees it.
    std::unique_ptr<const MapTriggerBase> taken(on_s);

    config.appendError("earlier");
    // removeSource empties the error list even on success.
    EXPECT_TRUE(config.removeSource("S"));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(config.getSource("S"), nullptr);
    EXPECT_EQ(paths(target("T")), Errors{"b"});
    // U loses both "inner" from S.inner and "n", the received function of S.
    EXPECT_EQ(paths(target("U")), Errors{});
    EXPECT_TRUE(target("T").getTriggerList().empty());
    // U keeps the trigger on R and the periodic one.
    EXPECT_EQ(target("U").getTriggerList().size(), 2u);
    EXPECT_EQ(target("T").getReferencedSources(), std::set<std::string>{"R"});
    EXPECT_EQ(target("U").getReferencedSources(), std::set<std::string>{"R"});
    EXPECT_TRUE(config.checkMappingConsistency());
}

TEST_F(MapConfigurationTest, RemovingUnknownSourceStillCleansReferences)
{
    // References to a name that no source has, as a reader may leave them.
    ASSERT_TRUE(target("T").addAssignmentNoTypeCheck(connection("arr", "Gone.arr")));
    auto* on_gone = new MapSignalTrigger(&config);
    on_gone->setVariableNoCheck("Gone");
    target("U").appendTrigger(on_gone);
    std::unique_ptr<MapTriggerBase> taken(on_gone);

    // Reported as not found, yet "arr" and the trigger on Gone are removed: T is back to a and b,
    // U to two triggers.
    EXPECT_EQ(config.removeSource("Gone").getErrorCode(), codes::ERR_NOT_FOUND);
    EXPECT_EQ(paths(target("T")), (Errors{"a", "b"}));
    EXPECT_EQ(target("U").getTriggerList().size(), 2u);
    EXPECT_EQ(config.getSourceList().size(), 2u);
}

TEST_F(MapConfigurationTest, RemoveTarget)
{
    config.appendError("earlier");
    // S is a source, not a target, so it is not found; the call still empties the error list.
    EXPECT_EQ(config.removeTarget("S").getErrorCode(), codes::ERR_NOT_FOUND);
    EXPECT_TRUE(errors().empty());
    EXPECT_TRUE(config.removeTarget("T"));
    EXPECT_EQ(config.getTarget("T"), nullptr);
    ASSERT_EQ(config.getTargetList().size(), 1u);
    EXPECT_EQ(config.getSourceList().size(), 2u);
}

TEST_F(MapConfigurationTest, CopyRebindsOwnersAndStartsWithoutErrors)
{
    config.appendError("earlier");
    // The copy starts with an empty error list; contents, header, shared description and check
    // flags match the original.
    MapConfiguration copy(config);
    EXPECT_TRUE(copy.getErrorList().empty());
    EXPECT_EQ(copy.getSourceList(), config.getSourceList());
    EXPECT_EQ(copy.getTargetList(), config.getTargetList());
    EXPECT_EQ(copy.getHeader().getCreationDate(), config.getHeader().getCreationDate());
    EXPECT_EQ(copy.getDescription(), config.getDescription());
    EXPECT_TRUE(copy.isConsistencyChecked());
    EXPECT_TRUE(copy.isConsistent());
    ASSERT_EQ(copy.getTransformationList().size(), 1u);
    // Transformations are copied as new objects with equal content.
    EXPECT_NE(copy.getTransformationList()[0], config.getTransformationList()[0]);
    EXPECT_TRUE(copy.getTransformationList()[0]->isEqual(*config.getTransformationList()[0]));

    expectOwnedBy(copy);
    // Probing the copy left the original's list untouched, so the copy's triggers and
    // transformations report to the copy.
    EXPECT_EQ(errors(), Errors{"earlier"});

    // The copy's sources reach the copy: a rename there leaves the original.
    EXPECT_TRUE(copy.getSource("S")->setName("Speed"));
    // The rename reaches the copy's assignment because the copy's source is bound to the copy.
    EXPECT_EQ(copy.getTarget("T")->getAssignmentList()[0].getSource(), "Speed");
    EXPECT_EQ(target("T").getAssignmentList()[0].getSource(), "S");

    MapConfiguration assigned;
    assigned.appendError("old");
    // Copy assignment replaces the old error list with an empty one.
    assigned = config;
    EXPECT_TRUE(assigned.getErrorList().empty());
    EXPECT_EQ(assigned.getTargetList(), config.getTargetList());
    expectOwnedBy(assigned);
}

TEST_F(MapConfigurationTest, MoveRebindsOwners)
{
    const std::vector<MapTarget> targets = config.getTargetList();
    config.appendError("earlier");
    // Move construction leaves the error list behind.
    MapConfiguration moved(std::move(config));
    EXPECT_TRUE(moved.getErrorList().empty());
    EXPECT_EQ(moved.getTargetList(), targets);
    EXPECT_TRUE(moved.isConsistent());
    expectOwnedBy(moved);

    MapConfiguration assigned;
    assigned.appendError("kept");
    // Move assignment keeps the receiver's own errors, unlike copy assignment.
    assigned = std::move(moved);
    EXPECT_EQ(assigned.getErrorList(), Errors{"kept"});
    EXPECT_EQ(assigned.getTargetList(), targets);
    EXPECT_EQ(assigned.getTransformationList().size(), 1u);
    // The moved-from document is left without transformations.
    EXPECT_TRUE(moved.getTransformationList().empty());
    expectOwnedBy(assigned);
}

TEST_F(MapConfigurationTest, SwapExchangesEverything)
{
    MapConfiguration other;
    other.appendError("other's");
    config.appendError("config's");
    const std::vector<MapTarget> targets = config.getTargetList();

    // Swap exchanges contents, error lists, flags and descriptions.
    config.swap(other);
    EXPECT_TRUE(config.getTargetList().empty());
    EXPECT_EQ(config.getErrorList(), Errors{"other's"});
    EXPECT_FALSE(config.isConsistencyChecked());
    // A default document has an empty description.
    EXPECT_EQ(config.getDescription()->getDataTypes().getSize(), 0u);
    EXPECT_EQ(other.getTargetList(), targets);
    EXPECT_EQ(other.getErrorList(), Errors{"config's"});
    EXPECT_TRUE(other.isConsistent());
    EXPECT_EQ(other.getDescription(), description.getModel());
    expectOwnedBy(other);
    // Probing other's triggers left config's list unchanged.
    EXPECT_EQ(config.getErrorList(), Errors{"other's"});
}

TEST_F(MapConfigurationTest, SetDescription)
{
    // A fitting definition: the content stays with the new description.
    const ddl::dd::DataDefinition same = ddl_test::makeDescription();
    // A definition built the same way holds every type in use, so the content stays and the new
    // pointer is taken.
    EXPECT_TRUE(config.setDescription(same));
    EXPECT_EQ(config.getDescription(), same.getModel());
    EXPECT_EQ(config.getTargetList().size(), 2u);
    EXPECT_TRUE(config.isConsistent());

    // One that lacks a type in use: an empty document, empty description.
    ddl::dd::DataDefinition smaller;
    smaller.getDataTypes().add(ddl::dd::datamodel::DataType("tFloat64", 64));
    // When a type in use is missing, the call still succeeds but empties the document and falls
    // back to an empty description instead of the one given.
    EXPECT_TRUE(config.setDescription(smaller));
    EXPECT_NE(config.getDescription(), smaller.getModel());
    EXPECT_EQ(config.getDescription()->getDataTypes().getSize(), 0u);
    EXPECT_TRUE(config.getSourceList().empty());
    EXPECT_TRUE(config.getTargetList().empty());
    EXPECT_TRUE(config.getTransformationList().empty());
    EXPECT_TRUE(config.getErrorList().empty());
    EXPECT_FALSE(config.isConsistencyChecked());

    // An empty document fits any definition.
    EXPECT_TRUE(config.setDescription(smaller));
    EXPECT_EQ(config.getDescription(), smaller.getModel());
}

TEST_F(MapConfigurationTest, ModifyAndRemoveDescription)
{
    ddl::dd::DataDefinition smaller;
    smaller.getDataTypes().add(ddl::dd::datamodel::DataType("tFloat64", 64));
    // modifyDescription adopts the definition and keeps the content, marks what no longer fits as
    // invalid and returns ERR_INVALID_TYPE.
    EXPECT_EQ(config.modifyDescription(smaller).getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(config.getDescription(), smaller.getModel());
    EXPECT_EQ(config.getTargetList().size(), 2u);
    EXPECT_FALSE(config.getSource("S")->isValid());
    EXPECT_FALSE(target("T").isValid());
    EXPECT_EQ(errors().front(), "Unknown type 'tSig'");

    EXPECT_TRUE(config.setDescriptionUnchecked(description));
    EXPECT_FALSE(config.isConsistencyChecked());
    EXPECT_FALSE(target("T").isValid());  // flags wait for the next check
    EXPECT_TRUE(config.checkDDLConsistency());
    EXPECT_TRUE(target("T").isValid());

    // Removing the description drops the sources too and leaves an empty description.
    EXPECT_TRUE(config.removeDescription());
    EXPECT_TRUE(config.getSourceList().empty());
    EXPECT_EQ(config.getDescription()->getDataTypes().getSize(), 0u);

    MapConfiguration empty(description);
    EXPECT_TRUE(empty.removeDescription());
    EXPECT_EQ(empty.getDescription()->getStructTypes().getSize(), 0u);
}

TEST_F(MapConfigurationTest, ResetAndHeader)
{
    EXPECT_TRUE(config.setHeaderDescription("about"));
    EXPECT_TRUE(config.setHeaderDdlPaths("a.description"));
    EXPECT_EQ(config.getHeader().getDescription(), "about");
    EXPECT_EQ(config.getHeaderDdlPaths(), "a.description");
    config.appendError("earlier");

    // reset restores the default header and empties the content, errors and flags, with an empty
    // description in place of the shared one.
    config.reset();
    EXPECT_EQ(config.getHeader().getDescription(), "Auto-generated with vorlan");
    EXPECT_EQ(config.getHeaderDdlPaths(), "");
    EXPECT_TRUE(config.getSourceList().empty());
    EXPECT_TRUE(config.getTargetList().empty());
    EXPECT_TRUE(config.getTransformationList().empty());
    EXPECT_TRUE(config.getErrorList().empty());
    EXPECT_FALSE(config.isConsistencyChecked());
    EXPECT_FALSE(config.isConsistent());
    EXPECT_NE(config.getDescription(), description.getModel());
    EXPECT_EQ(config.getDescription()->getDataTypes().getSize(), 0u);
}

TEST(MapConfigurationConstruction, DescriptionIsNeverNull)
{
    EXPECT_NE(MapConfiguration().getDescription(), nullptr);
    // A null Description is replaced by an empty definition.
    const MapConfiguration from_null{MapConfiguration::Description()};
    ASSERT_NE(from_null.getDescription(), nullptr);
    EXPECT_EQ(from_null.getDescription()->getDataTypes().getSize(), 0u);
    const MapConfiguration::Description shared =
        std::make_shared<const ddl::dd::datamodel::DataDefinition>();
    // A given non-null definition is kept, the same pointer.
    EXPECT_EQ(MapConfiguration(shared).getDescription(), shared);
}
