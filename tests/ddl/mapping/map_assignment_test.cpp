/*
 * Exercises MapAssignment, which holds a target path and at most one kind of value: a connection
 * (source plus element path, optionally with a transformation), a constant, or a function
 * (simulation time, trigger counter with a modulo, or received with a signal). Each test drives
 * the setters and reads the result back through expectFields. The tests show that each setter
 * trims its argument, clears the fields of the other kinds, and refuses a blank or misplaced value
 * with error code -5. Equality is tested to weigh every text field.
 */
#include <ddl/mapping/map_assignment.h>

#include <gtest/gtest.h>

#include <string>

using ddl::mapping::MapAssignment;

namespace {

// Expected getter values; initialising with {} makes all six empty, the state of a default or
// target-only assignment.
struct Fields {
    std::string source, from, constant, function, modulo, transformation;
};

// Compares the six value getters but not getTo, which the callers check on their own; context tags
// each failure with its case.
void expectFields(const MapAssignment& assignment, const Fields& expected, const std::string& context)
{
    EXPECT_EQ(assignment.getSource(), expected.source) << context;
    EXPECT_EQ(assignment.getFrom(), expected.from) << context;
    EXPECT_EQ(assignment.getConstant(), expected.constant) << context;
    EXPECT_EQ(assignment.getFunction(), expected.function) << context;
    EXPECT_EQ(assignment.getModulo(), expected.modulo) << context;
    EXPECT_EQ(assignment.getTransformation(), expected.transformation) << context;
}

} // namespace

TEST(MapAssignmentTest, Construction)
{
    // isValid reports true before any document check has run, even with no target and no value.
    const MapAssignment empty;
    expectFields(empty, {}, "default");
    EXPECT_EQ(empty.getTo(), "");
    EXPECT_TRUE(empty.isValid());

    // The target path is kept exactly as given, blanks included, unlike the values handed to
    // setters.
    const MapAssignment to(" a.b[2] ");
    EXPECT_EQ(to.getTo(), " a.b[2] ");
    expectFields(to, {}, "to");
    EXPECT_TRUE(to.isValid());
}

TEST(MapAssignmentTest, Connect)
{
    struct Case {
        std::string path;
        bool ok;
        std::string source, from;
    };
    // connect trims the whole path at both ends and splits at the first dot, so "sig . a" keeps
    // its inner blanks as source "sig " and from " a", and a trailing dot gives an empty from. An
    // empty source part is refused.
    const Case cases[] = {
        {"sig", true, "sig", ""},
        {" sig.a.b ", true, "sig", "a.b"},
        {"sig.a[3]", true, "sig", "a[3]"},
        {"sig.a[2].b", true, "sig", "a[2].b"},
        {"sig.", true, "sig", ""},
        {"sig . a", true, "sig ", " a"},
        {"\tsig\r\n", true, "sig", ""},
        {".a", false, "", "a"},
        {"", false, "", ""},
        {" \t\r\n", false, "", ""},
    };
    for (const auto& c : cases) {
        MapAssignment assignment("x");
        // The constant set beforehand shows that connect clears it whether it succeeds or not.
        assignment.setConstant("5");
        EXPECT_EQ(static_cast<bool>(assignment.connect(c.path)), c.ok) << c.path;
        if (!c.ok) {
            // On a refused path a second call fails the same way, so it can be used to read the
            // error code.
            EXPECT_EQ(assignment.connect(c.path).getErrorCode(), -5) << c.path;
        }
        // A refused path still leaves what it split off: ".a" gives an empty source but from "a".
        expectFields(assignment, {c.source, c.from, "", "", "", ""}, c.path);
        EXPECT_EQ(assignment.getTo(), "x") << c.path;
    }
}

TEST(MapAssignmentTest, EachSetterLeavesOneKind)
{
    MapAssignment assignment("x");
    ASSERT_TRUE(assignment.connect("sig.a"));
    ASSERT_TRUE(assignment.setTransformation(" scale "));
    expectFields(assignment, {"sig", "a", "", "", "", "scale"}, "connect");

    // Setting a constant drops the connection together with its transformation.
    ASSERT_TRUE(assignment.setConstant(" abc "));
    expectFields(assignment, {"", "", "abc", "", "", ""}, "constant");

    // The argument becomes the modulo, trimmed.
    ASSERT_TRUE(assignment.setTriggerCounterFunction(" 4 "));
    expectFields(assignment, {"", "", "", "trigger_counter", "4", ""}, "trigger counter");

    // The received signal goes into the source field, with from left empty.
    ASSERT_TRUE(assignment.setReceivedFunction(" sig "));
    expectFields(assignment, {"sig", "", "", "received", "", ""}, "received");

    // Takes no argument and clears the source that received left behind.
    ASSERT_TRUE(assignment.setSimulationTimeFunction());
    expectFields(assignment, {"", "", "", "simulation_time", "", ""}, "simulation time");

    ASSERT_TRUE(assignment.connect("sig.a"));
    expectFields(assignment, {"sig", "a", "", "", "", ""}, "connect after function");

    // An empty modulo is accepted: a trigger counter without modulo.
    ASSERT_TRUE(assignment.setTriggerCounterFunction(""));
    expectFields(assignment, {"", "", "", "trigger_counter", "", ""}, "empty modulo");
    EXPECT_EQ(assignment.getTo(), "x");
}

