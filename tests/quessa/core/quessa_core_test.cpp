/*
 * Tests QuessaCore's handling of open documents. mergeWithDDFile opens a description, or merges a
 * whole file or one struct into the document already open for that path. The core keeps one shared
 * DataDefinition per file, found under either an absolute or a relative text of the path. saveFile
 * writes a document, optionally to a new path; closeFile, createNewFile and getStructNames work on
 * the same map. The defaults for a new document depend on the running program's folder, so those
 * tests spawn a copy of this test program that runs the DefaultModelProbe test.
 */
#include "core_test_support.h"

#include <quessa/library/quessa_core.h>
#include <quessa/library/quessa_manager.h>

#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>
#include <tessil/datetime/datetime.h>
#include <tessil/system/system.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// posix_spawn receives this environment, so the copied program sees the probe variable set just
// before the spawn.
extern char** environ;

namespace {

using namespace core_test;
using ddl::dd::Problem;
using tessil::filesystem::Path;
using tessil::result::Result;

constexpr int32_t err_invalid_file = -11;
constexpr int32_t err_not_found = -20;
constexpr int32_t err_failed = -38;

// Day.month.year with two-digit day and month, the form of header dates such as "01.01.2020".
std::string today()
{
    return tessil::datetime::getCurrentLocalDate().format("%d.%m.%Y");
}

// Collects the keys of the model's struct map, so tests can compare struct sets regardless of
// order.
std::set<std::string> structNames(const ddl::dd::datamodel::DataDefinition& model)
{
    std::set<std::string> names;
    for (const auto& entry : model.getStructTypes()) {
        names.insert(entry.first);
    }
    return names;
}

// Each test has a fresh core. m_problems is the out-list that mergeWithDDFile fills.
class QuessaCoreTest : public TempFolderTest {
protected:
    QuessaCore m_core;
    std::vector<Problem> m_problems;
};

TEST_F(QuessaCoreTest, MissingFileFailsWithOneProblemAndLeavesNothingOpen)
{
    const std::string missing = inFolder("missing.description");
    const Result result = m_core.mergeWithDDFile(missing, m_problems);

    // A missing file gives err_failed with the "Error while loading file: " prefix, and exactly
    // one problem with an empty item name.
    EXPECT_EQ(result.getErrorCode(), err_failed);
    EXPECT_STREQ(result.getDescription(),
                 ("Error while loading file: File not found (" + missing + ")").c_str());
    EXPECT_EQ(result.getLine(), 139);
    ASSERT_EQ(m_problems.size(), 1u);
    EXPECT_EQ(m_problems[0], (Problem{"", "File not found (" + missing + ")"}));
    EXPECT_FALSE(m_core.isOpen(missing));
    EXPECT_TRUE(m_core.getOpenFiles().empty());
}

TEST_F(QuessaCoreTest, UnreadableFilesFailWithTheReadersProblems)
{
    fs::create_directory(inFolder("folder.description"));
    // Both a non-XML file and a folder with a description name fail inside readFromFile with
    // err_invalid_file, and neither is opened.
    for (const std::string& path : {copyData("not_xml.description"), inFolder("folder.description")}) {
        m_problems.clear();
        const Result result = m_core.mergeWithDDFile(path, m_problems);
        EXPECT_EQ(result.getErrorCode(), err_invalid_file) << path;
        EXPECT_EQ(std::string(result.getDescription()).rfind("Error while loading file: readFromFile(", 0), 0u)
            << result.getDescription();
        EXPECT_FALSE(m_problems.empty()) << path;
        EXPECT_FALSE(m_core.isOpen(path)) << path;
    }
}

TEST_F(QuessaCoreTest, OpeningTheSameFileTwiceMergesIntoTheOneDocument)
{
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    auto model = m_core.getDataDefinition(file);
    ASSERT_TRUE(model);
    const std::string before = ddl::dd::DDToXMLFactory::toXMLString(*model);

    // A second merge of the unchanged file adds nothing: the same model object, the same XML, no
    // problems and still one open file.
    EXPECT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    EXPECT_TRUE(m_problems.empty());
    EXPECT_EQ(m_core.getDataDefinition(file), model);
    EXPECT_EQ(ddl::dd::DDToXMLFactory::toXMLString(*model), before);
    EXPECT_EQ(m_core.getOpenFiles(), std::vector<std::string>{file});
    EXPECT_EQ(structNames(*model), (std::set<std::string>{"inner", "outer", "other"}));
}

TEST_F(QuessaCoreTest, RelativeAndAbsoluteTextsOfAFileAreOneDocument)
{
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile("base.description", m_problems)));
    // The relative text opened the same document, and the open-file list keeps the absolute text
    // it was first opened with.
    EXPECT_EQ(m_core.getOpenFiles(), (std::vector<std::string>{file}));
    EXPECT_EQ(m_core.getDataDefinition(file), m_core.getDataDefinition("base.description"));
}

