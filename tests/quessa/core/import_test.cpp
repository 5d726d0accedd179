#include "core_test_support.h"

#include <quessa/library/brantor/castxml.h>
#include <quessa/library/brantor/import_job.h>
#include <quessa/library/brantor/settings.h>
#include <quessa/library/quessa_core.h>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace core_test;
using tessil::filesystem::Path;
using tessil::result::Result;
using Arguments = std::vector<std::string>;

// Compared against Result::getErrorCode(); only the names given here are relied on, not what the
// numbers mean.
constexpr int32_t err_invalid_file = -11;
constexpr int32_t err_failed = -38;
constexpr int32_t err_invalid_state = -40;

/// Logs its arguments and copies the header it was given (its last
/// argument) next to the log, then writes a small XML file behind "-o".
const char* const castxml_standin =
    "log=\"$(dirname \"$0\")/castxml.log\"\n"
    "printf '%s\\0' \"$@\" > \"$log\"\n"
    "out=''; prev=''; last=''\n"
    "for a; do [ \"$prev\" = -o ] && out=$a; prev=$a; last=$a; done\n"
    "cat \"$last\" > \"$log.input\" 2>/dev/null\n"
    "echo 'castxml warns' >&2\n"
    "printf '<CastXML/>' > \"$out\"\n";

/// Turns the named structs of CastXML's output into a description with one
/// byte-sized element each.
const char* const brantor_standin =
    "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/brantor.log\"\n"
    "xml=$3; desc=$5\n"
    "test -s \"$xml\" || { echo 'no CastXML output' >&2; exit 2; }\n"
    "{\n"
    "echo '<?xml version=\"1.0\"?><ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>4.01</language_version>"
    "<author>a</author><date_creation>d</date_creation><date_change>d</date_change>"
    "<description>imported</description></header><units/>"
    "<datatypes><datatype name=\"tUInt8\" size=\"8\"/></datatypes><enums/><structs>'\n"
    "grep -o '<Struct id=\"[^\"]*\" name=\"[A-Za-z][A-Za-z0-9_]*\"' \"$xml\" | sed 's/.* name=\"\\(.*\\)\"/\\1/' |"
    " while read n; do\n"
    "echo \"<struct name=\\\"$n\\\" version=\\\"1\\\"><element name=\\\"x\\\" type=\\\"tUInt8\\\">"
    "<serialized bytepos=\\\"0\\\" byteorder=\\\"LE\\\"/><deserialized alignment=\\\"1\\\"/></element></struct>\"\n"
    "done\n"
    "echo '</structs><streammetatypes/><streams/></ddl:ddl>'\n"
    "} > \"$desc\"\n";

// Outer nests Point, so an import of this header must yield exactly the two struct names Point and
// Outer.
const char* const header_text =
    "struct Point { int x; unsigned char y; };\n"
    "struct Outer { struct Point p; };\n";

// Lists only the entries directly inside folder, without recursion. Tests compare the result with
// an exact set, which proves that temporary files such as CastXML's output or a generated wrapper
// header were removed and that no file was overwritten or added.
std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ImportTest : public TempFolderTest {
protected:
    // compiler_includedirs uses the quoted, semicolon-separated form that detectCompilerSettings
    // produces, here with the single folder /usr/include.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        fs::create_directory(m_folder / "tools");
        fs::create_directory(m_folder / "work");
        m_tools = m_folder / "tools";
        m_work = m_folder / "work";
        writeScript(m_tools / "brantor", brantor_standin);
        writeScript(m_tools / "castxml", castxml_standin);
        m_settings.setValue("brantor_executable", (m_tools / "brantor").string());
        m_settings.setValue("compiler_includedirs", "\"/usr/include\"");
        writeFile(m_work / "shapes.h", header_text);
    }
    /// A core made now, so that it sees the current working folder.
    QuessaCore& core()
    {
        // The core is built on the first call and reused afterwards, so documents opened by one
        // import stay open for the checks that follow. Anything the core fixes at construction
        // reflects the working folder at that first call.
        if (!m_core) {
            m_core = std::make_unique<QuessaCore>();
        }
        return *m_core;
    }
    // An empty struct_name imports every struct. A non-empty one reaches brantor as the last two
    // arguments "-t" and the name, as DescriptionNamedXmlIsNeverTakenForCastXmlsOutput shows.
    Result import(const fs::path& description, const Arguments& headers, const std::string& struct_name = "")
    {
        return core().generateDescriptionFile(headers, description.string(), m_settings, {}, struct_name);
    }

    fs::path m_tools;
    fs::path m_work;
    brantor::Settings m_settings;
    std::unique_ptr<QuessaCore> m_core;
};

