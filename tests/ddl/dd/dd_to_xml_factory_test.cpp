/*
 * Tests the writer that turns a DataDefinition model into description XML, both as a string and as
 * a file, plainly or sorted. Helper functions build models: a full one that sets every optional
 * value, a lossy one that adds values the format cannot carry back, and an unsorted one that adds
 * items out of order. Written text is compared byte for byte with golden files under the test data
 * folder. Round trips through DDFromXMLFactory check what each language version keeps, and the
 * versioned-content helpers check what each version reports as left out. The last tests make
 * saving fail and check the thrown Error and the file left on disk.
 */
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>
#include <ddl/dd/versioned_content.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using ddl::dd::ArraySize;
using ddl::dd::ByteOrder;
using ddl::dd::DDFromXMLFactory;
using ddl::dd::DDToXMLFactory;
using ddl::dd::Error;
using ddl::dd::OptionalSize;
using ddl::dd::Version;
namespace dm = ddl::dd::datamodel;
using dm::DataDefinition;

// TEST_DATA_DIR comes from the build; all golden files named by the tests live in its description
// subfolder.
const std::string data_dir = std::string(TEST_DATA_DIR) + "/description/";

// Set UPDATE_GOLDEN=1 to rewrite the golden files from the current writer.
std::string readFile(const std::string& path)
{
    // Opened in binary mode so line endings are compared exactly as stored; a missing file gives
    // an empty string, so the comparison fails instead of throwing.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void expectGolden(const std::string& text, const std::string& golden_name)
{
    const std::string path = data_dir + golden_name;
    // Any value of the variable, even an empty one or "0", turns on rewriting, since only its
    // presence is checked.
    if (std::getenv("UPDATE_GOLDEN") != nullptr) {
        // The temporary stream is flushed and closed at the end of this statement, before readFile
        // opens the same path below; the comparison then passes against the new text.
        std::ofstream(path, std::ios::binary) << text;
    }
    // The golden name is printed with a failure, because several tests compare many files in one
    // loop.
    EXPECT_EQ(text, readFile(path)) << golden_name;
}

/// A fresh folder per test, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable array
        // rather than a string literal.
        char pattern[] = "/tmp/dd_to_xml_test_XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        m_path = pattern;
    }
    // Removes the folder and everything in it through the shell; the path is single-quoted so the
    // command sees it as one argument.
    ~TempFolder() { std::system(("rm -rf '" + m_path + "'").c_str()); }
    // Only joins the name onto the folder path; nothing is created until a test writes there.
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// Builds an element that sets only alignment, byte position, byte order and array size; both
// trailing SerializedInfo values and the nine values after the array size are left empty.
dm::StructType::Element makeElement(const std::string& name, const std::string& type,
                                    OptionalSize byte_pos, ByteOrder byte_order, size_t alignment,
                                    ArraySize array_size)
{
    return dm::StructType::Element(name, type, dm::StructType::DeserializedInfo(alignment),
                                   dm::StructType::SerializedInfo(byte_pos, byte_order, {}, {}),
                                   array_size, {}, {}, {}, {}, {}, {}, {}, {}, {});
}