TEST_F(QuessaCoreTest, ConflictingMergeReportsTheErrorsProblemsAndKeepsTheDocument)
{
    // The file changed on disk since it was opened: "inner" is now another struct.
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    auto model = m_core.getDataDefinition(file);
    // The file on disk now defines a different "inner" and adds "aside" while the document stays
    // open.
    copyData("conflict.description", "base.description");
    m_problems = {Problem{"earlier", "replaced by the error's list"}};

    const Result result = m_core.mergeWithDDFile(file, m_problems);

    EXPECT_EQ(result.getErrorCode(), err_invalid_file);
    EXPECT_EQ(result.getLine(), 135);
    EXPECT_EQ(std::string(result.getDescription()).rfind("Error while loading file: ", 0), 0u);
    ASSERT_FALSE(m_problems.empty());
    // The problem list is replaced by the error's own list, not appended to, and names the clash
    // as "already exists".
    EXPECT_NE(m_problems.front().item_name, "earlier");
    EXPECT_NE(m_problems.front().message.find("already exists"), std::string::npos)
        << m_problems.front().message;
    EXPECT_TRUE(m_core.isOpen(file));
    EXPECT_EQ(m_core.getDataDefinition(file), model);
    EXPECT_EQ(model->getStructTypes().get("inner")->getVersion(), "1");
    // What the failed merge took in before the conflict stays.
    EXPECT_TRUE(model->getStructTypes().contains("aside"));
}

TEST_F(QuessaCoreTest, MergingOneStructIntoAnOpenDocumentTakesItsDependencies)
{
    // The document was opened from another content than the file now holds.
    const std::string file = copyData("conflict.description", "open.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    copyData("base.description", "open.description");

    m_problems.clear();
    // Merging only "other" brings in its data type tUInt8 but not the enum "colour". The
    // document's own "aside" and version-2 "inner" remain.
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems, "other")));
    auto model = m_core.getDataDefinition(file);
    EXPECT_EQ(structNames(*model), (std::set<std::string>{"aside", "inner", "other"}));
    EXPECT_TRUE(model->getDataTypes().contains("tUInt8"));
    EXPECT_FALSE(model->getEnumTypes().contains("colour"));

    // "outer" needs the file's "inner", which conflicts with the open one.
    const Result result = m_core.mergeWithDDFile(file, m_problems, "outer");
    EXPECT_EQ(result.getErrorCode(), err_invalid_file);
    EXPECT_TRUE(m_core.isOpen(file));
    EXPECT_EQ(model->getStructTypes().get("inner")->getVersion(), "2");
}

