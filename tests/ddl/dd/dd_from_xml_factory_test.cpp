/*
 * Tests the reader that turns a DDL description XML into a DataDefinition through two paths: the
 * throwing readers (readFromXMLString, readFromFile, createNew), which raise ddl::dd::Error, and
 * the collecting createNewWithProblems, which returns false and appends Problem records instead.
 * Small string builders (document, doc41, structWith, flatElement, nestedElement) assemble
 * documents inline. collect parses them and gathers the outcome, and onlyElement, problemTexts and
 * errorText pull out the value each case checks. The cases pin down how attribute text becomes
 * numbers and enums, which features a language version and the strict flag admit, the exact
 * wording and order of problems, and how sections are found in the XML tree.
 */
#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ddl::dd::ArraySize;
using ddl::dd::DDFromXMLFactory;
using ddl::dd::Error;
using ddl::dd::OptionalSize;
using ddl::dd::Problem;
using ddl::dd::Version;
using ddl::dd::datamodel::DataDefinition;

// Folder of on-disk fixture descriptions used by the file-based tests; the trailing slash lets
// them append a bare file name.
const std::string data_dir = std::string(TEST_DATA_DIR) + "/description/";

// Wraps body in a ddl:ddl root whose header carries only language_version, so strict reads follow
// that version; tests that need no header or a fuller header build the root by hand.
std::string document(const std::string& language_version, const std::string& body)
{
    return "<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>" + language_version +
           "</language_version></header>" + body + "</ddl:ddl>";
}

// The version most cases use, so version gates do not hide the behaviour under test.
std::string doc41(const std::string& body) { return document("4.01", body); }

// Builds a structs section with one struct named s at version 1; attributes are pasted right after
// the version attribute, so they must begin with a space.
std::string structWith(const std::string& elements, const std::string& attributes = "")
{
    return "<structs><struct name=\"s\" version=\"1\"" + attributes + ">" + elements +
           "</struct></structs>";
}

// An element in attribute form (before 4.0) with the given extra attributes.
std::string flatElement(const std::string& attributes)
{
    // Fixes name a, type tUInt8, byte position 0, little endian and alignment 1, so only the extra
    // attributes vary; onlyElement finds it under struct s.
    return "<element name=\"a\" type=\"tUInt8\" bytepos=\"0\" byteorder=\"LE\" alignment=\"1\" " +
           attributes + " />";
}

// An element in child element form (4.0 and later).
std::string nestedElement(const std::string& serialized, const std::string& alignment = "1",
                          const std::string& attributes = "")
{
    // The serialized attributes are taken as given; passing an empty alignment writes alignment=""
    // on deserialized, which the reader reports as missing.
    return "<element name=\"a\" type=\"tUInt8\" " + attributes + "><serialized " + serialized +
           " /><deserialized alignment=\"" + alignment + "\" /></element>";
}

// Outcome of one collecting read: its return value, the problems it appended and the model it
// filled.
struct Collected {
    bool ok = false;
    std::vector<Problem> problems;
    // Starts default-constructed; a failed read leaves it as it was, as the sentinel test further
    // down shows.
    DataDefinition model;
};

// Parses xml into a DOM and runs the collecting reader, by default with no preset version and
// leniently. The parse check is non-fatal because gtest's fatal ASSERT macros can only be used in
// functions returning void.
Collected collect(const std::string& xml, const Version& version = Version(0, 0),
                  bool strict = false)
{
    tessil::xml::DOM dom;
    EXPECT_TRUE(dom.fromString(xml)) << xml;
    Collected result;
    // The problem list starts empty here, so the problems a test sees are those of this read
    // alone.
    result.ok = DDFromXMLFactory::createNewWithProblems(result.model, dom.getRoot(),
                                                        result.problems, version, strict);
    return result;
}

// Throwing read with no preset version and strict off, the most permissive combination; any
// problem becomes an Error that fails the calling test.
DataDefinition readLenient(const std::string& xml)
{
    return DDFromXMLFactory::readFromXMLString(xml, Version(0, 0), false);
}

// Looks up struct s and returns its first element. The checks are non-fatal since fatal gtest
// assertions cannot sit in a function returning a reference; they still flag a missing struct or a
// second element.
const ddl::dd::datamodel::StructType::Element& onlyElement(const DataDefinition& model)
{
    const auto struct_type = model.getStructTypes().get("s");
    EXPECT_TRUE(struct_type);
    EXPECT_EQ(struct_type->getElements().getSize(), 1u);
    return **struct_type->getElements().begin();
}

// Turns each problem into one string of its item_name, a colon and its message, as in "xml - enum:
// ...", so a whole list compares in one check.
std::vector<std::string> problemTexts(const std::vector<Problem>& problems)
{
    return ddl::dd::transformProblemList(problems);
}

/// The text of the ddl::dd::Error that `read` throws, or "no exception".
template <typename Read>
std::string errorText(Read read)
{
    // Only ddl::dd::Error is caught; any other exception leaves the lambda and gtest reports it as
    // a failure of the test.
    try {
        read();
    } catch (const Error& error) {
        return error.what();
    }
    // Returned when read finishes normally, so a test can compare one string whether or not
    // something was thrown.
    return "no exception";
}

TEST(DDFromXMLFactoryTest, IsIntegerTakesAnOptionalMinusAndDigitsOnly)
{
    // A lone minus, leading or trailing space, trailing letters, a plus sign, a double minus,
    // decimals and hex are rejected; "-0" is accepted like any digit string after one minus.
    const std::pair<const char*, bool> cases[] = {
        {"0", true},     {"12", true},   {"-3", true}, {"-0", true},  {"", false},
        {"-", false},    {" 12", false}, {"12 ", false}, {"12abc", false}, {"+1", false},
        {"--1", false},  {"1.5", false}, {"0x10", false},
    };
    for (const auto& c : cases) {
        // The quotes around the text make empty and space-padded inputs visible in a failure
        // message.
        EXPECT_EQ(ddl::dd::isInteger(c.first), c.second) << '"' << c.first << '"';
    }
}

