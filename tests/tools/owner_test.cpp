// The files the helper programs write keep the owner and group of the files
// they replace.

#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace tools_test;

// Ids that no account of the machine needs to have.
constexpr uid_t other_user = 54321;
constexpr gid_t other_group = 54320;

/// An old file of another user and group, readable by that group only.
void writeForeignFile(const std::string& path)
{
    writeFile(path, "old");
    ASSERT_EQ(chown(path.c_str(), other_user, other_group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
}

void expectForeignOwner(const std::string& path)
{
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, other_user) << path;
    EXPECT_EQ(info.st_gid, other_group) << path;
    EXPECT_EQ(info.st_mode & 07777, 0640u) << path;
    EXPECT_NE(readFile(path), "old") << path;
}

TEST(ToolsOwnerTest, VelkanKeepsTheOwnerAndGroupOfTheHeader)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving files to other users needs the superuser";
    }
    TempDir dir;
    const std::string header = dir.file("natural.h");
    writeForeignFile(header);
    const ProcessResult result = runProcess(
        {VELKAN_PATH, "--header", header, "--auto-base-types", dataFile("natural.description")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    expectForeignOwner(header);
}

TEST(ToolsOwnerTest, BrantorKeepsTheOwnerAndGroupOfTheDescription)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving files to other users needs the superuser";
    }
    TempDir dir;
    const ProcessResult castxml = runCastXml(dataFile("padding.h"), dir.file("padding.xml"));
    ASSERT_EQ(castxml.exit_code, 0) << castxml.err;
    const std::string description = dir.file("padding.description");
    writeForeignFile(description);
    const ProcessResult result = runProcess({BRANTOR_PATH, "from_xml", "-x", dir.file("padding.xml"), "-d",
                                             description, "-s", dataFile("padding.h")});
    ASSERT_EQ(result.exit_code, 0) << result.err;
    expectForeignOwner(description);
}

} // namespace
