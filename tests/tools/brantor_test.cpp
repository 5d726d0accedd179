/*
 * Tests brantor's from_xml command end to end: a header goes through the real CastXML, brantor
 * turns that XML into a description file, and the test reads the file back with DDFile to check
 * element names, types, byte and bit positions, alignments, sizes, enum values, warnings and error
 * messages. BrantorFixture runs CastXML and brantor on fixture.h once in SetUpTestSuite and keeps
 * the temporary directory and the process result in statics. Each fixture test therefore first
 * asserts that the shared run succeeded, then parses the shared description. The free tests build
 * their own TempDir, either directly or through importHeader or warningsFor, which wrap the same
 * CastXML-then-brantor sequence. expectElements compares a struct's elements in order against
 * expected rows.
 */
#include "test_support.h"

#include <ddl/dd/dd_file.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace tools_test;
namespace dm = ddl::dd::datamodel;

/// The fixture through the real CastXML and brantor, once for all tests
/// that only read the result.
class BrantorFixture : public ::testing::Test {
protected:
    // Runs once before the first BrantorFixture test. A failing ASSERT here only returns from this
    // function, so every test repeats the exit-code assertion on s_result before it reads
    // anything.
    static void SetUpTestSuite()
    {
        // Allocated on the heap so the directory outlives each single test and stays valid for the
        // whole suite; TearDownTestSuite ends its lifetime.
        s_dir = new TempDir();
        const ProcessResult castxml = runCastXml(dataFile("fixture.h"), s_dir->file("fixture.xml"));
        ASSERT_EQ(castxml.exit_code, 0) << castxml.err;
        // -x names the XML to read, -d the description to write and -s the header whose
        // declarations are converted. The result, including standard error, is kept for the
        // warning test.
        s_result = runProcess({BRANTOR_PATH, "from_xml", "-x", s_dir->file("fixture.xml"), "-d",
                               s_dir->file("fixture.description"), "-s", dataFile("fixture.h")});
    }
    static void TearDownTestSuite()
    {
        // Resetting to null after the delete means a later suite setup starts from the same state
        // as the static initializer.
        delete s_dir;
        s_dir = nullptr;
    }

    // Owned by the suite: set in SetUpTestSuite and released in TearDownTestSuite.
    static TempDir* s_dir;
    // Exit code and standard error of the one brantor run that all fixture tests share.
    static ProcessResult s_result;
};

TempDir* BrantorFixture::s_dir = nullptr;
ProcessResult BrantorFixture::s_result;

TEST_F(BrantorFixture, WarnsAboutThePointerTheUnionAndTheBitFields)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    // Exact comparison of standard error, so both the wording and the order count: the two skipped
    // Sample members come first, in member order, and the Flags bit field warning follows.
    EXPECT_EQ(s_result.err, "brantor: warning: struct 'Sample': member 'name' skipped (pointer)\n"
                            "brantor: warning: struct 'Sample': member 'raw' skipped (union)\n"
                            "brantor: warning: struct 'Flags' has bit fields: a description keeps bit fields in the "
                            "serialized layout only; in memory each bit field is a member of its own, so the "
                            "struct's in-memory layout (and a header exported from it) differs from the header's\n");
}

TEST_F(BrantorFixture, HeaderNamesTheSourceAndLanguage41)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    // Each test parses the description on its own, so no parsed state is shared between tests.
    const auto definition = ddl::dd::DDFile::fromXMLFile(s_dir->file("fixture.description"));
    const auto& header = definition.getHeader();
    EXPECT_EQ(header.getLanguageVersion(), ddl::dd::Version(4, 1));
    // The description text carries the -s path exactly as it was given on the command line.
    EXPECT_EQ(header.getDescription(), "Imported from " + dataFile("fixture.h"));
    // The creation date changes from run to run, so only its length of ten characters is checked.
    // It must also equal the change date, because both are written in the same run.
    EXPECT_EQ(header.getDateCreation().size(), 10u);
    EXPECT_EQ(header.getDateCreation(), header.getDateChange());
    // The check runs on the raw file text, because the file must hold no ext_declaration element
    // at all, not just none that parses.
    EXPECT_EQ(readFile(s_dir->file("fixture.description")).find("<ext_declaration"), std::string::npos);
}

// One expected element row: its name, type name, array size, byte position and alignment.
struct ElementCase {
    const char* name;
    const char* type;
    size_t array_size;
    size_t byte_pos;
    size_t alignment;
};

