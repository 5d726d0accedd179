/*
 * Tests for a mapping target: adding assignments and the order of the refusals, detection of an
 * element assigned next to one of its sub-elements, the set of sources a target references, bulk
 * removal, triggers, source renames and retypes, and copying and equality. The fixture document
 * holds sources S and R and target T, all of type tSig. Errors are read after each call through
 * errors(). A trigger still in a target's list is never deleted by the tests; after removeTrigger
 * takes one out, the test deletes it itself.
 */
#include "map_document_fixture.h"

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>
#include <ddl/mapping/map_source.h>
#include <ddl/mapping/map_target.h>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using ddl::mapping::MapAssignment;
using ddl::mapping::MapConfiguration;
using ddl::mapping::MapSignalTrigger;
using ddl::mapping::MapSource;
using ddl::mapping::MapTarget;
using ddl_test::connection;
namespace codes = tessil::result::error_codes;
using ddl_test::constant;

namespace {

using Errors = std::vector<std::string>;
using Names = std::set<std::string>;

// Adds sources S and R and one target T to the fixture's document before each test.
class MapTargetTest : public ddl_test::MapDocumentTest {
protected:
    void SetUp() override
    {
        addSources({"S", "R"});
        addTargets({"T"});
    }

    // Builds a signal trigger owned by the fixture's document. The trigger's variable is set
    // without any check, so the tests that add it decide whether the name is valid. The caller
    // gets a raw pointer.
    MapSignalTrigger* signalTrigger(const std::string& source)
    {
        auto* trigger = new MapSignalTrigger(&config);
        trigger->setVariableNoCheck(source);
        return trigger;
    }

    // Collects the element path of each assignment in list order. The tests use it to see which
    // assignments were kept and in what order.
    std::vector<std::string> paths(const MapTarget& t) const
    {
        std::vector<std::string> result;
        for (const MapAssignment& assignment : t.getAssignmentList()) {
            result.push_back(assignment.getTo());
        }
        return result;
    }
};

// Builds an assignment to `to` whose trigger counter function uses the given modulo text. The
// modulo is kept unchecked here so that the target's own test judges it.
MapAssignment counter(const std::string& to, const std::string& modulo)
{
    MapAssignment assignment(to);
    assignment.setTriggerCounterFunction(modulo);
    return assignment;
}

} // namespace

// A source trims blanks, tabs and newlines from its name and type. A target stores both exactly as
// given. Both count as valid without an owning document.
TEST(MapSignalTest, SourceTrimsTargetKeeps)
{
    const MapSource source(nullptr, " Speed ", "\ttSpeed\n");
    EXPECT_EQ(source.getName(), "Speed");
    EXPECT_EQ(source.getType(), "tSpeed");
    EXPECT_TRUE(source.isValid());
    const MapTarget target(nullptr, " Speed ", " tSpeed ");
    EXPECT_EQ(target.getName(), " Speed ");
    EXPECT_EQ(target.getType(), " tSpeed ");
    EXPECT_TRUE(target.isValid());
}