TEST(DDFromXMLFactoryTest, ElementBytePositions)
{
    // "-1", unreadable text and any other negative number read as 0; a
    // number is read from the start of the text.
    struct Case {
        const char* text;
        size_t expected;
    };
    // Unlike isInteger, a leading space or plus is accepted and parsing stops at the first letter:
    // " 7" gives 7, "+9" gives 9, "12abc" gives 12. 2147483647 is kept while 2147483648 reads as
    // 0, like the negatives.
    const Case cases[] = {{"3", 3},  {"-1", 0}, {"abc", 0},  {"-5", 0},
                          {"-2147483648", 0},    {"12abc", 12}, {" 7", 7},
                          {"+9", 9}, {"2147483647", 2147483647}, {"2147483648", 0}};
    for (const auto& c : cases) {
        // Each text is tried in attribute form and in the serialized child, so both places must
        // parse a byte position the same way.
        for (const bool nested : {false, true}) {
            const std::string element =
                nested ? nestedElement(std::string("bytepos=\"") + c.text + "\" byteorder=\"LE\"")
                       : "<element name=\"a\" type=\"tUInt8\" bytepos=\"" + std::string(c.text) +
                             "\" byteorder=\"LE\" alignment=\"1\" />";
            const DataDefinition model = readLenient(doc41(structWith(element)));
            const OptionalSize byte_pos = onlyElement(model).getBytePos();
            // Even the fallback 0 is a set value, so a bad byte position never leaves the optional
            // empty.
            EXPECT_TRUE(byte_pos.isValid()) << c.text;
            EXPECT_EQ(byte_pos.getValue(), c.expected) << c.text << (nested ? " nested" : "");
        }
    }
}

TEST(DDFromXMLFactoryTest, Alignments)
{
    // Unreadable text falls back to 255 for a struct and to 1 for an element.
    struct Case {
        const char* text;
        size_t struct_alignment;
        size_t element_alignment;
    };
    // Zero and negatives give 1 for both struct and element, and 3 and 128 give 255 for both, so
    // among these cases only 1, 8 and 64 survive unchanged; "abc" is the one text where the two
    // differ.
    const Case cases[] = {{"abc", 255, 1}, {"0", 1, 1},     {"-4", 1, 1},   {"3", 255, 255},
                          {"128", 255, 255}, {"1", 1, 1},   {"8", 8, 8},    {"64", 64, 64}};
    for (const auto& c : cases) {
        const std::string alignment = c.text;
        // The same text goes on the struct and on its element's deserialized child, so one case
        // checks both parsers.
        const DataDefinition model = readLenient(doc41(structWith(
            nestedElement("bytepos=\"0\" byteorder=\"LE\"", alignment),
            " alignment=\"" + alignment + "\"")));
        const auto struct_type = model.getStructTypes().get("s");
        ASSERT_TRUE(struct_type);
        EXPECT_TRUE(struct_type->getAlignment().isValid());
        EXPECT_EQ(struct_type->getAlignment().getValue(), c.struct_alignment) << c.text;
        EXPECT_EQ(onlyElement(model).getAlignment(), c.element_alignment) << c.text;
    }
    // With no alignment attribute the struct alignment stays unset rather than taking the 255
    // fallback.
    const DataDefinition without =
        readLenient(doc41(structWith(nestedElement("bytepos=\"0\" byteorder=\"LE\""))));
    EXPECT_FALSE(without.getStructTypes().get("s")->getAlignment().isValid());
}

TEST(DDFromXMLFactoryTest, ByteOrdersReadAndWriteBack)
{
    struct Case {
        const char* text;
        ddl::dd::ByteOrder expected;
        const char* written;
    };
    // Intel and Motorola read as LE and BE; lower-case "le" gives little endian, and so does an
    // unknown word like "big".
    const Case cases[] = {
        {"LE", ddl::dd::ByteOrder::little_endian, "LE"},      {"BE", ddl::dd::ByteOrder::big_endian, "BE"},
        {"Intel", ddl::dd::ByteOrder::little_endian, "LE"},   {"Motorola", ddl::dd::ByteOrder::big_endian, "BE"},
        {"le", ddl::dd::ByteOrder::little_endian, "LE"},      {"big", ddl::dd::ByteOrder::little_endian, "LE"},
    };
    for (const auto& c : cases) {
        const DataDefinition model = readLenient(doc41(
            structWith(nestedElement(std::string("bytepos=\"0\" byteorder=\"") + c.text + "\""))));
        EXPECT_EQ(onlyElement(model).getByteOrder(), c.expected) << c.text;
        // Writing back through DDToXMLFactory emits the canonical LE or BE, so a synonym such as
        // Intel does not survive a round trip.
        const std::string written = ddl::dd::DDToXMLFactory::toXMLString(model);
        EXPECT_NE(written.find(std::string("byteorder=\"") + c.written + "\""), std::string::npos)
            << c.text;
    }
}

TEST(DDFromXMLFactoryTest, ElementArraySizes)
{
    // Only an optional "-" and digits of a non-negative number make a fixed
    // size; any other text names the count element where the version
    // allows dynamic arrays, and leaves the size at 1 where it does not.
    struct Case {
        const char* language_version;
        bool strict;
        const char* text;
        bool dynamic;
        size_t size;
        const char* element_name;
    };
    // Trace: "-1" passes isInteger but is negative, so under 4.01 it becomes a count element named
    // "-1"; "99999999999" is all digits yet becomes a name too. Under strict 1.00 a name is not
    // allowed and the size stays 1, while lenient 1.00 and strict 2.00 accept one.
    const Case cases[] = {
        {"4.01", false, "4", false, 4, ""},
        {"4.01", false, "0", false, 0, ""},
        {"4.01", false, "-0", false, 0, ""},
        {"4.01", false, "-1", true, 0, "-1"},
        {"4.01", false, "12abc", true, 0, "12abc"},
        {"4.01", false, " 12", true, 0, " 12"},
        {"4.01", false, "count", true, 0, "count"},
        {"4.01", false, "99999999999", true, 0, "99999999999"},
        {"2.00", true, "count", true, 0, "count"},
        {"1.00", true, "-3", false, 1, ""},
        {"1.00", true, "count", false, 1, ""},
        {"1.00", true, "5", false, 5, ""},
        {"1.00", false, "count", true, 0, "count"},
    };
    for (const auto& c : cases) {
        const DataDefinition strict_model = DDFromXMLFactory::readFromXMLString(
            document(c.language_version,
                     structWith(flatElement(std::string("arraysize=\"") + c.text + "\""))),
            Version(0, 0), c.strict);
        const ArraySize& size = onlyElement(strict_model).getArraySize();
        EXPECT_EQ(size.isDynamic(), c.dynamic) << c.language_version << " " << c.text;
        // A dynamic size carries an element name instead of a count, so only the getter that
        // matches the kind is checked.
        if (c.dynamic) {
            EXPECT_EQ(size.getArraySizeElementName(), c.element_name) << c.text;
        } else {
            EXPECT_EQ(size.getArraySizeValue(), c.size) << c.language_version << " " << c.text;
        }
    }
    // With no arraysize attribute the element is a fixed array of one.
    const DataDefinition absent = readLenient(doc41(structWith(flatElement(""))));
    EXPECT_FALSE(onlyElement(absent).getArraySize().isDynamic());
    EXPECT_EQ(onlyElement(absent).getArraySize().getArraySizeValue(), 1u);
}