// Compares the elements of struct_type in their stored order with cases. It also requires a byte
// position on every element and no bit count, so it suits only structs without bit fields.
void expectElements(const dm::StructType& struct_type, const std::vector<ElementCase>& cases)
{
    const auto& elements = struct_type.getElements();
    // The size check comes before the loop so that cases[index++] stays inside the vector. Being
    // an ASSERT in a void helper, it only leaves the helper; the calling test goes on.
    ASSERT_EQ(elements.getSize(), cases.size()) << struct_type.getName();
    size_t index = 0;
    for (const auto& element : elements) {
        const ElementCase& expected = cases[index++];
        EXPECT_EQ(element->getName(), expected.name);
        EXPECT_EQ(element->getTypeName(), expected.type) << expected.name;
        EXPECT_EQ(element->getArraySize().getArraySizeValue(), expected.array_size) << expected.name;
        // The presence check comes first, so that getValue is read only on a position that is set.
        ASSERT_TRUE(element->getBytePos()) << expected.name;
        EXPECT_EQ(element->getBytePos().getValue(), expected.byte_pos) << expected.name;
        EXPECT_EQ(element->getAlignment(), expected.alignment) << expected.name;
        EXPECT_FALSE(element->getNumBits()) << expected.name;
    }
}

TEST_F(BrantorFixture, SampleKeepsEveryMemberAtTheCompilersOffset)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    const auto definition = ddl::dd::DDFile::fromXMLFile(s_dir->file("fixture.description"));
    const auto sample = definition.getStructTypes().get("Sample");
    ASSERT_TRUE(sample);
    // 8 comes from the widest alignment among Sample's members, such as uint64_t and double.
    EXPECT_EQ(sample->getAlignment().getValue(), 8u);
    // Padding and the room of the skipped pointer and union are reserved
    // arrays, so every member stays at its offset in both layouts.
    expectElements(*sample, {{"u8", "uint8_t", 1, 0, 1},
                             {"i8", "int8_t", 1, 1, 1},
                             {"u16", "uint16_t", 1, 2, 2},
                             {"i16", "int16_t", 1, 4, 2},
                             {"reserved_6", "uint8_t", 2, 6, 1},
                             {"u32", "uint32_t", 1, 8, 4},
                             {"i32", "int32_t", 1, 12, 4},
                             {"u64", "uint64_t", 1, 16, 8},
                             {"i64", "int64_t", 1, 24, 8},
                             {"gains", "float", 3, 32, 4},
                             {"reserved_44", "uint8_t", 4, 44, 1},
                             {"weights", "double", 2, 48, 8},
                             {"grid", "int16_t", 6, 64, 2},
                             {"mode", "Mode", 1, 76, 4},
                             {"valid", "bool", 1, 80, 1},
                             {"tag", "char", 1, 81, 1},
                             {"reserved_82", "uint8_t", 6, 82, 1},
                             {"origin", "Position", 1, 88, 8},
                             {"targets", "Target", 2, 104, 8},
                             {"reserved_152", "uint8_t", 12, 152, 1},
                             {"tail", "uint8_t", 1, 164, 1},
                             {"reserved_165", "uint8_t", 3, 165, 1}});
    // Reserved trailing padding makes the serialized size the compiler's
    // too, and with it the stride of arrays of the struct.
    const auto access = definition.getStructTypeAccess("Sample");
    // 164 for tail plus 1, plus reserved_165's 3 bytes, gives 168, a multiple of the struct's
    // alignment of 8.
    EXPECT_EQ(access.getTypeByteSize(), 168u);
    EXPECT_EQ(access.getTypeBitSize(), 168u * 8);
    // The deserialized position matches the serialized one because the reserved arrays fill every
    // gap that the compiler leaves.
    EXPECT_EQ(access.getElementByPath("tail").getDeserializedBytePos(), 164u);
}

TEST_F(BrantorFixture, NestedAndTypedefAnonymousStructs)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    const auto definition = ddl::dd::DDFile::fromXMLFile(s_dir->file("fixture.description"));
    // The typedef'd anonymous struct gets its typedef name, Target.
    const auto target = definition.getStructTypes().get("Target");
    ASSERT_TRUE(target);
    // where lands at 8, not 2, because Position's doubles need 8-byte alignment; reserved_2 fills
    // bytes 2 to 7.
    expectElements(*target,
                   {{"id", "uint16_t", 1, 0, 2}, {"reserved_2", "uint8_t", 6, 2, 1}, {"where", "Position", 1, 8, 8}});
    expectElements(*definition.getStructTypes().get("Position"), {{"x", "double", 1, 0, 8}, {"y", "double", 1, 8, 8}});
    // Sorted by name, as the editor saves.
    std::vector<std::string> names;
    // The struct map iterates in name order. The enumeration Mode lives in a separate map, so only
    // the four structs appear.
    for (const auto& entry : definition.getStructTypes()) {
        names.push_back(entry.first);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Flags", "Position", "Sample", "Target"}));
}

