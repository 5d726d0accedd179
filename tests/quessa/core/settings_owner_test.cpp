/*
 * Checks that saving settings over an existing file leaves its owner, group and permission bits as
 * they were while the new value still reaches the file. It runs only as the superuser, since only
 * it can first hand the file to another user and group.
 */
#include "core_test_support.h"

#include <quessa/library/brantor/settings.h>

#include <gtest/gtest.h>

namespace {

using namespace core_test;

// Ids that no account of the machine needs to have.
constexpr uid_t other_user = 54321;
constexpr gid_t other_group = 54320;

class SettingsOwnerTest : public TempFolderTest {
};

TEST_F(SettingsOwnerTest, SaveKeepsTheOwnerAndGroupOfTheFile)
{
    // Without the superuser the chown below would fail, so the test is skipped rather than
    // reported as failing.
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving files to other users needs the superuser";
    }
    writeFile("quessa.settings", "{}\n", 0640);
    ASSERT_EQ(::chown("quessa.settings", other_user, other_group), 0);

    brantor::Settings settings;
    settings.setValue("castxml_args", "-x c++");
    settings.save("quessa.settings");

    struct stat info {};
    ASSERT_EQ(::stat("quessa.settings", &info), 0);
    EXPECT_EQ(info.st_uid, other_user);
    EXPECT_EQ(info.st_gid, other_group);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_NE(readFile("quessa.settings").find("-x c++"), std::string::npos);
}

} // namespace