TEST(DDFromXMLFactoryTest, UnsignedNumbersFallBackWithoutAProblem)
{
    struct Case {
        const char* text;
        bool valid;
        size_t value;
    };
    // One text fills a datatype's size and arraysize, an element's bitpos and numbits and a stream
    // struct's bytepos. "12abc" reads as 12, while "abc", "-8" and "2147483648" leave the
    // optionals unset, and in every case the read succeeds with no problem.
    const Case cases[] = {{"8", true, 8},   {"abc", false, 0},        {"-8", false, 0},
                          {"12abc", true, 12}, {"2147483648", false, 0}, {"0", true, 0}};
    for (const auto& c : cases) {
        const std::string text = c.text;
        const Collected result = collect(doc41(
            "<datatypes><datatype name=\"d\" size=\"" + text + "\" arraysize=\"" + text +
            "\" /></datatypes>" +
            structWith(nestedElement("bytepos=\"0\" byteorder=\"LE\" bitpos=\"" + text +
                                     "\" numbits=\"" + text + "\"")) +
            "<streams><stream name=\"st\" type=\"s\"><struct type=\"s\" bytepos=\"" + text +
            "\" /></stream></streams>"));
        ASSERT_TRUE(result.ok) << c.text;
        const auto data_type = result.model.getDataTypes().get("d");
        // The bit size is a plain number rather than an optional, so an unreadable size shows as 0
        // instead of unset.
        EXPECT_EQ(data_type->getBitSize(), c.value) << c.text;
        EXPECT_EQ(data_type->getArraySize().isValid(), c.valid) << c.text;
        const auto& element = onlyElement(result.model);
        EXPECT_EQ(element.getBitPos().isValid(), c.valid) << c.text;
        EXPECT_EQ(element.getNumBits().isValid(), c.valid) << c.text;
        // The stream's first struct entry holds the bytepos parsed from the same text.
        const auto stream_struct = *result.model.getStreams().get("st")->getStructs().begin();
        EXPECT_EQ(stream_struct->getBytePos().isValid(), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(data_type->getArraySize().getValue(), c.value);
            EXPECT_EQ(element.getBitPos().getValue(), c.value);
            EXPECT_EQ(stream_struct->getBytePos().getValue(), c.value);
        }
    }
}

TEST(DDFromXMLFactoryTest, NamesFromType)
{
    // For a datatype the type attribute wins over name, and a datatype, struct or stream given
    // only type takes its name from it.
    const DataDefinition model = readLenient(doc41(
        "<datatypes><datatype name=\"by_name\" type=\"by_type\" size=\"8\" />"
        "<datatype type=\"only_type\" size=\"8\" /></datatypes>"
        "<structs><struct type=\"struct_by_type\" /></structs>"
        "<streams><stream type=\"struct_by_type\" /></streams>"));
    EXPECT_TRUE(model.getDataTypes().get("by_type"));
    EXPECT_FALSE(model.getDataTypes().get("by_name"));
    EXPECT_TRUE(model.getDataTypes().get("only_type"));
    const auto struct_type = model.getStructTypes().get("struct_by_type");
    ASSERT_TRUE(struct_type);
    // A struct with no version attributes gets version "1" and language version 0.0.
    EXPECT_EQ(struct_type->getVersion(), "1");
    EXPECT_EQ(struct_type->getLanguageVersion(), Version(0, 0));
    const auto stream = model.getStreams().get("struct_by_type");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->getStreamTypeName(), "struct_by_type");
}

TEST(DDFromXMLFactoryTest, StrictReadOfVersion3NeedsTheNameOfADataType)
{
    const std::string xml = document("3.00", "<datatypes><datatype type=\"d\" size=\"8\" /></datatypes>");
    // A strict read under a 3.00 header demands name and does not take type instead, while the
    // lenient read of the same text succeeds.
    const Collected strict = collect(xml, Version(0, 0), true);
    EXPECT_FALSE(strict.ok);
    EXPECT_EQ(problemTexts(strict.problems),
              std::vector<std::string>{"xml - datatype: DDFromXMLFactory::getAttribute(..., name): "
                                       "datatype tag has no mandatory 'name' attribute"});
    EXPECT_TRUE(collect(xml, Version(0, 0), false).ok);
}

TEST(DDFromXMLFactoryTest, PredefinedNamesGetTheirDefaultAlignment)
{
    const DataDefinition model = readLenient(doc41(
        "<datatypes><datatype name=\"tUInt16\" size=\"16\" /><datatype name=\"own\" size=\"16\" />"
        "</datatypes>"));
    // tUInt16 gets default alignment 2 because it is a predefined name, though its declaration
    // gives none; a custom name of the same size gets no default.
    const OptionalSize predefined = model.getDataTypes().get("tUInt16")->getDefaultAlignment();
    ASSERT_TRUE(predefined.isValid());
    EXPECT_EQ(predefined.getValue(), 2u);
    EXPECT_FALSE(model.getDataTypes().get("own")->getDefaultAlignment().isValid());
}

TEST(DDFromXMLFactoryTest, HeaderWithoutLanguageVersionMeans41)
{
    // None of these headers yields a language version, and the model ends up at 4.1 even though
    // Version(2, 0) was passed, so the preset does not stand in for a missing header version.
    for (const char* header : {"<header />", "<header><language_version /></header>",
                               "<header><author>me</author></header>"}) {
        const DataDefinition model = DDFromXMLFactory::readFromXMLString(
            std::string("<ddl:ddl>") + header + "</ddl:ddl>", Version(2, 0), true);
        EXPECT_EQ(model.getVersion(), Version(4, 1)) << header;
    }
}

TEST(DDFromXMLFactoryTest, HeaderTextsAndExtDeclarations)
{
    // Texts are kept verbatim, surrounding spaces included, and two identical ext_declarations
    // collapse into a single entry.
    const DataDefinition model = readLenient(
        "<ddl:ddl><header><language_version>3.00</language_version><author> me </author>"
        "<date_creation>1.1.2020</date_creation><date_change>2.2.2020</date_change>"
        "<description>text</description><ext_declaration key=\"k\" value=\"v\" />"
        "<ext_declaration key=\"k\" value=\"v\" /></header></ddl:ddl>");
    const auto header = model.getHeader();
    EXPECT_EQ(header->getLanguageVersion(), Version(3, 0));
    EXPECT_EQ(header->getAuthor(), " me ");
    EXPECT_EQ(header->getDateCreation(), "1.1.2020");
    EXPECT_EQ(header->getDateChange(), "2.2.2020");
    EXPECT_EQ(header->getDescription(), "text");
    ASSERT_EQ(header->getExtDeclarations().getSize(), 1u);
    EXPECT_EQ(header->getExtDeclarations().get("k")->getValue(), "v");
}