TEST_F(BrantorFixture, BitFieldsGetBitPositionAndCount)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    const auto definition = ddl::dd::DDFile::fromXMLFile(s_dir->file("fixture.description"));
    const auto flags = definition.getStructTypes().get("Flags");
    ASSERT_TRUE(flags);
    // Expected bit field row. bit_pos counts from the element's byte_pos.
    struct Case {
        const char* name;
        const char* type;
        size_t byte_pos;
        size_t bit_pos;
        size_t bits;
    };
    // All three bit fields start at byte 1, right after head. Their bit positions add up: ready
    // takes 1 bit at bit 0, level 4 bits from bit 1, and delta 7 bits from 1 + 4 = 5.
    const Case cases[] = {
        {"ready", "uint32_t", 1, 0, 1}, {"level", "uint32_t", 1, 1, 4}, {"delta", "int32_t", 1, 5, 7}};
    // Five elements: head, the three bit fields and reserved_3.
    ASSERT_EQ(flags->getElements().getSize(), 5u);
    // head is a plain member, so it has no bit count.
    EXPECT_FALSE(flags->getElements().get("head")->getNumBits());
    EXPECT_EQ(flags->getElements().get("reserved_3")->getBytePos().getValue(), 3u);
    // 32 bits is 4 bytes: head, the bit fields, and reserved_3 filling out the struct.
    EXPECT_EQ(definition.getStructTypeAccess("Flags").getTypeBitSize(), 32u);
    for (const Case& c : cases) {
        const auto element = flags->getElements().get(c.name);
        ASSERT_TRUE(element) << c.name;
        EXPECT_EQ(element->getTypeName(), c.type) << c.name;
        EXPECT_EQ(element->getBytePos().getValue(), c.byte_pos) << c.name;
        EXPECT_EQ(element->getBitPos().getValue(), c.bit_pos) << c.name;
        EXPECT_EQ(element->getNumBits().getValue(), c.bits) << c.name;
    }
}

/// A header through the real CastXML and brantor; the description's path.
std::string importHeader(const TempDir& dir, const std::string& header, std::string& warnings)
{
    // EXPECT rather than ASSERT lets the helper still return the description path. The XML and
    // description use fixed names inside dir, so each call wants its own directory. The warnings
    // parameter receives brantor's standard error.
    const ProcessResult castxml = runCastXml(header, dir.file("h.xml"));
    EXPECT_EQ(castxml.exit_code, 0) << castxml.err;
    const ProcessResult brantor =
        runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("h.xml"), "-d", dir.file("h.description"), "-s", header});
    EXPECT_EQ(brantor.exit_code, 0) << brantor.err;
    warnings = brantor.err;
    return dir.file("h.description");
}

std::string positionText(const ddl::dd::OptionalSize& position)
{
    // Turns an unset position into "-", so that set or unset and the value can be compared as one
    // string against the expected text.
    return position ? std::to_string(position.getValue()) : std::string("-");
}

