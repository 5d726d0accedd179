// A file is one document of the core, whatever the spelling of its path.

#include "core_test_support.h"

#include <quessa/library/quessa_core.h>

#include <ddl/dd/dd_from_xml_factory.h>
#include <tessil/datetime/datetime.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace core_test;
using ddl::dd::Problem;
using tessil::result::Result;

// The error codes the core's results are compared against with getErrorCode.
constexpr int32_t err_invalid_file = -11;
constexpr int32_t err_invalid_state = -40;

// The exact refusal text expected from writeRefusal and from a refused saveFile; the target
// appears as the caller spelled it, not resolved.
std::string refusalOf(const std::string& target)
{
    return "The file '" + target +
           "' is open in the editor. Close it first or choose another file; nothing was written.";
}

/// o.description in the test's folder (the working directory), a folder
/// sub beside it and a symbolic link to it.
class FileIdentityTest : public TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        fs::create_directory(m_folder / "sub");
        m_file = copyData("base.description", "o.description");
        // The link points to the file itself, so the link spellings in spellings() name the same
        // file as the direct ones.
        fs::create_symlink(m_file, m_folder / "link.description");
    }

    /// Every way of naming o.description used here: relative, with "." and
    /// "..", absolute, through the link.
    std::vector<std::string> spellings() const
    {
        return {"o.description",
                "./o.description",
                "sub/../o.description",
                m_file,
                (m_folder / "sub" / ".." / "." / "o.description").string(),
                "link.description",
                (m_folder / "link.description").string()};
    }

    std::string m_file;
    std::vector<Problem> m_problems;
};

TEST_F(FileIdentityTest, EverySpellingOfAnOpenFileReachesItsOneDocument)
{
    // A fresh core per spelling, so each spelling is tested as the one used to open the file.
    for (const std::string& opened : spellings()) {
        QuessaCore core;
        ASSERT_TRUE(tessil::result::isOk(core.mergeWithDDFile(opened, m_problems))) << opened;
        const auto model = core.getDataDefinition(opened);
        ASSERT_TRUE(model);
        for (const std::string& other : spellings()) {
            EXPECT_EQ(QuessaCore::getFileIdentity(other), QuessaCore::getFileIdentity(opened)) << other;
            EXPECT_TRUE(core.isOpen(other)) << opened << " / " << other;
            EXPECT_EQ(core.getDataDefinition(other), model) << opened << " / " << other;
            // getOpenPath returns the spelling used at opening, whatever spelling is asked about.
            EXPECT_EQ(core.getOpenPath(other), opened) << other;
            // No second document, neither by opening nor by creating.
            EXPECT_TRUE(tessil::result::isOk(core.mergeWithDDFile(other, m_problems))) << other;
            // Merging again under another spelling succeeds without adding a document, while
            // creating a new file under any spelling fails with err_invalid_file; the open list
            // stays the single spelling used at opening.
            EXPECT_EQ(core.createNewFile(other).getErrorCode(), err_invalid_file) << other;
            EXPECT_EQ(core.getOpenFiles(), std::vector<std::string>{opened}) << other;
        }
        EXPECT_EQ(model->getHeader()->getDescription(), "base for the core tests");
        // Closed under another spelling, it is closed under all.
        ASSERT_TRUE(tessil::result::isOk(core.closeFile(opened == "o.description" ? m_file : "o.description")));
        EXPECT_TRUE(core.getOpenFiles().empty()) << opened;
        EXPECT_FALSE(core.isOpen(opened));
    }
}

TEST_F(FileIdentityTest, AFileNotWrittenYetIsItsFolderAndName)
{
    QuessaCore core;
    // createNewFile writes nothing to disk, so the file's identity must come from its folder and
    // name alone.
    ASSERT_TRUE(tessil::result::isOk(core.createNewFile("sub/new.description")));
    ASSERT_FALSE(fs::exists(m_folder / "sub" / "new.description"));
    for (const std::string& other :
         {(m_folder / "sub" / "new.description").string(), std::string("./sub/../sub/new.description")}) {
        EXPECT_TRUE(core.isOpen(other)) << other;
        EXPECT_EQ(core.createNewFile(other).getErrorCode(), err_invalid_file) << other;
    }
    // Written, it stays the same file.
    ASSERT_TRUE(tessil::result::isOk(core.saveFile("sub/new.description")));
    EXPECT_TRUE(core.isOpen((m_folder / "sub" / "new.description").string()));
    // After saving, the open list still holds the relative spelling the file was created under.
    EXPECT_EQ(core.getOpenFiles(), std::vector<std::string>{"sub/new.description"});
}