TEST(DDFromXMLFactoryTest, EmptyValuesCountAsMissing)
{
    // An attribute that is present but empty is reported exactly like an absent one, both for enum
    // elements and for header ext_declarations.
    const Collected result = collect(doc41(
        "<enums><enum name=\"e\" type=\"tUInt8\"><element name=\"a\" value=\"\" /></enum></enums>"));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(problemTexts(result.problems),
              std::vector<std::string>{"xml - enum: DDFromXMLFactory::getAttribute(..., value): "
                                       "enum/element tag has no mandatory 'value' attribute"});

    const Collected header = collect(
        "<ddl:ddl><header><ext_declaration key=\"k\" value=\"\" /></header></ddl:ddl>");
    EXPECT_FALSE(header.ok);
    EXPECT_EQ(problemTexts(header.problems),
              std::vector<std::string>{"xml - header: DDFromXMLFactory::getAttribute(..., value): "
                                       "header/ext_declaration tag has no mandatory 'value' attribute"});
}

// Every message of a missing mandatory item, with its label.
TEST(DDFromXMLFactoryTest, MissingMandatoryItems)
{
    struct Case {
        std::string body;
        std::string problem;
    };
    // Shared message prefixes: getAttribute reports missing attributes, getData reports missing
    // child tags such as numerator.
    const std::string ga = "DDFromXMLFactory::getAttribute(..., ";
    const std::string gd = "DDFromXMLFactory::getData(..., ";
    const std::string unit_texts =
        "<numerator>1</numerator><denominator>1</denominator><offset>0</offset>";
    // Each case removes one mandatory item. The texts are compared exactly, so they fix the
    // wording as it stands, including the prefix label for prefixes, the element name 'a' in
    // element messages, the 'streammetatypename' path and the 'byte_order' spelling.
    const Case cases[] = {
        {"<units><baseunit symbol=\"m\" /></units>",
         "xml - baseunit: " + ga + "name): baseunit tag has no mandatory 'name' attribute"},
        {"<units><prefixes symbol=\"k\" power=\"3\" /></units>",
         "xml - prefix: " + ga + "name): prefixes tag has no mandatory 'name' attribute"},
        {"<units><prefixes name=\"kilo\" power=\"3\" /></units>",
         "xml - prefix: " + ga + "symbol): prefixes tag has no mandatory 'symbol' attribute"},
        {"<units><prefixes name=\"kilo\" symbol=\"k\" /></units>",
         "xml - prefix: " + ga + "power): prefixes tag has no mandatory 'power' attribute"},
        {"<units><unit>" + unit_texts + "</unit></units>",
         "xml - unit: " + ga + "name): unit tag has no mandatory 'name' attribute"},
        {"<units><unit name=\"u\"><denominator>1</denominator><offset>0</offset></unit></units>",
         "xml - unit: " + gd + "numerator): unit tag has no mandatory 'numerator' tag"},
        {"<units><unit name=\"u\"><numerator>1</numerator><offset>0</offset></unit></units>",
         "xml - unit: " + gd + "denominator): unit tag has no mandatory 'denominator' tag"},
        {"<units><unit name=\"u\"><numerator>1</numerator><denominator>1</denominator></unit></units>",
         "xml - unit: " + gd + "offset): unit tag has no mandatory 'offset' tag"},
        {"<units><unit name=\"u\">" + unit_texts + "<refUnit power=\"1\" prefix=\"kilo\" /></unit></units>",
         "xml - unit: " + ga + "name): unit/refUnit tag has no mandatory 'name' attribute"},
        {"<units><unit name=\"u\">" + unit_texts + "<refUnit name=\"m\" prefix=\"kilo\" /></unit></units>",
         "xml - unit: " + ga + "power): unit/refUnit tag has no mandatory 'power' attribute"},
        {"<units><unit name=\"u\">" + unit_texts + "<refUnit name=\"m\" power=\"1\" /></unit></units>",
         "xml - unit: " + ga + "prefix): unit/refUnit tag has no mandatory 'prefix' attribute"},
        {"<datatypes><datatype size=\"8\" /></datatypes>",
         "xml - datatype: " + ga + "type): datatype tag has no mandatory 'type' attribute"},
        {"<datatypes><datatype name=\"d\" /></datatypes>",
         "xml - datatype: " + ga + "size): datatype tag has no mandatory 'size' attribute"},
        {"<enums><enum type=\"tUInt8\" /></enums>",
         "xml - enum: " + ga + "name): enum tag has no mandatory 'name' attribute"},
        {"<enums><enum name=\"e\" /></enums>",
         "xml - enum: " + ga + "type): type tag has no mandatory 'type' attribute"},
        {"<enums><enum name=\"e\" type=\"tUInt8\"><element value=\"1\" /></enum></enums>",
         "xml - enum: " + ga + "name): enum/element tag has no mandatory 'name' attribute"},
        {"<structs><struct version=\"1\" /></structs>",
         "xml - struct: " + ga + "name): struct tag has no mandatory 'name' attribute"},
        {structWith("<element type=\"tUInt8\"><serialized bytepos=\"0\" byteorder=\"LE\" />"
                    "<deserialized alignment=\"1\" /></element>"),
         "xml - struct: " + ga + "name): struct/element tag has no mandatory 'name' attribute"},
        {structWith("<element name=\"a\"><serialized bytepos=\"0\" byteorder=\"LE\" />"
                    "<deserialized alignment=\"1\" /></element>"),
         "xml - struct: " + ga + "type): struct/element tag 'a' has no mandatory 'type' attribute"},
        {structWith(nestedElement("byteorder=\"LE\"")),
         "xml - struct: " + ga + "bytepos): struct/element tag 'a' has no mandatory 'bytepos' attribute"},
        {structWith(nestedElement("bytepos=\"0\"")),
         "xml - struct: " + ga + "byteorder): struct/element/serialized tag 'a' no mandatory "
         "'byte_order' attribute"},
        {structWith(nestedElement("bytepos=\"0\" byteorder=\"LE\"", "")),
         "xml - struct: " + ga + "alignment): struct/element/deserialized tag 'a' has no mandatory "
         "'alignment' attribute"},
        {structWith("<element name=\"a\" type=\"tUInt8\" bytepos=\"0\" alignment=\"1\" />"),
         "xml - struct: " + ga + "byteorder): struct/element tag 'a' has no mandatory 'byte_order' "
         "attribute"},
        {structWith("<element name=\"a\" type=\"tUInt8\" bytepos=\"0\" byteorder=\"LE\" />"),
         "xml - struct: " + ga + "alignment): struct/element tag 'a' has no mandatory 'alignment' "
         "attribute"},
        {"<streammetatypes><streammetatype version=\"1\" /></streammetatypes>",
         "xml - streammetatype: " + ga + "name): streammetatype tag has no mandatory 'name' attribute"},
        {"<streammetatypes><streammetatype name=\"m\" /></streammetatypes>",
         "xml - streammetatype: " + ga + "version): streammetatype tag has no mandatory 'version' "
         "attribute"},
        {"<streammetatypes><streammetatype name=\"m\" version=\"1\"><property type=\"t\" />"
         "</streammetatype></streammetatypes>",
         "xml - streammetatype: " + ga + "name): streammetatypename/property tag has no mandatory "
         "'name' attribute"},
        {"<streammetatypes><streammetatype name=\"m\" version=\"1\"><property name=\"p\" />"
         "</streammetatype></streammetatypes>",
         "xml - streammetatype: " + ga + "type): streammetatypename/property tag has no mandatory "
         "'type' attribute"},
        {"<streams><stream name=\"x\" /></streams>",
         "xml - stream: " + ga + "type): stream tag has no mandatory 'type' attribute"},
        {"<streams><stream type=\"s\"><struct name=\"x\" /></stream></streams>",
         "xml - stream: " + ga + "type): stream/struct tag has no mandatory 'type' attribute"},
        {"<header><ext_declaration value=\"v\" /></header>",
         "xml - header: " + ga + "key): header/ext_declaration tag has no mandatory 'key' attribute"},
    };
    for (const Case& c : cases) {
        // Header cases go into a bare root so that their header is the only one in the document.
        const bool in_header = c.body.compare(0, 8, "<header>") == 0;
        const std::string xml = in_header ? "<ddl:ddl>" + c.body + "</ddl:ddl>" : doc41(c.body);
        const Collected result = collect(xml);
        EXPECT_FALSE(result.ok) << c.body;
        // Each document has one missing item, so exactly one problem is expected.
        EXPECT_EQ(problemTexts(result.problems), std::vector<std::string>{c.problem}) << c.body;
    }
}