TEST(Brantor, PaddingAndUnusedBitsBecomeReservedElements)
{
    TempDir dir;
    std::string warnings;
    const auto definition = ddl::dd::DDFile::fromXMLFile(importHeader(dir, dataFile("padding.h"), warnings));
    // Only Bits has named bit fields, so only Bits gets a warning. The plain padding in the other
    // structs produces none.
    EXPECT_EQ(warnings, "brantor: warning: struct 'Bits' has bit fields: a description keeps bit fields in the "
                        "serialized layout only; in memory each bit field is a member of its own, so the struct's "
                        "in-memory layout (and a header exported from it) differs from the header's\n");
    const auto& structs = definition.getStructTypes();
    // a ends at byte 1 and b needs 4-byte alignment, so reserved_1 spans bytes 1 to 3.
    expectElements(*structs.get("Gap"),
                   {{"a", "uint8_t", 1, 0, 1}, {"reserved_1", "uint8_t", 3, 1, 1}, {"b", "uint32_t", 1, 4, 4}});
    // Trailing padding: y ends at 5, and the struct rounds up to 8 to keep x aligned in arrays of
    // Tail.
    expectElements(*structs.get("Tail"),
                   {{"x", "uint32_t", 1, 0, 4}, {"y", "uint8_t", 1, 4, 1}, {"reserved_5", "uint8_t", 3, 5, 1}});
    // gap takes bytes 0 to 7 and z byte 8. Tail needs 4, so reserved_9 covers bytes 9 to 11. Two
    // Tails of 8 bytes run from 12 to 28, and d needs 8, so reserved_28 adds 4 bytes.
    expectElements(*structs.get("Nested"), {{"gap", "Gap", 1, 0, 4},
                                            {"z", "uint8_t", 1, 8, 1},
                                            {"reserved_9", "uint8_t", 3, 9, 1},
                                            {"tails", "Tail", 2, 12, 4},
                                            {"reserved_28", "uint8_t", 4, 28, 1},
                                            {"d", "double", 1, 32, 8}});
    // d at 32 plus its 8 bytes gives 40 bytes.
    EXPECT_EQ(definition.getStructTypeAccess("Nested").getTypeBitSize(), 40u * 8);

    // A bit field that continues a bit field is placed in bits, so the bits
    // between them are reserved; a new byte or unit after a bit field is
    // reserved in bytes. "d" follows a whole byte: its bit position says it.
    struct BitCase {
        const char* name;
        size_t byte_pos;
        const char* bit_pos;
        const char* bits;
    };
    // Trace: a takes bits 0 to 2 of byte 0, and reserved_0_3 fills bits 3 to 7. b needs 7 bits,
    // more than the 5 left, so it starts byte 1. c is a whole byte at 2, so it has no bit data.
    // The unnamed 2-bit field leaves d at byte 3, bit 2. e takes bit 6, and reserved_3_7 takes bit
    // 7. The zero-width field moves f to byte 4. reserved_5 aligns g to byte 6.
    const BitCase cases[] = {{"a", 0, "0", "3"},           {"reserved_0_3", 0, "3", "5"}, {"b", 1, "0", "7"},
                             {"c", 2, "-", "-"},           {"d", 3, "2", "4"},            {"e", 3, "6", "1"},
                             {"reserved_3_7", 3, "7", "1"}, {"f", 4, "0", "2"},            {"reserved_5", 5, "-", "-"},
                             {"g", 6, "-", "-"}};
    const auto& elements = structs.get("Bits")->getElements();
    // A count mismatch stops the test here, so cases[index++] cannot run past the array.
    ASSERT_EQ(elements.getSize(), std::size(cases));
    size_t index = 0;
    for (const auto& element : elements) {
        const BitCase& expected = cases[index++];
        EXPECT_EQ(element->getName(), expected.name);
        EXPECT_EQ(positionText(element->getBytePos()), std::to_string(expected.byte_pos)) << expected.name;
        EXPECT_EQ(positionText(element->getBitPos()), expected.bit_pos) << expected.name;
        EXPECT_EQ(positionText(element->getNumBits()), expected.bits) << expected.name;
    }
    // g at byte 6 plus its 2 bytes gives 8 bytes.
    EXPECT_EQ(definition.getStructTypeAccess("Bits").getTypeBitSize(), 8u * 8);
}

/// The editor drops a struct's stored byte positions and lays the struct out
/// again whenever it refreshes it; what brantor wrote must come out of that
/// unchanged.
TEST(Brantor, ALayoutComputesEveryPositionBrantorWrote)
{
    // Runs on all three data headers, so that padding, bit fields and the C++ cases each go
    // through the layout pass.
    for (const char* header : {"fixture.h", "edge_cases.hpp", "padding.h"}) {
        TempDir dir;
        std::string warnings;
        ddl::dd::DataDefinition definition =
            ddl::dd::DDFile::fromXMLFile(importHeader(dir, dataFile(header), warnings));
        // getModel is used because the elements must be changed in place, which the read-only
        // accessors used elsewhere do not allow.
        for (const auto& entry : definition.getModel()->getStructTypes()) {
            std::vector<std::string> written;
            for (const auto& element : entry.second->getElements()) {
                // The byte and bit positions are recorded before the byte position is cleared. The
                // pair is compared afterwards, so a recomputed bit position counts as well.
                written.push_back(positionText(element->getBytePos()) + "." + positionText(element->getBitPos()));
                element->setBytePos(ddl::dd::OptionalSize(), true);
            }
            // Recomputes only this struct's positions. The recorded strings are then matched by
            // index, which relies on the element order staying the same.
            definition.recalculatePositions(entry.first, ddl::dd::TypeOfType::struct_type, true);
            size_t index = 0;
            for (const auto& element : entry.second->getElements()) {
                EXPECT_EQ(positionText(element->getBytePos()) + "." + positionText(element->getBitPos()),
                          written[index++])
                    << header << ": " << entry.first << "." << element->getName();
            }
        }
    }
}

TEST_F(BrantorFixture, EnumerationOverItsSizedIntegerWithValues)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    const auto definition = ddl::dd::DDFile::fromXMLFile(s_dir->file("fixture.description"));
    const auto mode = definition.getEnumTypes().get("Mode");
    ASSERT_TRUE(mode);
    // The enumeration's data type is the sized integer int32_t.
    EXPECT_EQ(mode->getDataTypeName(), "int32_t");
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& element : mode->getElements()) {
        // Values are compared as text, so the negative value is expected as "-1".
        values.emplace_back(element.first, element.second->getValue());
    }
    // The elements come back in name order, not in the header's order of OFF, ON, FAULT.
    EXPECT_EQ(values, (std::vector<std::pair<std::string, std::string>>{
                          {"MODE_FAULT", "-1"}, {"MODE_OFF", "0"}, {"MODE_ON", "1"}}));
    // The base type that the enumeration uses is also declared in the description's data types.
    EXPECT_TRUE(definition.getDataTypes().get("int32_t"));
}

