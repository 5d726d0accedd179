// The document finds its sources, targets and transformations by name
// through an index; every change of the lists must keep that index right.

#include "map_document_fixture.h"

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>

#include <tessil/xml/dom.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapSource;
using ddl::mapping::MapTarget;
using ddl_test::connection;
namespace codes = tessil::result::error_codes;

namespace {

/// Sources A, B, C and targets T, U (type tSig unless said), with one
/// assignment per target so that renaming a source has references to follow.
class MapNameIndexTest : public ddl_test::MapDocumentTest {
protected:
    void SetUp() override
    {
        addSources({"A", "B"});
        ASSERT_TRUE(config.addSource("C", "tInner"));
        addTargets({"T", "U"});
        ASSERT_TRUE(target("T").addAssignment(connection("a", "B.a")));
        ASSERT_TRUE(target("U").addAssignment(connection("b", "C.x")));
    }

    /// The signal of that name is the one at `position` of its list in
    /// `document`, so a pointer into another document's list fails.
    static void expectSource(const MapConfiguration& document, const std::string& name,
                             std::size_t position)
    {
        const MapSource* found = document.getSource(name);
        ASSERT_LT(position, document.getSourceList().size()) << name;
        EXPECT_EQ(found, &document.getSourceList()[position]) << name;
    }
    static void expectTarget(const MapConfiguration& document, const std::string& name,
                             std::size_t position)
    {
        const MapTarget* found = document.getTarget(name);
        ASSERT_LT(position, document.getTargetList().size()) << name;
        EXPECT_EQ(found, &document.getTargetList()[position]) << name;
    }
    static void expectNoSignal(const MapConfiguration& document, const std::string& name)
    {
        EXPECT_EQ(document.getSource(name), nullptr) << name;
        EXPECT_EQ(document.getTarget(name), nullptr) << name;
    }
};

tessil::xml::DOM parse(const std::string& xml)
{
    tessil::xml::DOM dom;
    EXPECT_TRUE(dom.fromString(xml)) << dom.getLastError();
    return dom;
}

/// A mapping file with the given sources (type tSig) and no targets.
std::string fileWithSources(const std::vector<std::string>& names)
{
    std::string xml = "<mapping><header><language_version>1.00</language_version>"
                      "<author>a</author><date_creation>d</date_creation>"
                      "<date_change>d</date_change><description>x</description></header>"
                      "<sources>";
    for (const std::string& name : names) {
        xml += "<source name=\"" + name + "\" type=\"tSig\"/>";
    }
    return xml + "</sources><targets/><transformations/></mapping>";
}

} // namespace

