/*
 * Checks, as the superuser, that a safe save keeps a file's ownership. Root keeps another user's
 * owner, group and mode, and an owner keeps a supplementary group. A group member who cannot give
 * a new file to the owner gets the existing file written in place, and restored if writing fails.
 * A user who may not write the file is refused, and a new file gets the group its folder's rules
 * give. Saves as other users run in a forked child that takes the test identity and sends back a
 * short report over a pipe.
 */
#include <tessil/filesystem/safe_save.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using tessil::filesystem::detail::saveFileSafely;

namespace {

// Ids that no account of the machine needs to have.
constexpr uid_t kOwner = 54321;
constexpr uid_t kMember = 54322;
// Group of the owner's files; the owner and the member hold it only as a supplementary group.
constexpr gid_t kSharedGroup = 54320;
constexpr gid_t kOwnerGroup = 54323;
constexpr gid_t kMemberGroup = 54324;

// Identity a child takes; groups becomes its supplementary list, which decides membership of
// kSharedGroup.
struct Identity {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

/// What a save made in a child process reported.
struct Outcome {
    bool ran = false;  // the child could take the identity and report
    // saved is the save's own result and error its message; both keep their defaults when ran is
    // false.
    bool saved = false;
    std::string note;  // what the content writer noted
    std::string error;
};

class SafeSaveOwnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The chown calls to other ids and the child's identity change both need the superuser.
        if (geteuid() != 0) {
            GTEST_SKIP() << "giving files to other users needs the superuser";
        }
        std::string pattern = (fs::temp_directory_path() / "safe_save_owner_XXXXXX").string();
        // mkdtemp fills in the Xs in place and creates the folder with mode 0700, hence the chmod
        // below.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Every test user may create files here, as in a shared project folder.
        ASSERT_EQ(chmod(m_folder.c_str(), 0777), 0);
    }
    void TearDown() override
    {
        // m_folder stays empty when SetUp skipped or failed early, so nothing is removed then.
        if (!m_folder.empty()) {
            fs::remove_all(m_folder);
        }
    }

    static std::string readAll(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void writeFile(const fs::path& path, const std::string& content, uid_t uid, gid_t gid,
                          mode_t mode)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // chown and chmod.
        std::ofstream(path, std::ios::binary) << content;
        ASSERT_EQ(chown(path.c_str(), uid, gid), 0);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
    }
    static struct stat statOf(const fs::path& path)
    {
        struct stat info {};
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info;
    }
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Saves in a child process that runs as @p who. @p write_content runs
    /// in the child; what it puts into its note comes back in the outcome.
    Outcome saveAs(const Identity& who, const fs::path& path,
                   const std::function<bool(int fd, std::string& note)>& write_content)
    {
        // A failed pipe or fork returns a default outcome whose ran is false.
        int channel[2];
        if (pipe(channel) != 0) {
            return {};
        }
        const pid_t child = fork();
        if (child < 0) {
            close(channel[0]);
            close(channel[1]);
            return {};
        }
        if (child == 0) {
            close(channel[0]);
            // Groups first, then gid, then uid: once the uid is dropped, the process can no longer
            // change its groups.
            if (setgroups(who.groups.size(), who.groups.data()) != 0 ||
                setresgid(who.gid, who.gid, who.gid) != 0 ||
                setresuid(who.uid, who.uid, who.uid) != 0) {
                _exit(2);
            }
            std::string note;
            std::string error;
            const bool saved = saveFileSafely(
                path.string(), [&](int fd) { return write_content(fd, note); }, error);
            // The report is one flag character, then the note, a newline and the error. The note
            // must therefore hold no newline, while the error may.
            const std::string report = (saved ? "1" : "0") + note + '\n' + error;
            const bool sent =
                write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
            // No exit handlers in the child: they belong to the test process.
            _exit(sent ? 0 : 3);
        }
        // Closing the parent's write end lets read see end of file once the child exits.
        close(channel[1]);
        std::string report;
        char buffer[512];
        ssize_t got = 0;
        // Reads until end of file, retrying reads that a signal interrupted.
        while ((got = read(channel[0], buffer, sizeof(buffer))) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) {
                report.append(buffer, static_cast<size_t>(got));
            }
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        Outcome outcome;
        const auto split = report.find('\n');
        // ran needs exit status 0 and a newline. Exit 2 means the identity could not be taken, and
        // exit 3 that the report was not fully sent.
        outcome.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0 && split != std::string::npos;
        if (outcome.ran) {
            outcome.saved = report[0] == '1';
            outcome.note = report.substr(1, split - 1);
            outcome.error = report.substr(split + 1);
        }
        return outcome;
    }

