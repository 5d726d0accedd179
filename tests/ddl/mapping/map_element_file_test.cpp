// The header and assignment elements of a mapping file, read and written on
// their own.

#include <ddl/mapping/map_assignment.h>
#include <ddl/mapping/map_header.h>

#include <tessil/xml/dom.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ddl::mapping::MapAssignment;
using ddl::mapping::MapHeader;
using Errors = std::vector<std::string>;

// Returns the DOM even when parsing fails. The expectation then records the parser's last error
// next to the text, so one malformed case shows up as a failure without stopping the loop over the
// remaining cases.
tessil::xml::DOM parse(const std::string& xml)
{
    tessil::xml::DOM dom;
    EXPECT_TRUE(dom.fromString(xml)) << dom.getLastError() << "\n" << xml;
    return dom;
}

// Builds the runs of spaces that several expected messages contain, so the counts stay readable
// instead of long literals. For example, blanks(3) gives "   ".
std::string blanks(std::size_t count)
{
    return std::string(count, ' ');
}

/// The form check's message, with its two runs of 49 blanks.
std::string functionFormMessage(const std::string& to)
{
    // For to = "a" the result is the form text, 49 blanks, the list of accepted forms, 49 more
    // blanks and then "to 'a'". This matches what the reader appends when a function attribute
    // fits none of the three forms.
    return "<function> should be of type 'simulation_time()'," + blanks(49) +
           "'trigger_counter([Modulo])' or 'received([Signal])' for <assignment>" + blanks(49) +
           "to '" + to + "'";
}

// Every case must make loadFromDOM return ERR_INVALID_ARG and add exactly its listed messages, in
// order, behind whatever the error list already held.
TEST(MapAssignmentFileTest, ReaderMessages)
{
    // Suffix shared by the messages of every case whose assignment targets "a".
    const std::string at_a = "to 'a'";
    struct Case {
        const char* xml;
        Errors messages;
    };
    // The cases walk through the reader's checks: a missing target (absent, empty, or emptied by a
    // repeated attribute), no kind given, two kinds at once, empty values, function texts of no
    // known form, and wrong argument counts. They also cover a transformation on anything but a
    // source path. A bare signal name as source counts as the latter, although with an empty
    // transformation it reads fine in the next test.
    const Case cases[] = {
        {R"(<assignment from="S.x" />)", {"Missing <to> attribute for an <assignment>"}},
        {R"(<assignment to="" constant="1" />)", {"Missing <to> attribute for an <assignment>"}},
        // An attribute written twice counts with its later value.
        {R"(<assignment to="a" to="" constant="1" />)",
         {"Missing <to> attribute for an <assignment>"}},
        {R"(<assignment to="a" transformation="p" />)",
         {"Missing <from>, <constant> or <function> attribute for <assignment> " + at_a}},
        {R"(<assignment to="a" from="S.x" constant="1" />)",
         {"<from> and <constant> attributes set at the same time for <assignment> " + at_a}},
        {R"(<assignment to="a" from="" function="" />)",
         {"<from> and <function> attributes set at the same time for <assignment> " + at_a}},
        {R"~(<assignment to="a" function="received(S)" constant="1" />)~",
         {"<function> and <constant> attributes set at the same time for <assignment> " + at_a}},
        // The messages quote `to` as written, blanks included.
        {R"(<assignment to=" a " from="" />)", {"<from> attribute empty for <assignment> to ' a '"}},
        {R"(<assignment to="a" constant="  " />)",
         {"<constant> attribute empty for <assignment>" + blanks(47) + at_a}},
        {R"(<assignment to="a" function="" />)",
         {"<function> attribute empty for <assignment>" + blanks(47) + at_a}},
        {R"~(<assignment to="a" function=" simulation_time()" />)~", {functionFormMessage("a")}},
        {R"(<assignment to="a" function="simulation_time" />)", {functionFormMessage("a")}},
        {R"~(<assignment to="a" function="received)S(" />)~", {functionFormMessage("a")}},
        {R"~(<assignment to="a" function="(received)" />)~", {functionFormMessage("a")}},
        {R"~(<assignment to="a" function="counter(5)" />)~", {functionFormMessage("a")}},
        {R"~(<assignment to="a" function="simulation_time(1)" />)~",
         {"<function> of type 'simulation_time()' takes no argument for <assignment>" +
          blanks(50) + at_a}},
        {R"~(<assignment to="a" function="simulation_time( )" />)~",
         {"<function> of type 'simulation_time()' takes no argument for <assignment>" +
          blanks(50) + at_a}},
        {R"~(<assignment to="a" function="received( )" />)~",
         {"<function> of type'received([Signal])' has no argument for <assignment>" + blanks(51) +
          at_a}},
        {R"(<assignment to="a" constant="1" transformation="p" />)",
         {"<transformation> is only accepted for connection for <assignment>" + blanks(46) +
          at_a}},
        {R"(<assignment to="a" from="S" transformation="p" />)",
         {"<transformation> is only accepted for connection for <assignment>" + blanks(46) +
          at_a}},
        {R"~(<assignment to="a" function="received(S)" transformation="p" />)~",
         {"<transformation> is only accepted for connection for <assignment>" + blanks(46) +
          at_a}},
    };
    for (const auto& c : cases) {
        // Seeded with one entry, so the check below proves the reader appends to the list rather
        // than replacing it.
        Errors errors = {"earlier"};
        // A fresh assignment per case keeps values from an earlier case out of this one.
        MapAssignment assignment;
        // The root of the parsed text is the assignment element itself, which is what loadFromDOM
        // reads.
        const auto result = assignment.loadFromDOM(parse(c.xml).getRoot(), errors);
        EXPECT_EQ(result.getErrorCode(), tessil::result::error_codes::ERR_INVALID_ARG) << c.xml;
        Errors expected = {"earlier"};
        // The expected list holds the seeded entry first, then the case's messages.
        expected.insert(expected.end(), c.messages.begin(), c.messages.end());
        EXPECT_EQ(errors, expected) << c.xml;
    }
}