// Without an owner, renaming, retyping, adding and removing are refused with ERR_INVALID_STATE,
// and nothing changes. A null trigger is refused with ERR_INVALID_ARG even here.
TEST(MapSignalTest, WithoutOwner)
{
    MapSource source(nullptr, "S", "tSig");
    EXPECT_EQ(source.setName("X").getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(source.setType("tInner").getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(source.getName(), "S");
    MapTarget target(nullptr, "T", "tSig");
    EXPECT_EQ(target.addAssignment(constant("a", "1")).getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(target.removeAssignment("a").getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_TRUE(target.getAssignmentList().empty());
    EXPECT_EQ(target.addTrigger(nullptr).getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(target.appendTrigger(nullptr).getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_TRUE(target.getTriggerList().empty());
}

// The target's own tests, in their order: the first failing one gives the
// only message.
TEST_F(MapTargetTest, OwnTestsInOrder)
{
    MapTarget& t = target("T");
    // "a" is added first so that the duplicate case has something to clash with.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("a", "1")));
    struct Case {
        MapAssignment assignment;
        std::string message;
    };
    // Each case is chosen to fail on exactly one test. Where several could fail, only the earliest
    // reports: constant("", "abc") gives the empty-name message, not the bad-constant one. A
    // modulo with a sign, a fraction or an overflowing value counts as non-integer.
    const Case cases[] = {
        {MapAssignment(""), "Target element name is empty in <target> 'T'"},
        {constant("", "abc"), "Target element name is empty in <target> 'T'"},
        {constant("a", "abc"), "Target element 'a' is already assigned in <target> 'T'"},
        {MapAssignment("b"),
         "Missing <from>, <constant> or <function> attribute for <assignment> to 'b' in "
         "<target> 'T'"},
        {constant("b", "abc"),
         "Empty or non-numeric constant for <assignment> to 'b' in <target> 'T'"},
        {constant("b", "1,5"),
         "Empty or non-numeric constant for <assignment> to 'b' in <target> 'T'"},
        {counter("b", "0"),
         "Non-integer or zero modulo in transmission_counter for <assignment> to 'b' in "
         "<target> 'T'"},
        {counter("b", "-5"),
         "Non-integer or zero modulo in transmission_counter for <assignment> to 'b' in "
         "<target> 'T'"},
        {counter("b", "+5"),
         "Non-integer or zero modulo in transmission_counter for <assignment> to 'b' in "
         "<target> 'T'"},
        {counter("b", "2.5"),
         "Non-integer or zero modulo in transmission_counter for <assignment> to 'b' in "
         "<target> 'T'"},
        {counter("b", "99999999999999999999"),
         "Non-integer or zero modulo in transmission_counter for <assignment> to 'b' in "
         "<target> 'T'"},
    };
    for (const Case& c : cases) {
        // Called before each attempt, so that the messages compared below are the ones from this
        // attempt.
        config.checkDescriptionPresent();
        EXPECT_EQ(t.addAssignmentNoTypeCheck(c.assignment).getErrorCode(), codes::ERR_INVALID_ARG)
            << c.message;
        EXPECT_EQ(errors(), Errors{c.message});
        // A refused assignment is never kept; the list stays at the single "a".
        EXPECT_EQ(paths(t), Errors{"a"}) << c.message;
    }

    // "1e3" and "-2.5" count as numeric constants. A modulo with leading zeros ("007") and an
    // empty modulo are both accepted, while "+5" above was refused.
    const MapAssignment accepted[] = {constant("c1", "1e3"), constant("c2", "-2.5"),
                                      counter("m1", "5"), counter("m2", "007"),
                                      counter("m3", "")};
    config.checkDescriptionPresent();
    for (const MapAssignment& assignment : accepted) {
        EXPECT_TRUE(t.addAssignmentNoTypeCheck(assignment)) << assignment.getTo();
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(paths(t), (Errors{"a", "c1", "c2", "m1", "m2", "m3"}));
}

// The refusals of addAssignment before the target's own tests, in order.
TEST_F(MapTargetTest, AddAssignmentRefusals)
{
    // Without data types in the description.
    MapConfiguration bare;
    // A target whose document has no data types refuses with ERR_INVALID_STATE, and the message
    // lands in the owning document's error list.
    MapTarget loose(&bare, "T", "tSig");
    EXPECT_EQ(loose.addAssignment(constant("a", "1")).getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(bare.getErrorList(), Errors{"No Datatype Description found"});

    // An invalid target takes nothing.
    MapTarget invalid(&config, "Bad", "tNope");
    // insertTarget takes the target without judging its type. Only the consistency check below
    // marks it invalid, because tNope is unknown.
    ASSERT_TRUE(config.insertTarget(invalid));
    config.checkDDLConsistency();
    MapTarget& bad = target("Bad");
    ASSERT_FALSE(bad.isValid());
    EXPECT_EQ(bad.addAssignment(constant("a", "1")).getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(errors(), Errors{"Target Signal Bad is not valid, cannot add any assignment"});

    // Unknown references come before the own tests.
    MapTarget& t = target("T");
    // Both unknown references are reported in one call, the transformation before the source.
    // These checks come before the target's own tests, so the empty element name is not mentioned.
    MapAssignment unknown = connection("", "Gone.a");
    ASSERT_TRUE(unknown.setTransformation("tr"));
    EXPECT_EQ(t.addAssignment(unknown).getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), (Errors{"Unknown <transformation> 'tr' in <assignment> ''",
                                "Unknown <source> 'Gone' in <assignment> ''"}));

    // Then the own tests, then the type check; nothing is kept.
    EXPECT_EQ(t.addAssignment(connection("", "S.a")).getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"Target element name is empty in <target> 'T'"});
    // "arr" fed from "S.a" passes the own tests but fails the type check, giving ERR_INVALID_TYPE.
    EXPECT_EQ(t.addAssignment(connection("arr", "S.a")).getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(), Errors{"Incompatible types for <assignment> to 'arr' in <target> 'T'"});
    EXPECT_TRUE(t.getAssignmentList().empty());
    // Since no refused assignment was kept, no source is recorded as referenced.
    EXPECT_TRUE(t.getReferencedSources().empty());

    EXPECT_TRUE(t.addAssignment(connection("arr", "S.arr")));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(paths(t), Errors{"arr"});
}

TEST_F(MapTargetTest, DoubleAssignmentTable)
{
    // The blocking path appears without quotes in the message, unlike the refused one.
    const auto message = [](const std::string& path, const std::string& because) {
        return "<assignment> to '" + path + "' not possible because of <assignment> to "
               + because + " in <target> 'T'";
    };
    struct Case {
        std::vector<std::string> paths;
        Errors messages;
        Names invalid;
    };
    // A path is nested under another only if it continues it with '.' or '['; "ab", "a_b" and
    // "abc.d" are not under "a". The nested path is the one marked invalid, never the enclosing
    // one. "a.b.c" under both "a" and "a.b" gets one message per enclosing path.
    const Case cases[] = {
        {{"a", "a.b"}, {message("a.b", "a")}, {"a.b"}},
        {{"a.b", "a"}, {message("a.b", "a")}, {"a.b"}},
        {{"a.b.c", "a", "a.b"},
         {message("a.b.c", "a"), message("a.b.c", "a.b"), message("a.b", "a")},
         {"a.b.c", "a.b"}},
        {{"a", "ab", "a_b", "abc.d"}, {}, {}},
        {{"a", "a[2]"}, {message("a[2]", "a")}, {"a[2]"}},
        {{"a[2]", "a[2].x", "a[3]"}, {message("a[2].x", "a[2]")}, {"a[2].x"}},
        {{"a.b", "a.c", "a[1]"}, {}, {}},
        {{"x.y", "a", "a.b", "a.c"}, {message("a.b", "a"), message("a.c", "a")}, {"a.b", "a.c"}},
    };
    for (const Case& c : cases) {
        MapTarget t(&config, "T", "tSig");
        for (const std::string& path : c.paths) {
            ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant(path, "1"))) << path;
        }
        config.checkDescriptionPresent();
        const tessil::result::Result result = t.checkDoubleAssignments();
        const std::string context = c.paths.front() + " ... " + c.paths.back();
        // Success returns code 0; any conflict gives ERR_NOT_SUPPORTED.
        EXPECT_EQ(result.getErrorCode(), c.messages.empty() ? 0 : codes::ERR_NOT_SUPPORTED)
            << context;
        EXPECT_EQ(errors(), c.messages) << context;
        for (const MapAssignment& assignment : t.getAssignmentList()) {
            // Each assignment named in the case's invalid set must be flagged invalid, and every
            // other one valid.
            EXPECT_EQ(assignment.isValid(), c.invalid.count(assignment.getTo()) == 0)
                << context << ": " << assignment.getTo();
        }
    }
}

TEST_F(MapTargetTest, DoubleAssignmentsFollowRemovalsAndCopies)
{
    MapTarget t(&config, "T", "tSig");
    for (const char* path : {"a", "a.b", "c"}) {
        ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant(path, "1")));
    }
    EXPECT_EQ(t.checkDoubleAssignments().getErrorCode(), codes::ERR_NOT_SUPPORTED);
    // A copy carries the same conflict, so whatever the check keeps between calls is copied too.
    MapTarget copy(t);
    EXPECT_EQ(copy.checkDoubleAssignments().getErrorCode(), codes::ERR_NOT_SUPPORTED);

    ASSERT_TRUE(t.removeAssignmentNoErrorReset("a"));
    config.checkDescriptionPresent();
    EXPECT_TRUE(t.checkDoubleAssignments());
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(t.getAssignmentList()[0].isValid());  // the check never sets a flag back

    // "c[1]" lies under the existing "c", so the check fails again.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("c[1]", "1")));
    EXPECT_EQ(t.checkDoubleAssignments().getErrorCode(), codes::ERR_NOT_SUPPORTED);
    ASSERT_TRUE(t.removeAssignmentNoErrorReset("c"));
    // With "c" gone, "c[1]" is free. Re-adding "a" brings back the single conflict with "a.b".
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("a", "1")));
    config.checkDescriptionPresent();
    EXPECT_EQ(t.checkDoubleAssignments().getErrorCode(), codes::ERR_NOT_SUPPORTED);
    EXPECT_EQ(errors(), Errors{"<assignment> to 'a.b' not possible because of <assignment> to a "
                               "in <target> 'T'"});
    // Removing a path that is not assigned gives ERR_NOT_FOUND.
    EXPECT_EQ(t.removeAssignmentNoErrorReset("zzz").getErrorCode(), codes::ERR_NOT_FOUND);
}

// The check keeps an index of the assigned paths between calls; after any
// sequence of additions and removals it must report what comparing every
// pair reports.
TEST_F(MapTargetTest, DoubleAssignmentsMatchPairwiseComparison)
{
    // The pool has near misses for a prefix test: "ab" against "a", "a[10]" against "a[1]", and
    // "a.c" against "ab.c". None of these pairs are nested.
    const std::vector<std::string> pool = {"a",    "a.b",  "a.b.c", "a[1]", "a[1].x", "ab",
                                           "ab.c", "b",    "b[0]",  "b.c",  "a.c",    "a[10]"};
    // The reference result: for each assignment in list order, every assigned path that is a
    // strict prefix followed by '.' or '['. The prefixes are taken in sorted order, which is the
    // message order the check must produce.
    const auto pairwise = [](const MapTarget& t) {
        std::set<std::string> sorted;
        for (const MapAssignment& assignment : t.getAssignmentList()) {
            sorted.insert(assignment.getTo());
        }
        Errors messages;
        for (const MapAssignment& assignment : t.getAssignmentList()) {
            const std::string& path = assignment.getTo();
            for (const std::string& prefix : sorted) {
                if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0
                    && (path[prefix.size()] == '.' || path[prefix.size()] == '[')) {
                    messages.push_back("<assignment> to '" + path
                                       + "' not possible because of <assignment> to " + prefix
                                       + " in <target> 'T'");
                }
            }
        }
        return messages;
    };
    std::mt19937 random(7);
    MapTarget t(&config, "T", "tSig");
    for (int step = 0; step < 400; ++step) {
        const std::string& path = pool[random() % pool.size()];
        // About a third of the steps remove a path. Removing an absent path and adding a present
        // one are both refused, and their results are ignored; only the final state matters.
        if (random() % 3 == 0) {
            t.removeAssignmentNoErrorReset(path);
        }
        else {
            t.addAssignmentNoTypeCheck(constant(path, "1"));
        }
        // Even steps check the target itself, odd steps a fresh copy, so both the live index and a
        // copied index are compared against the pairwise result.
        MapTarget copy(t);
        MapTarget& checked = step % 2 == 0 ? t : copy;
        config.checkDescriptionPresent();
        const tessil::result::Result result = checked.checkDoubleAssignments();
        const Errors expected = pairwise(checked);
        ASSERT_EQ(errors(), expected) << "step " << step;
        ASSERT_EQ(result.getErrorCode(), expected.empty() ? 0 : codes::ERR_NOT_SUPPORTED);
    }
}