TEST_F(QuessaCoreTest, MergingOneStructIntoAnUnopenedPathStartsFromTheDefaultModel)
{
    const std::string file = copyData("base.description");
    // With no open document, the merge starts from the default model and adds "outer" with
    // everything it uses: "inner", the enum "colour" and both data types.
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems, "outer")));
    auto model = m_core.getDataDefinition(file);
    ASSERT_TRUE(model);
    EXPECT_EQ(structNames(*model), (std::set<std::string>{"inner", "outer"}));
    EXPECT_TRUE(model->getEnumTypes().contains("colour"));
    EXPECT_TRUE(model->getDataTypes().contains("tUInt8"));
    EXPECT_TRUE(model->getDataTypes().contains("tUInt16"));
    // The header is the default model's, not the file's.
    EXPECT_EQ(model->getHeader()->getDescription(), "DDL File generated by Quessa");
    EXPECT_EQ(model->getHeader()->getDateCreation(), today());
}

TEST_F(QuessaCoreTest, MissingStructIsReportedWithTheTrailingBlank)
{
    const std::string file = copyData("base.description");
    // The message ends in a blank after the closing parenthesis, and the tests compare it exactly.
    const std::string message =
        "Struct (nowhere) not found in given description file (" + file + ") ";
    // Into an unopened path: nothing opens.
    Result result = m_core.mergeWithDDFile(file, m_problems, "nowhere");
    // For an unopened path the failure opens nothing; for an open one, below, the document stays
    // open.
    EXPECT_EQ(result.getErrorCode(), err_failed);
    EXPECT_STREQ(result.getDescription(), ("Error while loading file: " + message).c_str());
    EXPECT_EQ(m_problems, (std::vector<Problem>{{"", message}}));
    EXPECT_FALSE(m_core.isOpen(file));
    // Into an open document: it stays open and unchanged.
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    result = m_core.mergeWithDDFile(file, m_problems, "nowhere");
    EXPECT_EQ(result.getErrorCode(), err_failed);
    EXPECT_EQ(m_problems.back(), (Problem{"", message}));
    EXPECT_TRUE(m_core.isOpen(file));
}

TEST_F(QuessaCoreTest, SaveStampsTheChangeDateAndWritesTheSharedModel)
{
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    auto model = m_core.getDataDefinition(file);
    // The edit goes through the shared pointer, so saveFile writes it without any further call.
    model->getHeader()->setDescription("edited through the shared model");

    // Saving stamps today's date as the change date in the model and the file; the creation date
    // from the file stays.
    ASSERT_TRUE(tessil::result::isOk(m_core.saveFile(file)));
    EXPECT_EQ(model->getHeader()->getDateChange(), today());
    const auto written = ddl::dd::DDFromXMLFactory::readFromFile(file, false);
    EXPECT_EQ(written.getHeader()->getDateChange(), today());
    EXPECT_EQ(written.getHeader()->getDateCreation(), "01.01.2020");
    EXPECT_EQ(written.getHeader()->getDescription(), "edited through the shared model");
    EXPECT_EQ(structNames(written), (std::set<std::string>{"inner", "outer", "other"}));
}

TEST_F(QuessaCoreTest, SaveAsMovesTheDocumentToTheNewPath)
{
    const std::string file = copyData("base.description");
    const std::string original = readFile(file);
    const std::string moved = inFolder("moved.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    auto model = m_core.getDataDefinition(file);

    // After the save-as only the new path is open, it maps to the same model object and the new
    // file is stamped. The old file keeps its bytes and can no longer be closed.
    ASSERT_TRUE(tessil::result::isOk(m_core.saveFile(file, moved)));
    EXPECT_FALSE(m_core.isOpen(file));
    EXPECT_EQ(m_core.getDataDefinition(moved), model);
    EXPECT_EQ(m_core.getOpenFiles(), std::vector<std::string>{moved});
    EXPECT_EQ(readFile(file), original);
    EXPECT_EQ(ddl::dd::DDFromXMLFactory::readFromFile(moved, false).getHeader()->getDateChange(), today());
    EXPECT_EQ(m_core.closeFile(file).getErrorCode(), err_not_found);
    EXPECT_TRUE(tessil::result::isOk(m_core.closeFile(moved)));
}

TEST_F(QuessaCoreTest, SaveOntoAnotherOpenDocumentIsRefused)
{
    const std::string first = copyData("base.description", "first.description");
    const std::string second = copyData("conflict.description", "second.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(first, m_problems)));
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(second, m_problems)));
    auto moving = m_core.getDataDefinition(first);
    auto other = m_core.getDataDefinition(second);
    const std::string before = readFile(second);

    // The value is the one named err_invalid_state in the import tests. Nothing is written, and
    // both documents keep their paths and models in the original order.
    EXPECT_EQ(m_core.saveFile(first, second).getErrorCode(), -40);
    EXPECT_EQ(readFile(second), before);
    EXPECT_EQ(m_core.getDataDefinition(first), moving);
    EXPECT_EQ(m_core.getDataDefinition(second), other);
    EXPECT_EQ(m_core.getOpenFiles(), (std::vector<std::string>{first, second}));
}