TEST_F(BrantorFixture, CastXmlInCModeGivesTheSameTypes)
{
    ASSERT_EQ(s_result.exit_code, 0) << s_result.err;
    TempDir dir;
    // The third argument true selects CastXML's C mode, per the test name. The same fixture.h is
    // parsed a second time into its own directory.
    ASSERT_EQ(runCastXml(dataFile("fixture.h"), dir.file("c.xml"), true).exit_code, 0);
    const ProcessResult result = runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("c.xml"), "-d",
                                             dir.file("c.description"), "-s", dataFile("fixture.h")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, s_result.err);
    // Only the text from the datatypes element onward is compared, so the header part, which holds
    // the creation date, is left out.
    const auto types = [](const std::string& text) { return text.substr(text.find("<datatypes>")); };
    EXPECT_EQ(types(readFile(dir.file("c.description"))), types(readFile(s_dir->file("fixture.description"))));
}

TEST(Brantor, StructOptionKeepsOneStructAndItsDependencies)
{
    TempDir dir;
    ASSERT_EQ(runCastXml(dataFile("fixture.h"), dir.file("f.xml")).exit_code, 0);
    // -t Target limits the output to Target and the types it reaches.
    const ProcessResult result = runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("f.xml"), "-d",
                                             dir.file("t.description"), "-s", dataFile("fixture.h"), "-t", "Target"});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("t.description"));
    // Position comes along as the type of Target's where member. Sample, Flags and the enumeration
    // Mode are not reachable from Target, so they are dropped.
    EXPECT_EQ(definition.getStructTypes().getSize(), 2u);
    EXPECT_TRUE(definition.getStructTypes().get("Position"));
    EXPECT_TRUE(definition.getStructTypes().get("Target"));
    EXPECT_EQ(definition.getEnumTypes().getSize(), 0u);
}

TEST(Brantor, OnlyTheNamedHeadersAreConverted)
{
    TempDir dir;
    writeFile(dir.file("other.h"), "struct Other { int a; };\n");
    writeFile(dir.file("main.h"), "#include \"other.h\"\nstruct Main { struct Other o; };\nstruct Lone { char c; };\n");
    // Rewriting main.h with stdio.h in front brings system header declarations into the XML, so
    // the cases can show that they are left out.
    writeFile(dir.file("main.h"), "#include <stdio.h>\n" + readFile(dir.file("main.h")));
    ASSERT_EQ(runCastXml(dir.file("main.h"), dir.file("m.xml")).exit_code, 0);
    struct Case {
        std::vector<std::string> headers;
        std::vector<std::string> structs;
    };
    // Other comes along because Main uses it; nothing of the system headers
    // does. Without -s every header outside /usr counts.
    const Case cases[] = {{{"-s", dir.file("main.h")}, {"Lone", "Main", "Other"}},
                          {{"-s", dir.file("other.h")}, {"Other"}},
                          {{}, {"Lone", "Main", "Other"}}};
    for (const Case& c : cases) {
        // Every case writes the same m.description, so each parse sees only the latest run's
        // output.
        std::vector<std::string> argv{BRANTOR_PATH,      "from_xml", "-x",
                                      dir.file("m.xml"), "-d",       dir.file("m.description")};
        argv.insert(argv.end(), c.headers.begin(), c.headers.end());
        const ProcessResult result = runProcess(argv);
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("m.description"));
        std::vector<std::string> names;
        for (const auto& entry : definition.getStructTypes()) {
            names.push_back(entry.first);
        }
        // The label names the -s header, which is the second entry after the "-s" flag itself.
        EXPECT_EQ(names, c.structs) << (c.headers.empty() ? "without -s" : c.headers[1]);
    }
}

/// brantor's standard error for a header through the real CastXML, with
/// -s naming `selected` (the header itself when empty); the description's
/// struct names come back in `structs`.
std::string warningsFor(const TempDir& dir, const std::string& header, const std::string& selected,
                        std::vector<std::string>& structs)
{
    // Like importHeader, but it also collects the struct names of the description it wrote, after
    // clearing the vector left by any earlier call.
    const ProcessResult castxml = runCastXml(header, dir.file("w.xml"));
    EXPECT_EQ(castxml.exit_code, 0) << castxml.err;
    const ProcessResult brantor = runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("w.xml"), "-d",
                                              dir.file("w.description"), "-s", selected.empty() ? header : selected});
    EXPECT_EQ(brantor.exit_code, 0) << brantor.err;
    structs.clear();
    const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("w.description"));
    for (const auto& entry : definition.getStructTypes()) {
        structs.push_back(entry.first);
    }
    return brantor.err;
}