TEST_F(ImportTest, RealCastXmlAndStandInBrantorOpenTheHeadersStructs)
{
    const fs::path header = m_work / "shapes.h";
    const fs::path description = m_work / "shapes.description";
    // A file with the name CastXML's output would get if it were derived naively. It must come
    // through byte for byte, so the temporary XML has to use some other name.
    writeFile(m_work / "shapes.xml", "the user's own file");

    const Result result = import(description, {header.string()});
    ASSERT_TRUE(tessil::result::isOk(result)) << result.getDescription();
    const std::set<std::string> names = core().getStructNames(description.string());
    EXPECT_TRUE(names.count("Point") == 1 && names.count("Outer") == 1);
    EXPECT_TRUE(core().isOpen(description.string()));
    EXPECT_EQ(readFile(m_work / "shapes.xml"), "the user's own file");
    // Exactly three files remain: CastXML's temporary output was removed after brantor ran.
    EXPECT_EQ(filesIn(m_work), (std::set<std::string>{"shapes.h", "shapes.description", "shapes.xml"}));

    const Arguments brantor_arguments = readArguments(m_tools / "brantor.log");
    // The seven arguments are from_xml, then the XML path at index 2, the description at index 4
    // and the header at index 6. The XML path lives in the description's folder, not in the tools
    // folder.
    ASSERT_EQ(brantor_arguments.size(), 7u);
    EXPECT_EQ(brantor_arguments[0], "from_xml");
    EXPECT_EQ(fs::path(brantor_arguments[2]).parent_path(), m_work);
    EXPECT_EQ(brantor_arguments[4], description.string());
    EXPECT_EQ(brantor_arguments[6], header.string());
}

TEST_F(ImportTest, SuccessfulImportHandsBackWhatTheToolsWarned)
{
    writeScript(m_tools / "castxml", castxml_standin);
    m_settings.setValue("castxml_executable", (m_tools / "castxml").string());
    writeScript(m_tools / "brantor", std::string("echo 'brantor: warning: member skipped' >&2\n") + brantor_standin);
    const fs::path description = m_work / "shapes.description";
    // The out-parameter starts with text. The expected value below holds only the two tools'
    // stderr lines, so on success it is replaced, not appended to. runCastXml behaves differently:
    // it appends.
    std::string messages = "earlier text";
    const Result result = core().generateDescriptionFile({(m_work / "shapes.h").string()}, description.string(),
                                                         m_settings, {}, std::string(), &messages);
    ASSERT_TRUE(tessil::result::isOk(result)) << result.getDescription();
    EXPECT_EQ(messages, "castxml warns\nbrantor: warning: member skipped\n");
    EXPECT_TRUE(core().isOpen(description.string()));
}

TEST_F(ImportTest, DescriptionNamedXmlIsNeverTakenForCastXmlsOutput)
{
    // The description itself ends in .xml. CastXML's output must still be a different file,
    // because afterwards the folder holds only the header and this description.
    const fs::path description = m_work / "shapes.xml";
    const Result result = import(description, {(m_work / "shapes.h").string()}, "Point");
    ASSERT_TRUE(tessil::result::isOk(result)) << result.getDescription();
    EXPECT_TRUE(core().isOpen(description.string()));
    EXPECT_EQ(filesIn(m_work), (std::set<std::string>{"shapes.h", "shapes.xml"}));
    const Arguments arguments = readArguments(m_tools / "brantor.log");
    ASSERT_GE(arguments.size(), 2u);
    EXPECT_EQ(Arguments(arguments.end() - 2, arguments.end()), (Arguments{"-t", "Point"}));
}