TEST_F(MapTargetTest, AddAssignmentRefusesElementNextToItsSubElement)
{
    MapTarget& t = target("T");
    ASSERT_TRUE(t.addAssignment(connection("inner.x", "S.inner.x")));
    ASSERT_TRUE(t.getAssignmentList().front().isValid());

    // Adding "inner" next to the existing "inner.x" is refused with ERR_NOT_SUPPORTED. The refused
    // parent is taken out again, but the earlier "inner.x" stays flagged invalid.
    EXPECT_EQ(t.addAssignment(connection("inner", "R.inner")).getErrorCode(),
              codes::ERR_NOT_SUPPORTED);
    EXPECT_EQ(errors(), Errors{"<assignment> to 'inner.x' not possible because of <assignment> "
                               "to inner in <target> 'T'"});
    EXPECT_EQ(paths(t), Errors{"inner.x"});
    EXPECT_FALSE(t.getAssignmentList().front().isValid());
    // R is not referenced, because the assignment from R.inner was not kept.
    EXPECT_EQ(t.getReferencedSources(), Names{"S"});
    // The refused parent was taken out again, so its sub-element is free.
    EXPECT_TRUE(t.addAssignment(connection("inner.y", "R.inner.y")));
}

TEST_F(MapTargetTest, ReferencedSources)
{
    MapTarget& t = target("T");
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(connection("a", "S.a")));
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(connection("b", "S.b")));
    // "Gone" is not a source of the document, so it never enters the referenced set. The received
    // function's argument R does enter it.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(connection("arr", "Gone.arr")));
    MapAssignment received("n");
    ASSERT_TRUE(received.setReceivedFunction("R"));
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(received));
    // A name enters only when the document has that source.
    EXPECT_EQ(t.getReferencedSources(), (Names{"R", "S"}));

    MapSignalTrigger* on_s = signalTrigger("S");
    ASSERT_TRUE(t.addTrigger(on_s));
    ASSERT_TRUE(t.removeAssignment("a"));
    ASSERT_TRUE(t.removeAssignment("b"));
    // Removing both assignments from S keeps S referenced, because the trigger still depends on
    // it.
    EXPECT_EQ(t.getReferencedSources(), (Names{"R", "S"}));  // the trigger still uses S
    ASSERT_TRUE(t.removeTrigger(*on_s));
    delete on_s;
    EXPECT_EQ(t.getReferencedSources(), Names{"R"});
    ASSERT_TRUE(t.removeAssignment("n"));
    EXPECT_TRUE(t.getReferencedSources().empty());

    ASSERT_TRUE(t.addAssignment(connection("a", "S.a")));
    MapSignalTrigger* on_s_too = signalTrigger("S");
    ASSERT_TRUE(t.addTrigger(on_s_too));
    ASSERT_TRUE(t.removeTrigger(*on_s_too));
    delete on_s_too;
    EXPECT_EQ(t.getReferencedSources(), Names{"S"});  // the assignment still uses it
}

