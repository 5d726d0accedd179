// The one-call entry points from description files and texts to validated
// definitions, and back.

#include <ddl/dd/dd_file.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>
#include <string>
#include <unistd.h>

namespace {

using namespace ddl::dd;

// Wraps struct, unit and data type fragments in a complete 4.01 description. Empty fragments leave
// those containers empty.
std::string description(const std::string& structs,
                        const std::string& units = {},
                        const std::string& datatypes = {})
{
    return "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\">\n<header><language_version>4.01"
           "</language_version></header>\n<units>"
           + units + "</units>\n<datatypes>" + datatypes + "</datatypes>\n<enums/>\n<structs>" + structs
           + "</structs>\n<streams/>\n</ddl:ddl>\n";
}

std::string structText(const std::string& name, const std::string& elements)
{
    return "<struct name=\"" + name + "\" version=\"1\">" + elements + "</struct>";
}

// One element of array size 1, little-endian at byte_pos, with alignment 1.
std::string elementText(const std::string& name, const std::string& type, int byte_pos = 0)
{
    return "<element name=\"" + name + "\" type=\"" + type + "\" arraysize=\"1\"><serialized bytepos=\""
           + std::to_string(byte_pos) + "\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>";
}

// x is a tUInt16 at byte 0 and y is a tFloat64 at byte 2. ReadsValidatesAndLaysOut therefore
// expects a byte size of 2 + 8 = 10 and y at deserialized byte 2, since alignment 1 adds no
// padding.
const std::string valid_text =
    description(structText("pos", elementText("x", "tUInt16") + elementText("y", "tFloat64", 2)));

/// A fresh folder per test, removed afterwards.
class DDFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/dd_file_test_XXXXXX";
        // mkdtemp fills in the pattern array in place. A failed ASSERT in SetUp ends the test
        // before its body runs.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _folder = pattern;
    }
    void TearDown() override
    {
        const std::string command = "rm -rf '" + _folder + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
    // Creates or truncates the file. The temporary stream closes at the end of the statement, so
    // the text is written before the path is returned.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = _folder + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    std::string _folder;
};

// Returns the caught Error so tests can inspect its problems. If nothing is thrown, the test is
// marked failed and a placeholder error lets the caller go on.
Error errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return Error("none", "none");
}

TEST_F(DDFileTest, ReadsValidatesAndLaysOut)
{
    const DataDefinition definition = DDFile::fromXMLFile(write("ok.description", valid_text));
    EXPECT_TRUE(definition.isValid(ValidationLevel::valid));
    EXPECT_EQ(definition.getStructTypeAccess("pos").getTypeByteSize(), 10u);
    EXPECT_EQ(definition.getStructTypeAccess("pos").getElementByPath("y").getDeserializedBytePos(0), 2u);
    // The text's datatypes element is empty, yet the returned definition holds tUInt16.
    EXPECT_TRUE(definition.getDataTypes().contains("tUInt16"));
}

// Every error text must start with context(path): followed by a space. A non-empty message must
// then match the rest exactly. problems is an exact count, where 0 only demands that some
// validation protocol entries are carried.
TEST_F(DDFileTest, Errors)
{
    struct Case {
        const char* label;
        std::string text;
        std::string message;  ///< the text after "context(path): "
        const char* context;
        size_t problems;      ///< 0: the protocol of validation
    };
    const std::string unreadable_units =
        "<baseunit symbol=\"x\"/><prefixes name=\"p\" symbol=\"p\"/>";
    // The leading space in the unreadable-items message belongs to the text, giving two spaces
    // after the colon. The not-well-formed case checks only the prefix and one problem.
    const std::vector<Case> cases = {
        {"not well-formed", "<ddl:ddl xmlns:ddl=\"ddl\"><header></ddl:ddl>", "", "fromXMLFile", 1},
        {"two unreadable items", description("", unreadable_units),
         " is not a valid DDL File. See problem list!", "fromXMLFile", 2},
        {"undefined element type", description(structText("s", elementText("a", "nothing"))),
         "is not valid. See validation protocol!", "DDFile::fromXMLFile", 0},
        {"recursive struct type", description(structText("s", elementText("a", "s") + elementText("b", "tUInt8", 1))),
         "is not valid. See validation protocol!", "DDFile::fromXMLFile", 0},
    };
    for (const Case& c : cases) {
        const std::string path = write("case.description", c.text);
        const Error error = errorOf([&] { DDFile::fromXMLFile(path); });
        const std::string text = error.what();
        // rfind from position 0 can only match at the start, so comparing the result with 0 is a
        // prefix test.
        EXPECT_EQ(text.rfind(std::string(c.context) + "(" + path + "): ", 0), 0u) << c.label << ": " << text;
        if (!c.message.empty()) {
            EXPECT_EQ(text, std::string(c.context) + "(" + path + "): " + c.message) << c.label;
        }
        if (c.problems != 0) {
            EXPECT_EQ(error.problems().size(), c.problems) << c.label << ": " << text;
        } else {
            EXPECT_FALSE(error.problems().empty()) << c.label;
        }
    }
}

TEST_F(DDFileTest, ValidationFailureCarriesTheProtocol)
{
    const std::string path =
        write("bad.description", description(structText("s", elementText("a", "s") + elementText("b", "x", 1))));
    const Error error = errorOf([&] { DDFile::fromXMLFile(path); });
    // Validation reports both problems of the text, the recursion of s and the undefined type x of
    // element b, rather than stopping at the first.
    ASSERT_GE(error.problems().size(), 2u);
    bool recursion = false;
    bool undefined = false;
    for (const Problem& problem : error.problems()) {
        recursion |= problem.message == "StructType ('s'): Found a recursion! s uses s in recursion somehow!";
        undefined |= problem.message
                     == "StructType::Element ('s.b'): The used data_type 'x' is not defined in DataDefinition";
    }
    EXPECT_TRUE(recursion);
    EXPECT_TRUE(undefined);
}