TEST_F(ImportTest, ImportIntoAnOpenDescriptionIsRefusedBeforeAnyProgramRuns)
{
    const fs::path description = m_work / "shapes.description";
    ASSERT_TRUE(tessil::result::isOk(import(description, {(m_work / "shapes.h").string()})));
    auto model = core().getDataDefinition(description.string());
    const std::string written = readFile(description);
    // Removing the log lets each refused import prove, by the log's absence, that brantor never
    // started.
    fs::remove(m_tools / "brantor.log");
    writeFile(m_work / "more.h", "struct Extra { char c; };\n");
    fs::create_symlink(description, m_folder / "link.description");
    // The core already exists, yet the relative text "shapes.description" below is matched to the
    // open file. The text is therefore resolved against the working folder at call time, not at
    // construction.
    fs::current_path(m_work);

    // The open text, a relative text and a link of the same file.
    for (const std::string& target :
         {description.string(), std::string("shapes.description"), (m_folder / "link.description").string()}) {
        // Every spelling of the open file is refused with the same error code. The message quotes
        // the target as the caller wrote it, and the file, the folder, the open-file list and the
        // model pointer all stay unchanged.
        const Result result = import(target, {(m_work / "more.h").string()});
        EXPECT_EQ(result.getErrorCode(), err_invalid_state) << target;
        EXPECT_EQ(result.getDescription(), "The description file '" + target +
                                               "' is open in the editor. Close it first or choose another file; "
                                               "nothing was imported.");
        EXPECT_FALSE(fs::exists(m_tools / "brantor.log")) << target;
        EXPECT_EQ(readFile(description), written) << target;
        EXPECT_EQ(filesIn(m_work), (std::set<std::string>{"shapes.h", "more.h", "shapes.description"})) << target;
        EXPECT_EQ(core().getOpenFiles(), std::vector<std::string>{description.string()}) << target;
    }
    EXPECT_EQ(core().getDataDefinition(description.string()), model);
    EXPECT_FALSE(model->getStructTypes().contains("Extra"));
    // An empty string from importRefusal means an import into that path would be allowed; here the
    // path is not open.
    EXPECT_EQ(core().importRefusal((m_work / "other.description").string()), "");
}

TEST_F(ImportTest, SeveralHeadersGoThroughOneWrapperHeader)
{
    writeFile(m_work / "more.h", "struct Extra { char c; };\n");
    const fs::path description = m_work / "both.description";
    // The headers are passed as given, mixing an absolute path with the relative "more.h".
    const Result result = import(description, {(m_work / "shapes.h").string(), "more.h"});
    // "more.h" is relative to the working folder, not to the description.
    EXPECT_FALSE(tessil::result::isOk(result));
    fs::current_path(m_work);
    // The same call succeeds once the working folder holds more.h, and both headers' structs end
    // up in one description.
    const Result second = import(description, {(m_work / "shapes.h").string(), "more.h"});
    ASSERT_TRUE(tessil::result::isOk(second)) << second.getDescription();
    const auto names = core().getStructNames(description.string());
    EXPECT_TRUE(names.count("Point") == 1 && names.count("Extra") == 1);
    // No generated wrapper header is left in the description's folder.
    EXPECT_EQ(filesIn(m_work), (std::set<std::string>{"shapes.h", "more.h", "both.description"}));
    const Arguments arguments = readArguments(m_tools / "brantor.log");
    // brantor receives the header texts unchanged, including the relative "more.h", even though
    // CastXML saw only one wrapper header.
    EXPECT_EQ(Arguments(arguments.end() - 2, arguments.end()),
              (Arguments{(m_work / "shapes.h").string(), "more.h"}));
}