TEST_F(MapTargetTest, RemovingSelectedAssignmentsAtOnce)
{
    MapTarget& t = target("T");
    for (const MapAssignment& assignment :
         {connection("a", "S.a"), connection("b", "R.b"), constant("inner", "1"),
          connection("arr", "S.arr"), connection("inner.x", "R.inner.x")}) {
        ASSERT_TRUE(t.addAssignmentNoTypeCheck(assignment));
    }
    MapSignalTrigger* on_r = signalTrigger("R");
    ASSERT_TRUE(t.addTrigger(on_r));
    config.appendError("old");

    // What removing each selected assignment gives: the others keep their
    // order, a source stays referenced while anything uses it, the error
    // list is emptied once.
    EXPECT_EQ(t.removeAssignments([](const MapAssignment& assignment) {
        // The predicate selects a, b and inner.x, so three are removed. The rest, "inner" and
        // "arr", keep their relative order.
        return assignment.getTo() != "arr" && assignment.getTo() != "inner";
    }),
              3u);
    EXPECT_EQ(paths(t), (std::vector<std::string>{"inner", "arr"}));
    // S stays referenced through "arr" and R through the trigger.
    EXPECT_EQ(t.getReferencedSources(), (Names{"R", "S"}));  // the trigger uses R
    // removeAssignments empties the error list, so "old" is gone.
    EXPECT_TRUE(errors().empty());

    // The index of assigned paths followed: "inner.x" is free again, and
    // next to "inner" it is a double assignment once more.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("inner.x", "2")));
    EXPECT_EQ(t.checkDoubleAssignments().getErrorCode(), codes::ERR_NOT_SUPPORTED);

    config.appendError("kept");
    // The three remaining assignments are removed. The NoErrorReset variant leaves "kept" in the
    // error list.
    EXPECT_EQ(t.removeAssignmentsNoErrorReset([](const MapAssignment&) { return true; }), 3u);
    EXPECT_TRUE(t.getAssignmentList().empty());
    EXPECT_EQ(t.getReferencedSources(), Names{"R"});
    EXPECT_EQ(errors().back(), "kept");
    // Emptied in one go, the index holds nothing: a single path is no
    // double assignment, a nested pair added afterwards is one.
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("inner", "1")));
    EXPECT_TRUE(t.checkDoubleAssignments());
    ASSERT_TRUE(t.addAssignmentNoTypeCheck(constant("inner.x", "2")));
    EXPECT_EQ(t.checkDoubleAssignments().getErrorCode(), codes::ERR_NOT_SUPPORTED);
    // Two assignments are removed here, and a second call on the now empty list removes none and
    // returns 0.
    EXPECT_EQ(t.removeAssignments([](const MapAssignment&) { return true; }), 2u);
    EXPECT_TRUE(t.getAssignmentList().empty());
    EXPECT_EQ(t.removeAssignments([](const MapAssignment&) { return true; }), 0u);
    ASSERT_TRUE(t.removeTrigger(*on_r));
    delete on_r;
}

