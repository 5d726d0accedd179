// A saved description keeps the owner and group of the file it replaces.

#include <ddl/dd/dd_file.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace ddl::dd;

// Ids that no account of the machine needs to have.
constexpr uid_t other_user = 54321;
constexpr gid_t other_group = 54320;

// A minimal valid description with one struct type pos, written by the saves over the prepared
// file.
const char* const description_text =
    "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\">\n<header><language_version>4.01"
    "</language_version></header>\n<units/>\n<datatypes/>\n<enums/>\n<structs>"
    "<struct name=\"pos\" version=\"1\"><element name=\"x\" type=\"tUInt16\" arraysize=\"1\">"
    "<serialized bytepos=\"0\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>"
    "</struct></structs>\n<streams/>\n</ddl:ddl>\n";

TEST(DDFileOwnerTest, SaveKeepsTheOwnerAndGroupOfTheFile)
{
    // Handing a file to another user and group with chown needs the superuser, so the test is
    // skipped otherwise.
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving files to other users needs the superuser";
    }
    std::string pattern = (fs::temp_directory_path() / "dd_file_owner_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the created folder's name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const DataDefinition definition = DDString::fromXMLString(description_text);

    const struct Case {
        const char* name;
        std::function<void(const std::string&)> save;
    } cases[] = {
        {"as read", [&](const std::string& path) { DDFile::toXMLFile(definition, path); }},
        {"sorted", [&](const std::string& path) { DDFile::toXMLFileSorted(definition, path, false); }},
    };
    // Each save form overwrites a file prepared with a foreign owner, a foreign group and mode
    // 0640, and must keep all three.
    for (const auto& c : cases) {
        const fs::path file = folder / "a.description";
        std::ofstream(file) << "old";
        ASSERT_EQ(chown(file.c_str(), other_user, other_group), 0);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);

        c.save(file.string());
        struct stat info {};
        ASSERT_EQ(stat(file.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, other_user) << c.name;
        EXPECT_EQ(info.st_gid, other_group) << c.name;
        // Masking with 07777 drops the file type bits and keeps the permissions plus the setuid,
        // setgid and sticky bits.
        EXPECT_EQ(info.st_mode & 07777, 0640u) << c.name;
        // Reading the struct type back shows that the old text was really replaced.
        EXPECT_TRUE(DDFile::fromXMLFile(file.string()).getStructTypes().get("pos")) << c.name;
    }
    fs::remove_all(folder);
}

} // namespace