TEST(Brantor, WarningsSayWhatTheDescriptionDoesNotKeep)
{
    struct Case {
        const char* label;
        const char* header;
        std::string warnings;
        std::vector<std::string> structs;
    };
    // Shared tail of the bit field warning. Each case puts the struct's quoted name in front of
    // it.
    const std::string bit_fields =
        " has bit fields: a description keeps bit fields in the serialized layout only; in memory each bit field "
        "is a member of its own, so the struct's in-memory layout (and a header exported from it) differs from the "
        "header's\n";
    const Case cases[] = {
        {"anonymous members by kind, place and size",
         "struct tAnon { int a; union { int i; double d; }; struct { short x, y; char c; }; char tail; };\n",
         "brantor: warning: struct 'tAnon': anonymous union member at byte 8 (8 bytes) skipped\n"
         "brantor: warning: struct 'tAnon': anonymous struct member at byte 16 (6 bytes) skipped\n",
         {"tAnon"}},
        // Once per struct, however many bit fields it has; not for the
        // struct that holds it, nor for one whose only bit field is unnamed.
        {"bit fields",
         "struct tBits { unsigned a : 1; unsigned b : 2; int c : 3; };\n"
         "struct tHolder { struct tBits bits; char after; };\n"
         "struct tPadOnly { char a; int : 0; char b; };\n",
         "brantor: warning: struct 'tBits'" + bit_fields,
         {"tBits", "tHolder", "tPadOnly"}},
        // A header that declares nothing at all does not occur in CastXML's
        // output: brantor refuses it (see FailuresLeaveTheDescriptionAlone).
        {"no struct declared in the header itself", "#include \"other.h\"\nint count(struct tOther* other);\n",
         "brantor: warning: the header '%s' declares no struct or enumeration; declarations of included headers are "
         "converted only when their files are given with -s\n",
         {}},
        {"an enumeration alone is declared", "enum eOnly { ONE = 1 };\n", "", {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // other.h is written into every case's directory, so that the include in the third case
        // resolves.
        writeFile(dir.file("other.h"), "struct tOther { int a; };\n");
        writeFile(dir.file("h.h"), c.header);
        std::vector<std::string> structs;
        std::string expected = c.warnings;
        // The warning quotes the header's full path, which depends on the temporary directory, so
        // the path is filled in per case.
        if (expected.find("%s") != std::string::npos) {
            expected.replace(expected.find("%s"), 2, dir.file("h.h"));
        }
        EXPECT_EQ(warningsFor(dir, dir.file("h.h"), "", structs), expected) << c.label;
        EXPECT_EQ(structs, c.structs) << c.label;
    }
}

TEST(Brantor, SystemHeadersSayWhatTheyLose)
{
    // The internet header's iphdr has bit fields; <sys/stat.h> declares its
    // structs in the files it includes.
    TempDir dir;
    std::vector<std::string> structs;
    // iphdr is declared in ip.h itself, so it is both converted and reported for its bit fields.
    const std::string ip = warningsFor(dir, "/usr/include/netinet/ip.h", "", structs);
    EXPECT_NE(ip.find("brantor: warning: struct 'iphdr' has bit fields: "), std::string::npos) << ip;
    EXPECT_NE(std::find(structs.begin(), structs.end(), "iphdr"), structs.end());

    writeFile(dir.file("stat_user.h"), "#include <sys/stat.h>\n");
    ASSERT_EQ(runCastXml(dir.file("stat_user.h"), dir.file("s.xml")).exit_code, 0);
    const std::string xml = readFile(dir.file("s.xml"));
    // The path CastXML records for sys/stat.h differs between systems, so it is taken from the
    // XML's own text: the name ends at the closing quote that follows "/sys/stat.h".
    const size_t end = xml.find("/sys/stat.h\"");
    ASSERT_NE(end, std::string::npos);
    const size_t start = xml.rfind('"', end) + 1;
    // 11 is the length of "/sys/stat.h", so the substring ends just before the closing quote.
    const std::string stat_header = xml.substr(start, end + 11 - start);
    // With -s naming only sys/stat.h, whose structs sit in files it includes, brantor reports that
    // it declares nothing, and no struct is written.
    const std::string stat = warningsFor(dir, dir.file("stat_user.h"), stat_header, structs);
    EXPECT_EQ(stat, "brantor: warning: the header '" + stat_header +
                        "' declares no struct or enumeration; declarations of included headers are converted only "
                        "when their files are given with -s\n");
    EXPECT_TRUE(structs.empty());
}

TEST(Brantor, FailuresLeaveTheDescriptionAlone)
{
    TempDir dir;
    ASSERT_EQ(runCastXml(dataFile("fixture.h"), dir.file("f.xml")).exit_code, 0);
    // XML cut off before its closing tag, used for the unreadable-file case.
    writeFile(dir.file("broken.xml"), "<CastXML><File id=\"f1\" name=\"a.h\"/>");
    // Well-formed XML that is not CastXML output.
    writeFile(dir.file("other.xml"), "<html/>");
    const std::string description = dir.file("keep.description");
    // Sentinel content that every failing run must leave untouched.
    writeFile(description, "old content");
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char* message;
    };
    const std::string fixture = dataFile("fixture.h");
    // Exit code 1 marks a failure while running, such as a file, a header or a struct that cannot
    // be found. Exit code 2 marks a command-line error, and those cases also expect the usage
    // text.
    const Case cases[] = {
        {{"from_xml", "-x", dir.file("missing.xml"), "-d", description, "-s", fixture},
         1,
         "cannot read the CastXML file"},
        {{"from_xml", "-x", dir.file("broken.xml"), "-d", description, "-s", fixture},
         1,
         "cannot read the CastXML file"},
        {{"from_xml", "-x", dir.path().string(), "-d", description, "-s", fixture}, 1, "cannot read the CastXML file"},
        {{"from_xml", "-x", dir.file("other.xml"), "-d", description, "-s", fixture}, 1, "is not CastXML output"},
        {{"from_xml", "-x", dir.file("f.xml"), "-d", description, "-s", "nothere.h"},
         1,
         "none of the headers 'nothere.h'"},
        {{"from_xml", "-x", dir.file("f.xml"), "-d", description, "-s", fixture, "-t", "Nope"},
         1,
         "struct 'Nope' is not declared"},
        {{"from_xml", "-x", dir.file("f.xml"), "-d", description, "-s", fixture, "-q"}, 2, "unknown option '-q'"},
        {{"from_xml", "-x", dir.file("f.xml"), "-d"}, 2, "option -d needs a value"},
        {{"from_xml", "-x", dir.file("f.xml"), "-s", fixture}, 2, "option -d is missing"},
        {{"from_xml", "-x", dir.file("f.xml"), "-d", description, "-s"}, 2, "option -s needs at least one header"},
        {{"to_xml"}, 2, "unknown command 'to_xml'"},
        {{}, 2, "missing command from_xml"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{BRANTOR_PATH};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const ProcessResult result = runProcess(argv);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
        // rfind with position 0 tests whether the text starts with the prefix.
        EXPECT_EQ(result.err.rfind(std::string("brantor: error: "), 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        if (c.exit_code == 1) {
            // The first newline being the last character means the run-time errors are one line
            // long.
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        }
        else {
            EXPECT_NE(result.err.find("Usage: brantor"), std::string::npos);
        }
        EXPECT_EQ(readFile(description), "old content") << c.message;
    }
}

TEST(Brantor, NeverWritesOverAFileItReads)
{
    TempDir dir;
    const std::string header = dir.file("k.h");
    writeFile(header, readFile(dataFile("fixture.h")));
    ASSERT_EQ(runCastXml(header, dir.file("k.xml")).exit_code, 0);
    // Symlinks let the output path look different from the input it resolves to.
    std::filesystem::create_symlink(dir.file("k.xml"), dir.file("xml.description"));
    std::filesystem::create_symlink(header, dir.file("h.description"));
    const std::string xml = readFile(dir.file("k.xml"));
    const std::string header_text = readFile(header);
    struct Case {
        std::string description;
        std::string what;
        std::string read;
    };
    const Case cases[] = {
        {dir.file("k.xml"), "the CastXML file", dir.file("k.xml")},
        {dir.file("xml.description"), "the CastXML file", dir.file("k.xml")},
        {header, "the header", header},
        {dir.file("h.description"), "the header", header},
    };
    for (const Case& c : cases) {
        const ProcessResult result =
            runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("k.xml"), "-d", c.description, "-s", header});
        EXPECT_EQ(result.exit_code, 1) << c.description;
        // The message names the path as given and the input it resolves to, so for a symlink the
        // read path is the target.
        EXPECT_EQ(result.err, "brantor: error: cannot write '" + c.description + "' over " + c.what + " '" +
                                  c.read + "' it reads; the file was left as it was\n");
        // Both inputs are compared against their first contents after every case.
        EXPECT_EQ(readFile(dir.file("k.xml")), xml) << c.description;
        EXPECT_EQ(readFile(header), header_text) << c.description;
    }
}

TEST(Brantor, UnwritableDescriptionFails)
{
    TempDir dir;
    ASSERT_EQ(runCastXml(dataFile("fixture.h"), dir.file("f.xml")).exit_code, 0);
    const ProcessResult result = runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("f.xml"), "-d",
                                             dir.file("no/such/folder/x.description"), "-s", dataFile("fixture.h")});
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_NE(result.err.find("brantor: error: cannot write"), std::string::npos) << result.err;
}