TEST_F(QuessaCoreTest, RefusedAndFailedSavesLeaveTheFileAsItWas)
{
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    auto model = m_core.getDataDefinition(file);
    // A stale stamp, so the test can see that even the refused save below replaced it.
    model->getHeader()->setDateChange("stale");

    // Read-only by its mode bits: refused, also for the superuser.
    const std::string read_only = copyData("conflict.description", "read_only.description");
    ::chmod(read_only.c_str(), 0444);
    const std::string before = readFile(read_only);
    EXPECT_EQ(m_core.saveFile(file, read_only).getErrorCode(), err_invalid_file);
    EXPECT_EQ(readFile(read_only), before);
    EXPECT_TRUE(m_core.isOpen(file));
    EXPECT_FALSE(m_core.isOpen(read_only));
    // The stamp stays in the model although the write failed.
    EXPECT_EQ(model->getHeader()->getDateChange(), today());

    QuessaManager manager;
    ASSERT_TRUE(tessil::result::isOk(manager.createNew()));
    // QuessaManager refuses the same read-only target with err_failed and the "Error while saving
    // file: " prefix.
    const Result refused = manager.printToDDFile(read_only);
    EXPECT_EQ(refused.getErrorCode(), err_failed);
    EXPECT_EQ(refused.getLine(), 163);
    EXPECT_EQ(std::string(refused.getDescription()).rfind("Error while saving file: ", 0), 0u);
}

TEST_F(QuessaCoreTest, FailedWriteKeepsTheOldFileByteIdentical)
{
    // A file size limit makes the write of the new content fail half-way,
    // whoever runs the test.
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    const std::string before = readFile(file);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // SIGXFSZ is ignored so that exceeding the limit makes the write return an error instead of
    // ending the process. The limit and the handler are restored before the checks, so a failed
    // assertion never leaves them changed.
    auto previous_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // 64 bytes is the current limit only, so the hard limit stays and can be restored.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result result = m_core.saveFile(file);
    ::setrlimit(RLIMIT_FSIZE, &previous);
    ::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(result.getErrorCode(), err_invalid_file);
    EXPECT_EQ(readFile(file), before);
    // The only entry in the folder is the copied file: no partial or extra file remains after the
    // failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

TEST_F(QuessaCoreTest, OperationsOnPathsThatAreNotOpen)
{
    const std::string file = inFolder("never.description");
    EXPECT_EQ(m_core.closeFile(file).getErrorCode(), err_not_found);
    EXPECT_EQ(m_core.saveFile(file).getErrorCode(), err_not_found);
    EXPECT_EQ(m_core.saveFile(file, inFolder("other.description")).getErrorCode(), err_not_found);
    // For a path that is not open, the not-found result has an empty description, and nothing is
    // created on disk.
    EXPECT_STREQ(m_core.saveFile(file).getDescription(), "");
    EXPECT_FALSE(m_core.getDataDefinition(file));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(inFolder("other.description")));
    EXPECT_TRUE(m_core.getOpenFiles().empty());
}