// Valid texts must load without messages and equal an assignment built through the setters. This
// pins down trimming, ignored attributes and how function texts are split.
TEST(MapAssignmentFileTest, ReaderFillsOneKind)
{
    struct Case {
        const char* xml;
        MapAssignment expected;
    };
    // A generic lambda, so each case can pass its own setter. It starts from an assignment to `to`
    // and applies the setter, as the reader should have done.
    const auto make = [](const char* to, auto setter) {
        MapAssignment assignment(to);
        setter(assignment);
        return assignment;
    };
    // The pairs show that values are trimmed (" S.x.y " becomes "S.x.y") and unknown attributes
    // ignored. An empty transformation means none, and repeated attributes take the later value.
    // Function texts are matched by prefix with trailing text dropped: "simulation_time()tail" and
    // "received_late(S)" still load, and "trigger_counter( 0 )x)" gives modulo "0", which only the
    // target later refuses.
    const Case cases[] = {
        {R"(<assignment to=" a.b[1] " from=" S.x.y " transformation=" p " other="ignored" />)",
         make("a.b[1]", [](MapAssignment& a) {
             a.connect("S.x.y");
             a.setTransformation("p");
         })},
        {R"(<assignment to="a" from="S" transformation="" />)",
         make("a", [](MapAssignment& a) { a.connect("S"); })},
        // A blank source passes here; the target refuses it.
        {R"(<assignment to="a" from="   " />)", make("a", [](MapAssignment& a) { a.connect(""); })},
        {R"(<assignment to="a" constant=" -2.5 " />)",
         make("a", [](MapAssignment& a) { a.setConstant("-2.5"); })},
        {R"(<assignment to="" to="a" constant="x" constant=" 3 " />)",
         make("a", [](MapAssignment& a) { a.setConstant("3"); })},
        {R"~(<assignment to="a" function="simulation_time()tail" />)~",
         make("a", [](MapAssignment& a) { a.setSimulationTimeFunction(); })},
        {R"~(<assignment to="a" function="trigger_counter()" />)~",
         make("a", [](MapAssignment& a) { a.setTriggerCounterFunction(""); })},
        {R"~(<assignment to="a" function="trigger_counter( 0 )x)" />)~",
         make("a", [](MapAssignment& a) { a.setTriggerCounterFunction("0"); })},
        {R"~(<assignment to="a" function="received( S )" />)~",
         make("a", [](MapAssignment& a) { a.setReceivedFunction("S"); })},
        {R"~(<assignment to="a" function="received_late(S)" />)~",
         make("a", [](MapAssignment& a) { a.setReceivedFunction("S"); })},
    };
    // Each case starts with an empty error list, which must stay empty.
    for (const auto& c : cases) {
        Errors errors;
        MapAssignment assignment;
        EXPECT_TRUE(assignment.loadFromDOM(parse(c.xml).getRoot(), errors)) << c.xml;
        EXPECT_EQ(errors, Errors{}) << c.xml;
        // Compares through MapAssignment's own equality, so every field that operator looks at
        // must match the result of the setters.
        EXPECT_TRUE(assignment == c.expected) << c.xml;
    }
}

