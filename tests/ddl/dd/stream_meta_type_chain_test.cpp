// Long chains and cycles of stream meta type parents: every operation that
// follows a chain must cope with any length on the default stack, and a cycle
// is reported where it closes.

#include <ddl/dd/data_definition.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/dd_file.h>

#include "problem_printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ddl::dd;
using Problems = std::vector<Problem>;

constexpr size_t long_chain = 200000;

std::string memberName(size_t index)
{
    return "m" + std::to_string(index);
}

/// A plain model whose stream meta types m0 ... m(n-1) each name the one
/// before as parent; m0 names `root_parent`.
std::shared_ptr<datamodel::DataDefinition> chainModel(size_t length, const std::string& root_parent = {})
{
    auto model = std::make_shared<datamodel::DataDefinition>();
    for (size_t index = 0; index < length; ++index) {
        datamodel::StreamMetaType member(memberName(index), "1");
        member.setParent(index == 0 ? root_parent : memberName(index - 1));
        model->getStreamMetaTypes().add(member);
    }
    return model;
}

/// A plain model with the stream meta types given as (name, parent) pairs.
std::shared_ptr<datamodel::DataDefinition> modelOf(
    const std::vector<std::pair<std::string, std::string>>& members)
{
    auto model = std::make_shared<datamodel::DataDefinition>();
    for (const auto& member : members) {
        datamodel::StreamMetaType item(member.first, "1");
        item.setParent(member.second);
        model->getStreamMetaTypes().add(item);
    }
    return model;
}

std::string recursion(const std::string& name)
{
    return "StreamMetaType ('" + name + "'): Found a recursion! " + name + " uses " + name
           + "as parent in recursion somehow!";
}

std::string parentProblem(const std::string& name, const std::string& parent)
{
    return "StreamMetaType ('" + name + "'): The used parent '" + parent + "' has a problem";
}

TEST(StreamMetaTypeChainTest, LongChainValidatesWritesAndMerges)
{
    DataDefinition definition(chainModel(long_chain));
    EXPECT_TRUE(definition.isValid());
    EXPECT_TRUE(definition.getValidationProtocol().empty());

    // Merging the last member brings the whole chain along, root first.
    DataDefinition merged;
    merged.add(*definition.getStreamMetaTypes().get(memberName(long_chain - 1)), definition);
    ASSERT_EQ(merged.getStreamMetaTypes().getSize(), long_chain);
    EXPECT_EQ(merged.getStreamMetaTypes().begin()->second->getName(), memberName(0));
    EXPECT_TRUE(merged.isValid());

    const std::string written = DDString::toXMLString(merged);
    EXPECT_NE(written.find("parent=\"" + memberName(long_chain - 2) + "\""), std::string::npos);
}

TEST(StreamMetaTypeChainTest, LongChainReadsFromText)
{
    const DataDefinition definition = DDString::fromXMLString(
        DDString::toXMLString(DataDefinition(chainModel(long_chain))));
    EXPECT_EQ(definition.getStreamMetaTypes().getSize(), long_chain);
    EXPECT_TRUE(definition.isValid());
}

TEST(StreamMetaTypeChainTest, LongChainFollowsRemovalAndRename)
{
    DataDefinition definition(chainModel(long_chain));
    definition.getStreamMetaTypes().access(memberName(0))->setName("root");
    EXPECT_EQ(definition.getStreamMetaTypes().get(memberName(1))->getParent(), "root");
    EXPECT_TRUE(definition.isValid());

    definition.getStreamMetaTypes().remove("root");
    EXPECT_FALSE(definition.isValid());
    EXPECT_EQ(definition.getValidationProtocol().front(),
              (Problem{memberName(1),
                       "StreamMetaType ('" + memberName(1)
                           + "'): The parent stream meta type 'root' is not defined"}));
    // A whole check again walks the chain from every member without
    // exhausting the stack.
    EXPECT_NO_THROW(definition.validate(true));
    EXPECT_FALSE(definition.isValid());
}

TEST(StreamMetaTypeChainTest, LongChainWithMissingRootReportsEveryMember)
{
    DataDefinition definition(chainModel(long_chain, "absent"));
    const Problems problems = definition.getValidationProtocol();
    ASSERT_EQ(problems.size(), long_chain);
    EXPECT_EQ(problems.front().message,
              "StreamMetaType ('m0'): The parent stream meta type 'absent' is not defined");
    EXPECT_EQ(problems.back().message,
              parentProblem(memberName(long_chain - 1), memberName(long_chain - 2)));
}

TEST(StreamMetaTypeChainTest, CycleClosesAtTheMemberWhereTheCheckMeetsItAgain)
{
    // a -> b -> c -> a; the whole check meets the cycle last at c, from
    // where it walks the cycle round to c again.
    DataDefinition definition(modelOf({{"a", "c"}, {"b", "a"}, {"c", "b"}}));
    EXPECT_FALSE(definition.isValid(ValidationLevel::good_enough));
    EXPECT_EQ(definition.getValidationProtocol(),
              (Problems{{"c", recursion("c")},
                        {"a", parentProblem("a", "c")},
                        {"b", parentProblem("b", "a")},
                        {"c", parentProblem("c", "b")}}));
}

TEST(StreamMetaTypeChainTest, TailIntoACycleEntersItWhereItDidBefore)
{
    // t2 -> t1 -> t0 -> a <-> b: each member of the tail is checked once,
    // yet the cycle closes at a, where the tail enters it, as when every
    // member is checked anew. The set of problems does not depend on that.
    DataDefinition definition(
        modelOf({{"a", "b"}, {"b", "a"}, {"t0", "a"}, {"t1", "t0"}, {"t2", "t1"}}));
    Problems problems = definition.getValidationProtocol();
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems.front(), (Problem{"a", recursion("a")}));
    size_t recursions = 0;
    for (const auto& problem : problems) {
        recursions += problem.message.find("Found a recursion!") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(recursions, 1u);
    EXPECT_EQ(problems.size(), 6u);
}

TEST(StreamMetaTypeChainTest, LongCycleIsReportedNotOverflowed)
{
    auto model = chainModel(long_chain, memberName(long_chain - 1));
    std::unique_ptr<DataDefinition> definition;
    ASSERT_NO_THROW(definition = std::make_unique<DataDefinition>(model));
    EXPECT_FALSE(definition->isValid(ValidationLevel::good_enough));
}

TEST(StreamMetaTypeChainTest, MergingACycleFailsWithTheMemberMetAgain)
{
    DataDefinition source(modelOf({{"a", "c"}, {"b", "a"}, {"c", "b"}}));
    DataDefinition target;
    try {
        target.add(*source.getStreamMetaTypes().get("a"), source);
        FAIL() << "a cycle was merged";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("recursion detected for StreamMetaType :a"),
                  std::string::npos)
            << error.what();
    }
    // Nothing stays marked as being added: the next merge of a sound chain
    // goes through.
    DataDefinition chain(chainModel(3));
    EXPECT_NO_THROW(target.add(*chain.getStreamMetaTypes().get("m2"), chain));
    EXPECT_EQ(target.getStreamMetaTypes().getSize(), 3u);
}

} // namespace