TEST(Brantor, HelpGoesToStandardOutput)
{
    const ProcessResult result = runProcess({BRANTOR_PATH, "--help"});
    EXPECT_EQ(result.exit_code, 0);
    // rfind with position 0 tests that the help text starts with the usage line.
    EXPECT_EQ(result.out.rfind("Usage: brantor from_xml", 0), 0u);
    EXPECT_TRUE(result.err.empty());
}

TEST(Brantor, CppDeclarationsKeepTheirLayout)
{
    TempDir dir;
    const std::string header = dataFile("edge_cases.hpp");
    ASSERT_EQ(runCastXml(header, dir.file("e.xml")).exit_code, 0);
    const ProcessResult result =
        runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("e.xml"), "-d", dir.file("e.description"), "-s", header});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    // The template instance is named Box<int> as CastXML prints it. Holder's two members are
    // reported after the skipped types, in member order.
    EXPECT_EQ(result.err, "brantor: warning: struct 'Box<int>' skipped: template\n"
                          "brantor: warning: union 'Either' skipped: a description has no unions\n"
                          "brantor: warning: struct 'Holder': member 'box' skipped (struct Box<int>: template)\n"
                          "brantor: warning: struct 'Holder': member 'precise' skipped (long double)\n");
    const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("e.description"));
    struct Case {
        const char* name;
        size_t alignment;
        std::vector<ElementCase> elements;
    };
    const Case cases[] = {
        // Packing shows as element alignment 1.
        {"Packed", 1, {{"a", "uint8_t", 1, 0, 1}, {"b", "uint32_t", 1, 1, 1}, {"c", "uint16_t", 1, 5, 1}}},
        {"Wide", 16, {{"a", "uint8_t", 1, 0, 1}, {"reserved_1", "uint8_t", 15, 1, 1}}},
        {"Base", 4, {{"id", "int32_t", 1, 0, 4}}},
        // A base class is an element of its type.
        {"Derived", 4, {{"Base", "Base", 1, 0, 4}, {"flag", "uint8_t", 1, 4, 1}, {"reserved_5", "uint8_t", 3, 5, 1}}},
        // The virtual table pointer keeps its room.
        {"Polymorphic",
         8,
         {{"reserved_0", "uint8_t", 8, 0, 1}, {"value", "int32_t", 1, 8, 4}, {"reserved_12", "uint8_t", 4, 12, 1}}},
        // The second of two equal names is qualified by its namespace.
        {"Same", 1, {{"a", "uint8_t", 1, 0, 1}}},
        {"second_Same", 2, {{"b", "uint16_t", 1, 0, 2}}},
        // An anonymous member type is named after its struct and member.
        {"Holder_anonymous", 2, {{"x", "int16_t", 1, 0, 2}}},
        {"Holder",
         16,
         {{"one", "Same", 1, 0, 1},
          {"reserved_1", "uint8_t", 1, 1, 1},
          {"two", "second_Same", 1, 2, 2},
          {"anonymous", "Holder_anonymous", 1, 4, 2},
          {"small", "Small", 1, 6, 1},
          {"reserved_7", "uint8_t", 25, 7, 1},
          {"tail", "int32_t", 1, 32, 4},
          {"reserved_36", "uint8_t", 12, 36, 1}}},
    };
    // Nine structs: the template Box<int> and the union Either are left out.
    ASSERT_EQ(definition.getStructTypes().getSize(), std::size(cases));
    for (const Case& c : cases) {
        const auto struct_type = definition.getStructTypes().get(c.name);
        ASSERT_TRUE(struct_type) << c.name;
        EXPECT_EQ(struct_type->getAlignment().getValue(), c.alignment) << c.name;
        expectElements(*struct_type, c.elements);
    }
    EXPECT_EQ(definition.getStructTypeAccess("Holder").getTypeByteSize(), 48u);
    EXPECT_EQ(definition.getStructTypeAccess("Polymorphic").getTypeByteSize(), 16u);
    // A scoped enumeration keeps its declared underlying type.
    EXPECT_EQ(definition.getEnumTypes().get("Small")->getDataTypeName(), "uint8_t");

    // velkan writes all of it as a header with the same layout.
    const ProcessResult velkan =
        runProcess({VELKAN_PATH, "--header", dir.file("e.h"), "--auto-base-types", dir.file("e.description")});
    // velkan turns the description back into the header e.h. The program that layoutCheckProgram
    // builds from the description is then compiled through compileBoth, and it must give no
    // complaints. On failure the first complaint is printed, followed by the exported header.
    ASSERT_EQ(velkan.exit_code, 0) << velkan.err;
    const std::vector<std::string> complaints = compileBoth(dir, layoutCheckProgram(definition, "e.h"));
    EXPECT_TRUE(complaints.empty()) << (complaints.empty() ? "" : complaints[0]) << readFile(dir.file("e.h"));
}

} // namespace
