/*
 * Tests velkan, a tool that writes a C/C++ header from a description file, by running its
 * executable and checking exit codes, standard error, and the written header. Header text is
 * checked with substring searches. Layout is checked by building layoutCheckProgram from the same
 * description and compiling it as C and as C++ through compileBoth. Each test works in a TempDir
 * of its own. Error cases also check that an existing output file is left untouched, and
 * includeGuardFor is called from the library directly.
 */
#include "test_support.h"

#include <tools/library/header_writer.h>

#include <ddl/dd/dd_file.h>

#include <gtest/gtest.h>

namespace {

using namespace tools_test;

ProcessResult runVelkan(const std::vector<std::string>& args)
{
    // The test binary's own arguments never reach velkan; only the executable path and args are
    // passed.
    std::vector<std::string> argv{VELKAN_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

// Each text is ended with a newline, so the complaints "cc: a" and "c++: b" print as two lines in
// a failure message.
std::string joined(const std::vector<std::string>& texts)
{
    std::string result;
    for (const std::string& text : texts) {
        result += text + "\n";
    }
    return result;
}

class VelkanLayout : public ::testing::TestWithParam<const char*> {};

// The description is read both by velkan and by DDFile here, so the expected sizes and offsets
// come from the same file the header was written from.
TEST_P(VelkanLayout, HeaderCompilesAsCAndCppWithTheDescriptionsLayout)
{
    TempDir dir;
    const std::string description = dataFile(GetParam());
    const ProcessResult result = runVelkan({"--header", dir.file("out.h"), "--auto-base-types", description});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const auto definition = ddl::dd::DDFile::fromXMLFile(description);
    const std::vector<std::string> complaints = compileBoth(dir, layoutCheckProgram(definition, "out.h"));
    EXPECT_TRUE(complaints.empty()) << joined(complaints) << readFile(dir.file("out.h"));
}

// Each value is a file name in the test data folder and runs the layout test once.
INSTANTIATE_TEST_SUITE_P(Fixtures, VelkanLayout, ::testing::Values("natural.description", "packed.description"));

TEST(Velkan, NaturalHeaderDeclaresEnumsTypedefsAndDynamicComments)
{
    TempDir dir;
    const ProcessResult result =
        runVelkan({"--header=" + dir.file("natural.h"), "--auto-base-types", dataFile("natural.description")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string header = readFile(dir.file("natural.h"));
    // Fragments are matched verbatim, indentation and newlines included, so any change to velkan's
    // formatting fails this test.
    const char* const expected[] = {
        "#ifndef NATURAL_H_INCLUDED\n#define NATURAL_H_INCLUDED\n",
        "#include <stdint.h>\n#include <stdbool.h>\n",
        "typedef int16_t tCounter;\n",
        // Both enumerations have NONE: their constants carry the enumeration's name.
        "enum Level {\n    Level_NONE = 0,\n    Level_LOW = -1,\n    Level_HIGH = 0x7f\n};\n",
        "enum Kind {\n    Kind_NONE = 0,\n    Kind_BIG = 65535\n};\n",
        "    int8_t level; /* enum Level */\n",
        "    struct Inner inner[2];\n",
        "    double matrix[6];\n",
        "    uint16_t kinds[3]; /* enum Kind */\n",
        "typedef struct VELKAN_ALIGNED(8) Outer {\n",
        "    /* dynamic size: uint8_t data[count]; */\n",
        "    /* after a dynamic array, not at a fixed place: uint16_t trailer; */\n",
        "#endif /* NATURAL_H_INCLUDED */\n",
    };
    for (const char* text : expected) {
        EXPECT_NE(header.find(text), std::string::npos) << text << "\n---\n" << header;
    }
    // Inner comes before Outer, which uses it.
    EXPECT_LT(header.find("} Inner;"), header.find("typedef struct VELKAN_ALIGNED(8) Outer"));
}

// With --struct-name, only Inner and the types it uses are written.
TEST(Velkan, StructNameLimitsTheHeaderToItsDependencies)
{
    TempDir dir;
    const ProcessResult result = runVelkan({"--header=" + dir.file("inner.h"), "--struct-name", "Inner",
                                            "--auto-base-types", dataFile("natural.description")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string header = readFile(dir.file("inner.h"));
    EXPECT_NE(header.find("} Inner;"), std::string::npos);
    // Here the constant is plain NONE, unlike the full header's Level_NONE, because Kind, whose
    // NONE would clash, is not written.
    EXPECT_NE(header.find("enum Level {\n    NONE = 0,"), std::string::npos) << header;
    // These search for the bare names, so a comment that mentions them would also fail.
    EXPECT_EQ(header.find("Outer"), std::string::npos);
    EXPECT_EQ(header.find("Kind"), std::string::npos);
    EXPECT_EQ(header.find("tCounter"), std::string::npos);
    // The reduced header must still compile on its own in both languages.
    EXPECT_TRUE(compileBoth(dir, "#include \"inner.h\"\nint main(void) { return 0; }\n").empty());
}

/// A one-struct description in which the test puts the names and values.
std::string smallDescription(const std::string& struct_name, const std::string& element_name,
                             const std::string& enum_value)
{
    // The three strings are pasted into the XML unescaped, so they must not contain quotes, '<' or
    // '&'.
    return "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>4.01</language_version>"
           "</header><datatypes><datatype name=\"uint8_t\" size=\"8\"/></datatypes>"
           "<enums><enum name=\"E\" type=\"uint8_t\"><element name=\"A\" value=\"" +
           enum_value +
           "\"/></enum></enums>"
           "<structs><struct name=\"" +
           struct_name + "\" version=\"1\"><element name=\"" + element_name +
           "\" type=\"E\" arraysize=\"1\"><serialized bytepos=\"0\" byteorder=\"LE\"/>"
           "<deserialized alignment=\"1\"/></element></struct></structs></ddl:ddl>\n";
}

TEST(Velkan, RefusesNamesAndValuesThatCCannotHold)
{
    struct Case {
        const char* struct_name;
        const char* element_name;
        const char* enum_value;
        const char* message;
    };
    // The first case has no message and must succeed, which shows that each failure below comes
    // from the one value it changes.
    const Case cases[] = {
        {"S", "x", "1", nullptr},
        {"S", "class", "1", "'class' is a C/C++ keyword"},
        {"S", "int", "1", "'int' is a C/C++ keyword"},
        {"Two Words", "x", "1", "struct 'Two Words' is not a C identifier"},
        {"S", "9lives", "1", "'9lives' is not a C identifier"},
        {"uint32_t", "x", "1", "'uint32_t' is taken by <stdint.h>"},
        {"S", "S", "1", "has the struct's name"},
        {"S", "x", "one", "value 'one' of 'A' in enumeration 'E' is not an integer"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("in.description"), smallDescription(c.struct_name, c.element_name, c.enum_value));
        // The old text must survive each refused run.
        writeFile(dir.file("out.h"), "old header");
        const ProcessResult result =
            runVelkan({"--header", dir.file("out.h"), "--auto-base-types", dir.file("in.description")});
        if (c.message == nullptr) {
            EXPECT_EQ(result.exit_code, 0) << result.err;
            continue;
        }
        EXPECT_EQ(result.exit_code, 1) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // The first newline must be the last character; for an empty err, both sides equal npos,
        // so it is the message check above that catches silence.
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        EXPECT_EQ(readFile(dir.file("out.h")), "old header") << c.message;
    }
}

TEST(Velkan, ElementNamedLikeItsDataTypeUsesTheCType)
{
    // C++ refuses "tCounter tCounter;" in a struct, so the element gets the
    // data type's integer, and the typedef stays for other users.
    TempDir dir;
    // find must succeed: with npos, replace throws out_of_range, so the fixture has to keep an
    // element named counter.
    std::string text = readFile(dataFile("natural.description"));
    const std::string from = "<element name=\"counter\"";
    text.replace(text.find(from), from.size(), "<element name=\"tCounter\"");
    writeFile(dir.file("in.description"), text);
    const ProcessResult result =
        runVelkan({"--header", dir.file("out.h"), "--auto-base-types", dir.file("in.description")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string header = readFile(dir.file("out.h"));
    // The typedef stays, and the member uses its integer type int16_t instead.
    EXPECT_NE(header.find("typedef int16_t tCounter;\n"), std::string::npos) << header;
    EXPECT_NE(header.find("    int16_t tCounter;\n"), std::string::npos) << header;
    const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("in.description"));
    const std::vector<std::string> complaints = compileBoth(dir, layoutCheckProgram(definition, "out.h"));
    EXPECT_TRUE(complaints.empty()) << joined(complaints);
}

TEST(Velkan, StructWithBitFieldsSaysItsLayoutIsNotTheOriginalOne)
{
    TempDir dir;
    // Flags has head at byte 0 and two uint32_t bit fields at byte 1 (bits 0 and 1 to 4); Plain
    // has no bit fields and must get no note.
    writeFile(dir.file("in.description"),
              "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>4.01</language_version>"
              "</header><datatypes><datatype name=\"uint8_t\" size=\"8\"/><datatype name=\"uint32_t\" size=\"32\"/>"
              "</datatypes><structs>"
              "<struct name=\"Plain\" version=\"1\"><element name=\"a\" type=\"uint8_t\" arraysize=\"1\">"
              "<serialized bytepos=\"0\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element></struct>"
              "<struct name=\"Flags\" version=\"1\"><element name=\"head\" type=\"uint8_t\" arraysize=\"1\">"
              "<serialized bytepos=\"0\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>"
              "<element name=\"ready\" type=\"uint32_t\" arraysize=\"1\"><serialized bytepos=\"1\" bitpos=\"0\" "
              "numbits=\"1\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>"
              "<element name=\"level\" type=\"uint32_t\" arraysize=\"1\"><serialized bytepos=\"1\" bitpos=\"1\" "
              "numbits=\"4\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element></struct>"
              "</structs></ddl:ddl>\n");
    const ProcessResult result =
        runVelkan({"--header", dir.file("out.h"), "--auto-base-types", dir.file("in.description")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::string header = readFile(dir.file("out.h"));
    // Right above the struct, once; the struct without bit fields has none.
    const std::string note = "/* struct Flags has bit fields: a description keeps bit fields in the serialized\n"
                             "   layout only. Here each bit field is a member of its own, so this layout differs from\n"
                             "   that of a header declaring them as bit fields. */\n"
                             "/* struct Flags: 9 bytes in memory";
    // The 9 bytes are head's 1 plus 4 each for ready and level as separate uint32_t members, all
    // at alignment 1.
    EXPECT_NE(header.find(note), std::string::npos) << header;
    // find equal to rfind means at most one occurrence; with the check above, exactly one, so
    // Plain gets none.
    EXPECT_EQ(header.find("has bit fields"), header.rfind("has bit fields")) << header;
    const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("in.description"));
    // Despite the note, the header must still match the description's own in-memory layout.
    EXPECT_TRUE(compileBoth(dir, layoutCheckProgram(definition, "out.h")).empty()) << header;
}

/// tOuter holds an array of tQ, a struct of 5 bytes with alignment 4, and
/// elements after it; tPair holds an array of a struct whose size is a
/// multiple of its alignment.
std::string paddedArrayDescription(const std::string& version)
{
    // Builds one element with its position, alignment and array size as attributes of the element
    // itself.
    const auto element = [](const char* name, const char* type, int byte_pos, int alignment, int count) {
        return std::string("<element name=\"") + name + "\" type=\"" + type + "\" bytepos=\"" +
               std::to_string(byte_pos) + "\" byteorder=\"LE\" alignment=\"" + std::to_string(alignment) +
               "\" arraysize=\"" + std::to_string(count) + "\"/>";
    };
    // The serialized positions are packed end to end: q takes 3 × 5 = 15 bytes, z is at 15, one at
    // 16 to 20, and w at 21. tWide is 8 bytes at alignment 4, so tPair's array p needs no padding
    // and must not be flagged.
    return "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>" + version +
           "</language_version></header><datatypes><datatype type=\"uint8_t\" size=\"8\"/>"
           "<datatype type=\"uint32_t\" size=\"32\"/></datatypes><structs>"
           "<struct name=\"tQ\" version=\"1\" alignment=\"4\">" +
           element("a", "uint32_t", 0, 4, 1) + element("b", "uint8_t", 4, 1, 1) +
           "</struct><struct name=\"tOuter\" version=\"1\" alignment=\"4\">" + element("q", "tQ", 0, 4, 3) +
           element("z", "uint8_t", 15, 1, 1) + element("one", "tQ", 16, 4, 1) + element("w", "uint32_t", 21, 4, 1) +
           "</struct><struct name=\"tWide\" version=\"1\" alignment=\"4\">" + element("a", "uint32_t", 0, 4, 1) +
           element("b", "uint32_t", 4, 4, 1) + "</struct><struct name=\"tPair\" version=\"1\" alignment=\"4\">" +
           element("p", "tWide", 0, 4, 2) + "</struct></structs></ddl:ddl>\n";
}

TEST(Velkan, ArrayOfAStructWithPaddingSaysItsLayoutDiffers)
{
    // Before 3.00 the items of tOuter's array q are padded to 8 bytes but
    // the last: 21 bytes. C gives the 5-byte struct 15. From 3.00 on tQ has
    // 8 bytes and the header gives the description's layout.
    struct Case {
        const char* version;
        bool differs;
    };
    // The expected result changes at version 3.00, and a case on each side of that point is
    // tested.
    const Case cases[] = {{"1.00", true}, {"2.00", true}, {"3.00", false}, {"4.01", false}};
    const std::string note = "/* struct tOuter: the array q of struct tQ (5 bytes, alignment 4) takes 21 bytes in the "
                             "description,\n   whose items are padded to the alignment, and 15 bytes here. From q on, "
                             "this layout differs\n   from the description's. */\n/* struct tOuter: ";
    const std::string warning = "velkan: warning: struct 'tOuter': the array 'q' of struct 'tQ' (5 bytes, alignment "
                                "4) takes 21 bytes in the description and 15 bytes in the header, which pads none "
                                "of its items; from 'q' on, the header's layout of 'tOuter' differs from the "
                                "description's\n";
    for (const Case& c : cases) {
        TempDir dir;
        writeFile(dir.file("in.description"), paddedArrayDescription(c.version));
        const ProcessResult result =
            runVelkan({"--header", dir.file("out.h"), "--auto-base-types", dir.file("in.description")});
        ASSERT_EQ(result.exit_code, 0) << result.err;
        const std::string header = readFile(dir.file("out.h"));
        // The note must appear exactly when the layout differs.
        EXPECT_EQ(header.find(note) != std::string::npos, c.differs) << c.version << "\n" << header;
        // Standard error must be exactly the warning, or empty when nothing differs.
        EXPECT_EQ(result.err, c.differs ? warning : "") << c.version;
        // Only tOuter is said to differ, and only it does.
        EXPECT_EQ(header.find("differs"), header.rfind("differs")) << header;
        const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("in.description"));
        const std::vector<std::string> complaints = compileBoth(dir, layoutCheckProgram(definition, "out.h"));
        // When they differ, the layout check must fail; each complaint has to name tOuter, so
        // tPair and tQ never fail.
        EXPECT_EQ(complaints.empty(), !c.differs) << c.version << "\n" << joined(complaints) << header;
        for (const std::string& complaint : complaints) {
            EXPECT_NE(complaint.find("tOuter"), std::string::npos) << complaint;
        }
    }
}

TEST(Velkan, CommandLineAndInputErrors)
{
    TempDir dir;
    // The XML is cut off after an opening tag, so it cannot be parsed.
    writeFile(dir.file("broken.description"), "<ddl:ddl xmlns:ddl=\"ddl\"><header>");
    writeFile(dir.file("out.h"), "old header");
    const std::string natural = dataFile("natural.description");
    struct Case {
        std::vector<std::string> args;
        int exit_code;
        const char* message;
    };
    // Exit 1 stands for input and output errors and exit 2 for command-line errors. The third case
    // passes the folder itself as the description, and "--header=" gives an empty value.
    const Case cases[] = {
        {{"--header", dir.file("out.h"), "--auto-base-types", dir.file("missing.description")}, 1, "cannot read"},
        {{"--header", dir.file("out.h"), "--auto-base-types", dir.file("broken.description")}, 1, "cannot read"},
        {{"--header", dir.file("out.h"), "--auto-base-types", dir.path().string()}, 1, "cannot read"},
        {{"--header", dir.file("out.h"), "--struct-name", "Nope", "--auto-base-types", natural},
         1,
         "struct 'Nope' is not in the description"},
        {{"--header", dir.file("out.h"), "--colour", "--auto-base-types", natural}, 2, "unknown option '--colour'"},
        {{"--header", dir.file("out.h"), "--auto-base-types"}, 2, "option --auto-base-types needs a value"},
        {{"--header=", "--auto-base-types", natural}, 2, "option --header needs a value"},
        {{"--auto-base-types", natural}, 2, "option --header is missing"},
        {{"--header", dir.file("out.h")}, 2, "option --auto-base-types (the description file) is missing"},
    };
    for (const Case& c : cases) {
        const ProcessResult result = runVelkan(c.args);
        EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
        // rfind with position 0 only matches at the start, so this checks that err begins with the
        // prefix.
        EXPECT_EQ(result.err.rfind("velkan: error: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Command-line errors also print usage text, so the one-line rule only applies to exit
        // code 1.
        if (c.exit_code == 2) {
            EXPECT_NE(result.err.find("Usage: velkan"), std::string::npos);
        }
        else {
            EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "one line: " << result.err;
        }
        // No case may touch the existing header.
        EXPECT_EQ(readFile(dir.file("out.h")), "old header") << c.message;
    }
    // A folder that does not exist makes the write fail with exit code 1.
    const ProcessResult unwritable = runVelkan({"--header", dir.file("no/folder/x.h"), "--auto-base-types", natural});
    EXPECT_EQ(unwritable.exit_code, 1);
    EXPECT_NE(unwritable.err.find("velkan: error: cannot write"), std::string::npos) << unwritable.err;
    const ProcessResult help = runVelkan({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    // Help goes to standard output and ends with exit code 0.
    EXPECT_EQ(help.out.rfind("Usage: velkan --header", 0), 0u);
}

TEST(Velkan, NeverWritesOverTheDescriptionItReads)
{
    TempDir dir;
    const std::string description = dir.file("same.description");
    writeFile(description, readFile(dataFile("natural.description")));
    std::filesystem::create_symlink(description, dir.file("link.h"));
    std::filesystem::create_hard_link(description, dir.file("hard.h"));
    std::filesystem::create_directory(dir.file("sub"));
    const std::string text = readFile(description);
    // The description itself, a symlink, a hard link, and a path through ".." all name the same
    // file, and each must be refused.
    for (const std::string& header :
         {description, dir.file("link.h"), dir.file("hard.h"), dir.file("sub/../same.description")}) {
        const ProcessResult result = runVelkan({"--header", header, "--auto-base-types", description});
        EXPECT_EQ(result.exit_code, 1) << header;
        // The message repeats the path as given, not a resolved one.
        EXPECT_EQ(result.err, "velkan: error: cannot write '" + header + "' over the description file '" +
                                  description + "' it reads; the file was left as it was\n");
        EXPECT_EQ(readFile(description), text) << header;
    }
    // The refused run must not replace the link with a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.h")));
}

TEST(Velkan, IncludeGuardFromTheFileName)
{
    struct Case {
        const char* path;
        const char* guard;
    };
    // Per these cases, the folders are dropped, the name is upper-cased, '-' and '.' become '_',
    // and "_INCLUDED" is appended; a name starting with a digit or '_' gets "HEADER_" in front, so
    // "_x.h" gives "HEADER__X_H_INCLUDED".
    const Case cases[] = {{"/a/b/my-types.h", "MY_TYPES_H_INCLUDED"},
                          {"x.hpp", "X_HPP_INCLUDED"},
                          {"/a/1st.h", "HEADER_1ST_H_INCLUDED"},
                          {"_x.h", "HEADER__X_H_INCLUDED"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tools::velkan::includeGuardFor(c.path), c.guard) << c.path;
    }
}

} // namespace