    static std::function<bool(int, std::string&)> writing(const std::string& content)
    {
        // The writer succeeds only if one write call takes the whole content; it leaves the note
        // empty.
        return [content](int fd, std::string&) {
            return write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        };
    }

    fs::path m_folder;
};

TEST_F(SafeSaveOwnerTest, SuperuserKeepsTheOwnerAndGroupOfAnotherUsersFile)
{
    fs::create_directory(m_folder / "real");
    const auto file = m_folder / "real" / "a.description";
    writeFile(file, "old", kOwner, kSharedGroup, 0640);
    fs::create_symlink("real/a.description", m_folder / "link.description");

    // Saving through the file and through a symlink to it must both update the real file and keep
    // owner, group, mode and the link itself.
    for (const fs::path& saved : {file, m_folder / "link.description"}) {
        std::string error;
        ASSERT_TRUE(saveFileSafely(saved.string(), "new " + saved.string(), error)) << error;
        const struct stat info = statOf(file);
        EXPECT_EQ(info.st_uid, kOwner) << saved;
        EXPECT_EQ(info.st_gid, kSharedGroup) << saved;
        EXPECT_EQ(info.st_mode & 07777, 0640u) << saved;
        EXPECT_EQ(readAll(file), "new " + saved.string());
        EXPECT_TRUE(fs::is_symlink(m_folder / "link.description"));
    }
    // Only the two original names remain, so no temporary file is left.
    EXPECT_EQ(entries(), (std::vector<std::string>{"link.description", "real"}));
}

TEST_F(SafeSaveOwnerTest, OwnerKeepsAGroupThatIsNotItsPrimaryOne)
{
    const auto file = m_folder / "a.map";
    writeFile(file, "old", kOwner, kSharedGroup, 0640);
    const ino_t before = statOf(file).st_ino;

    // The owner's primary group differs from the file's group, so keeping kSharedGroup shows that
    // the replacement got the old group back.
    const Outcome outcome =
        saveAs({kOwner, kOwnerGroup, {kOwnerGroup, kSharedGroup}}, file, writing("new"));
    ASSERT_TRUE(outcome.ran);
    ASSERT_TRUE(outcome.saved) << outcome.error;
    const struct stat info = statOf(file);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kSharedGroup);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_NE(info.st_ino, before);  // replaced by a rename, not written in place
    EXPECT_EQ(readAll(file), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.map"}));
}

TEST_F(SafeSaveOwnerTest, GroupMemberWritesIntoTheFileItself)
{
    const auto file = m_folder / "a.description";
    const std::string old = "old content that is longer than the new one";
    writeFile(file, old, kOwner, kSharedGroup, 0660);
    // The hard link lets the test see that the same inode received the new content.
    fs::create_hard_link(file, m_folder / "second-name");
    const ino_t before = statOf(file).st_ino;

    // The member may write the file but cannot give a new file to kOwner, so the save must write
    // into the existing inode and cut it to the new length.
    const Outcome outcome =
        saveAs({kMember, kMemberGroup, {kMemberGroup, kSharedGroup}}, file, writing("new"));
    ASSERT_TRUE(outcome.ran);
    ASSERT_TRUE(outcome.saved) << outcome.error;
    const struct stat info = statOf(file);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kSharedGroup);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
    EXPECT_EQ(info.st_ino, before);
    EXPECT_EQ(info.st_nlink, 2u);
    EXPECT_EQ(readAll(file), "new");  // cut to the new size
    EXPECT_EQ(readAll(m_folder / "second-name"), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.description", "second-name"}));
}