TEST_F(FileIdentityTest, SaveAsOntoItsOwnFileIsASaveInPlace)
{
    for (const std::string& other : spellings()) {
        QuessaCore core;
        ASSERT_TRUE(tessil::result::isOk(core.mergeWithDDFile("o.description", m_problems)));
        const auto model = core.getDataDefinition("o.description");
        model->getHeader()->setDescription("saved as " + other);

        // Saving under any spelling, the link included, writes to o.description itself: the open
        // list is unchanged, the new description is on disk, and the link stays a link.
        ASSERT_TRUE(tessil::result::isOk(core.saveFile("o.description", other))) << other;
        EXPECT_EQ(core.getOpenFiles(), std::vector<std::string>{"o.description"}) << other;
        EXPECT_EQ(ddl::dd::DDFromXMLFactory::readFromFile(m_file, false).getHeader()->getDescription(),
                  "saved as " + other);
        EXPECT_TRUE(fs::is_symlink(m_folder / "link.description")) << other;
    }
}

TEST_F(FileIdentityTest, SaveAsOntoAnotherOpenFileIsRefusedBeforeAnything)
{
    const std::string other_file = copyData("conflict.description", "other.description");
    const std::string written = readFile(m_file);
    QuessaCore core;
    ASSERT_TRUE(tessil::result::isOk(core.mergeWithDDFile("o.description", m_problems)));
    ASSERT_TRUE(tessil::result::isOk(core.mergeWithDDFile("other.description", m_problems)));
    const auto other = core.getDataDefinition("other.description");
    // This sentinel shows whether saveFile stamped the change date; a stamped date would replace
    // it.
    other->getHeader()->setDateChange("unchanged");

    for (const std::string& target : spellings()) {
        // Each spelling of o.description is refused with err_invalid_state and the refusal text
        // for that spelling, leaving o.description's bytes, the link and both open documents as
        // they were.
        const Result result = core.saveFile("other.description", target);
        EXPECT_EQ(result.getErrorCode(), err_invalid_state) << target;
        EXPECT_EQ(result.getDescription(), refusalOf(target));
        EXPECT_EQ(readFile(m_file), written) << target;
        EXPECT_TRUE(fs::is_symlink(m_folder / "link.description")) << target;
        // Refused before the change date is stamped.
        EXPECT_EQ(other->getHeader()->getDateChange(), "unchanged") << target;
        EXPECT_EQ(core.getOpenFiles(), (std::vector<std::string>{"o.description", "other.description"}));
        // The other document is also found by the absolute path that copyData returned, not only
        // by the spelling used to open it.
        EXPECT_EQ(core.getDataDefinition(other_file), other);
    }
}

TEST_F(FileIdentityTest, WriteRefusalNamesTheTargetAndSparesItsOwnDocument)
{
    QuessaCore core;
    // Opened with ".." in its path, so refusals must still match every other spelling.
    ASSERT_TRUE(tessil::result::isOk(core.mergeWithDDFile("sub/../o.description", m_problems)));
    for (const std::string& target : spellings()) {
        EXPECT_EQ(core.writeRefusal(target), refusalOf(target)) << target;
        // The second argument names the document being written; when it is this file under another
        // spelling, there is no refusal.
        EXPECT_EQ(core.writeRefusal(target, "link.description"), "") << target;
    }
    copyData("conflict.description", "other.description");
    // other.description exists on disk but is not open, so nothing refuses writing to it.
    EXPECT_EQ(core.writeRefusal("other.description"), "");
    // Writing the other document onto o.description, which is open, is refused and the message
    // names m_file.
    EXPECT_EQ(core.writeRefusal(m_file, "other.description"), refusalOf(m_file));
}

TEST_F(FileIdentityTest, ADocumentIsFoundByItsOwnTextAfterItsLinkChanged)
{
    const std::string other_file = copyData("conflict.description", "other.description");
    QuessaCore core;
    ASSERT_TRUE(tessil::result::isOk(core.mergeWithDDFile("link.description", m_problems)));
    fs::remove(m_folder / "link.description");
    // The link now names the other file, but the core must still find the document opened as
    // link.description.
    fs::create_symlink(other_file, m_folder / "link.description");

    // Still the document opened as link.description; the file it named is
    // still open; the file the link names now is not.
    EXPECT_TRUE(core.isOpen("link.description"));
    EXPECT_TRUE(core.isOpen(m_file));
    // The file the link names now was never opened, so it does not count as open.
    EXPECT_FALSE(core.isOpen(other_file));
    EXPECT_TRUE(tessil::result::isOk(core.closeFile("link.description")));
    EXPECT_TRUE(core.getOpenFiles().empty());
}

} // namespace