TEST_F(ImportTest, CastXmlArgumentTable)
{
    m_settings.setValue("castxml_executable", (m_tools / "castxml").string());
    // include_setting is the raw compiler_includedirs value and job_folders are the ImportJob's
    // extra include folders. expected_includes is the -I part of CastXML's command line that must
    // follow.
    const struct Case {
        const char* include_setting;
        Arguments job_folders;
        Arguments headers;
        Arguments expected_includes;
    } cases[] = {
        {"", {}, {"/h.h"}, {}},
        {"\"/inc a\";\"/inc b\";\"\"", {"/x", ""}, {"/h.h"}, {"-I", "/inc a", "-I", "/inc b", "-I", "/x"}},
        {"", {"rel/inc"}, {"/h.h"}, {"-I", "rel/inc"}},
        {"/plain;/two", {}, {"/h one.h", "/h;two.h"}, {"-I", "/plain", "-I", "/two"}},
    };
    for (const Case& c : cases) {
        m_settings.setValue("compiler_includedirs", c.include_setting);
        brantor::ImportJob job((m_work / "out.description").string(), c.job_folders, c.headers);
        std::string error = "earlier\n";
        // runCastXml returns 0 on success and appends CastXML's stderr to error, keeping the
        // earlier text in front.
        EXPECT_EQ(brantor::runCastXml(job, m_settings, error), 0);
        EXPECT_EQ(error, "earlier\ncastxml warns\n");
        const fs::path output = job.castxml_file_path;
        EXPECT_EQ(output.parent_path(), m_work);
        // The output file sits beside the description, its name starts with the description's stem
        // plus a dot, and it has an .xml extension. Further characters may follow the stem, so the
        // name can differ from an existing file.
        EXPECT_EQ(output.filename().string().rfind("out.", 0), 0u) << output;
        EXPECT_EQ(output.extension(), ".xml");
        EXPECT_EQ(readFile(output), "<CastXML/>");

        // The compiler part is fixed here, /usr/bin/c++ with -std=c++17, even though m_settings
        // never sets compiler_executable. The output path follows -o, then come the includes, then
        // "-x c++ -Wno-everything", and the header or headers last.
        Arguments expected = {"--castxml-output=1", "--castxml-cc-gnu", "(", "/usr/bin/c++", "-std=c++17",
                              "-fsized-deallocation", ")", "-o", output.string()};
        expected.insert(expected.end(), c.expected_includes.begin(), c.expected_includes.end());
        expected.insert(expected.end(), {"-x", "c++", "-Wno-everything"});
        const Arguments arguments = readArguments(m_tools / "castxml.log");
        if (c.headers.size() == 1) {
            expected.push_back(c.headers[0]);
            EXPECT_EQ(arguments, expected);
        } else {
            // One generated header that includes each; removed afterwards.
            ASSERT_EQ(arguments.size(), expected.size() + 1);
            EXPECT_EQ(Arguments(arguments.begin(), arguments.end() - 1), expected);
            EXPECT_FALSE(fs::exists(arguments.back()));
            EXPECT_EQ(readFile(m_tools / "castxml.log.input"), "#include \"/h one.h\"\n#include \"/h;two.h\"\n");
        }
        // runCastXml leaves its output for the caller, so the test deletes it; the following check
        // then proves nothing else was left in the folder.
        fs::remove(output);
        EXPECT_EQ(filesIn(m_work), std::set<std::string>{"shapes.h"});
    }
}

TEST_F(ImportTest, FailingToolsReportTheirStandardError)
{
    const fs::path description = m_work / "shapes.description";
    const Arguments headers = {(m_work / "shapes.h").string()};
    const struct Case {
        const char* name;
        // A value starting with "/no/" is used as a path that does not exist. Any other non-empty
        // value is written as a script, and the tools folder keeps that script for the cases after
        // it.
        std::string castxml;  // "" keeps the real one
        std::string brantor;
        std::string expected_description;
    } cases[] = {
        {"castxml cannot start", "/no/such/castxml", "", "Cannot start '/no/such/castxml'\n"},
        {"castxml fails", "echo 'cx broke' >&2; exit 4", "", "cx broke\n"},
        {"brantor fails after castxml warned", castxml_standin, "echo 'brantor broke' >&2; exit 3",
         "castxml warns\nbrantor broke\n"},
        {"brantor cannot start", castxml_standin, "/no/such/brantor",
         "castxml warns\nCannot start '" + core().getBrantorExecutable().toString() + "'\n"},
    };
    for (const Case& c : cases) {
        // A copy per case, so executable settings from one case never leak into the next.
        brantor::Settings settings = m_settings;
        if (c.castxml.rfind("/no/", 0) == 0) {
            settings.setValue("castxml_executable", c.castxml);
        } else if (!c.castxml.empty()) {
            writeScript(m_tools / "castxml", c.castxml);
            settings.setValue("castxml_executable", (m_tools / "castxml").string());
        }
        if (c.brantor.rfind("/no/", 0) == 0) {
            // Not a file: the core's own brantor path, which does not exist either.
            settings.setValue("brantor_executable", c.brantor);
        } else if (!c.brantor.empty()) {
            writeScript(m_tools / "brantor", c.brantor);
        }
        const Result result =
            core().generateDescriptionFile(headers, description.string(), settings, {}, std::string());
        // The description collects each tool's stderr in the order the tools ran, and stops at the
        // first tool that fails or cannot start. The failure carries no source location: line -1
        // and empty file and function names.
        EXPECT_EQ(result.getErrorCode(), err_failed) << c.name;
        EXPECT_EQ(result.getDescription(), c.expected_description) << c.name;
        EXPECT_EQ(result.getLine(), -1) << c.name;
        EXPECT_STREQ(result.getFile(), "") << c.name;
        EXPECT_STREQ(result.getFunction(), "") << c.name;
        // A failed import opens nothing.
        EXPECT_FALSE(core().isOpen(description.string())) << c.name;
    }
}