/// One of every kind of item, with every optional value used somewhere.
DataDefinition makeFullModel(const Version& version)
{
    DataDefinition model(version);
    // The header is returned as a handle into the model, so the setters below change the model
    // itself.
    const auto header = model.getHeader();
    // The ampersand here and the quotes in the description below make the writer escape XML
    // characters, and the golden files show its escaping.
    header->setAuthor("author & co");
    header->setDateCreation("2020-01-01");
    header->setDateChange("2021-02-03");
    header->setDescription("a \"full\" model");
    header->getExtDeclarations().add(dm::KeyValuePair("key", "value"));

    model.getBaseUnits().add(dm::BaseUnit("Metre", "m", "length"));
    model.getUnitPrefixes().add(dm::UnitPrefix("kilo", "k", 3));
    // A negative power and a symbol shared with the Metre base unit are both written and read back
    // unchanged.
    model.getUnitPrefixes().add(dm::UnitPrefix("mili", "m", -3));
    model.getUnits().add(dm::Unit("speed", "1", "3.6", "0",
                                  {dm::Unit::RefUnit("Metre", 1, "kilo"),
                                   dm::Unit::RefUnit("Second", -1, "mili")}));

    // tUInt8 is the type that the enum and the stream meta type property below refer to by name.
    model.getDataTypes().add(dm::DataType("tUInt8", 8, "", {}, "", "0", "255", OptionalSize(1)));
    model.getDataTypes().add(
        dm::DataType("own", 12, "twelve bits", OptionalSize(2), "speed", "-5", "5", {}));

    model.getEnumTypes().add(dm::EnumType(
        "colour", "tUInt8", {dm::KeyValuePair("red", "1"), dm::KeyValuePair("green", "2")}));

    // This element fills all nine values and both optional serialized sizes that makeElement
    // leaves empty, so each written form appears once; tests later find it as the second element
    // of inner, so it must stay between count and dynamic.
    dm::StructType::Element full("full", "own",
                                 dm::StructType::DeserializedInfo(4),
                                 dm::StructType::SerializedInfo(OptionalSize(1), ByteOrder::big_endian,
                                                                OptionalSize(3), OptionalSize(12)),
                                 ArraySize(3), "described", "commented", "speed", "7", "-1", "1",
                                 "0", "0.5", "2");
    // The element dynamic takes its array size from the element named count, which makes it a
    // dynamic array; its alignment of 255 is the value the written-forms test looks for.
    model.getStructTypes().add(dm::StructType(
        "inner", "2", OptionalSize(4), "inner comment", Version(3, 0),
        {makeElement("count", "tUInt8", OptionalSize(0), ByteOrder::little_endian, 1, ArraySize(1)),
         full,
         makeElement("dynamic", "colour", OptionalSize(5), ByteOrder::little_endian, 255,
                     ArraySize(std::string("count")))}));
    // outer nests two inner structs, and the stream below uses outer as its type.
    model.getStructTypes().add(dm::StructType(
        "outer", "1", {}, "", Version(0, 0),
        {makeElement("inner", "inner", OptionalSize(0), ByteOrder::little_endian, 8, ArraySize(2))}));

    // This stream meta type is the versioned content that files before 4.0 cannot hold; a later
    // test adds a stream of type video.
    model.getStreamMetaTypes().add(
        dm::StreamMetaType("video", "1", "base", {dm::KeyValuePair("format", "tUInt8")}));
    model.getStreams().add(dm::Stream("stream", "outer", "a stream",
                                      {dm::Stream::Struct("first", "outer", OptionalSize(0))}));
    return model;
}

/// Adds values that the format writes in a form that reads back as another
/// value (or not at all): unset positions, an array size of 0, a byte order
/// without a text, a stream struct without a name.
DataDefinition withLossyValues(DataDefinition model)
{
    // The element unset has no byte position and an array size of 0, which are written as bytepos
    // 0 and arraysize 1; odd_order casts 3 to ByteOrder, which is written with an empty byteorder
    // text.
    model.getStructTypes().add(dm::StructType(
        "lossy", "1", {}, "", Version(0, 0),
        {makeElement("unset", "inner", {}, ByteOrder::little_endian, 8, ArraySize(0)),
         makeElement("odd_order", "tUInt8", OptionalSize(20), static_cast<ByteOrder>(3), 1,
                     ArraySize(2))}));
    // The stream struct has neither a name nor a position, so it is written without a name
    // attribute and with bytepos 0.
    model.getStreams().add(
        dm::Stream("lossy_stream", "lossy", "", {dm::Stream::Struct("", "inner", {})}));
    return model;
}

struct VersionCase {
    Version version;
    const char* suffix;
};

// Ordered from newest to oldest; each suffix forms the golden file names, for example
// "empty_4_1.description".
const VersionCase version_cases[] = {{Version(4, 1), "4_1"},
                                     {Version(4, 0), "4_0"},
                                     {Version(3, 0), "3_0"},
                                     {Version(2, 0), "2_0"},
                                     {Version(1, 1), "1_1"},
                                     {Version(1, 0), "1_0"}};