TEST(DDFromXMLFactoryTest, BrokenHeaderEndsTheReadWithOneProblem)
{
    // An unreadable language version ends the read with the header problem alone; the faulty
    // datatype and baseunit after it are never reported.
    const Collected result = collect(
        "<ddl:ddl><header><language_version>x.1</language_version></header>"
        "<datatypes><datatype size=\"8\" /></datatypes>"
        "<units><baseunit name=\"m\" /></units></ddl:ddl>");
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_EQ(result.problems[0].item_name, "xml - header");
    // rfind at position 0 checks that the message starts with this text and leaves its tail free.
    EXPECT_EQ(result.problems[0].message.rfind("Version::fromString(x.1): Major version x invalid", 0),
              0u)
        << result.problems[0].message;
}

TEST(DDFromXMLFactoryTest, ProblemsComeInReadingOrderWithTheirLabels)
{
    // The sections stand in the reverse of the reading order, and the root is
    // a struct that fails too: the problems follow the reading order, the
    // root struct right after the struct section.
    const Collected result = collect(
        "<struct name=\"root\"><element name=\"r\" />"
        "<streams><stream /></streams>"
        "<streammetatypes><streammetatype /></streammetatypes>"
        "<structs><struct /></structs><enums><enum /></enums>"
        "<datatypes><datatype /></datatypes>"
        "<units><unit /><prefixes /><baseunit /></units></struct>");
    EXPECT_FALSE(result.ok);
    std::vector<std::string> labels;
    for (const Problem& problem : result.problems) {
        labels.push_back(problem.item_name);
    }
    // The reading order is base units, prefixes, units, datatypes, enums, structs, stream meta
    // types and streams, independent of the order of the sections in the document.
    EXPECT_EQ(labels, (std::vector<std::string>{"xml - baseunit", "xml - prefix", "xml - unit",
                                                "xml - datatype", "xml - enum", "xml - struct",
                                                "xml - struct", "xml - streammetatype",
                                                "xml - stream"}));
    ASSERT_EQ(result.problems.size(), 9u);
    // Index 6 is the root struct's problem, which names its element 'r'; it comes right after the
    // problem from the structs section.
    EXPECT_NE(result.problems[6].message.find("struct/element tag 'r'"), std::string::npos)
        << result.problems[6].message;
}

TEST(DDFromXMLFactoryTest, WhenStreamMetaTypesAreRead)
{
    // A faulty stream meta type shows whether the section is read at all.
    struct Case {
        const char* header;
        Version version;
        bool strict;
        bool collecting_reads;
        bool throwing_reads;
    };
    // Columns are the header version or none, the preset version, strict, whether the collecting
    // read fails and whether the throwing read throws. Among these cases the readers differ only
    // without a header and with preset 0.0: the collecting one reads the section, the throwing one
    // skips it.
    const Case cases[] = {
        {"3.00", Version(0, 0), true, false, false},
        {"3.00", Version(0, 0), false, true, true},
        {"4.00", Version(0, 0), true, true, true},
        {nullptr, Version(0, 0), true, true, false},
        {nullptr, Version(3, 0), true, false, false},
        {nullptr, Version(4, 1), true, true, true},
    };
    const std::string section = "<streammetatypes><streammetatype version=\"1\" /></streammetatypes>";
    for (const Case& c : cases) {
        const std::string xml =
            c.header != nullptr ? document(c.header, section) : "<ddl:ddl>" + section + "</ddl:ddl>";
        const std::string label = std::string(c.header != nullptr ? c.header : "none") + " " +
                                  c.version.toString() + (c.strict ? " strict" : " lenient");
        // The stream meta type lacks a name, so a read fails exactly when it looks at the section.
        EXPECT_EQ(collect(xml, c.version, c.strict).ok, !c.collecting_reads) << label;
        EXPECT_EQ(errorText([&] { DDFromXMLFactory::readFromXMLString(xml, c.version, c.strict); }) !=
                      "no exception",
                  c.throwing_reads)
            << label;
    }
}

