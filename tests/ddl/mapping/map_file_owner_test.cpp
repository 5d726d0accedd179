// A saved mapping keeps the owner and group of the file it replaces.

#include <ddl/mapping/map_configuration.h>

#include <ddl/dd/dd_file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ddl::mapping::MapConfiguration;

// Ids that no account of the machine needs to have.
constexpr uid_t other_user = 54321;
constexpr gid_t other_group = 54320;

std::string dataPath(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/mapping/" + name;
}

TEST(MapFileOwnerTest, SaveKeepsTheOwnerAndGroupOfTheFile)
{
    // Giving a file to another owner with chown needs root, so other users skip the test instead
    // of failing it.
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving files to other users needs the superuser";
    }
    // mkdtemp replaces the trailing XXXXXX in place. That is why the pattern lives in a mutable
    // string and the folder path is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "map_file_owner_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "rich.map";
    // The file must exist with its own owner, group and mode before the save, which replaces it.
    std::ofstream(file) << "old";
    ASSERT_EQ(chown(file.c_str(), other_user, other_group), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);

    MapConfiguration config(ddl::dd::DDFile::fromXMLFile(dataPath("rich.description")));
    ASSERT_EQ(config.loadFromFile(dataPath("rich.map"), MapConfiguration::load_replace).getErrorCode(), 0);
    ASSERT_EQ(config.writeToFile(file.string()).getErrorCode(), 0);

    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other_user);
    EXPECT_EQ(info.st_gid, other_group);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits, so 0640 compares exactly.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    MapConfiguration again(ddl::dd::DDFile::fromXMLFile(dataPath("rich.description")));
    // The file written under the borrowed owner must still load cleanly.
    EXPECT_EQ(again.loadFromFile(file.string(), MapConfiguration::load_replace).getErrorCode(), 0);
    fs::remove_all(folder);
}

} // namespace