TEST_F(SafeSaveOwnerTest, FailureHalfWayThroughTheFileRestoresTheOldContent)
{
    const auto file = m_folder / "a.description";
    const std::string old = "<old>the content that was there</old>";
    writeFile(file, old, kOwner, kSharedGroup, 0660);
    const ino_t target = statOf(file).st_ino;
    const fs::path folder = m_folder;

    // Writes the first half of the new content, notes where it wrote and
    // whether a complete copy of the old content lay beside the file by
    // then, and fails as a full disk would.
    const auto halfThenFull = [&](int fd, std::string& note) {
        const std::string half = "<new>half of";
        if (write(fd, half.data(), half.size()) != static_cast<ssize_t>(half.size())) {
            return false;
        }
        struct stat info {};
        fstat(fd, &info);
        // Writing to the target's own inode is the in-place path.
        note = info.st_ino == target ? "in place;" : "elsewhere;";
        // Any other entry holding exactly the old content counts as the copy that restoring relies
        // on.
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path() != file && readAll(entry.path()) == old) {
                note += "copy beside;";
            }
        }
        // rfind at position 0 checks that the target already starts with the half.
        if (readAll(file).rfind(half, 0) == 0) {
            note += "target half written;";
        }
        // The errno set here should reach the save's error text, which is checked for ENOSPC's
        // message.
        errno = ENOSPC;
        return false;
    };

    const Outcome outcome =
        saveAs({kMember, kMemberGroup, {kMemberGroup, kSharedGroup}}, file, halfThenFull);
    ASSERT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.saved);
    EXPECT_EQ(outcome.note, "in place;copy beside;target half written;");
    EXPECT_NE(outcome.error.find(std::strerror(ENOSPC)), std::string::npos) << outcome.error;

    // After the failure the old content is back in the same inode with its owner, and the copy is
    // removed.
    EXPECT_EQ(readAll(file), old);
    const struct stat info = statOf(file);
    EXPECT_EQ(info.st_ino, target);
    EXPECT_EQ(info.st_uid, kOwner);
    EXPECT_EQ(info.st_gid, kSharedGroup);
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.description"}));  // the copy is gone
}

TEST_F(SafeSaveOwnerTest, FileTheUserMayNotWriteIsNotReplaced)
{
    // The folder lets the user replace the file, the file does not let it
    // write: keeping the owner wins, so the save is refused.
    const auto file = m_folder / "a.description";
    writeFile(file, "old", kOwner, kSharedGroup, 0640);

    const Outcome outcome =
        saveAs({kMember, kMemberGroup, {kMemberGroup, kSharedGroup}}, file, writing("new"));
    ASSERT_TRUE(outcome.ran);
    EXPECT_FALSE(outcome.saved);
    // The refusal carries the text of the permission error.
    EXPECT_NE(outcome.error.find(std::strerror(EACCES)), std::string::npos) << outcome.error;
    EXPECT_EQ(readAll(file), "old");
    EXPECT_EQ(statOf(file).st_uid, kOwner);
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.description"}));
}

TEST_F(SafeSaveOwnerTest, NewFileGetsWhatCreatingItGives)
{
    // A folder that hands its group to new files, and one that does not.
    const auto plain = m_folder / "plain";
    const auto inheriting = m_folder / "inheriting";
    for (const auto& folder : {plain, inheriting}) {
        fs::create_directory(folder);
        ASSERT_EQ(chown(folder.c_str(), kOwner, kSharedGroup), 0);
    }
    ASSERT_EQ(chmod(plain.c_str(), 0777), 0);
    // The set-group-id bit on inheriting makes new files in it take the folder's group.
    ASSERT_EQ(chmod(inheriting.c_str(), 02777), 0);

    // The member is not in kSharedGroup here, so only the folder can give a file that group.
    const Identity member{kMember, kMemberGroup, {kMemberGroup}};
    const struct Case {
        fs::path file;
        gid_t group;
    } cases[] = {{plain / "a.map", kMemberGroup}, {inheriting / "a.map", kSharedGroup}};
    // Each new file belongs to the member. Its group comes from creation: the member's primary
    // group in plain, and the folder's group in inheriting.
    for (const auto& c : cases) {
        const Outcome outcome = saveAs(member, c.file, writing("new"));
        ASSERT_TRUE(outcome.ran);
        ASSERT_TRUE(outcome.saved) << outcome.error;
        const struct stat info = statOf(c.file);
        EXPECT_EQ(info.st_uid, kMember) << c.file;
        EXPECT_EQ(info.st_gid, c.group) << c.file;
        EXPECT_EQ(readAll(c.file), "new");
    }
}

} // namespace