TEST(DDFromXMLFactoryTest, FailedCollectingReadLeavesTheModelAndKeepsEarlierProblems)
{
    tessil::xml::DOM dom;
    ASSERT_TRUE(dom.fromString(
        doc41("<datatypes><datatype name=\"bad1\" /><datatype name=\"good\" size=\"8\" />"
              "<datatype name=\"bad2\" /></datatypes>")));
    // A preset version and a sentinel base unit show what a failed read leaves in the model.
    DataDefinition model(Version(2, 0));
    model.getBaseUnits().add(ddl::dd::datamodel::BaseUnit("sentinel", "s", ""));
    // A problem already in the list must stay first, since the read appends after it.
    std::vector<Problem> problems{Problem{"earlier", "kept"}};

    EXPECT_FALSE(DDFromXMLFactory::createNewWithProblems(model, dom.getRoot(), problems,
                                                         Version(0, 0), false));
    // Both bad datatypes are reported, so the collecting read carries on past bad1 within the
    // section, yet the model still gets neither bad2 nor good.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].item_name, "earlier");
    EXPECT_EQ(problems[1].item_name, "xml - datatype");
    EXPECT_EQ(problems[2].item_name, "xml - datatype");
    EXPECT_EQ(model.getVersion(), Version(2, 0));
    EXPECT_EQ(model.getBaseUnits().getSize(), 1u);
    EXPECT_TRUE(model.getBaseUnits().get("sentinel"));
    EXPECT_EQ(model.getDataTypes().getSize(), 0u);
}

TEST(DDFromXMLFactoryTest, SuccessfulCollectingReadReplacesTheModel)
{
    tessil::xml::DOM dom;
    ASSERT_TRUE(dom.fromString(doc41("<datatypes><datatype name=\"good\" size=\"8\" /></datatypes>")));
    DataDefinition model(Version(2, 0));
    model.getBaseUnits().add(ddl::dd::datamodel::BaseUnit("sentinel", "s", ""));
    std::vector<Problem> problems;
    EXPECT_TRUE(DDFromXMLFactory::createNewWithProblems(model, dom.getRoot(), problems,
                                                        Version(0, 0), true));
    EXPECT_TRUE(problems.empty());
    // On success the model is replaced as a whole: the version comes from the 4.01 header and the
    // sentinel is gone.
    EXPECT_EQ(model.getVersion(), Version(4, 1));
    EXPECT_FALSE(model.getBaseUnits().get("sentinel"));
    EXPECT_TRUE(model.getDataTypes().get("good"));
}

TEST(DDFromXMLFactoryTest, DocumentWithoutHeader)
{
    const std::string path = data_dir + "no_header.description";
    // The strict throwing file reader keeps version 0.0 for a document without header, while the
    // collecting read below reports 4.1.
    const DataDefinition thrown = DDFromXMLFactory::readFromFile(path, true);
    EXPECT_EQ(thrown.getVersion(), Version(0, 0));

    tessil::xml::DOM dom;
    ASSERT_TRUE(dom.load(path));
    DataDefinition collected;
    std::vector<Problem> problems;
    ASSERT_TRUE(DDFromXMLFactory::createNewWithProblems(collected, dom.getRoot(), problems,
                                                        Version(0, 0), true));
    EXPECT_EQ(collected.getVersion(), Version(4, 1));
    // Read as leniently as without a version: limits, values, dynamic arrays
    // and stream meta types are all there.
    for (const DataDefinition* model : std::initializer_list<const DataDefinition*>{&thrown, &collected}) {
        EXPECT_EQ(model->getDataTypes().get("d")->getMin(), "0");
        // std::next skips the first element; the second carries a value, a default and a dynamic
        // array size.
        const auto& element = **std::next(model->getStructTypes().get("s")->getElements().begin());
        EXPECT_EQ(element.getValue(), "7");
        EXPECT_EQ(element.getDefault(), "1");
        EXPECT_TRUE(element.getArraySize().isDynamic());
    }
    // Stream meta types: the collecting reader takes 0.0 as "read everything",
    // the throwing one reads them in a strict read only from 4.0.
    EXPECT_EQ(collected.getStreamMetaTypes().getSize(), 1u);
    EXPECT_EQ(thrown.getStreamMetaTypes().getSize(), 0u);
}

TEST(DDFromXMLFactoryTest, LenientReadOfA20Document)
{
    // Leniently the 2.0 file still yields element limits, the child element form and a stream meta
    // type, while datatype d reads with no min or max.
    const DataDefinition model =
        DDFromXMLFactory::readFromFile(data_dir + "lenient_2_0.description", false);
    EXPECT_EQ(model.getVersion(), Version(2, 0));
    const auto data_type = model.getDataTypes().get("d");
    ASSERT_TRUE(data_type);
    EXPECT_EQ(data_type->getMin(), "");
    EXPECT_EQ(data_type->getMax(), "");
    const auto struct_type = model.getStructTypes().get("s");
    ASSERT_TRUE(struct_type);
    // The elements keep file order: attribute form, then child element form, then the dynamic
    // array sized by element a.
    ASSERT_EQ(struct_type->getElements().getSize(), 3u);
    auto it = struct_type->getElements().begin();
    const auto& flat = **it++;
    const auto& nested = **it++;
    const auto& dynamic = **it;
    EXPECT_EQ(flat.getMin(), "-1");
    EXPECT_EQ(flat.getMax(), "1");
    EXPECT_EQ(flat.getBytePos().getValue(), 0u);
    EXPECT_EQ(nested.getBytePos().getValue(), 1u);
    EXPECT_EQ(nested.getByteOrder(), ddl::dd::ByteOrder::big_endian);
    EXPECT_EQ(nested.getAlignment(), 2u);
    EXPECT_EQ(nested.getScale(), "2");
    EXPECT_TRUE(dynamic.getArraySize().isDynamic());
    EXPECT_EQ(dynamic.getArraySize().getArraySizeElementName(), "a");
    EXPECT_EQ(model.getStreamMetaTypes().getSize(), 1u);

    // Strictly, the same file keeps to 2.0: no limits, no child element form,
    // no stream meta types.
    tessil::xml::DOM dom;
    ASSERT_TRUE(dom.load(data_dir + "lenient_2_0.description"));
    DataDefinition strict;
    std::vector<Problem> problems;
    // Strictly, only the element in child form fails, through its missing bytepos attribute, and
    // that is the single problem.
    EXPECT_FALSE(DDFromXMLFactory::createNewWithProblems(strict, dom.getRoot(), problems,
                                                         Version(0, 0), true));
    EXPECT_EQ(problemTexts(problems),
              std::vector<std::string>{
                  "xml - struct: DDFromXMLFactory::getAttribute(..., bytepos): struct/element tag "
                  "'b' has no mandatory 'bytepos' attribute"});
}