TEST_F(ImportTest, RealCastXmlReportsABrokenHeader)
{
    // The missing semicolons make the real castxml fail, and its own message, which contains
    // "error", comes back as the description.
    writeFile(m_work / "broken.h", "struct Broken { int x }\n");
    const Result result = import(m_work / "broken.description", {(m_work / "broken.h").string()});
    EXPECT_EQ(result.getErrorCode(), err_failed);
    EXPECT_NE(std::string(result.getDescription()).find("error"), std::string::npos) << result.getDescription();
}

TEST_F(ImportTest, UnopenableResultListsTheProblemsAsTheyAre)
{
    // brantor succeeds but writes no description, so the failure comes from opening the file
    // afterwards.
    writeScript(m_tools / "brantor", "exit 0\n");  // writes no description
    // The "%s" in the name must appear literally in the description, so the reader's message is
    // passed through without printf-style formatting.
    const fs::path description = m_work / "100%s done.description";
    const Result result = import(description, {(m_work / "shapes.h").string()});
    EXPECT_EQ(result.getErrorCode(), err_failed);
    EXPECT_EQ(result.getDescription(), ": File not found (" + description.string() + ")");
    EXPECT_EQ(result.getLine(), 222);
    // CastXML's file was removed before the open was tried.
    EXPECT_EQ(filesIn(m_work), std::set<std::string>{"shapes.h"});
}

TEST_F(ImportTest, BrantorSettingThatNamesNoFileFallsBackToTheCoresBrantor)
{
    // brantor leaves the tools folder. core() is then called while the working folder is still the
    // one that holds it.
    fs::rename(m_tools / "brantor", m_folder / "brantor");
    core();  // made in the folder that holds "brantor"
    fs::current_path(m_work);
    // A setting naming no existing file makes the core use its own brantor, found when the core
    // was made. brantor.log appearing beside the moved script proves it ran.
    m_settings.setValue("brantor_executable", "no-brantor-here");
    // The relative header resolves against the working folder, which is now m_work.
    const Result result = import(m_work / "a.description", {"shapes.h"});
    EXPECT_TRUE(tessil::result::isOk(result)) << result.getDescription();
    EXPECT_TRUE(fs::exists(m_folder / "brantor.log"));
    EXPECT_TRUE(core().isOpen((m_work / "a.description").string()));
}

TEST_F(ImportTest, OddPathsReachEveryProgramVerbatim)
{
    // The folder name mixes quotes, a semicolon, $(...) and backticks; the description name adds
    // an apostrophe and $HOME. Each program must receive these texts as single, unchanged
    // arguments.
    const fs::path odd = m_folder / "odd \"dir\" ;$(touch pwned) `touch pwned2`";
    fs::create_directory(odd);
    fs::copy_file(m_work / "shapes.h", odd / "a b;$(x).h");
    const fs::path description = odd / "it's $HOME.description";
    const Result result = import(description, {(odd / "a b;$(x).h").string()});
    ASSERT_TRUE(tessil::result::isOk(result)) << result.getDescription();
    const Arguments arguments = readArguments(m_tools / "brantor.log");
    ASSERT_EQ(arguments.size(), 7u);
    EXPECT_EQ(arguments[4], description.string());
    EXPECT_EQ(arguments[6], (odd / "a b;$(x).h").string());
    EXPECT_TRUE(core().getStructNames(description.string()).count("Point"));
    // No file named by the embedded command text exists in any folder involved, so no path was
    // ever run through a shell.
    for (const fs::path& folder : {m_folder, m_work, odd, m_tools}) {
        EXPECT_FALSE(fs::exists(folder / "pwned") || fs::exists(folder / "pwned2")) << folder;
    }
}