TEST_F(MapTargetTest, SourceRenameReachesEveryReference)
{
    MapTarget& t = target("T");
    ASSERT_TRUE(t.addAssignment(connection("a", "S.a")));
    MapAssignment received("b");
    ASSERT_TRUE(received.setReceivedFunction("S"));
    ASSERT_TRUE(t.addAssignment(received));
    ASSERT_TRUE(t.addAssignment(connection("arr", "R.arr")));
    ASSERT_TRUE(t.addTrigger(signalTrigger("S")));
    ASSERT_TRUE(config.addTarget("U", "tSig"));
    ASSERT_TRUE(target("U").addAssignment(connection("inner", "S.inner")));

    // A rename is refused when the name belongs to another source (R) or to a target (U), or when
    // it is empty. S stays findable after each refusal.
    EXPECT_EQ(config.getSource("S")->setName("R").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"A signal with the name 'R' already exists"});
    EXPECT_EQ(config.getSource("S")->setName("U").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(config.getSource("S")->setName("").getErrorCode(), codes::ERR_INVALID_ARG);
    ASSERT_NE(config.getSource("S"), nullptr);

    EXPECT_TRUE(config.getSource("S")->setName("Speed"));
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(config.getSource("S"), nullptr);
    ASSERT_NE(config.getSource("Speed"), nullptr);
    const MapTarget& renamed = target("T");
    EXPECT_EQ(renamed.getAssignmentList()[0].getSource(), "Speed");
    EXPECT_EQ(renamed.getAssignmentList()[1].getSource(), "Speed");
    EXPECT_EQ(renamed.getAssignmentList()[1].getFunction(), "received");
    // Only references to the renamed source change; the connection from R keeps its source.
    EXPECT_EQ(renamed.getAssignmentList()[2].getSource(), "R");
    // The trigger's dependency follows the rename too, and so does the assignment in the other
    // target U.
    EXPECT_EQ(renamed.getTriggerList()[0]->getSourceDependency(), "Speed");
    EXPECT_EQ(renamed.getReferencedSources(), (Names{"R", "Speed"}));
    EXPECT_EQ(target("U").getAssignmentList()[0].getSource(), "Speed");
    EXPECT_TRUE(config.checkMappingConsistency());
}