TEST_F(DDFileTest, WarningsAndEmptyDescriptionsAreAccepted)
{
    // The data type refers to an undefined unit. Loading still succeeds, the definition counts as
    // good enough, and the protocol holds one entry.
    const std::string warning = description(
        "", {}, "<datatype name=\"speedy\" size=\"8\" unit=\"nothing\"/>");
    const DataDefinition with_warning = DDFile::fromXMLFile(write("warn.description", warning));
    EXPECT_TRUE(with_warning.isValid(ValidationLevel::good_enough));
    EXPECT_EQ(with_warning.getValidationProtocol().size(), 1u);

    const DataDefinition empty =
        DDFile::fromXMLFile(write("empty.description", "<ddl:ddl xmlns:ddl=\"ddl\"/>"));
    EXPECT_TRUE(empty.isValid(ValidationLevel::valid));
}

TEST_F(DDFileTest, MissingFilesAndFoldersAreRefused)
{
    // The folder exists but is not a file. It is refused like the missing path, with the same
    // prefix and one problem.
    for (const std::string& path : {_folder + "/missing.description", _folder}) {
        const Error error = errorOf([&] { DDFile::fromXMLFile(path); });
        EXPECT_EQ(std::string(error.what()).rfind("fromXMLFile(" + path + "): ", 0), 0u) << error.what();
        EXPECT_EQ(error.problems().size(), 1u);
    }
}

TEST_F(DDFileTest, RoundTrip)
{
    const DataDefinition definition = DDFile::fromXMLFile(write("in.description", valid_text));
    const std::string out = _folder + "/out.description";
    DDFile::toXMLFile(definition, out);
    const DataDefinition again = DDFile::fromXMLFile(out);
    EXPECT_TRUE(*again.getStructTypes().get("pos") == *definition.getStructTypes().get("pos"));
    const std::string sorted = _folder + "/sorted.description";
    // The sorted form is read back only to check that pos survives.
    DDFile::toXMLFileSorted(definition, sorted, false);
    EXPECT_TRUE(DDFile::fromXMLFile(sorted).getStructTypes().contains("pos"));
    EXPECT_THROW(DDFile::toXMLFile(definition, _folder + "/no/such/folder.description"), Error);
}

TEST(DDStringTest, Texts)
{
    const DataDefinition definition = DDString::fromXMLString(valid_text);
    EXPECT_TRUE(definition.getStructTypes().contains("pos"));

    struct Case {
        const char* label;
        std::function<void()> call;
        std::string text;
    };
    // Empty struct type names appear as <empty> in the messages. DDString::DDString keeps its
    // parentheses empty, while toXMLString shows <empty> there too. The unreadable-text message
    // has two spaces after its colon.
    const std::vector<Case> cases = {
        {"missing struct type",
         [] { DDString::DDString("other", valid_text); },
         "DDString::DDString(other, xml_string): The xml_string does not contain the struct_type 'other'!"},
        {"empty struct type name",
         [] { DDString::DDString("", valid_text); },
         "DDString::DDString(, xml_string): The xml_string does not contain the struct_type '<empty>'!"},
        {"unknown type to text",
         [&] { DDString::toXMLString("other", definition); },
         "toXMLString(other): The struct does not exist in given DataDefinition"},
        {"empty type name to text",
         [&] { DDString::toXMLString("", definition); },
         "toXMLString(<empty>): The struct does not exist in given DataDefinition"},
        {"invalid text",
         [] { DDString::fromXMLString(description(structText("s", elementText("a", "nothing")))); },
         "DDString::fromXMLString(xml_string): is not valid. See validation protocol!"},
        {"unreadable text",
         [] { DDString::fromXMLString(description("", "<baseunit symbol=\"x\"/>")); },
         "fromXMLString(xml_string):  is not a valid DDL string. See problem list!"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(errorOf(c.call).what(), c.text.c_str()) << c.label;
    }
    const Error parse = errorOf([] { DDString::fromXMLString("<not xml"); });
    // Text that is not XML is checked only by its prefix.
    EXPECT_EQ(std::string(parse.what()).rfind("fromXMLString(xml_string): ", 0), 0u) << parse.what();

    EXPECT_TRUE(DDString::DDString("pos", valid_text).getStructTypes().contains("pos"));
}

TEST(DDStringTest, OneTypeToTextBringsItsDependencies)
{
    DataDefinition definition;
    definition.getStructTypes().add(datamodel::StructType(
        "pos", "1", {}, {}, Version::version_not_set,
        {datamodel::StructType::Element("x", "tUInt16", datamodel::StructType::DeserializedInfo(1))}));
    definition.getStructTypes().add(datamodel::StructType("unrelated", "1"));
    // The definition never had tUInt16 added, yet the text for pos names it and omits the
    // unrelated struct type. So the one-type form writes what pos depends on.
    const std::string text = DDString::toXMLString("pos", definition);
    EXPECT_NE(text.find("name=\"tUInt16\""), std::string::npos) << text;
    EXPECT_EQ(text.find("unrelated"), std::string::npos) << text;

    const DataDefinition back = DDString::fromXMLString(text);
    EXPECT_TRUE(*back.getStructTypes().get("pos") == *definition.getStructTypes().get("pos"));
    // A data type name, here tFloat32, also works as the requested type. The whole-definition form
    // includes the unrelated struct type.
    EXPECT_NE(DDString::toXMLString("tFloat32", definition).find("tFloat32"), std::string::npos);
    EXPECT_NE(DDString::toXMLString(definition).find("unrelated"), std::string::npos);
}

} // namespace