class CompilerProbeTest : public TempFolderTest {
};

// Runs the system c++. The include folders come back as a quoted, semicolon-separated list that
// contains /usr/include. The executable is stored as /usr/bin/c++ and the host as gnu.
TEST_F(CompilerProbeTest, RealCompilerGivesItsIncludeFolders)
{
    brantor::Settings settings;
    std::string error;
    ASSERT_EQ(brantor::detectCompilerSettings("c++", settings, error), 0) << error;
    const std::string folders = settings.getRawValue("compiler_includedirs");
    EXPECT_NE(folders.find("\"/usr/include\""), std::string::npos) << folders;
    EXPECT_EQ(folders.front(), '"');
    EXPECT_EQ(folders.back(), '"');
    EXPECT_EQ(settings.getRawValue("compiler_executable"), "/usr/bin/c++");
    EXPECT_EQ(settings.getRawValue("compiler_host"), "gnu");
    EXPECT_TRUE(settings.isValid({"compiler_includedirs", "compiler_executable", "compiler_host"}));
}

TEST_F(CompilerProbeTest, FailingProbeLeavesTheSettingsAndReportsTheError)
{
    // Three compilers: one exits with 2, one exits with 0 but prints no search list, and one
    // prints a list on stderr.
    writeScript("fails", "echo 'no such compiler' >&2; exit 2\n");
    writeScript("silent", "echo 'no list' >&2; exit 0\n");
    // Only the lines between the "search starts here" line and "End of search list." count. Each
    // loses its leading blank and a " (framework directory)" suffix, and the line after the end
    // marker is ignored. The result is "\"/one\";\"/two\"".
    writeScript("lists", "printf '#include <...> search starts here:\\n /one\\n /two (framework directory)\\n"
                         "End of search list.\\n /not this\\n' >&2\n");
    const struct Case {
        std::string compiler;
        int code;
        std::string error;
    } cases[] = {
        {inFolder("fails"), 2, "earlier\nno such compiler\n"},
        {inFolder("silent"), 1, "earlier\nno list\n"},
        {"/no/such/compiler", -1, "earlier\n"},
    };
    for (const Case& c : cases) {
        brantor::Settings settings;
        settings.setValue("compiler_host", "kept");
        std::string error = "earlier\n";
        EXPECT_EQ(brantor::detectCompilerSettings(c.compiler, settings, error), c.code) << c.compiler;
        EXPECT_EQ(error, c.error);
        // On failure, settings already present stay as they were and the include folders stay
        // empty. compiler_executable still reads /usr/bin/c++, though it was never set.
        EXPECT_EQ(settings.getRawValue("compiler_host"), "kept");
        EXPECT_EQ(settings.getRawValue("compiler_includedirs"), "");
        EXPECT_EQ(settings.getRawValue("compiler_executable"), "/usr/bin/c++");
    }
    brantor::Settings settings;
    std::string error;
    ASSERT_EQ(brantor::detectCompilerSettings("./lists", settings, error), 0);
    EXPECT_EQ(settings.getRawValue("compiler_includedirs"), "\"/one\";\"/two\"");
    // compiler_executable becomes the full path of the relative "./lists", resolved against the
    // working folder.
    EXPECT_EQ(settings.getRawValue("compiler_executable"), inFolder("lists"));
}

class HeaderExportTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        writeScript("velkan",
                    "printf '%s\\0' \"$@\" > \"$(dirname \"$0\")/velkan.log\"\n"
                    "[ \"${VELKAN_STANDIN_EXIT:-0}\" = 0 ] ||\n"
                    "  echo \"velkan: error: struct 'union' is a C/C++ keyword\" >&2\n"
                    "exit ${VELKAN_STANDIN_EXIT:-0}\n");
    }
};