TEST_F(MapTargetTest, RetypeRenewsFlags)
{
    MapTarget& t = target("T");
    ASSERT_TRUE(t.addAssignment(connection("inner", "S.inner")));
    // An unknown type is refused, and the source keeps tSig.
    EXPECT_EQ(config.getSource("S")->setType("tNope").getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(errors(), Errors{"Unknown type 'tNope'"});
    EXPECT_EQ(config.getSource("S")->getType(), "tSig");

    // A known type that breaks an assignment is still taken but reported with ERR_INVALID_TYPE.
    // The assignment is flagged invalid, and the document is left checked and not consistent.
    EXPECT_EQ(config.getSource("S")->setType("tInner").getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(config.getSource("S")->getType(), "tInner");
    EXPECT_EQ(errors(),
              (Errors{"Source element 'inner' unknown or invalid for <assignment> to 'inner' in "
                      "<target> 'T'",
                      "Incompatible types for <assignment> to 'inner' in <target> 'T'"}));
    EXPECT_FALSE(t.getAssignmentList()[0].isValid());
    EXPECT_TRUE(config.isConsistencyChecked());
    EXPECT_FALSE(config.isConsistent());

    // Retyping the target reports a failure yet stores the new type. Renaming it afterwards still
    // succeeds.
    EXPECT_NE(t.setType("tInner").getErrorCode(), 0);
    EXPECT_EQ(t.getType(), "tInner");
    EXPECT_TRUE(t.setName("Renamed"));
    EXPECT_EQ(t.getName(), "Renamed");
}

TEST_F(MapTargetTest, TriggerRefusals)
{
    MapTarget& t = target("T");
    MapConfiguration other(description);
    MapSignalTrigger foreign(&other);
    foreign.setVariableNoCheck("S");
    // A trigger belonging to another document is refused with ERR_INVALID_STATE before its source
    // is looked up.
    EXPECT_EQ(t.addTrigger(&foreign).getErrorCode(), codes::ERR_INVALID_STATE);
    EXPECT_EQ(errors(), Errors{"Trigger refers to another configuration"});

    MapSignalTrigger unknown(&config);
    unknown.setVariableNoCheck("Gone");
    EXPECT_EQ(t.addTrigger(&unknown).getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(errors(), Errors{"Trigger references unknown <source> 'Gone'"});
    EXPECT_TRUE(t.getTriggerList().empty());

    config.appendError("earlier");
    // Removing a trigger that was never added gives ERR_NOT_FOUND. The call also empties the error
    // list, so "earlier" is gone.
    EXPECT_EQ(t.removeTrigger(unknown).getErrorCode(), codes::ERR_NOT_FOUND);
    EXPECT_TRUE(errors().empty());
}

TEST_F(MapTargetTest, RemoveTriggerTakesFirstEqual)
{
    MapTarget& t = target("T");
    MapSignalTrigger* first = signalTrigger("S");
    MapSignalTrigger* second = signalTrigger("S");
    ASSERT_TRUE(t.addTrigger(first));
    ASSERT_TRUE(t.addTrigger(second));
    // removeTrigger compares by value and takes out the first equal trigger, here `first`. The
    // pointer that stays in the list is `second`, and the test deletes `first`.
    ASSERT_TRUE(t.removeTrigger(*second));
    ASSERT_EQ(t.getTriggerList().size(), 1u);
    EXPECT_EQ(t.getTriggerList()[0], second);
    EXPECT_EQ(t.getReferencedSources(), Names{"S"});
    delete first;
}

TEST_F(MapTargetTest, CopyAssignmentAndEquality)
{
    MapTarget& t = target("T");
    ASSERT_TRUE(t.addAssignment(connection("a", "S.a")));
    ASSERT_TRUE(t.addTrigger(signalTrigger("S")));

    MapTarget copy(t);
    EXPECT_TRUE(copy == t);
    ASSERT_EQ(copy.getTriggerList().size(), 1u);
    // The copy holds its own trigger object, not the same pointer, while comparing equal.
    EXPECT_NE(copy.getTriggerList()[0], t.getTriggerList()[0]);
    EXPECT_EQ(copy.getReferencedSources(), t.getReferencedSources());

    // The same target in a document whose description lacks its type.
    MapConfiguration broken(config);
    ddl::dd::DataDefinition smaller;
    smaller.getDataTypes().add(ddl::dd::datamodel::DataType("tFloat64", 64));
    // Replacing the copy's description with one that lacks tSig leaves its target T invalid.
    broken.modifyDescription(smaller);
    const MapTarget& invalid = *broken.getTarget("T");
    ASSERT_FALSE(invalid.isValid());
    // Flags and referenced sources take no part in equality.
    EXPECT_TRUE(invalid == t);

    MapTarget assigned(&config, "T", "tSig");
    ASSERT_TRUE(assigned.addAssignmentNoTypeCheck(connection("b", "R.b")));
    // Copy assignment takes over the assignments, the invalid flag and the referenced sources of
    // the assigned target.
    assigned = invalid;
    EXPECT_FALSE(assigned.isValid());
    EXPECT_TRUE(assigned == t);
    EXPECT_EQ(assigned.getReferencedSources(), Names{"S"});
    assigned = t;
    EXPECT_TRUE(assigned.isValid());

    ASSERT_TRUE(copy.addAssignmentNoTypeCheck(constant("b", "1")));
    EXPECT_TRUE(copy != t);
    MapTarget renamed(t);
    // Renaming a referenced source inside a target changes its assignments, so the renamed copy no
    // longer compares equal.
    ASSERT_TRUE(renamed.renameSource("S", "X"));
    EXPECT_TRUE(renamed != t);
}