TEST_F(MapNameIndexTest, RenamesRemovalsAndReAddsOfSignals)
{
    // Renamed: found by the new name, not by the old one; the old name is
    // free again and the new one taken.
    ASSERT_TRUE(config.getSource("B")->setName("B2"));
    expectSource(config, "B2", 1);
    expectNoSignal(config, "B");
    EXPECT_EQ(target("T").getAssignmentList().front().getSource(), "B2");
    EXPECT_TRUE(config.checkSignalName("B"));
    EXPECT_EQ(config.checkSignalName("B2").getErrorCode(), codes::ERR_INVALID_ARG);

    ASSERT_TRUE(config.getTarget("T")->setName("T2"));
    expectTarget(config, "T2", 0);
    expectNoSignal(config, "T");

    // A source may take a target's old name and the other way round.
    ASSERT_TRUE(config.addSource("T", "tOther"));
    expectSource(config, "T", 3);
    EXPECT_EQ(config.getTarget("T"), nullptr);
    ASSERT_TRUE(config.addTarget("B", "tSig"));
    expectTarget(config, "B", 2);
    EXPECT_EQ(config.getSource("B"), nullptr);

    // Removed: gone, and the signals behind it are found at their new
    // positions.
    ASSERT_TRUE(config.removeSource("A"));
    expectNoSignal(config, "A");
    expectSource(config, "B2", 0);
    expectSource(config, "C", 1);
    expectSource(config, "T", 2);
    ASSERT_TRUE(config.removeTarget("T2"));
    expectNoSignal(config, "T2");
    expectTarget(config, "U", 0);
    expectTarget(config, "B", 1);
    EXPECT_EQ(config.removeSource("A").getErrorCode(), codes::ERR_NOT_FOUND);
    EXPECT_EQ(config.removeTarget("T2").getErrorCode(), codes::ERR_NOT_FOUND);

    // Added again: found at the end, with the new type.
    ASSERT_TRUE(config.addSource("A", "tInner"));
    expectSource(config, "A", 3);
    EXPECT_EQ(config.getSource("A")->getType(), "tInner");
    ASSERT_TRUE(config.addTarget("T2", "tOther"));
    expectTarget(config, "T2", 2);
    EXPECT_EQ(config.getTarget("T2")->getType(), "tOther");

    // Renamed back and forth; a refused rename keeps the name.
    EXPECT_EQ(config.getSource("B2")->setName("B").getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(config.getSource("B"), nullptr);
    ASSERT_TRUE(config.getSource("B2")->setName("B3"));
    ASSERT_TRUE(config.getSource("B3")->setName("B2"));
    expectSource(config, "B2", 0);
    EXPECT_EQ(config.getSource("B3"), nullptr);
}

TEST_F(MapNameIndexTest, Transformations)
{
    ASSERT_TRUE(config.addTransformation("p", "polynomial"));
    ASSERT_TRUE(config.addTransformation("q", "polynomial"));
    ASSERT_TRUE(config.addTransformation("r", "polynomial"));
    EXPECT_EQ(config.getTransformation("q"), config.getTransformationList()[1]);
    ASSERT_TRUE(config.removeTransformation("p"));
    EXPECT_EQ(config.getTransformation("p"), nullptr);
    EXPECT_EQ(config.getTransformation("q"), config.getTransformationList()[0]);
    EXPECT_EQ(config.getTransformation("r"), config.getTransformationList()[1]);
    ASSERT_TRUE(config.addTransformation("p", "polynomial"));
    EXPECT_EQ(config.getTransformation("p"), config.getTransformationList()[2]);
    EXPECT_EQ(config.removeTransformation("x").getErrorCode(), codes::ERR_NOT_FOUND);
}

TEST_F(MapNameIndexTest, CopiesMovesAndSwapsFindTheirOwnSignals)
{
    ASSERT_TRUE(config.addTransformation("p", "polynomial"));
    MapConfiguration copy(config);
    expectSource(copy, "B", 1);
    expectTarget(copy, "U", 1);
    EXPECT_EQ(copy.getTransformation("p"), copy.getTransformationList()[0]);

    // Changing the copy leaves the original's index alone, and back.
    ASSERT_TRUE(copy.removeSource("A"));
    ASSERT_TRUE(copy.getSource("B")->setName("Z"));
    expectSource(copy, "Z", 0);
    expectSource(config, "A", 0);
    expectSource(config, "B", 1);
    EXPECT_EQ(config.getSource("Z"), nullptr);

    MapConfiguration assigned;
    assigned = copy;
    expectSource(assigned, "Z", 0);
    expectNoSignal(assigned, "B");

    MapConfiguration moved(std::move(copy));
    expectSource(moved, "Z", 0);
    expectSource(moved, "C", 1);
    expectNoSignal(copy, "Z");  // NOLINT(bugprone-use-after-move): left empty
    EXPECT_EQ(copy.getTransformation("p"), nullptr);

    MapConfiguration move_assigned;
    move_assigned = std::move(moved);
    expectSource(move_assigned, "Z", 0);
    expectNoSignal(moved, "Z");  // NOLINT(bugprone-use-after-move): left empty

    config.swap(move_assigned);
    expectSource(config, "Z", 0);
    expectNoSignal(config, "A");
    expectSource(move_assigned, "A", 0);
    expectSource(move_assigned, "B", 1);
    expectNoSignal(move_assigned, "Z");

    config.reset();
    expectNoSignal(config, "Z");
    EXPECT_EQ(config.getTransformation("p"), nullptr);
}

TEST_F(MapNameIndexTest, LoadsReplaceTheIndexOnlyWhenTheyTakeTheFileOver)
{
    // A refused file (a source named twice) leaves the document and its
    // index as they were.
    EXPECT_EQ(config.loadFromDOM(parse(fileWithSources({"X", "X"})), MapConfiguration::load_replace)
                  .getErrorCode(),
              codes::ERR_FAILED);
    expectSource(config, "A", 0);
    expectSource(config, "C", 2);
    EXPECT_EQ(config.getSource("X"), nullptr);

    ASSERT_TRUE(config.loadFromDOM(parse(fileWithSources({"X", "A"})),
                                   MapConfiguration::load_replace));
    expectSource(config, "X", 0);
    expectSource(config, "A", 1);
    expectNoSignal(config, "B");
    expectNoSignal(config, "T");
}

TEST_F(MapNameIndexTest, MergesAddBehindTheOldSignals)
{
    ASSERT_TRUE(config.loadFromDOM(parse(fileWithSources({"B", "Y", "X"})),
                                   MapConfiguration::load_merge));
    expectSource(config, "A", 0);
    expectSource(config, "C", 2);
    expectSource(config, "Y", 3);
    expectSource(config, "X", 4);

    MapConfiguration other(description);
    ASSERT_TRUE(other.addSource("W", "tSig"));
    ASSERT_TRUE(other.addTarget("V", "tSig"));
    ASSERT_TRUE(other.addTransformation("p", "polynomial"));
    ASSERT_TRUE(config.merge(other));
    expectSource(config, "W", 5);
    expectTarget(config, "V", 2);
    EXPECT_EQ(config.getTransformation("p"), config.getTransformationList()[0]);

    // A refused merge leaves the index as it was.
    MapConfiguration clash(description);
    ASSERT_TRUE(clash.addSource("Q", "tSig"));
    ASSERT_TRUE(clash.addSource("A", "tOther"));
    EXPECT_FALSE(config.merge(clash));
    EXPECT_EQ(config.getSource("Q"), nullptr);
    expectSource(config, "W", 5);
}
