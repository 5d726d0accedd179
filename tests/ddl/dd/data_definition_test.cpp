#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

using namespace ddl::dd;
using namespace ddl::dd::datamodel;

TEST(DataDefinitionTest, SmokeAddCopyRename)
{
    DataDefinition definition;
    EXPECT_TRUE(definition.isPristine());
    definition.getDataTypes().add(DataType("speed", 32));
    definition.getStructTypes().add(
        StructType("s", "1", {}, "", Version::version_4_1, {StructType::Element("a", "speed")}));
    definition.getEnumTypes().add(EnumType("e", "speed", {KeyValuePair("one", "1")}));
    definition.getStreams().add(Stream("st", "s", "", {Stream::Struct("x", "s")}));
    EXPECT_FALSE(definition.isPristine());
    DataDefinition copy(definition);
    copy.getStructTypes().access("s")->setName("t");
    EXPECT_TRUE(definition.getStructTypes().contains("s"));
    EXPECT_TRUE(copy.getStructTypes().contains("t"));
    EXPECT_THROW(copy.getDataTypes().access("speed")->setName("t"), Error);
    DataDefinition moved(std::move(copy));
    EXPECT_TRUE(moved.getStructTypes().get("t")->getElements().contains("a"));
}