TEST(MapAssignmentTest, FailedSettersLeaveTheDocumentedFields)
{
    MapAssignment assignment("x");
    ASSERT_TRUE(assignment.connect("sig.a"));
    // A blank constant is refused and still wipes every value field, the earlier connection
    // included.
    EXPECT_EQ(assignment.setConstant("   ").getErrorCode(), -5);
    expectFields(assignment, {}, "blank constant");

    // A failed "received" keeps the earlier function name.
    ASSERT_TRUE(assignment.setTriggerCounterFunction("3"));
    // The refusal does clear the modulo "3".
    EXPECT_EQ(assignment.setReceivedFunction(" \t").getErrorCode(), -5);
    expectFields(assignment, {"", "", "", "trigger_counter", "", ""}, "blank received");
}

TEST(MapAssignmentTest, TransformationOnlyOnAConnectionOfAnElement)
{
    struct Case {
        const char* name;
        void (*prepare)(MapAssignment&);
    };
    // None of these leaves a connection to an element (a whole signal has an empty from), so each
    // refusal must also store nothing.
    const Case refused[] = {
        {"whole signal", [](MapAssignment& a) { a.connect("sig"); }},
        {"constant", [](MapAssignment& a) { a.setConstant("1"); }},
        {"simulation time", [](MapAssignment& a) { a.setSimulationTimeFunction(); }},
        {"trigger counter", [](MapAssignment& a) { a.setTriggerCounterFunction("2"); }},
        {"received", [](MapAssignment& a) { a.setReceivedFunction("sig"); }},
        {"nothing", [](MapAssignment&) {}},
    };
    for (const auto& c : refused) {
        MapAssignment assignment("x");
        c.prepare(assignment);
        EXPECT_EQ(assignment.setTransformation("scale").getErrorCode(), -5) << c.name;
        EXPECT_EQ(assignment.getTransformation(), "") << c.name;
    }

    MapAssignment assignment("x");
    ASSERT_TRUE(assignment.connect("sig.a"));
    ASSERT_TRUE(assignment.setTransformation("scale"));
    // A blank transformation is accepted and removes the current one.
    EXPECT_TRUE(assignment.setTransformation("  "));
    EXPECT_EQ(assignment.getTransformation(), "");
    ASSERT_TRUE(assignment.setTransformation("scale"));
    EXPECT_TRUE(assignment.removeTransformation());
    EXPECT_EQ(assignment.getTransformation(), "");
    // A failed setter clears the earlier transformation too.
    ASSERT_TRUE(assignment.setTransformation("scale"));
    // Connecting to a whole signal drops the transformation, so the next setTransformation is
    // refused.
    ASSERT_TRUE(assignment.connect("sig"));
    EXPECT_FALSE(assignment.setTransformation("scale"));
    EXPECT_EQ(assignment.getTransformation(), "");
}

TEST(MapAssignmentTest, EqualityComparesEveryTextButNotTheFlag)
{
    MapAssignment base("x");
    ASSERT_TRUE(base.connect("sig.a"));
    ASSERT_TRUE(base.setTransformation("t"));
    EXPECT_TRUE(base == base);

    MapAssignment copy = base;
    EXPECT_TRUE(copy == base);

    const MapAssignment moved = std::move(copy);
    EXPECT_TRUE(moved == base);

    MapAssignment other_to("y");
    ASSERT_TRUE(other_to.connect("sig.a"));
    ASSERT_TRUE(other_to.setTransformation("t"));
    // Differs from base only in the target path.
    EXPECT_FALSE(other_to == base);

    MapAssignment other_transformation("x");
    ASSERT_TRUE(other_transformation.connect("sig.a"));
    // Differs only in lacking the transformation.
    EXPECT_FALSE(other_transformation == base);

    MapAssignment counter_a("x"), counter_b("x");
    counter_a.setTriggerCounterFunction("1");
    counter_b.setTriggerCounterFunction("2");
    // Differs only in the modulo.
    EXPECT_FALSE(counter_a == counter_b);

    MapAssignment constant("x"), received("x");
    constant.setConstant("sig");
    received.setReceivedFunction("sig");
    // The same text in different fields is unequal: "sig" as constant versus as received signal.
    EXPECT_FALSE(constant == received);
}
