#include "test_support.h"

#include <ddl/dd/dd_file.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace tools_test;

/// A C program that prints the size of each struct and the offset of each
/// element the header and the description share. Reserved room exists only
/// in the description. A bit field has no offset, and the description gives
/// each bit field storage of its own, so a struct with bit fields keeps the
/// compiler's layout only up to its first bit field.
std::string layoutPrinter(const ddl::dd::DataDefinition& definition, const std::string& header)
{
    std::ostringstream out;
    out << "#include \"" << header << "\"\n#include <stddef.h>\n#include <stdio.h>\nint main(void)\n{\n";
    for (const auto& entry : definition.getStructTypes()) {
        bool bit_fields = false;
        for (const auto& element : entry.second->getElements()) {
            if (element->getNumBits()) {
                bit_fields = true;
                break;
            }
            if (element->getName().rfind("reserved_", 0) != 0) {
                out << "    printf(\"" << entry.first << "." << element->getName() << " %zu\\n\", offsetof(struct "
                    << entry.first << ", " << element->getName() << "));\n";
            }
        }
        if (!bit_fields) {
            out << "    printf(\"" << entry.first << " %zu\\n\", sizeof(" << entry.first << "));\n";
        }
    }
    out << "    return 0;\n}\n";
    return out.str();
}

ProcessResult compileAndRun(const TempDir& dir, const std::string& name, const std::string& source)
{
    writeFile(dir.file(name + ".c"), source);
    const ProcessResult compiled = runProcess({"cc", "-std=c11", "-Wall", "-Wextra", "-Werror", "-I",
                                               dir.path().string(), "-o", dir.file(name), dir.file(name + ".c")});
    if (compiled.exit_code != 0) {
        return compiled;
    }
    return runProcess({dir.file(name)});
}

TEST(RoundTrip, HeaderThroughCastXmlBrantorVelkanKeepsSizesAndOffsets)
{
    TempDir dir;
    ASSERT_EQ(runCastXml(dataFile("fixture.h"), dir.file("fixture.xml")).exit_code, 0);
    const ProcessResult brantor = runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("fixture.xml"), "-d",
                                              dir.file("fixture.description"), "-s", dataFile("fixture.h")});
    ASSERT_EQ(brantor.exit_code, 0) << brantor.err;
    const ProcessResult velkan = runProcess(
        {VELKAN_PATH, "--header", dir.file("generated.h"), "--auto-base-types", dir.file("fixture.description")});
    ASSERT_EQ(velkan.exit_code, 0) << velkan.err;

    const auto definition = ddl::dd::DDFile::fromXMLFile(dir.file("fixture.description"));
    // The original names its structs by tag, the generated header by tag and
    // typedef; the printer uses "struct X" for members and typedef names for
    // sizes, which Target (a typedef only) needs.
    writeFile(dir.file("original.h"), "#include \"" + dataFile("fixture.h") +
                                          "\"\ntypedef struct Position Position;\ntypedef struct Sample Sample;\n"
                                          "typedef struct Flags Flags;\n");
    std::string printer = layoutPrinter(definition, "original.h");
    // "struct Target" does not exist in the original: it is an anonymous struct.
    std::string original_printer = printer;
    for (size_t at = original_printer.find("struct Target"); at != std::string::npos;
         at = original_printer.find("struct Target")) {
        original_printer.replace(at, 13, "Target");
    }
    const ProcessResult original = compileAndRun(dir, "original", original_printer);
    ASSERT_EQ(original.exit_code, 0) << original.err;
    std::string generated_printer = printer;
    generated_printer.replace(generated_printer.find("original.h"), 10, "generated.h");
    const ProcessResult generated = compileAndRun(dir, "generated", generated_printer);
    ASSERT_EQ(generated.exit_code, 0) << generated.err << readFile(dir.file("generated.h"));
    EXPECT_EQ(generated.out, original.out);
    // And the generated header as a whole, in C and C++, has the layout of
    // the description, bit field structs included.
    const std::vector<std::string> complaints = compileBoth(dir, layoutCheckProgram(definition, "generated.h"));
    EXPECT_TRUE(complaints.empty()) << (complaints.empty() ? "" : complaints[0]);
    EXPECT_NE(original.out.find("Sample.tail 164\nSample 168\n"), std::string::npos) << original.out;
    EXPECT_NE(original.out.find("Flags.head 0\n"), std::string::npos) << original.out;
}

} // namespace