// Reading then writing puts `to` first, then the kind's own attributes, with transformation last.
// A trigger_counter with no modulo keeps its empty parentheses.
TEST(MapAssignmentFileTest, WriterPutsToFirstAndOnlyTheKindsAttributes)
{
    struct Case {
        const char* read;
        const char* written;
    };
    const Case cases[] = {
        {R"(<assignment transformation="p" from="S.x" to="a" />)",
         R"(<assignment to="a" from="S.x" transformation="p" />)"},
        {R"(<assignment from="S" to="a" />)", R"(<assignment to="a" from="S" />)"},
        {R"(<assignment constant="1e3" to="a" />)", R"(<assignment to="a" constant="1e3" />)"},
        {R"~(<assignment function="simulation_time()" to="a" />)~",
         R"~(<assignment to="a" function="simulation_time()" />)~"},
        {R"~(<assignment function="trigger_counter(7)" to="a" />)~",
         R"~(<assignment to="a" function="trigger_counter(7)" />)~"},
        {R"~(<assignment function="trigger_counter()" to="a" />)~",
         R"~(<assignment to="a" function="trigger_counter()" />)~"},
        {R"~(<assignment function="received(S)" to="a" />)~",
         R"~(<assignment to="a" function="received(S)" />)~"},
    };
    for (const auto& c : cases) {
        Errors errors;
        MapAssignment assignment;
        // An ASSERT inside the loop ends the whole test on the first unreadable case, since
        // writing an unloaded assignment would compare meaningless text.
        ASSERT_TRUE(assignment.loadFromDOM(parse(c.read).getRoot(), errors)) << c.read;
        tessil::xml::DOM dom;
        // The root of an empty DOM is handed to the writer, which names the element itself, as the
        // expected text shows.
        auto element = dom.getRoot();
        EXPECT_TRUE(assignment.writeToDOM(element));
        // toString puts the XML declaration on its own line and ends the text with a newline, so
        // both are part of the expected string.
        EXPECT_EQ(dom.toString(), std::string("<?xml version=\"1.0\"?>\n") + c.written + "\n")
            << c.read;
    }

    // Without source, constant or function only `to` is written.
    tessil::xml::DOM dom;
    auto element = dom.getRoot();
    MapAssignment("a").writeToDOM(element);
    EXPECT_EQ(dom.toString(), "<?xml version=\"1.0\"?>\n<assignment to=\"a\" />\n");
}

// The header texts carry blanks at their ends and there are two ddl elements. This lets the reader
// tests show that texts are kept untrimmed and that only the first ddl is taken.
const char* const full_header = R"(<header>
    <language_version>1.0</language_version>
    <author> someone </author>
    <date_creation>then</date_creation>
    <date_change>later</date_change>
    <description> text </description>
    <ddl>a.description</ddl>
    <ddl>ignored.description</ddl>
</header>)";