TEST(DDToXMLFactoryTest, EmptyModelOfEachVersion)
{
    // Even an empty model has a written form for each version, and any change to whitespace or
    // attribute order fails against the golden text.
    for (const auto& c : version_cases) {
        expectGolden(DDToXMLFactory::toXMLString(DataDefinition(c.version)),
                     std::string("empty_") + c.suffix + ".description");
    }
}

TEST(DDToXMLFactoryTest, FullModelOfEachVersion)
{
    // Each version's written form: data type names, limits, element forms,
    // values, dynamic arrays and the stream meta type section.
    for (const auto& c : version_cases) {
        // The lossy values are included so the golden files also show how unset and out-of-range
        // values are written.
        expectGolden(DDToXMLFactory::toXMLString(withLossyValues(makeFullModel(c.version))),
                     std::string("full_") + c.suffix + ".description");
    }
}

TEST(DDToXMLFactoryTest, FileHoldsTheSameTextAsTheString)
{
    const TempFolder folder;
    const DataDefinition model = makeFullModel(Version(4, 1));
    DDToXMLFactory::toXMLFile(model, folder.file("out.description"));
    // Both come from the same model, so the file writer may not add or drop any byte compared with
    // the string writer.
    EXPECT_EQ(readFile(folder.file("out.description")), DDToXMLFactory::toXMLString(model));
}

// Everything the model holds for a version comes back, also what the items'
// equality does not compare (descriptions, comments, defaults).
void expectSameModel(const DataDefinition& read, const DataDefinition& written)
{
    // The header is compared through operator== on the pointed-to objects; the lists use
    // EXPECT_TRUE because only their equality is used here.
    EXPECT_EQ(*read.getHeader(), *written.getHeader());
    EXPECT_TRUE(read.getBaseUnits() == written.getBaseUnits());
    EXPECT_TRUE(read.getUnitPrefixes() == written.getUnitPrefixes());
    EXPECT_TRUE(read.getUnits() == written.getUnits());
    EXPECT_TRUE(read.getDataTypes() == written.getDataTypes());
    EXPECT_TRUE(read.getEnumTypes() == written.getEnumTypes());
    EXPECT_TRUE(read.getStructTypes() == written.getStructTypes());
    EXPECT_TRUE(read.getStreams() == written.getStreams());
    EXPECT_EQ(read.getBaseUnits().get("Metre")->getDescription(), "length");
    EXPECT_EQ(read.getDataTypes().get("own")->getDescription(), "twelve bits");
    EXPECT_EQ(read.getStreams().get("stream")->getDescription(), "a stream");
    const auto inner = read.getStructTypes().get("inner");
    EXPECT_EQ(inner->getComment(), "inner comment");
    // Elements are held as pointers, hence the double dereference; std::next of begin takes the
    // second element in insertion order, which is full.
    const auto& full = **std::next(inner->getElements().begin());
    EXPECT_EQ(full.getDescription(), "described");
    EXPECT_EQ(full.getComment(), "commented");
}

TEST(DDToXMLFactoryTest, RoundTripOf41KeepsEverything)
{
    const DataDefinition written = makeFullModel(Version(4, 1));
    for (const bool strict : {false, true}) {
        // Passing Version(0, 0) leaves the version to the text, as the every-version test below
        // confirms by reading it back; both strict and lenient reading must give the same model.
        const DataDefinition read = DDFromXMLFactory::readFromXMLString(
            DDToXMLFactory::toXMLString(written), Version(0, 0), strict);
        expectSameModel(read, written);
        // Stream meta types are compared only here, because 4.1 is the one case in this test and
        // it holds them.
        EXPECT_TRUE(read.getStreamMetaTypes() == written.getStreamMetaTypes());
        const auto& full = **std::next(read.getStructTypes().get("inner")->getElements().begin());
        // The default, scale and minimum are checked one by one because item equality may not
        // compare them.
        EXPECT_EQ(full.getDefault(), "0");
        EXPECT_EQ(full.getScale(), "0.5");
        EXPECT_EQ(read.getDataTypes().get("own")->getMin(), "-5");
    }
}

