// Signal names given by an edit must read back from the file as the same
// signal; a refused name changes nothing.

#include "map_document_fixture.h"

#include <ddl/mapping/map_signal_name.h>
#include <ddl/mapping/map_source.h>
#include <ddl/mapping/map_target.h>

#include <tessil/xml/dom.h>

namespace ddl_test {
namespace {

using ddl::mapping::MapConfiguration;

// A control character other than tab, line feed and carriage return (a paste
// brings them easily) makes a file that no conforming XML reader takes.
const char* const refused_names[] = {"", "A.B", "A[1]", "A]", "A B", " A", "A\t", "A\n", " A ", ".", "[]",
                                     "\x01N", "N\x1b[0m", "A\x7f\x1f", "A\xEF\xBF\xBF"};
const char* const accepted_names[] = {"A", "A_B", "a-b", "\xC3\x9C" "ber", "A:B", "A/B", "A\x7f"};

TEST(MapSignalNameTest, Validity)
{
    for (const char* name : refused_names) {
        EXPECT_FALSE(ddl::mapping::isValidSignalName(name)) << '"' << name << '"';
    }
    for (const char* name : accepted_names) {
        EXPECT_TRUE(ddl::mapping::isValidSignalName(name)) << name;
    }
    EXPECT_EQ(ddl::mapping::invalidSignalNameMessage("A.B"), "'A.B' is not a valid signal name");
    // A character that shows as nothing is named.
    EXPECT_EQ(ddl::mapping::invalidSignalNameMessage("\x01N"), "'<U+0001>N' is not a valid signal name");
}

using MapSignalNameEditTest = MapDocumentTest;

std::vector<std::string> refusal(const std::string& name)
{
    return {ddl::mapping::invalidSignalNameMessage(name)};
}

/// Sources and targets alike, with the name as it was given: a source would
/// trim its name, and a name with blanks at either end is refused, not
/// changed without a word.
TEST_F(MapSignalNameEditTest, AddRefusesWhatCannotBeReadBack)
{
    for (const char* name : refused_names) {
        EXPECT_EQ(config.addTarget(name, "tSig").getErrorCode(), codes::ERR_INVALID_ARG) << name;
        EXPECT_EQ(errors(), refusal(name));
        EXPECT_EQ(config.addSource(name, "tSig").getErrorCode(), codes::ERR_INVALID_ARG) << name;
        EXPECT_EQ(errors(), refusal(name));
    }
    EXPECT_TRUE(config.getTargetList().empty());
    EXPECT_TRUE(config.getSourceList().empty());
}

TEST_F(MapSignalNameEditTest, RenameRefusesWhatCannotBeReadBack)
{
    addSources({"S"});
    addTargets({"T"});
    ASSERT_TRUE(target("T").addAssignment(connection("a", "S.a")));
    for (const char* name : refused_names) {
        EXPECT_EQ(config.getSource("S")->setName(name).getErrorCode(), codes::ERR_INVALID_ARG) << name;
        EXPECT_EQ(errors(), refusal(name));
        EXPECT_EQ(target("T").setName(name).getErrorCode(), codes::ERR_INVALID_ARG) << name;
    }
    // Nothing changed: names, and the assignment's source.
    ASSERT_NE(config.getSource("S"), nullptr);
    EXPECT_EQ(target("T").getAssignmentList().front().getSource(), "S");
}

/// Every accepted name survives a save and a load.
TEST_F(MapSignalNameEditTest, AcceptedNamesReadBack)
{
    for (const char* name : accepted_names) {
        const std::string source = std::string("s") + name;
        const std::string target_name = std::string("t") + name;
        ASSERT_TRUE(config.addSource(source, "tSig")) << name;
        ASSERT_TRUE(config.addTarget(target_name, "tSig")) << name;
        ASSERT_TRUE(target(target_name).addAssignment(connection("a", source + ".a"))) << name;
    }
    tessil::xml::DOM dom;
    ASSERT_TRUE(config.writeToDOM(dom));
    MapConfiguration again(description);
    ASSERT_TRUE(again.loadFromDOM(dom, MapConfiguration::load_replace));
    EXPECT_EQ(again.getSourceList(), config.getSourceList());
    EXPECT_TRUE(again.getTargetList() == config.getTargetList());
}

} // namespace
} // namespace ddl_test