TEST_F(HeaderExportTest, VelkanGetsTheOptionsAsSeparateArguments)
{
    QuessaCore core;
    const std::string description = inFolder("it's a \"b\" ;$(x).description");
    const std::string header = inFolder("out `y`.h");
    ASSERT_TRUE(tessil::result::isOk(core.generateHeaderFile(description, header, "")));
    // Without a struct name, --header and the path are two arguments. With one, below, they join
    // as "--header=" plus the path, followed by "--struct-name" and the name. The description
    // always comes last, and odd characters arrive verbatim.
    EXPECT_EQ(readArguments("velkan.log"), (Arguments{"--header", header, "--auto-base-types", description}));
    ASSERT_TRUE(tessil::result::isOk(core.generateHeaderFile(description, header, "S")));
    EXPECT_EQ(readArguments("velkan.log"),
              (Arguments{"--header=" + header, "--struct-name", "S", "--auto-base-types", description}));
}

TEST_F(HeaderExportTest, FailingOrMissingVelkanIsAnInvalidFileWithItsMessage)
{
    QuessaCore core;
    ::setenv("VELKAN_STANDIN_EXIT", "1", 1);
    // The variable is set just before the call, so the spawned velkan inherits it. It is removed
    // right after, so later calls see exit 0.
    const Result failed = core.generateHeaderFile(inFolder("a.description"), inFolder("a.h"), "");
    ::unsetenv("VELKAN_STANDIN_EXIT");
    EXPECT_EQ(failed.getErrorCode(), err_invalid_file);
    // A failing velkan yields err_invalid_file, with velkan's stderr as the whole description.
    EXPECT_STREQ(failed.getDescription(), "velkan: error: struct 'union' is a C/C++ keyword\n");

    fs::remove("velkan");
    // A fresh core, made after velkan was deleted, quotes its own velkan path in the start
    // failure.
    QuessaCore without;
    const Result missing = without.generateHeaderFile(inFolder("a.description"), inFolder("a.h"), "");
    EXPECT_EQ(missing.getErrorCode(), err_invalid_file);
    EXPECT_EQ(missing.getDescription(), "Cannot start '" + without.getVelkanExecutable().toString() + "'\n");
}

} // namespace

#if defined(REAL_BRANTOR) && defined(REAL_VELKAN)
namespace {

TEST_F(ImportTest, RealHelperProgramsImportAndExport)
{
    // The link has to exist before core() runs, because the core looks for velkan in its working
    // folder.
    fs::create_symlink(REAL_VELKAN, m_folder / "velkan");
    core();  // finds velkan in its working folder
    m_settings.setValue("brantor_executable", REAL_BRANTOR);
    const fs::path description = m_work / "shapes.description";
    const Result imported = import(description, {(m_work / "shapes.h").string()});
    ASSERT_TRUE(tessil::result::isOk(imported)) << imported.getDescription();
    const auto names = core().getStructNames(description.string());
    EXPECT_TRUE(names.count("Point") == 1 && names.count("Outer") == 1);
    // The real tools also leave only the header and the description behind.
    EXPECT_EQ(filesIn(m_work), (std::set<std::string>{"shapes.h", "shapes.description"}));

    const fs::path header = m_work / "back.h";
    const Result exported = core().generateHeaderFile(description.string(), header.string(), "");
    ASSERT_TRUE(tessil::result::isOk(exported));
    EXPECT_NE(readFile(header).find("Point"), std::string::npos);

    // velkan's own reason comes back with the failure.
    const struct Case {
        std::string description;
        std::string reason;
    } cases[] = {
        {copyData("keyword.description"), "struct 'union' is a C/C++ keyword"},
        {inFolder("missing.description"), "velkan: error: cannot read '" + inFolder("missing.description")},
    };
    for (const Case& c : cases) {
        const Result failed = core().generateHeaderFile(c.description, (m_work / "failed.h").string(), "");
        EXPECT_EQ(failed.getErrorCode(), err_invalid_file);
        EXPECT_NE(std::string(failed.getDescription()).find(c.reason), std::string::npos) << failed.getDescription();
        // A failed export never creates the header file.
        EXPECT_FALSE(fs::exists(m_work / "failed.h"));
    }
}

} // namespace
#endif