TEST(DDFromXMLFactoryTest, StrictReadsFollowTheVersionOfTheDocument)
{
    const std::string limits = "min=\"0\" max=\"9\" default=\"1\" scale=\"2\" offset=\"3\" value=\"4\"";
    struct Case {
        const char* language_version;
        bool value;
        bool limits;
    };
    // In a strict read value is kept from 2.00 and min, offset and default from 3.00; earlier
    // versions leave them as empty strings.
    const Case cases[] = {{"1.00", false, false}, {"2.00", true, false}, {"3.00", true, true}};
    for (const auto& c : cases) {
        const DataDefinition model = DDFromXMLFactory::readFromXMLString(
            document(c.language_version, structWith(flatElement(limits))), Version(0, 0), true);
        const auto& element = onlyElement(model);
        EXPECT_EQ(element.getValue(), c.value ? "4" : "") << c.language_version;
        EXPECT_EQ(element.getMin(), c.limits ? "0" : "") << c.language_version;
        EXPECT_EQ(element.getOffset(), c.limits ? "3" : "") << c.language_version;
        EXPECT_EQ(element.getDefault(), c.limits ? "1" : "") << c.language_version;
    }
    // Stream meta types exist from 4.0.
    const std::string meta = "<streammetatypes><streammetatype name=\"m\" version=\"1\" />"
                             "</streammetatypes>";
    EXPECT_EQ(DDFromXMLFactory::readFromXMLString(document("3.00", meta), Version(0, 0), true)
                  .getStreamMetaTypes()
                  .getSize(),
              0u);
    EXPECT_EQ(DDFromXMLFactory::readFromXMLString(document("4.00", meta), Version(0, 0), true)
                  .getStreamMetaTypes()
                  .getSize(),
              1u);
}

TEST(DDFromXMLFactoryTest, StrictRead40NeedsSerializedAndDeserialized)
{
    const std::string without_serialized =
        structWith("<element name=\"a\" type=\"tUInt8\" bytepos=\"0\" byteorder=\"LE\" "
                   "alignment=\"1\" />");
    const std::string without_deserialized =
        structWith("<element name=\"a\" type=\"tUInt8\"><serialized bytepos=\"0\" "
                   "byteorder=\"LE\" /></element>");
    // At 4.00 strict the attribute form is refused: the missing serialized child is reported as
    // not found even though the attributes are present.
    const Collected first = collect(document("4.00", without_serialized), Version(0, 0), true);
    EXPECT_EQ(problemTexts(first.problems),
              std::vector<std::string>{"xml - struct: DDFromXMLFactory::getAttribute: "
                                       "struct/element/serialized tag was not found"});
    // With serialized present, a missing deserialized child is reported the same way.
    const Collected second = collect(document("4.00", without_deserialized), Version(0, 0), true);
    EXPECT_EQ(problemTexts(second.problems),
              std::vector<std::string>{"xml - struct: DDFromXMLFactory::getAttribute: "
                                       "struct/element/deserialized tag was not found"});
    // Leniently the first is read in attribute form.
    EXPECT_TRUE(collect(document("4.00", without_serialized), Version(0, 0), false).ok);
}

TEST(DDFromXMLFactoryTest, DuplicateItems)
{
    // An exact duplicate is merged silently, leaving one base unit.
    const Collected equal = collect(
        doc41("<units><baseunit name=\"m\" symbol=\"m\" /><baseunit name=\"m\" symbol=\"m\" />"
              "</units>"));
    EXPECT_TRUE(equal.ok);
    EXPECT_EQ(equal.model.getBaseUnits().getSize(), 1u);

    // Same name with a different symbol is rejected by the base unit container's add.
    const Collected different = collect(
        doc41("<units><baseunit name=\"m\" symbol=\"m\" /><baseunit name=\"m\" symbol=\"x\" />"
              "</units>"));
    EXPECT_FALSE(different.ok);
    EXPECT_EQ(problemTexts(different.problems),
              std::vector<std::string>{"xml - baseunit: datamodel::DataDefinition::BaseUnit::add(m): "
                                       "value with the given name already exists"});

    // Datatypes and struct types share one name space, so a struct named like an existing datatype
    // is rejected.
    const Collected shared_name = collect(doc41(
        "<datatypes><datatype name=\"x\" size=\"8\" /></datatypes>"
        "<structs><struct name=\"x\" version=\"1\" /></structs>"));
    EXPECT_EQ(problemTexts(shared_name.problems),
              std::vector<std::string>{"xml - struct: datamodel::DataDefinition::StructTypes::add(x): "
                                       "value with the given name already exists"});
}

TEST(DDFromXMLFactoryTest, BadStructLanguageVersionFailsTheStruct)
{
    // ddlversion 0.5 fails that struct alone; the struct with "1.0+" after it raises no problem.
    const Collected result = collect(doc41(
        "<structs><struct name=\"bad\" version=\"1\" ddlversion=\"0.5\" />"
        "<struct name=\"good\" version=\"1\" ddlversion=\"1.0+\" /></structs>"));
    EXPECT_EQ(problemTexts(result.problems),
              std::vector<std::string>{"xml - struct: Version::fromString(0.5): Major version 0 invalid"});
    tessil::xml::DOM dom;
    ASSERT_TRUE(dom.fromString(doc41("<structs><struct name=\"good\" version=\"1\" ddlversion=\"1.0+\" />"
                                     "</structs>")));
    // "1.0+" is read as language version 1.1.
    EXPECT_EQ(DDFromXMLFactory::createNew(dom.getRoot(), Version(0, 0), false)
                  .getStructTypes()
                  .get("good")
                  ->getLanguageVersion(),
              Version(1, 1));
}

TEST(DDFromXMLFactoryTest, ThrowingReaderStopsAtTheFirstFailure)
{
    // Only the first failure surfaces, without an item label; the datatype missing its size is
    // never reached.
    EXPECT_EQ(errorText([] {
                  DDFromXMLFactory::readFromXMLString(
                      doc41("<units><baseunit symbol=\"m\" /></units><datatypes>"
                            "<datatype name=\"d\" /></datatypes>"));
              }),
              "DDFromXMLFactory::getAttribute(..., name): baseunit tag has no mandatory 'name' "
              "attribute");
}

TEST(DDFromXMLFactoryTest, DocumentsThatDoNotLoad)
{
    struct Case {
        std::string path;
        std::string error;
    };
    // The thrown text is the entry point with its path, then the loader's own message.
    const Case cases[] = {
        {data_dir + "missing.description", "File was not found"},
        {data_dir + "malformed.description", "Start-end tags mismatch"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorText([&] { DDFromXMLFactory::readFromFile(c.path, false); }),
                  "readFromFile(" + c.path + "): " + c.error);
    }
    // Empty text has no root element at all.
    EXPECT_EQ(errorText([] { DDFromXMLFactory::readFromXMLString("", Version(0, 0), false); }),
              "readFromXMLString(...): No document element found");
    // A folder is no description file.
    EXPECT_NE(errorText([] { DDFromXMLFactory::readFromFile(data_dir, false); }), "no exception");
}