TEST(DDToXMLFactoryTest, RoundTripOfEveryVersionRewritesTheSameText)
{
    // What a version cannot express is not written, so it does not come back;
    // what was written reads back to a model that writes the same text.
    for (const auto& c : version_cases) {
        // The lossy values are left out, since they read back as other values and would not
        // rewrite to the same text.
        const std::string text = DDToXMLFactory::toXMLString(makeFullModel(c.version));
        for (const bool strict : {false, true}) {
            const DataDefinition read =
                DDFromXMLFactory::readFromXMLString(text, Version(0, 0), strict);
            // The version read from the text matches the version the model was written with, so
            // the file carries it.
            EXPECT_EQ(read.getVersion(), c.version);
            // Writing, reading and writing again must reach a fixed point for every version and
            // for both reading modes.
            EXPECT_EQ(DDToXMLFactory::toXMLString(read), text) << c.suffix << " strict " << strict;
        }
    }
}

/// Every item of every kind of versioned content the model holds, as
/// "kind: item" lines: what a file of version 1.0, which holds none of it,
/// would leave out.
std::vector<std::string> versionedItems(DataDefinition model)
{
    // The model is a copy, so lowering its language version to 1.0 leaves the caller's model alone
    // and makes every versioned item count as left out.
    model.getHeader()->setLanguageVersion(Version(1, 0));
    std::vector<std::string> lines;
    for (const auto& left_out : ddl::dd::findContentLeftOut(model)) {
        for (const std::string& item : left_out.items) {
            lines.push_back(ddl::dd::getContentName(left_out.content) + ": " + item);
        }
    }
    // Sorted so that lists built in different orders can be compared with EXPECT_EQ.
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST(DDToXMLFactoryTest, WhatAVersionLeavesOutIsWhatItsFileLoses)
{
    // Told before a save, checked against what the file then holds: each
    // item is either said to be left out or read back, never both or neither.
    const std::vector<std::string> everything = versionedItems(makeFullModel(Version(4, 1)));
    // The count is tied to makeFullModel: adding or removing versioned content there changes this
    // number.
    ASSERT_EQ(everything.size(), 8u);
    for (const auto& c : version_cases) {
        const DataDefinition model = makeFullModel(c.version);
        std::vector<std::string> said;
        for (const auto& left_out : ddl::dd::findContentLeftOut(model)) {
            // Every content reported as left out must be one that the model's own version cannot
            // hold.
            EXPECT_FALSE(ddl::dd::isHeldBy(c.version, left_out.content)) << c.suffix;
            for (const std::string& item : left_out.items) {
                said.push_back(ddl::dd::getContentName(left_out.content) + ": " + item);
            }
        }
        // What survives a real write and read is listed with the same helper, so both lists use
        // the same "kind: item" form.
        const std::vector<std::string> kept = versionedItems(
            DDFromXMLFactory::readFromXMLString(DDToXMLFactory::toXMLString(model), Version(0, 0), false));
        std::vector<std::string> both = said;
        both.insert(both.end(), kept.begin(), kept.end());
        std::sort(both.begin(), both.end());
        // A duplicated item would show up as an extra entry and a lost item as a gap, so the
        // sorted union must equal the full list exactly.
        EXPECT_EQ(both, everything) << c.suffix;
    }
}

TEST(DDToXMLFactoryTest, VersionedContentTexts)
{
    struct Case {
        Version version;
        ddl::dd::VersionedContent content;
        const char* text;
    };
    const Case cases[] = {
        {Version(2, 0), ddl::dd::VersionedContent::element_limits,
         "language version 2.00 does not hold element limits (from 3.00 on)"},
        {Version(1, 1), ddl::dd::VersionedContent::dynamic_arrays,
         "language version 1.0+ does not hold dynamic arrays (from 2.00 on)"},
        {Version(3, 0), ddl::dd::VersionedContent::stream_meta_types,
         "language version 3.00 does not hold stream meta types (from 4.00 on)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ddl::dd::getNotHeldText(c.version, c.content), c.text);
    }
}

TEST(DDToXMLFactoryTest, StreamsOfALeftOutStreamMetaTypeAreNamed)
{
    for (const auto& c : version_cases) {
        DataDefinition model = makeFullModel(c.version);
        // camera refers to the stream meta type video, which files before 4.0 cannot hold; for
        // those versions the stream is named as left unresolved.
        model.getStreams().add(dm::Stream("camera", "video", "", {}));
        const std::vector<std::string> expected =
            c.version < Version(4, 0) ? std::vector<std::string>{"camera"} : std::vector<std::string>{};
        EXPECT_EQ(ddl::dd::findStreamsLeftUnresolved(model), expected) << c.suffix;
    }
}

TEST(DDToXMLFactoryTest, WrittenValueForms)
{
    // The searches below include newlines and a 16-space indent, so any change to the writer's
    // layout breaks them as well as the golden files.
    const std::string text = DDToXMLFactory::toXMLString(withLossyValues(makeFullModel(Version(4, 1))));
    // An unset byte position is written 0, an array size of 0 as 1.
    EXPECT_NE(text.find("<element name=\"unset\" type=\"inner\" arraysize=\"1\">\n"
                        "                <serialized bytepos=\"0\" byteorder=\"LE\" />"),
              std::string::npos);
    // A byte order without a text is written as an empty text; the invalid
    // alignment as 255.
    EXPECT_NE(text.find("<serialized bytepos=\"20\" byteorder=\"\" />"), std::string::npos);
    // This comes from the element dynamic, whose alignment is 255.
    EXPECT_NE(text.find("<deserialized alignment=\"255\" />"), std::string::npos);
    // A stream struct without a name has no "name"; an unset position is 0.
    EXPECT_NE(text.find("<struct type=\"inner\" bytepos=\"0\" />"), std::string::npos);
    // Before 2.0 a dynamic array size is written as its stored number, 1.
    const std::string old = DDToXMLFactory::toXMLString(makeFullModel(Version(1, 0)));
    // A 1.0 file has no stream meta type section at all.
    EXPECT_EQ(old.find("streammetatype"), std::string::npos);
    // In the 1.0 form the serialized and deserialized values are attributes of the element itself,
    // and the dynamic size is written as 1.
    EXPECT_NE(old.find("name=\"dynamic\" type=\"colour\" bytepos=\"5\" byteorder=\"LE\" "
                       "alignment=\"255\" arraysize=\"1\""),
              std::string::npos);
}

std::vector<std::string> attributeValues(const tessil::xml::DOM& dom, const std::string& query,
                                         const std::string& attribute)
{
    tessil::xml::DOMElementList found;
    // Matches come back in document order, which is what lets the tests compare attribute lists
    // with sorted expectations.
    dom.findNodes(query, found);
    std::vector<std::string> values;
    for (const auto& element : found) {
        values.push_back(element.getAttribute(attribute));
    }
    return values;
}

/// A model whose items are all added out of order.
DataDefinition makeUnsortedModel(const Version& version)
{
    DataDefinition model(version);
    for (const char* key : {"k2", "k3", "k1"}) {
        model.getHeader()->getExtDeclarations().add(dm::KeyValuePair(key, "v"));
    }
    // The uppercase C sorts before the lowercase names in byte order, so the ascending order is C,
    // a, b rather than alphabetical.
    for (const char* name : {"b", "C", "a"}) {
        model.getBaseUnits().add(dm::BaseUnit(name, "", ""));
        model.getUnitPrefixes().add(dm::UnitPrefix(name, name, 1));
        // Every meta type gets the same properties in the order p2, p1, p3, so their sorted order
        // is the same whichever type sits at an index.
        model.getStreamMetaTypes().add(dm::StreamMetaType(
            std::string("m") + name, "1", "",
            {dm::KeyValuePair("p2", "t"), dm::KeyValuePair("p1", "t"), dm::KeyValuePair("p3", "t")}));
    }
    for (const char* name : {"u2", "u1"}) {
        model.getUnits().add(dm::Unit(name, "1", "1", "0",
                                      {dm::Unit::RefUnit("b", 1, "x"), dm::Unit::RefUnit("a", 1, "x"),
                                       dm::Unit::RefUnit("c", 1, "x")}));
    }
    for (const char* name : {"d2", "d3", "d1"}) {
        model.getDataTypes().add(dm::DataType(name, 8, "", {}, "", "", "", {}));
    }
    for (const char* name : {"e2", "e1"}) {
        model.getEnumTypes().add(dm::EnumType(
            name, "d1", {dm::KeyValuePair("z", "1"), dm::KeyValuePair("y", "2"), dm::KeyValuePair("x", "3")}));
    }
    // Struct elements and stream structs are added as z then a, which the sorted writer must keep.
    for (const char* name : {"s2", "s1", "s3"}) {
        model.getStructTypes().add(dm::StructType(
            name, "1", {}, "", Version(0, 0),
            {makeElement("z", "d1", OptionalSize(0), ByteOrder::little_endian, 1, ArraySize(1)),
             makeElement("a", "d1", OptionalSize(1), ByteOrder::little_endian, 1, ArraySize(1))}));
        model.getStreams().add(dm::Stream(std::string("t") + name, name, "",
                                          {dm::Stream::Struct("z", name, {}),
                                           dm::Stream::Struct("a", name, {})}));
    }
    return model;
}

TEST(DDToXMLFactoryTest, SortedWriterBothWays)
{
    struct Query {
        const char* query;
        const char* attribute;
        std::vector<std::string> ascending;
        bool sorted;
    };
    const std::vector<Query> queries = {
        {"header/ext_declaration", "key", {"k1", "k2", "k3"}, true},
        {"units/baseunit", "name", {"C", "a", "b"}, true},
        {"units/prefixes", "name", {"C", "a", "b"}, true},
        {"units/unit", "name", {"u1", "u2"}, true},
        {"units/unit[1]/refUnit", "name", {"a", "b", "c"}, true},
        {"units/unit[2]/refUnit", "name", {"a", "b", "c"}, true},
        {"datatypes/datatype", "name", {"d1", "d2", "d3"}, true},
        {"enums/enum", "name", {"e1", "e2"}, true},
        {"enums/enum[1]/element", "name", {"x", "y", "z"}, true},
        {"enums/enum[2]/element", "name", {"x", "y", "z"}, true},
        {"structs/struct", "name", {"s1", "s2", "s3"}, true},
        {"streams/stream", "name", {"ts1", "ts2", "ts3"}, true},
        {"streammetatypes/streammetatype", "name", {"mC", "ma", "mb"}, true},
        {"streammetatypes/streammetatype[3]/property", "name", {"p1", "p2", "p3"}, true},
        // Struct elements and stream structs keep their own order.
        {"structs/struct[2]/element", "name", {"z", "a"}, false},
        {"streams/stream[2]/struct", "name", {"z", "a"}, false},
    };
    const TempFolder folder;
    const DataDefinition model = makeUnsortedModel(Version(4, 1));
    for (const bool descending : {false, true}) {
        const std::string path = folder.file(descending ? "down" : "up");
        // The third argument selects descending order; the same model is written both ways into
        // separate files.
        DDToXMLFactory::toXMLFileSorted(model, path, descending);
        tessil::xml::DOM dom;
        ASSERT_TRUE(dom.load(path));
        for (const auto& q : queries) {
            std::vector<std::string> expected = q.ascending;
            if (descending && q.sorted) {
                // Descending order is checked as the exact reverse of ascending, and only for
                // lists the writer sorts.
                expected.assign(q.ascending.rbegin(), q.ascending.rend());
            }
            EXPECT_EQ(attributeValues(dom, q.query, q.attribute), expected)
                << q.query << (descending ? " descending" : " ascending");
        }
    }
}

TEST(DDToXMLFactoryTest, SortedWriterKeepsOrReversesDataTypesNamedByType)
{
    // Before 3.0 data types carry their name in "type", so the sort by "name"
    // sees equal values: written order, or its exact reverse.
    const TempFolder folder;
    const DataDefinition model = makeUnsortedModel(Version(2, 0));
    DDToXMLFactory::toXMLFileSorted(model, folder.file("up"), false);
    DDToXMLFactory::toXMLFileSorted(model, folder.file("down"), true);
    tessil::xml::DOM up;
    tessil::xml::DOM down;
    ASSERT_TRUE(up.load(folder.file("up")));
    ASSERT_TRUE(down.load(folder.file("down")));
    // Ascending keeps the insertion order d2, d3, d1, so equal keys stay stable.
    EXPECT_EQ(attributeValues(up, "datatypes/datatype", "type"),
              (std::vector<std::string>{"d2", "d3", "d1"}));
    // Descending gives d1, d3, d2, which is the insertion order reversed; a stable downward sort
    // would have kept d2, d3, d1, so descending reverses the ascending result.
    EXPECT_EQ(attributeValues(down, "datatypes/datatype", "type"),
              (std::vector<std::string>{"d1", "d3", "d2"}));
}

TEST(DDToXMLFactoryTest, RewritingASortedFileGivesTheSameBytes)
{
    const TempFolder folder;
    DDToXMLFactory::toXMLFileSorted(makeUnsortedModel(Version(4, 1)), folder.file("first"), false);
    const std::string first = readFile(folder.file("first"));
    expectGolden(first, "sorted_4_1.description");

    const DataDefinition read = DDFromXMLFactory::readFromFile(folder.file("first"), false);
    // A second sort of an already sorted model must not move anything, so sorting is idempotent
    // down to the byte.
    DDToXMLFactory::toXMLFileSorted(read, folder.file("second"), false);
    EXPECT_EQ(readFile(folder.file("second")), first);
    // Read in file order, the unsorted writer gives the same bytes too.
    DDToXMLFactory::toXMLFile(read, folder.file("third"));
    // This holds only because the reader keeps items in file order, which is already sorted here.
    EXPECT_EQ(readFile(folder.file("third")), first);
}

TEST(DDToXMLFactoryTest, SaveIntoAMissingFolderThrows)
{
    const TempFolder folder;
    for (const bool sorted : {false, true}) {
        try {
            // A default-built model is enough, because the failure comes from the path: its
            // subfolder does not exist.
            const DataDefinition model;
            if (sorted) {
                DDToXMLFactory::toXMLFileSorted(model, folder.file("missing/x.description"), false);
            } else {
                DDToXMLFactory::toXMLFile(model, folder.file("missing/x.description"));
            }
            // FAIL returns from the test body rather than throwing, so reaching this line is
            // recorded as an error without entering the catch.
            FAIL() << "no exception";
        } catch (const Error& error) {
            EXPECT_STREQ(error.what(), "writeToFile(xml_filepath): Failed to save dom to file");
            // The problems name the file with the system's reason.
            ASSERT_EQ(error.problems().size(), 2u);
            EXPECT_EQ(error.problems()[1].item_name, folder.file("missing/x.description"));
            EXPECT_NE(error.problems()[1].message.find("No such file or directory"), std::string::npos)
                << error.problems()[1].message;
        }
    }
}

TEST(DDToXMLFactoryTest, FailedSaveLeavesTheOldFile)
{
    const TempFolder folder;
    const std::string path = folder.file("kept.description");
    // An empty model gives a small old file whose bytes must survive the failed save below.
    DDToXMLFactory::toXMLFile(DataDefinition(), path);
    const std::string old_text = readFile(path);

    // A file size limit below the new document makes the write fail midway,
    // also for a user who may write everywhere.
    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which kills the process by default; ignoring it
    // makes the write return an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    // The limit is the old file's size plus 16 bytes, enough for the empty model's text but well
    // short of the full 4.1 model.
    small.rlim_cur = old_text.size() + 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool thrown = false;
    try {
        DDToXMLFactory::toXMLFile(makeFullModel(Version(4, 1)), path);
    } catch (const Error& error) {
        thrown = true;
        EXPECT_STREQ(error.what(), "writeToFile(xml_filepath): Failed to save dom to file");
    }
    // The limit and the signal handler are restored right after the call, before any check can
    // return, so later writes in the same process are not capped.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_TRUE(thrown);
    // Even though writing stopped midway, the file at the path still holds exactly the text of the
    // old empty model.
    EXPECT_EQ(readFile(path), old_text);
}

} // namespace
