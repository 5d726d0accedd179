/*
 * Checks the basic contract of saving a file safely as the running user. A file is created or
 * replaced with exact bytes and no leftover temporary file, and its permission bits survive. A
 * symbolic link stays a link while its target gets the new content. Invalid targets fail with a
 * message and leave the folder as it was.
 */
#include <tessil/filesystem/safe_save.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tessil::filesystem::detail::saveFileSafely;

namespace {

class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "safe_save_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static std::string readAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeAll(const fs::path& path, const std::string& content)
    {
        std::ofstream(path, std::ios::binary) << content;
    }
    size_t entriesInFolder() const
    {
        // Counts only the folder's top-level entries, which is how the tests detect leftover
        // temporaries.
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_folder), {}));
    }

    fs::path m_folder;
};

TEST_F(SafeSaveTest, CreatesAndReplacesFiles)
{
    const auto file = m_folder / "a.xml";
    std::string error;
    ASSERT_TRUE(saveFileSafely(file.string(), "first", error)) << error;
    EXPECT_EQ(readAll(file), "first");
    // The content has an embedded NUL and an explicit length of 7, so the save must write by
    // length, not up to the first zero byte.
    ASSERT_TRUE(saveFileSafely(file.string(), std::string("sec\0ond", 7), error)) << error;
    EXPECT_EQ(readAll(file), std::string("sec\0ond", 7));
    EXPECT_EQ(entriesInFolder(), 1u);  // no temporary file left behind
}

TEST_F(SafeSaveTest, KeepsPermissionBits)
{
    const auto file = m_folder / "script";
    writeAll(file, "old");
    // 0750 differs from the usual creation mode, so finding it afterwards shows the bits were
    // carried over.
    ASSERT_EQ(chmod(file.c_str(), 0750), 0);
    std::string error;
    ASSERT_TRUE(saveFileSafely(file.string(), "new", error)) << error;
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0750u);
}

TEST_F(SafeSaveTest, ReplacesTheTargetOfASymbolicLink)
{
    fs::create_directory(m_folder / "real");
    const auto target = m_folder / "real" / "t.xml";
    writeAll(target, "old");
    const auto link = m_folder / "link.xml";
    fs::create_symlink("real/t.xml", link);

    std::string error;
    ASSERT_TRUE(saveFileSafely(link.string(), "new", error)) << error;
    // The link itself must still be a link after the save.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readAll(target), "new");
}

TEST_F(SafeSaveTest, FailuresLeaveTheOldStateAlone)
{
    const auto folderTarget = m_folder / "sub";
    fs::create_directory(folderTarget);
    fs::create_symlink("loop2", m_folder / "loop1");
    fs::create_symlink("loop1", m_folder / "loop2");

    const struct Case {
        std::string path;
        const char* why;
    } cases[] = {
        {"", "empty name"},
        {(m_folder / "missing" / "x.xml").string(), "folder does not exist"},
        {folderTarget.string(), "target is a directory"},
        {(m_folder / "loop1").string(), "link cycle"},
        {"/dev/full", "target is a device"},
    };
    // One error string per case; each failing case must fill it in.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(saveFileSafely(c.path, "content", error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
    }
    EXPECT_TRUE(fs::is_directory(folderTarget));
    // Only sub, loop1 and loop2 remain, so no failing case left a file behind.
    EXPECT_EQ(entriesInFolder(), 3u);
}

TEST_F(SafeSaveTest, UnwritableFolderKeepsTheOldFile)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    const auto file = m_folder / "a.xml";
    writeAll(file, "old");
    // Read and search but no write on the folder, so no new entry can be created there.
    ASSERT_EQ(chmod(m_folder.c_str(), 0500), 0);
    std::string error;
    EXPECT_FALSE(saveFileSafely(file.string(), "new", error));
    // Write access is given back so that TearDown can remove the folder's contents.
    chmod(m_folder.c_str(), 0700);
    EXPECT_EQ(readAll(file), "old");
}

} // namespace