TEST_F(QuessaCoreTest, CreatingOnAnOpenPathIsRefused)
{
    const std::string file = copyData("base.description");
    ASSERT_TRUE(tessil::result::isOk(m_core.mergeWithDDFile(file, m_problems)));
    auto model = m_core.getDataDefinition(file);
    const Result result = m_core.createNewFile(file);
    // The refusal comes with an empty description, and the open model keeps its content.
    EXPECT_EQ(result.getErrorCode(), err_invalid_file);
    EXPECT_STREQ(result.getDescription(), "");
    EXPECT_EQ(m_core.getDataDefinition(file), model);
    EXPECT_EQ(model->getHeader()->getDescription(), "base for the core tests");
}

TEST_F(QuessaCoreTest, CreatingWritesNothingUntilSaved)
{
    const std::string file = inFolder("new.description");
    // createNewFile only makes the model in memory; the file appears on the first saveFile.
    ASSERT_TRUE(tessil::result::isOk(m_core.createNewFile(file)));
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(m_core.getDataDefinition(file));
    ASSERT_TRUE(tessil::result::isOk(m_core.saveFile(file)));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(QuessaCoreTest, StructNamesOpenTheFileAndUnreadableFilesOpenNothing)
{
    const std::string file = copyData("base.description");
    // getStructNames opens the file as a side effect; the second call finds it already open.
    EXPECT_EQ(m_core.getStructNames(file), (std::set<std::string>{"inner", "outer", "other"}));
    EXPECT_TRUE(m_core.isOpen(file));
    EXPECT_EQ(m_core.getStructNames(file), (std::set<std::string>{"inner", "outer", "other"}));

    const std::string broken = copyData("not_xml.description");
    // Unreadable and missing files give an empty set and open nothing, leaving only the first file
    // open.
    EXPECT_TRUE(m_core.getStructNames(broken).empty());
    EXPECT_TRUE(m_core.getStructNames(inFolder("missing.description")).empty());
    EXPECT_EQ(m_core.getOpenFiles(), std::vector<std::string>{file});
}

// Creation depends on the folder of the running program, so the new-document
// checks run in a copy of this test program, with and without a
// "default.description" beside it. The copy runs the probe below, which
// saves a new document and the core's tool paths into the folder it is given.
const char* const probe_variable = "QUESSA_CORE_PROBE_FOLDER";

TEST(DefaultModelProbe, WriteNewDocument)
{
    // The variable is set only by CopiedProgramTest::runProbe, so in a normal run this test is
    // skipped.
    const char* folder = std::getenv(probe_variable);
    if (folder == nullptr) {
        GTEST_SKIP() << "runs only inside a copied test program";
    }
    QuessaCore core;
    const std::string file = std::string(folder) + "/new.description";
    ASSERT_TRUE(tessil::result::isOk(core.createNewFile(file)));
    ASSERT_TRUE(tessil::result::isOk(core.saveFile(file)));
    // One line each for brantor's and velkan's paths, as the core found them, for the parent test
    // to compare.
    writeFile(std::string(folder) + "/tools.txt",
              core.getBrantorExecutable().toString() + "\n" + core.getVelkanExecutable().toString() + "\n");
}

class CopiedProgramTest : public TempFolderTest {
protected:
    /// Runs a copy of this program in program_folder with the working folder
    /// working_folder; the probe writes into the test folder.
    void runProbe(const fs::path& program_folder, const fs::path& working_folder)
    {
        // The copy takes a fixed name in program_folder, so the core in it sees that folder as its
        // program's folder.
        const fs::path program = program_folder / "quessa_core_tests";
        fs::copy_file(tessil::system::getExecutablePath().toString(), program);
        const std::string filter = "--gtest_filter=DefaultModelProbe.*";
        ASSERT_EQ(::setenv(probe_variable, m_folder.c_str(), 1), 0);
        ::unsetenv("GTEST_TOTAL_SHARDS");
        ::unsetenv("GTEST_SHARD_INDEX");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child's working folder is set by the spawn itself; the parent's working folder never
        // changes.
        posix_spawn_file_actions_addchdir_np(&actions, working_folder.c_str());
        // The child's test output goes to /dev/null; only its files and exit status are checked.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(filter.c_str()), nullptr};
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::unsetenv(probe_variable);
        ASSERT_EQ(spawned, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // A failed assertion in the probe makes the child exit non-zero, which fails the parent
        // test here.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ddl::dd::datamodel::DataDefinition readNewDocument()
    {
        return ddl::dd::DDFromXMLFactory::readFromFile(inFolder("new.description"), false);
    }
};

TEST_F(CopiedProgramTest, NewDocumentWithoutDefaultDescriptionIsTheFallbackModel)
{
    fs::create_directory(m_folder / "bin");
    runProbe(m_folder / "bin", m_folder);
    const auto model = readNewDocument();
    const auto header = model.getHeader();
    // Without a default.description beside the program, the new document has the fallback header,
    // the current user as author, today for both dates and empty struct, type, unit and stream
    // collections.
    EXPECT_EQ(header->getDescription(), "DDL File generated by Quessa");
    EXPECT_EQ(header->getAuthor(), tessil::system::getUserName());
    EXPECT_EQ(header->getDateCreation(), today());
    EXPECT_EQ(header->getDateChange(), today());
    EXPECT_EQ(model.getStructTypes().getSize(), 0u);
    EXPECT_EQ(model.getDataTypes().getSize(), 0u);
    EXPECT_EQ(model.getUnits().getSize(), 0u);
    EXPECT_EQ(model.getStreams().getSize(), 0u);
}

TEST_F(CopiedProgramTest, NewDocumentStartsFromTheDefaultDescriptionBesideTheProgram)
{
    fs::create_directory(m_folder / "bin");
    fs::copy_file(dataFile("default.description"), m_folder / "bin" / "default.description");
    runProbe(m_folder / "bin", m_folder);
    const auto model = readNewDocument();
    const auto header = model.getHeader();
    // The template's description, language version and struct "preset" are kept, but author and
    // both dates are replaced with the current user and today.
    EXPECT_EQ(header->getDescription(), "from the template");
    EXPECT_EQ(header->getAuthor(), tessil::system::getUserName());
    EXPECT_EQ(header->getDateCreation(), today());
    EXPECT_EQ(header->getDateChange(), today());
    EXPECT_EQ(ddl::dd::toString(header->getLanguageVersion()), "4.00");
    EXPECT_EQ(structNames(model), std::set<std::string>{"preset"});
}

TEST_F(CopiedProgramTest, SiblingProgramsAreFoundInTheWorkingFolderThenBesideTheProgram)
{
    fs::create_directory(m_folder / "bin");
    fs::create_directory(m_folder / "work");
    // Empty files with execute bits are enough to count as programs here; they never run.
    writeFile(m_folder / "bin" / "brantor", "", 0755);
    writeFile(m_folder / "bin" / "velkan", "", 0755);
    writeFile(m_folder / "work" / "velkan", "", 0755);
    runProbe(m_folder / "bin", m_folder / "work");
    // brantor exists only beside the program, so that path is used. velkan exists in both places,
    // and the working folder's copy wins.
    EXPECT_EQ(readFile(m_folder / "tools.txt"),
              (m_folder / "bin" / "brantor").string() + "\n" + (m_folder / "work" / "velkan").string() + "\n");
}

TEST_F(CopiedProgramTest, SiblingProgramsThatExistNowhereKeepTheWorkingFolderPath)
{
    fs::create_directory(m_folder / "bin");
    // A folder named brantor is not taken as the program. When neither place has a program, the
    // core keeps the working-folder path for both.
    fs::create_directory(m_folder / "brantor");  // a folder is no program
    runProbe(m_folder / "bin", m_folder);
    EXPECT_EQ(readFile(m_folder / "tools.txt"),
              (m_folder / "brantor").string() + "\n" + (m_folder / "velkan").string() + "\n");
}

} // namespace