TEST(MapHeaderFileTest, ReaderTakesTheTextsAsTheyStand)
{
    MapHeader header;
    Errors errors;
    // errors is reused for the second load below, so it must still be empty after this one.
    ASSERT_TRUE(header.loadFromDOM(parse(full_header).getRoot(), errors));
    EXPECT_EQ(errors, Errors{});
    EXPECT_EQ(header.getLanguageVersion(), "1.0");
    EXPECT_EQ(header.getAuthor(), " someone ");
    EXPECT_EQ(header.getCreationDate(), "then");
    EXPECT_EQ(header.getChangeDate(), "later");
    EXPECT_EQ(header.getDescription(), " text ");
    // The second ddl element is dropped; only the first path is kept.
    EXPECT_EQ(header.getDdlPaths(), "a.description");

    // Reading a header without `ddl` clears the description files.
    std::string without_ddl = full_header;
    // Erases from the first ddl line to the end of the text, removing both ddl lines and the
    // closing tag, which the next line puts back.
    without_ddl.erase(without_ddl.find("    <ddl>"));
    without_ddl += "</header>";
    // Loading into the same header shows that the reader resets the paths instead of keeping the
    // ones from the first load.
    ASSERT_TRUE(header.loadFromDOM(parse(without_ddl).getRoot(), errors));
    EXPECT_EQ(header.getDdlPaths(), "");
}

// For each faulty header, the reader must fail with one message and leave untouched the author,
// version, description and the ddl paths set beforehand.
TEST(MapHeaderFileTest, FailedReadsLeaveTheHeaderAlone)
{
    struct Case {
        std::string xml;
        Errors messages;
    };
    std::string no_author = full_header;
    // Removes exactly the author line, its indentation and newline included, so only the missing
    // element differs.
    no_author.erase(no_author.find("    <author>"), std::string("    <author> someone </author>\n").size());
    std::string wrong_version = full_header;
    // Turns the first "1.0" into "1.01"; the reader then refuses minor version 1, as the message
    // says.
    wrong_version.replace(wrong_version.find("1.0"), 3, "1.01");
    const Case cases[] = {
        {no_author,
         {"Missing <language_version>, <author>, <date_creation>, <date_change> or <description> "
          "element in header"}},
        {wrong_version,
         {"DDL mapping, error converting <language_version> content 1.01, parsed minor version: "
          "1, is not 0. No other language version exists."}},
    };
    for (const auto& c : cases) {
        MapHeader header;
        // A non-default path, set before the copy, makes it visible if a failed read cleared the
        // paths, as a successful read without ddl does.
        header.setDdlPaths("old.description");
        const MapHeader before = header;
        Errors errors;
        EXPECT_EQ(header.loadFromDOM(parse(c.xml).getRoot(), errors).getErrorCode(),
                  tessil::result::error_codes::ERR_INVALID_ARG);
        EXPECT_EQ(errors, c.messages);
        EXPECT_EQ(header.getAuthor(), before.getAuthor());
        EXPECT_EQ(header.getLanguageVersion(), before.getLanguageVersion());
        EXPECT_EQ(header.getDdlPaths(), "old.description");
        EXPECT_EQ(header.getDescription(), before.getDescription());
    }
}

// writeToDOM stamps a new change date on the header in memory before writing, so the expected text
// is built from getChangeDate after the call.
TEST(MapHeaderFileTest, WriterStampsTheChangeDate)
{
    MapHeader header;
    Errors errors;
    ASSERT_TRUE(header.loadFromDOM(parse(full_header).getRoot(), errors));
    tessil::xml::DOM dom;
    auto element = dom.getRoot();
    EXPECT_TRUE(header.writeToDOM(element));
    EXPECT_NE(header.getChangeDate(), "later");
    // Elements come in a fixed order with four-space indentation, the texts stay untrimmed, and
    // only the one kept ddl path is written.
    EXPECT_EQ(dom.toString(), "<?xml version=\"1.0\"?>\n"
                              "<header>\n"
                              "    <language_version>1.0</language_version>\n"
                              "    <author> someone </author>\n"
                              "    <date_creation>then</date_creation>\n"
                              "    <date_change>" +
                                  header.getChangeDate() +
                                  "</date_change>\n"
                                  "    <description> text </description>\n"
                                  "    <ddl>a.description</ddl>\n"
                                  "</header>\n");

    // No `ddl` element without description files.
    header.setDdlPaths("");
    // A second DOM, so the check sees only what the writer produced with empty paths.
    tessil::xml::DOM without;
    auto root = without.getRoot();
    header.writeToDOM(root);
    EXPECT_TRUE(root.getChild("ddl").isNull());
    // The description element is still written, so only ddl depends on its content being empty.
    EXPECT_FALSE(root.getChild("description").isNull());
}

} // namespace