TEST(DDFromXMLFactoryTest, RootNamedStructIsOneStructType)
{
    // With a struct as root, the model holds that single struct type with its two elements and no
    // datatypes or base units.
    const DataDefinition model =
        DDFromXMLFactory::readFromFile(data_dir + "root_struct.description", false);
    EXPECT_EQ(model.getStructTypes().getSize(), 1u);
    const auto struct_type = model.getStructTypes().get("lonely");
    ASSERT_TRUE(struct_type);
    EXPECT_EQ(struct_type->getElements().getSize(), 2u);
    EXPECT_EQ(model.getDataTypes().getSize(), 0u);
    EXPECT_EQ(model.getBaseUnits().getSize(), 0u);
}

TEST(DDFromXMLFactoryTest, SectionsAreFoundAtAnyDepthInDocumentOrder)
{
    // units appear at two depths and both are read, while the header nested under deeper is
    // ignored, so the version stays 0.0.
    const DataDefinition model = readLenient(
        "<other><units><baseunit name=\"b\" /></units><deeper><units><baseunit name=\"a\" />"
        "</units><datatypes><datatype name=\"d\" size=\"8\" /></datatypes>"
        "<header><language_version>1.00</language_version></header></deeper></other>");
    // The header is only looked for directly below the root.
    EXPECT_EQ(model.getVersion(), Version(0, 0));
    EXPECT_EQ(model.getBaseUnits().getSize(), 2u);
    EXPECT_TRUE(model.getDataTypes().get("d"));
    // A section element that is the root itself counts too.
    const DataDefinition root_section =
        readLenient("<datatypes><datatype name=\"d\" size=\"8\" /></datatypes>");
    // The root itself being a section element is enough for it to be read.
    EXPECT_TRUE(root_section.getDataTypes().get("d"));
}

TEST(DDFromXMLFactoryTest, UnitItemsOfNestedSectionsComeInDocumentOrder)
{
    // The inner section's items stand between the outer section's items, so
    // reading section by section would give a different order.
    const DataDefinition model = readLenient(
        "<root><units><baseunit name=\"b1\" /><prefixes name=\"p1\" symbol=\"x\" power=\"1\" />"
        "<units><prefixes name=\"p2\" symbol=\"y\" power=\"2\" /><baseunit name=\"b2\" />"
        "<baseunits><baseunit name=\"ignored\" /></baseunits></units>"
        "<baseunit name=\"b3\" /><prefixes name=\"p3\" symbol=\"z\" power=\"3\" />"
        "<other><baseunit name=\"ignored too\" /></other></units></root>");
    std::vector<std::string> base_units;
    for (const auto& base_unit : model.getBaseUnits()) {
        base_units.push_back(base_unit.second->getName());
    }
    std::vector<std::string> prefixes;
    for (const auto& prefix : model.getUnitPrefixes()) {
        prefixes.push_back(prefix.second->getName());
    }
    // The base units inside the baseunits wrapper and inside other are left out: only direct
    // children of a units element are read.
    EXPECT_EQ(base_units, (std::vector<std::string>{"b1", "b2", "b3"}));
    EXPECT_EQ(prefixes, (std::vector<std::string>{"p1", "p2", "p3"}));
}

TEST(DDFromXMLFactoryTest, DeeplyNestedDocumentDoesNotExhaustTheStack)
{
    // 200000 nested levels surround a single units section; a walk that recursed once per level
    // would risk exhausting the call stack.
    constexpr int depth = 200000;
    std::string xml;
    // Each level adds 3 characters opening and 4 closing, so 200000 levels use 1400000 of the
    // 1600200 reserved, and the 200 spare cover the units section.
    xml.reserve(depth * 8 + 200);
    for (int i = 0; i < depth; ++i) {
        xml += "<n>";
    }
    xml += "<units><baseunit name=\"deep\" /></units>";
    for (int i = 0; i < depth; ++i) {
        xml += "</n>";
    }
    const DataDefinition model = readLenient(xml);
    EXPECT_TRUE(model.getBaseUnits().get("deep"));
}

TEST(DDFromXMLFactoryTest, RepeatedAttributeTakesItsFirstValue)
{
    struct Case {
        const char* element;
        const char* name;
        const char* type;
        size_t byte_pos;
        size_t alignment;
        const char* unit;
    };
    // The first occurrence of each repeated attribute wins: name a, type tUInt8, bytepos 3,
    // alignment 2, unit u. In the third case the element's own bytepos 9 and alignment 8 are
    // ignored because serialized and deserialized children exist.
    const Case cases[] = {
        {"<element name=\"a\" name=\"b\" type=\"tUInt8\" type=\"tUInt16\" bytepos=\"3\" bytepos=\"5\" "
         "byteorder=\"LE\" alignment=\"2\" alignment=\"4\" unit=\"u\" unit=\"v\" />",
         "a", "tUInt8", 3, 2, "u"},
        // A repeated empty value still hides a later one: both count as missing.
        {"<element name=\"a\" type=\"tUInt8\" bytepos=\"1\" byteorder=\"LE\" alignment=\"1\" unit=\"\" "
         "unit=\"v\" />",
         "a", "tUInt8", 1, 1, ""},
        {"<element name=\"a\" type=\"tUInt8\" bytepos=\"9\" alignment=\"8\"><serialized bytepos=\"3\" "
         "bytepos=\"5\" byteorder=\"LE\" /><deserialized alignment=\"2\" alignment=\"4\" /></element>",
         "a", "tUInt8", 3, 2, ""},
    };
    for (const auto& c : cases) {
        const DataDefinition model = readLenient(doc41(structWith(c.element)));
        const auto& element = onlyElement(model);
        EXPECT_EQ(element.getName(), c.name) << c.element;
        EXPECT_EQ(element.getTypeName(), c.type) << c.element;
        EXPECT_EQ(element.getBytePos().getValue(), c.byte_pos) << c.element;
        EXPECT_EQ(element.getAlignment(), c.alignment) << c.element;
        // An empty unit reads as an empty unit name.
        EXPECT_EQ(element.getUnitName(), c.unit) << c.element;
    }
}

TEST(DDFromXMLFactoryTest, SectionsOutsideTheGivenElementCount)
{
    // createNew is given the empty element, yet sections before and after it are found, so the
    // search runs over the whole document rather than the given subtree.
    tessil::xml::DOM dom;
    ASSERT_TRUE(dom.fromString("<r><units><baseunit name=\"before\" /></units><given />"
                               "<datatypes><datatype name=\"after\" size=\"8\" /></datatypes></r>"));
    const DataDefinition model =
        DDFromXMLFactory::createNew(dom.getRoot().getChild("given"), Version(0, 0), false);
    EXPECT_TRUE(model.getBaseUnits().get("before"));
    EXPECT_TRUE(model.getDataTypes().get("after"));
}

} // namespace
