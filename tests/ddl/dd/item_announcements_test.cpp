// What every setter of the model items announces, as the watchers of a plain
// data definition hear it: one row per setter call, changed and unchanged.

#include "definition_recorder.h"

#include <ddl/dd/dd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ddl_model_test {
namespace {

using ddl::dd::ArraySize;
using ddl::dd::ByteOrder;
using ddl::dd::OptionalSize;
using ddl::dd::Version;

/// One item of every kind, with known values.
std::unique_ptr<DataDefinition> makeDefinition()
{
    // Builds a fresh definition with one item of each kind. The values given here are the stored
    // values that the "same ..." cases set again later. For example, data type "dt" has bit size
    // 32, description "d", unit "Metre", min "0" and max "9".
    auto definition = std::make_unique<DataDefinition>();
    definition->getHeader()->setAuthor("me");
    definition->getHeader()->getExtDeclarations().add(KeyValuePair("key", "value"));
    definition->getBaseUnits().add(BaseUnit("Metre", "m", "length"));
    definition->getUnitPrefixes().add(UnitPrefix("kilo", "k", 3));
    // Unit "speed" starts with one reference: Metre with power 1 and no prefix. The removal cases
    // match against it.
    definition->getUnits().add(Unit("speed", "1", "1", "0", {Unit::RefUnit("Metre", 1, "")}));
    definition->getDataTypes().add(DataType("dt", 32, "d", OptionalSize(1), "Metre", "0", "9"));
    definition->getEnumTypes().add(
        EnumType("en", "dt", {KeyValuePair("one", "1"), KeyValuePair("two", "2")}));
    // Element "a" starts with byte position 0 from its serialized info. Element "b" exists so that
    // renaming "a" to "b" can be refused.
    definition->getStructTypes().add(
        StructType("st", "1", OptionalSize(4), "c", Version::version_4_1,
                   {StructType::Element("a", "dt", {}, StructType::SerializedInfo({0})),
                    StructType::Element("b", "dt")}));
    definition->getStreamMetaTypes().add(
        StreamMetaType("smt", "1", "", {KeyValuePair("p", "tUInt8")}));
    // Stream struct "x" starts at byte position 0, and "y" exists as a taken name for the refused
    // rename.
    definition->getStreams().add(
        Stream("str", "st", "d", {Stream::Struct("x", "st", OptionalSize(0)), Stream::Struct("y", "st")}));
    return definition;
}

// One row of a table test. The what field labels a failure, action changes a fresh definition, and
// expected lists the announcements in order.
struct Case {
    const char* what;
    std::function<void(DataDefinition&)> action;
    std::vector<Announcement> expected;
};

// Each helper looks the item up by its original name in the live definition. Setters therefore act
// on the stored item, and the definition's watchers hear the change.
std::shared_ptr<DataType> dataType(DataDefinition& d)
{
    return d.getDataTypes().access("dt");
}
std::shared_ptr<EnumType> enumType(DataDefinition& d)
{
    return d.getEnumTypes().access("en");
}
std::shared_ptr<StructType> structType(DataDefinition& d)
{
    return d.getStructTypes().access("st");
}
std::shared_ptr<StructType::Element> element(DataDefinition& d)
{
    return structType(d)->getElements().access("a");
}
std::shared_ptr<StreamMetaType> streamMetaType(DataDefinition& d)
{
    return d.getStreamMetaTypes().access("smt");
}
std::shared_ptr<Stream> stream(DataDefinition& d)
{
    return d.getStreams().access("str");
}
std::shared_ptr<Stream::Struct> streamStruct(DataDefinition& d)
{
    return stream(d)->getStructs().access("x");
}

// Each case gets its own definition and recorder, so no case sees another case's changes or rows.
void runCases(const std::vector<Case>& cases)
{
    for (const auto& c : cases) {
        auto definition = makeDefinition();
        // Created only after makeDefinition, so the setup's own additions are not recorded.
        // Declared after the definition, so it is destroyed, and detaches, before the definition
        // goes.
        DefinitionRecorder recorder(*definition);
        c.action(*definition);
        // The case label is streamed into the failure message to show which row of the table
        // failed.
        EXPECT_EQ(recorder.announcements, c.expected) << c.what;
    }
}

TEST(ItemAnnouncementsTest, DataType)
{
    // For most data type attributes, setting a different value gives one code 0 row naming the
    // attribute, and setting the stored value again gives none. A rename gives code 3 under the
    // new name with the old name as info, then code 0 for "name". Adding an item gives code 2 with
    // its name as both subject and info.
    runCases({
        {"bit size", [](DataDefinition& d) { dataType(d)->setBitSize(8); },
         {{"data_type", 0, "dt", "bit_size"}}},
        {"same bit size", [](DataDefinition& d) { dataType(d)->setBitSize(32); }, {}},
        {"description", [](DataDefinition& d) { dataType(d)->setDescription("x"); },
         {{"data_type", 0, "dt", "description"}}},
        {"same description", [](DataDefinition& d) { dataType(d)->setDescription("d"); }, {}},
        {"same array size", [](DataDefinition& d) { dataType(d)->setArraySize(OptionalSize(1)); },
         {{"data_type", 0, "dt", "array_size"}}},
        {"empty array size", [](DataDefinition& d) { dataType(d)->setArraySize(OptionalSize()); }, {}},
        {"unit name", [](DataDefinition& d) { dataType(d)->setUnitName("x"); },
         {{"data_type", 0, "dt", "unit_name"}}},
        {"same unit name", [](DataDefinition& d) { dataType(d)->setUnitName("Metre"); }, {}},
        {"min", [](DataDefinition& d) { dataType(d)->setMin("1"); }, {{"data_type", 0, "dt", "min"}}},
        {"same min", [](DataDefinition& d) { dataType(d)->setMin("0"); }, {}},
        {"max", [](DataDefinition& d) { dataType(d)->setMax("1"); }, {{"data_type", 0, "dt", "max"}}},
        {"same max", [](DataDefinition& d) { dataType(d)->setMax("9"); }, {}},
        {"name", [](DataDefinition& d) { dataType(d)->setName("dt2"); },
         {{"data_type", 3, "dt2", "dt"}, {"data_type", 0, "dt2", "name"}}},
        {"same name", [](DataDefinition& d) { dataType(d)->setName("dt"); }, {}},
        {"added", [](DataDefinition& d) { d.getDataTypes().add(DataType("new", 8)); },
         {{"data_type", 2, "new", "new"}}},
    });
}

TEST(ItemAnnouncementsTest, EnumType)
{
    // Changes to enumeration elements are announced on the enum type's subject, under the enum's
    // name. Adding an element gives code 4 with the element name, and a value change gives 6 with
    // the attribute. A rename gives 7 with the old element name, then 6 with "name", and a removal
    // gives 5 with the name. Setting an element's stored value again gives nothing.
    runCases({
        {"data type name", [](DataDefinition& d) { enumType(d)->setDataTypeName("x"); },
         {{"enum_type", 0, "en", "data_type_name"}}},
        {"same data type name", [](DataDefinition& d) { enumType(d)->setDataTypeName("dt"); }, {}},
        {"name", [](DataDefinition& d) { enumType(d)->setName("en2"); },
         {{"enum_type", 3, "en2", "en"}, {"enum_type", 0, "en2", "name"}}},
        {"element added", [](DataDefinition& d) { enumType(d)->getElements().add(KeyValuePair("three", "3")); },
         {{"enum_type", 4, "en", "three"}}},
        {"element value", [](DataDefinition& d) { enumType(d)->getElements().access("one")->setValue("5"); },
         {{"enum_type", 6, "en", "value"}}},
        {"same element value",
         [](DataDefinition& d) { enumType(d)->getElements().access("one")->setValue("1"); }, {}},
        {"element renamed",
         [](DataDefinition& d) { enumType(d)->getElements().access("one")->setName("uno"); },
         {{"enum_type", 7, "en", "one"}, {"enum_type", 6, "en", "name"}}},
        {"element removed", [](DataDefinition& d) { enumType(d)->getElements().remove("one"); },
         {{"enum_type", 5, "en", "one"}}},
    });
}

TEST(ItemAnnouncementsTest, StructTypeAndElements)
{
    // Element setters announce on the struct type's subject with code 6 and the attribute name as
    // info. Passing true as the second argument to setBytePos or setBitPos gives no row at all.
    // Renaming an element to its own name gives none either, like setting a stored value again.
    runCases({
        {"version", [](DataDefinition& d) { structType(d)->setVersion("2"); },
         {{"struct_type", 0, "st", "version"}}},
        {"same version", [](DataDefinition& d) { structType(d)->setVersion("1"); }, {}},
        {"comment", [](DataDefinition& d) { structType(d)->setComment("x"); },
         {{"struct_type", 0, "st", "comment"}}},
        {"same comment", [](DataDefinition& d) { structType(d)->setComment("c"); }, {}},
        {"language version", [](DataDefinition& d) { structType(d)->setLanguageVersion(Version::version_3_0); },
         {{"struct_type", 0, "st", "language_version"}}},
        {"same language version",
         [](DataDefinition& d) { structType(d)->setLanguageVersion(Version::version_4_1); }, {}},
        {"alignment", [](DataDefinition& d) { structType(d)->setAlignment(OptionalSize()); },
         {{"struct_type", 0, "st", "alignment"}}},
        {"same alignment", [](DataDefinition& d) { structType(d)->setAlignment(OptionalSize(4)); }, {}},
        {"name", [](DataDefinition& d) { structType(d)->setName("st2"); },
         {{"struct_type", 3, "st2", "st"}, {"struct_type", 0, "st2", "name"}}},
        {"element added",
         [](DataDefinition& d) { structType(d)->getElements().add(StructType::Element("c", "dt")); },
         {{"struct_type", 4, "st", "c"}}},
        {"element type name", [](DataDefinition& d) { element(d)->setTypeName("x"); },
         {{"struct_type", 6, "st", "type_name"}}},
        {"same element type name", [](DataDefinition& d) { element(d)->setTypeName("dt"); }, {}},
        {"element description", [](DataDefinition& d) { element(d)->setDescription("x"); },
         {{"struct_type", 6, "st", "description"}}},
        {"element unit name", [](DataDefinition& d) { element(d)->setUnitName("x"); },
         {{"struct_type", 6, "st", "unit_name"}}},
        {"element comment", [](DataDefinition& d) { element(d)->setComment("x"); },
         {{"struct_type", 6, "st", "comment"}}},
        {"element array size", [](DataDefinition& d) { element(d)->setArraySize(ArraySize(2)); },
         {{"struct_type", 6, "st", "array_size"}}},
        {"same element array size", [](DataDefinition& d) { element(d)->setArraySize(ArraySize(1)); }, {}},
        {"element value", [](DataDefinition& d) { element(d)->setValue("x"); },
         {{"struct_type", 6, "st", "value"}}},
        {"element min", [](DataDefinition& d) { element(d)->setMin("x"); }, {{"struct_type", 6, "st", "min"}}},
        {"element max", [](DataDefinition& d) { element(d)->setMax("x"); }, {{"struct_type", 6, "st", "max"}}},
        {"element default", [](DataDefinition& d) { element(d)->setDefault("x"); },
         {{"struct_type", 6, "st", "default"}}},
        {"element scale", [](DataDefinition& d) { element(d)->setScale("x"); },
         {{"struct_type", 6, "st", "scale"}}},
        {"element offset", [](DataDefinition& d) { element(d)->setOffset("x"); },
         {{"struct_type", 6, "st", "offset"}}},
        {"element byte position", [](DataDefinition& d) { element(d)->setBytePos(OptionalSize(2)); },
         {{"struct_type", 6, "st", "byte_pos"}}},
        {"same element byte position", [](DataDefinition& d) { element(d)->setBytePos(OptionalSize(0)); }, {}},
        {"suppressed element byte position",
         [](DataDefinition& d) { element(d)->setBytePos(OptionalSize(2), true); }, {}},
        {"element bit position", [](DataDefinition& d) { element(d)->setBitPos(OptionalSize(1)); },
         {{"struct_type", 6, "st", "bit_pos"}}},
        {"suppressed element bit position",
         [](DataDefinition& d) { element(d)->setBitPos(OptionalSize(1), true); }, {}},
        {"element bit count", [](DataDefinition& d) { element(d)->setNumBits(OptionalSize(3)); },
         {{"struct_type", 6, "st", "num_bits"}}},
        {"element byte order", [](DataDefinition& d) { element(d)->setByteOrder(ByteOrder::big_endian); },
         {{"struct_type", 6, "st", "byte_order"}}},
        {"same element byte order",
         [](DataDefinition& d) { element(d)->setByteOrder(ByteOrder::little_endian); }, {}},
        {"element alignment", [](DataDefinition& d) { element(d)->setAlignment(8); },
         {{"struct_type", 6, "st", "alignment"}}},
        {"same element alignment", [](DataDefinition& d) { element(d)->setAlignment(255); }, {}},
        {"element renamed", [](DataDefinition& d) { element(d)->setName("z"); },
         {{"struct_type", 7, "st", "a"}, {"struct_type", 6, "st", "name"}}},
        {"element given its own name", [](DataDefinition& d) { element(d)->setName("a"); }, {}},
    });
}

TEST(ItemAnnouncementsTest, StreamMetaTypeAndStream)
{
    // Stream meta types and their properties follow the struct pattern, with codes 0, 3, 6 and 7.
    // For a stream and its structs, the table expects a row even when the description, type name
    // or byte position is set to the stored value. Renaming to the current name still gives none.
    runCases({
        {"meta version", [](DataDefinition& d) { streamMetaType(d)->setVersion("2"); },
         {{"stream_meta_type", 0, "smt", "version"}}},
        {"same meta version", [](DataDefinition& d) { streamMetaType(d)->setVersion("1"); }, {}},
        {"meta parent", [](DataDefinition& d) { streamMetaType(d)->setParent("x"); },
         {{"stream_meta_type", 0, "smt", "parent"}}},
        {"same meta parent", [](DataDefinition& d) { streamMetaType(d)->setParent(""); }, {}},
        {"meta name", [](DataDefinition& d) { streamMetaType(d)->setName("m2"); },
         {{"stream_meta_type", 3, "m2", "smt"}, {"stream_meta_type", 0, "m2", "name"}}},
        {"property type",
         [](DataDefinition& d) { streamMetaType(d)->getProperties().access("p")->setType("tInt8"); },
         {{"stream_meta_type", 6, "smt", "type"}}},
        {"property renamed",
         [](DataDefinition& d) { streamMetaType(d)->getProperties().access("p")->setName("q"); },
         {{"stream_meta_type", 7, "smt", "p"}, {"stream_meta_type", 6, "smt", "name"}}},
        {"stream description", [](DataDefinition& d) { stream(d)->setDescription("x"); },
         {{"stream", 0, "str", "description"}}},
        {"same stream description", [](DataDefinition& d) { stream(d)->setDescription("d"); },
         {{"stream", 0, "str", "description"}}},
        {"same stream type name", [](DataDefinition& d) { stream(d)->setStreamTypeName("st"); },
         {{"stream", 0, "str", "stream_type_name"}}},
        {"stream name", [](DataDefinition& d) { stream(d)->setName("s2"); },
         {{"stream", 3, "s2", "str"}, {"stream", 0, "s2", "name"}}},
        {"same stream name", [](DataDefinition& d) { stream(d)->setName("str"); }, {}},
        {"struct added",
         [](DataDefinition& d) { stream(d)->getStructs().add(Stream::Struct("z", "st")); },
         {{"stream", 4, "str", "z"}}},
        {"same struct type name", [](DataDefinition& d) { streamStruct(d)->setTypeName("st"); },
         {{"stream", 6, "str", "type_name"}}},
        {"same struct byte position", [](DataDefinition& d) { streamStruct(d)->setBytePos(OptionalSize(0)); },
         {{"stream", 6, "str", "byte_pos"}}},
        {"struct renamed", [](DataDefinition& d) { streamStruct(d)->setName("w"); },
         {{"stream", 7, "str", "x"}, {"stream", 6, "str", "name"}}},
        {"struct given its own name", [](DataDefinition& d) { streamStruct(d)->setName("x"); }, {}},
    });
}

TEST(ItemAnnouncementsTest, Units)
{
    // Base unit, prefix and unit attribute setters are expected to announce even with the stored
    // value, while names are compared first. Reference units announce code 4 or 5 with "ref_unit"
    // as info. Removing Metre with power 7 and no prefix matches the stored Metre power 1
    // reference. Metre with prefix kilo matches nothing and gives no row.
    runCases({
        {"same symbol", [](DataDefinition& d) { d.getBaseUnits().access("Metre")->setSymbol("m"); },
         {{"base_unit", 0, "Metre", "symbol"}}},
        {"same base unit description",
         [](DataDefinition& d) { d.getBaseUnits().access("Metre")->setDescription("length"); },
         {{"base_unit", 0, "Metre", "description"}}},
        {"base unit name", [](DataDefinition& d) { d.getBaseUnits().access("Metre")->setName("Meter"); },
         {{"base_unit", 3, "Meter", "Metre"}, {"base_unit", 0, "Meter", "name"}}},
        {"same base unit name", [](DataDefinition& d) { d.getBaseUnits().access("Metre")->setName("Metre"); }, {}},
        {"same prefix symbol", [](DataDefinition& d) { d.getUnitPrefixes().access("kilo")->setSymbol("k"); },
         {{"unit_prefix", 0, "kilo", "symbol"}}},
        {"same prefix power", [](DataDefinition& d) { d.getUnitPrefixes().access("kilo")->setPower(3); },
         {{"unit_prefix", 0, "kilo", "power"}}},
        {"prefix name", [](DataDefinition& d) { d.getUnitPrefixes().access("kilo")->setName("k2"); },
         {{"unit_prefix", 3, "k2", "kilo"}, {"unit_prefix", 0, "k2", "name"}}},
        {"same prefix name", [](DataDefinition& d) { d.getUnitPrefixes().access("kilo")->setName("kilo"); }, {}},
        {"same numerator", [](DataDefinition& d) { d.getUnits().access("speed")->setNumerator("1"); },
         {{"unit", 0, "speed", "numerator"}}},
        {"same denominator", [](DataDefinition& d) { d.getUnits().access("speed")->setDenominator("1"); },
         {{"unit", 0, "speed", "denominator"}}},
        {"same offset", [](DataDefinition& d) { d.getUnits().access("speed")->setOffset("0"); },
         {{"unit", 0, "speed", "offset"}}},
        {"same unit name", [](DataDefinition& d) { d.getUnits().access("speed")->setName("speed"); }, {}},
        {"reference added",
         [](DataDefinition& d) { d.getUnits().access("speed")->addRefUnit(Unit::RefUnit("Second", -1, "")); },
         {{"unit", 4, "speed", "ref_unit"}}},
        {"reference removed",
         [](DataDefinition& d) { d.getUnits().access("speed")->removeRefUnit(Unit::RefUnit("Metre", 7, "")); },
         {{"unit", 5, "speed", "ref_unit"}}},
        {"absent reference removed",
         [](DataDefinition& d) { d.getUnits().access("speed")->removeRefUnit(Unit::RefUnit("Metre", 1, "kilo")); },
         {}},
    });
}

TEST(ItemAnnouncementsTest, Header)
{
    // Header rows carry an empty subject, and setVersion on the definition reaches the header's
    // subject as "version". Changing an extended declaration's key gives code 7 followed by code
    // 6, both with "key" as info.
    runCases({
        {"same author", [](DataDefinition& d) { d.getHeader()->setAuthor("me"); }, {{"header", 0, "", "author"}}},
        {"creation date", [](DataDefinition& d) { d.getHeader()->setDateCreation("x"); },
         {{"header", 0, "", "date_creation"}}},
        {"change date", [](DataDefinition& d) { d.getHeader()->setDateChange("x"); },
         {{"header", 0, "", "date_change"}}},
        {"description", [](DataDefinition& d) { d.getHeader()->setDescription("x"); },
         {{"header", 0, "", "description"}}},
        {"language version", [](DataDefinition& d) { d.getHeader()->setLanguageVersion(Version::version_3_0); },
         {{"header", 0, "", "version"}}},
        {"version through the definition", [](DataDefinition& d) { d.setVersion(Version::version_2_0); },
         {{"header", 0, "", "version"}}},
        {"declaration added",
         [](DataDefinition& d) { d.getHeader()->getExtDeclarations().add(KeyValuePair("k2", "v")); },
         {{"header", 4, "", "k2"}}},
        {"declaration value",
         [](DataDefinition& d) { d.getHeader()->getExtDeclarations().access("key")->setValue("v2"); },
         {{"header", 6, "", "value"}}},
        {"declaration key",
         [](DataDefinition& d) { d.getHeader()->getExtDeclarations().access("key")->setKey("k3"); },
         {{"header", 7, "", "key"}, {"header", 6, "", "key"}}},
        {"header assigned",
         [](DataDefinition& d) {
             // Replacing the whole header gives five code 0 rows: version, author, creation date,
             // change date and description, in that order. The new declaration list gives none.
             d.setHeader(Header(Version::version_4_0, "a", "b", "c", "d", {KeyValuePair("x", "y")}));
         },
         {{"header", 0, "", "version"},
          {"header", 0, "", "author"},
          {"header", 0, "", "date_creation"},
          {"header", 0, "", "date_change"},
          {"header", 0, "", "description"}}},
    });
}

// A refused rename must throw before anything is announced and must leave the old name in place.
TEST(ItemAnnouncementsTest, RefusedRenameAnnouncesNothingAndKeepsTheName)
{
    auto definition = makeDefinition();
    // Added before the recorder attaches, so these additions are not recorded. They provide the
    // taken names "en2" and "Second".
    definition->getEnumTypes().add(EnumType("en2", "dt"));
    definition->getBaseUnits().add(BaseUnit("Second", "s", "time"));
    DefinitionRecorder recorder(*definition);
    // "dt" is a data type: enumeration types share the name space.
    EXPECT_THROW(enumType(*definition)->setName("dt"), ddl::dd::Error);
    // Names taken within the item's own container.
    EXPECT_THROW(enumType(*definition)->setName("en2"), ddl::dd::Error);
    EXPECT_THROW(definition->getBaseUnits().access("Metre")->setName("Second"), ddl::dd::Error);
    EXPECT_THROW(element(*definition)->setName("b"), ddl::dd::Error);
    EXPECT_THROW(streamStruct(*definition)->setName("y"), ddl::dd::Error);
    // There is no row at all, so each name check runs before any announcement.
    EXPECT_TRUE(recorder.announcements.empty());
    EXPECT_EQ(enumType(*definition)->getName(), "en");
    EXPECT_EQ(definition->getBaseUnits().get("Metre")->getName(), "Metre");
    // The first element is still "a" after the refused rename to "b".
    EXPECT_EQ((*structType(*definition)->getElements().begin())->getName(), "a");
    EXPECT_EQ((*stream(*definition)->getStructs().begin())->getName(), "x");
}

TEST(ItemAnnouncementsTest, ItemsHeardDirectlyAnnounceOnTheirOwnSubjects)
{
    // Without a container, an item's own watchers hear model code 0 for an
    // attribute and 3 then 0 for a rename.
    struct Watcher : ModelObserverUtility<DataType, ModelEventCode> {
        // Records each event as "code:info" so the whole sequence compares as one vector.
        void modelChanged(ModelEventCode code, DataType&, const std::string& info) override
        {
            seen.push_back(std::to_string(code) + ":" + info);
        }
        std::vector<std::string> seen;
    } watcher;
    DataType data_type("dt", 8);
    // The cast selects DataType's subject base, so the watcher hears the item itself with no
    // container in between.
    static_cast<ModelSubjectUtility<DataType, ModelEventCode>&>(data_type).attachObserver(&watcher);
    data_type.setBitSize(16);
    data_type.setName("other");
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"0:bit_size", "3:dt", "0:name"}));

    // A copy takes no watchers along.
    DataType copy(data_type);
    copy.setBitSize(32);
    // Still three entries, since the copy's change reached no watcher.
    EXPECT_EQ(watcher.seen.size(), 3u);
}

} // namespace
} // namespace ddl_model_test
