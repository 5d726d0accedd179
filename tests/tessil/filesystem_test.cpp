/*
 * Tests tessil::filesystem on a POSIX system: UTF-8/UTF-16 conversion, attribute queries,
 * whole-file reads and writes, path resolution, directory creation, listing, removal, rename, byte
 * comparison and the working and temporary directories. Most tests use the FilesystemTest fixture,
 * whose TempFolder creates a fresh folder with mkdtemp before each test and removes its whole tree
 * afterwards. Files are set up and checked with the standard library and raw POSIX calls, so the
 * expectations do not rest on the functions they test. Tests that change the working directory,
 * the user id, a resource limit or TMPDIR set it back before they end.
 */
#include <tessil/filesystem/filesystem.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = tessil::filesystem;
using tessil::filesystem::Path;

namespace {

/// A fresh folder per test below the system's temporary directory (or
/// another base), removed with everything in it at the end.
class TempFolder {
public:
    // mkdtemp replaces the trailing X characters in place, which is why the pattern is a writable
    // string, and it creates the folder with mode 0700. On failure m_path stays empty, isValid
    // reports false, and the fixture's SetUp stops the test.
    explicit TempFolder(const std::string& base = std::filesystem::temp_directory_path().string())
    {
        std::string pattern = base + "/tessil_fs_XXXXXX";
        if (::mkdtemp(&pattern[0])) {
            m_path = pattern;
        }
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~TempFolder()
    {
        if (!m_path.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(m_path, ignored);
        }
    }
    bool isValid() const { return !m_path.empty(); }
    // An empty relative part gives the folder itself; any other part is appended after a slash
    // without normalisation.
    Path path(const std::string& relative = std::string()) const
    {
        return relative.empty() ? Path(m_path) : Path(m_path + "/" + relative);
    }

private:
    std::string m_path;
};

/// Restores the working directory when a test changed it.
class WorkingDirectoryGuard {
public:
    WorkingDirectoryGuard() : m_saved(std::filesystem::current_path()) {}
    ~WorkingDirectoryGuard() { std::filesystem::current_path(m_saved); }

private:
    std::filesystem::path m_saved;
};

// The stream is a temporary, so the content is flushed and the file closed by the end of this
// statement. Binary mode keeps CR LF and NUL bytes unchanged.
void put(const Path& path, const std::string& content)
{
    std::ofstream(path.toString(), std::ios::binary) << content;
}

// A missing or unreadable file gives an empty string.
std::string get(const Path& path)
{
    std::ifstream in(path.toString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void makeDirectory(const Path& path)
{
    std::filesystem::create_directories(path.toString());
}

// When ASSERT_EQ fails inside this void helper, it ends only the helper, and the calling test goes
// on.
void link(const Path& target, const Path& link)
{
    ASSERT_EQ(::symlink(target.toString().c_str(), link.toString().c_str()), 0);
}

bool runsAsRoot()
{
    return ::geteuid() == 0;
}

/// For as long as it lives, the superuser works under an id that permission
/// bits bind, as any user does; others keep their own id.
class UnprivilegedScope {
public:
    // Only a superuser drops rights. Real and effective id become 54321 while the saved id stays
    // 0, which lets the destructor return to 0. When the drop fails, m_dropped is false and
    // nothing is restored.
    UnprivilegedScope() : m_dropped(runsAsRoot() && ::setresuid(54321, 54321, 0) == 0) {}
    ~UnprivilegedScope()
    {
        // The process aborts if it cannot regain id 0, since every later test would otherwise run
        // under the wrong id.
        if (m_dropped && ::setresuid(0, 0, 0) != 0) {
            std::abort();
        }
    }
    UnprivilegedScope(const UnprivilegedScope&) = delete;
    UnprivilegedScope& operator=(const UnprivilegedScope&) = delete;

private:
    bool m_dropped;
};

// Sorting makes listings comparable regardless of the order the directory returns them in.
std::vector<std::string> sortedTexts(const std::vector<Path>& paths)
{
    std::vector<std::string> texts;
    for (const Path& p : paths) {
        texts.push_back(p.toString());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Returns sorted names only; used to check that no extra files are left next to files that were
// written or renamed.
std::vector<std::string> folderContent(const Path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.toString())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class FilesystemTest : public ::testing::Test {
protected:
    // The ASSERT ends the test before its body runs when the folder could not be created.
    void SetUp() override { ASSERT_TRUE(m_temp.isValid()); }
    Path at(const std::string& relative) const { return m_temp.path(relative); }

    TempFolder m_temp;
};

} // namespace

// The last character lies above U+FFFF, so it becomes a surrogate pair in UTF-16.
TEST(FilesystemUtfTest, Utf8ToUtf16AndBack)
{
    const std::string utf8 = "a\xC3\xA4\xE2\x82\xAC\xF0\x9D\x84\x9E";  // a, a umlaut, euro, G clef
    const std::u16string utf16 = u"a\u00E4\u20AC\U0001D11E";
    EXPECT_EQ(fs::utf8ToUtf16(utf8), utf16);
    EXPECT_EQ(fs::utf16ToUtf8(utf16), utf8);
    EXPECT_EQ(fs::utf8ToUtf16(""), u"");
}

// Each rejected input throws std::invalid_argument whose message is exactly "utf8_str" or
// "utf16_str".
TEST(FilesystemUtfTest, InvalidTextThrowsTheStandardException)
{
    // A truncated sequence, a stray continuation byte, an impossible byte,
    // an overlong form.
    for (const char* bad : {"\xE2\x82", "a\xF0\x9D\x84", "\x80", "\xFF", "\xC0\xAF"}) {
        try {
            fs::utf8ToUtf16(bad);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "utf8_str");
        }
    }
    // A lone high surrogate, and a low surrogate without its partner between two ordinary
    // characters.
    const std::u16string badUtf16[] = {std::u16string(1, char16_t(0xD800)),
                                       std::u16string{u'a', char16_t(0xDC00), u'b'}};
    for (const std::u16string& bad : badUtf16) {
        try {
            fs::utf16ToUtf8(bad);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "utf16_str");
        }
    }
}

// Links are followed: a link to a folder is an existing directory, while a dangling link does not
// exist. A path through a regular file, or the empty Path, is neither file nor directory.
TEST_F(FilesystemTest, Attributes)
{
    put(at("file"), "x");
    makeDirectory(at("dir"));
    link(at("missing"), at("dangling"));
    link(at("dir"), at("dirlink"));
    struct Case { Path path; bool exists; bool directory; bool file; };
    const Case cases[] = {
        {Path(), false, false, false},        {at("file"), true, false, true},
        {at("dir"), true, true, false},       {at("missing"), false, false, false},
        {at("dangling"), false, false, false}, {at("dirlink"), true, true, false},
        {at("file/x"), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(c.path), c.exists) << c.path;
        EXPECT_EQ(fs::isDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(fs::isFile(c.path), c.file) << c.path;
    }
}

// Every byte comes back unchanged, and the earlier content of text is replaced, not appended to.
// An empty file gives an empty string, and a file of 300 KiB plus 7 bytes is read whole.
TEST_F(FilesystemTest, ReadTextFileKeepsEveryByte)
{
    const std::string content("a\r\nb\0c\xFF\n", 8);
    put(at("f"), content);
    std::string text = "old";
    EXPECT_EQ(fs::readTextFile(at("f"), text), 0);
    EXPECT_EQ(text, content);

    put(at("empty"), "");
    EXPECT_EQ(fs::readTextFile(at("empty"), text), 0);
    EXPECT_EQ(text, "");

    const std::string large(300 * 1024 + 7, 'q');
    put(at("large"), large);
    EXPECT_EQ(fs::readTextFile(at("large"), text), 0);
    EXPECT_EQ(text, large);
}

// A missing path, a folder, a FIFO, a device and the empty Path each give result 1 and leave text
// untouched.
TEST_F(FilesystemTest, ReadTextFileRefusesWhatIsNoRegularFile)
{
    makeDirectory(at("dir"));
    ASSERT_EQ(::mkfifo(at("fifo").toString().c_str(), 0600), 0);
    // Neither blocks on the FIFO without a writer nor allocates a device's
    // endless content.
    for (const Path& p : {at("missing"), at("dir"), at("fifo"), Path("/dev/zero"), Path()}) {
        std::string text = "untouched";
        EXPECT_EQ(fs::readTextFile(p, text), 1) << p;
        EXPECT_EQ(text, "untouched") << p;
    }
}

// The three-argument form reports the system error text for open failures, "not a regular file"
// for folders and FIFOs, and an empty error on success. The folder is opened up to 0755 because
// mkdtemp made it 0700 and the lowered id must be able to enter it. The scope starts only after
// setup, so the files still belong to the original user, and mode 0 locks the lowered id out.
TEST_F(FilesystemTest, ReadTextFileSaysWhyItCannotRead)
{
    put(at("readable"), "x");
    put(at("locked"), "x");
    makeDirectory(at("dir"));
    ASSERT_EQ(::mkfifo(at("fifo").toString().c_str(), 0644), 0);
    ASSERT_EQ(::chmod(at("locked").toString().c_str(), 0), 0);
    ASSERT_EQ(::chmod(m_temp.path().toString().c_str(), 0755), 0);
    struct Case { Path path; int result; const char* error; };
    const Case cases[] = {
        {at("readable"), 0, ""},
        {at("locked"), 1, "Permission denied"},
        {at("missing"), 1, "No such file or directory"},
        {Path(), 1, "No such file or directory"},
        {at("dir"), 1, "not a regular file"},
        {at("fifo"), 1, "not a regular file"},
    };
    const UnprivilegedScope unprivileged;
    for (const auto& c : cases) {
        std::string text;
        std::string error;
        EXPECT_EQ(fs::readTextFile(c.path, text, error), c.result) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
}

// getResolvedPath makes a path absolute against the working directory and drops "." and ".."; a
// link is replaced only where a ".." follows it. The base is canonicalised so that the expected
// texts match even when links in the temporary path precede a "..".
TEST_F(FilesystemTest, ResolvedPathIsWhatTheSystemReachesNow)
{
    WorkingDirectoryGuard guard;
    const std::string base = std::filesystem::canonical(m_temp.path().toString()).string();
    const auto in = [&base](const std::string& relative) { return Path(base + "/" + relative); };
    makeDirectory(in("orig"));
    makeDirectory(in("deep/a/b"));
    link(in("deep/a/b"), in("lnk"));
    put(in("rich.map"), "x");
    link(in("rich.map"), in("linked.map"));
    // The relative cases below are taken relative to orig.
    ASSERT_EQ(fs::setWorkingDirectory(in("orig")), 0);
    struct Case { Path path; Path resolved; };
    const Case cases[] = {
        {in("orig/../other/rich.map"), in("other/rich.map")},
        {Path("../other/./rich.map"), in("other/rich.map")},
        {Path("rich.map"), in("orig/rich.map")},
        {in("./orig/./x"), in("orig/x")},
        // Beyond a link to a folder, ".." leads to the parent of its target.
        {in("lnk/../x.map"), in("deep/a/x.map")},
        // A link after the last ".." is kept, as are links before none.
        {in("orig/../linked.map"), in("linked.map")},
        {in("lnk/x.map"), in("lnk/x.map")},
        // A folder that is not there: ".." cancels the element before it.
        {in("missing/../x.map"), in("x.map")},
        {Path("/../x"), Path("/x")},
        {in("orig/..x/y"), in("orig/..x/y")},
        {Path(), Path()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fs::getResolvedPath(c.path), c.resolved) << c.path;
    }
}

TEST(FilesystemReadTest, ReadsFilesThatReportLessThanTheyHold)
{
    // Files of /proc report the size 0.
    std::string text;
    // Reading must go on to end of file rather than stop at the reported size; the status text
    // contains a "Pid:" line.
    ASSERT_EQ(fs::readTextFile(Path("/proc/self/status"), text), 0);
    EXPECT_NE(text.find("Pid:"), std::string::npos);
}

// A "\r\n", a lone "\r" and a lone "\n" each end a line, so "\n\r" counts as two breaks and
// "\r\r\n" as a lone CR plus a CR LF. A break at the end gives a final empty line, while an empty
// file gives no lines. Each read replaces the vector, and a failed read leaves it unchanged.
TEST_F(FilesystemTest, ReadTextLines)
{
    struct Case { std::string content; std::vector<std::string> lines; };
    const Case cases[] = {
        {"a\r\nb\n", {"a", "b", ""}}, {"a\rb", {"a", "b"}}, {"", {}}, {"\n", {"", ""}},
        {"a", {"a"}}, {"a\n\rb", {"a", "", "b"}}, {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        put(at("f"), c.content);
        std::vector<std::string> lines = {"old"};
        EXPECT_EQ(fs::readTextLines(at("f"), lines), 0);
        EXPECT_EQ(lines, c.lines);
    }
    std::vector<std::string> lines = {"old"};
    EXPECT_EQ(fs::readTextLines(at("missing"), lines), 1);
    EXPECT_EQ(lines, std::vector<std::string>{"old"});
}

// Replacing a longer file leaves no old tail and keeps the permission bits 0640. Afterwards the
// folder holds only the two files, with no helper file left behind.
TEST_F(FilesystemTest, WriteTextFileCreatesAndReplaces)
{
    const std::string content("x\r\ny\0z", 6);
    EXPECT_EQ(fs::writeTextFile(at("new"), content), 0);
    EXPECT_EQ(get(at("new")), content);

    put(at("old"), "a much longer old content");
    ASSERT_EQ(::chmod(at("old").toString().c_str(), 0640), 0);
    EXPECT_EQ(fs::writeTextFile(at("old"), "short"), 0);
    EXPECT_EQ(get(at("old")), "short");
    struct stat status;
    ASSERT_EQ(::stat(at("old").toString().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    EXPECT_EQ(fs::writeTextFile(at("old"), ""), 0);
    EXPECT_EQ(get(at("old")), "");
    EXPECT_EQ(folderContent(m_temp.path()), (std::vector<std::string>{"new", "old"}));
}

// The link stays a link and the file it names gets the new content; the relative target is
// resolved from the link's own folder.
TEST_F(FilesystemTest, WriteTextFileThroughALinkReplacesItsTarget)
{
    put(at("target"), "old");
    link(Path("target"), at("link"));
    EXPECT_EQ(fs::writeTextFile(at("link"), "new"), 0);
    EXPECT_EQ(get(at("target")), "new");
    struct stat status;
    ASSERT_EQ(::lstat(at("link").toString().c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
}

// Result 1 when the file cannot be opened: the folder keeps its content, the missing parent is not
// created, and the empty Path fails as well.
TEST_F(FilesystemTest, WriteTextFileThatCannotOpen)
{
    makeDirectory(at("dir"));
    put(at("dir/kept"), "kept");
    for (const Path& p : {at("dir"), at("missing/f"), Path()}) {
        EXPECT_EQ(fs::writeTextFile(p, "x"), 1) << p;
    }
    EXPECT_EQ(get(at("dir/kept")), "kept");
    EXPECT_FALSE(fs::exists(at("missing")));

    // A FIFO without a reader must not block the writer.
    ASSERT_EQ(::mkfifo(at("fifo").toString().c_str(), 0600), 0);
    EXPECT_EQ(fs::writeTextFile(at("fifo"), "x"), 1);
}

// Mode 0444 denies writing only to ordinary users, and the old content must survive the refused
// write.
TEST_F(FilesystemTest, WriteTextFileToAReadOnlyFileFails)
{
    if (runsAsRoot()) {
        GTEST_SKIP() << "permissions do not bind the superuser";
    }
    put(at("ro"), "old");
    ASSERT_EQ(::chmod(at("ro").toString().c_str(), 0444), 0);
    EXPECT_EQ(fs::writeTextFile(at("ro"), "new"), 1);
    EXPECT_EQ(get(at("ro")), "old");
}

TEST(FilesystemWriteTest, AFailedWriteToADeviceIsReported)
{
    // Devices are written in place, never replaced.
    EXPECT_EQ(fs::writeTextFile(Path("/dev/full"), std::string(64 * 1024, 'x')), 3);
    EXPECT_EQ(fs::writeTextFile(Path("/dev/null"), "x"), 0);
    struct stat status;
    ASSERT_EQ(::stat("/dev/full", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// With SIGXFSZ ignored, going past the 1024-byte limit makes the write fail instead of ending the
// process. The limit and handler are restored before any expectation runs. Result 3, the intact
// old content and the absence of any extra file show that the failed content never replaced the
// old.
TEST_F(FilesystemTest, AFailedWriteKeepsTheOldFile)
{
    // The file size limit makes the write itself fail, for root as well.
    put(at("f"), "old content");
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = fs::writeTextFile(at("f"), std::string(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 3);
    EXPECT_EQ(get(at("f")), "old content");
    EXPECT_EQ(folderContent(m_temp.path()), std::vector<std::string>{"f"});
}

// Creates every missing parent and returns true for a folder that already exists, "/" included.
// Returns false when a file is in the way or the Path is empty, and leaves the file as it was. A
// relative path is created under the working directory.
TEST_F(FilesystemTest, CreateDirectoryWithItsParents)
{
    makeDirectory(at("x"));
    EXPECT_TRUE(fs::createDirectory(at("x/y/z")));
    EXPECT_TRUE(fs::isDirectory(at("x/y")));
    EXPECT_TRUE(fs::isDirectory(at("x/y/z")));
    EXPECT_TRUE(fs::createDirectory(at("x/y/z")));
    EXPECT_TRUE(fs::createDirectory(Path("/")));

    put(at("file"), "x");
    EXPECT_FALSE(fs::createDirectory(at("file")));
    EXPECT_FALSE(fs::createDirectory(at("file/sub")));
    EXPECT_TRUE(fs::isFile(at("file")));
    EXPECT_FALSE(fs::createDirectory(Path()));

    WorkingDirectoryGuard guard;
    ASSERT_EQ(fs::setWorkingDirectory(m_temp.path()), 0);
    EXPECT_TRUE(fs::createDirectory(Path("p/q")));
    EXPECT_TRUE(fs::isDirectory(at("p/q")));
}

// Entries come back as the folder path, "/" and the name, in no promised order, hence the sorting.
// A link to a folder counts as a directory, nested folders are not listed, and a zero filter lists
// nothing.
TEST_F(FilesystemTest, EnumDirectory)
{
    put(at("f1"), "");
    put(at("f2"), "");
    makeDirectory(at("d1/inner"));
    makeDirectory(at("d2"));
    link(at("d2"), at("dlink"));
    const std::string base = m_temp.path().toString() + "/";

    struct Case { int filter; std::vector<std::string> names; };
    const Case cases[] = {
        {fs::ET_FILES, {"f1", "f2"}},
        {fs::ET_DIRECTORIES, {"d1", "d2", "dlink"}},
        {fs::ET_FILES | fs::ET_DIRECTORIES, {"d1", "d2", "dlink", "f1", "f2"}},
        {0, {}},
    };
    for (const auto& c : cases) {
        std::vector<Path> entries;
        EXPECT_EQ(fs::enumDirectory(m_temp.path(), entries, c.filter), 0);
        std::vector<std::string> expected;
        for (const auto& name : c.names) {
            expected.push_back(base + name);
        }
        EXPECT_EQ(sortedTexts(entries), expected) << c.filter;
    }

    // A file, a missing path or an empty Path gives result 4 and clears entries that were there
    // before.
    for (const Path& p : {at("f1"), at("missing"), Path()}) {
        std::vector<Path> entries = {Path("old")};
        EXPECT_EQ(fs::enumDirectory(p, entries, 3), 4) << p;
        EXPECT_TRUE(entries.empty());
    }
}

// Deletes a single file or a whole tree, and returns false when nothing is there, the empty Path
// included.
TEST_F(FilesystemTest, RemoveFilesAndTrees)
{
    put(at("file"), "x");
    EXPECT_TRUE(fs::remove(at("file")));
    EXPECT_FALSE(fs::exists(at("file")));
    EXPECT_FALSE(fs::remove(at("file")));
    EXPECT_FALSE(fs::remove(Path()));

    makeDirectory(at("tree/a/b/c"));
    makeDirectory(at("tree/empty"));
    put(at("tree/a/f"), "x");
    put(at("tree/a/b/c/g"), "x");
    EXPECT_TRUE(fs::remove(at("tree")));
    EXPECT_FALSE(fs::exists(at("tree")));
}

// Links inside a removed tree are deleted as links at any depth. A link given directly is removed
// without touching its target, dangling or not.
TEST_F(FilesystemTest, RemoveNeverFollowsLinks)
{
    makeDirectory(at("outside"));
    put(at("outside/precious"), "keep");
    makeDirectory(at("tree/sub"));
    link(at("outside"), at("tree/dirlink"));
    link(at("outside"), at("tree/sub/dirlink"));
    link(at("outside/precious"), at("tree/filelink"));
    EXPECT_TRUE(fs::remove(at("tree")));
    EXPECT_FALSE(fs::exists(at("tree")));
    EXPECT_EQ(get(at("outside/precious")), "keep");

    // A link given directly is removed, its target stays.
    link(at("outside"), at("toplink"));
    EXPECT_TRUE(fs::remove(at("toplink")));
    EXPECT_EQ(get(at("outside/precious")), "keep");
    link(at("missing"), at("dangling"));
    EXPECT_TRUE(fs::remove(at("dangling")));
    EXPECT_EQ(folderContent(m_temp.path()), std::vector<std::string>{"outside"});
}

// Renaming onto itself succeeds and changes nothing, and renaming onto an existing file replaces
// it. A missing source or target folder fails without creating anything or changing the source.
TEST_F(FilesystemTest, RenameFiles)
{
    put(at("a"), "A");
    EXPECT_TRUE(fs::rename(at("a"), at("a")));
    EXPECT_EQ(get(at("a")), "A");
    EXPECT_TRUE(fs::rename(at("a"), at("b")));
    EXPECT_FALSE(fs::exists(at("a")));
    EXPECT_EQ(get(at("b")), "A");

    put(at("c"), "C");
    EXPECT_TRUE(fs::rename(at("c"), at("b")));  // replaces a file
    EXPECT_EQ(get(at("b")), "C");
    EXPECT_FALSE(fs::exists(at("c")));

    EXPECT_FALSE(fs::rename(at("missing"), at("x")));
    EXPECT_FALSE(fs::exists(at("x")));
    EXPECT_FALSE(fs::rename(at("b"), at("nofolder/x")));
    EXPECT_EQ(get(at("b")), "C");
}

// No file or folder may replace a folder, even an empty one, and a folder may not replace a file;
// only renaming to a free name moves the folder with its content.
TEST_F(FilesystemTest, RenameNeverReplacesADirectory)
{
    put(at("file"), "F");
    makeDirectory(at("dir"));
    makeDirectory(at("emptydir"));
    put(at("dir/inner"), "I");

    EXPECT_FALSE(fs::rename(at("file"), at("emptydir")));
    EXPECT_FALSE(fs::rename(at("dir"), at("emptydir")));
    EXPECT_FALSE(fs::rename(at("dir"), at("file")));
    EXPECT_TRUE(fs::isDirectory(at("emptydir")));
    EXPECT_EQ(get(at("file")), "F");
    EXPECT_EQ(get(at("dir/inner")), "I");

    EXPECT_TRUE(fs::rename(at("dir"), at("moved")));
    EXPECT_EQ(get(at("moved/inner")), "I");
    EXPECT_FALSE(fs::exists(at("dir")));
}

// Skipped unless /dev/shm yields a folder on another device than the temporary folder. The move
// must carry the content and permission bits 0604, replace the existing target, remove the source
// and leave no helper file at the destination. The second rename checks the way back.
TEST_F(FilesystemTest, RenameMovesFilesAcrossFileSystems)
{
    TempFolder other("/dev/shm");
    struct stat here;
    struct stat there;
    if (!other.isValid() || ::stat(m_temp.path().toString().c_str(), &here) != 0
        || ::stat(other.path().toString().c_str(), &there) != 0 || here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system at hand";
    }
    const std::string content(200 * 1024, 'm');
    put(at("a"), content);
    ASSERT_EQ(::chmod(at("a").toString().c_str(), 0604), 0);
    put(other.path("old"), "old");

    EXPECT_TRUE(fs::rename(at("a"), other.path("old")));
    EXPECT_FALSE(fs::exists(at("a")));
    EXPECT_EQ(get(other.path("old")), content);
    struct stat status;
    ASSERT_EQ(::stat(other.path("old").toString().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(folderContent(other.path()), std::vector<std::string>{"old"});

    EXPECT_TRUE(fs::rename(other.path("old"), at("back")));
    EXPECT_EQ(get(at("back")), content);
}

// Equal content gives 0. Otherwise the result is the 1-based position of the first differing byte,
// or the shorter length plus 1 when one file is a prefix of the other. So "abc" against "abd"
// gives 3, "ab" against "abc" gives 3, and a change at index 150000 gives 150001. Mode 0 gives the
// same results as the default.
TEST_F(FilesystemTest, CompareFiles)
{
    const std::string big(200 * 1024, 'b');
    std::string bigChanged = big;
    bigChanged[150000] = 'c';
    struct Case { std::string first; std::string second; std::int64_t result; };
    const Case cases[] = {
        {"ab", "abc", 3}, {"abc", "ab", 3}, {"abc", "abc", 0}, {"", "", 0}, {"abc", "abd", 3},
        {"", "a", 1}, {"xbc", "abc", 1}, {big, big, 0}, {big, bigChanged, 150001},
        {big, big + "x", static_cast<std::int64_t>(big.size()) + 1},
    };
    for (const auto& c : cases) {
        put(at("1"), c.first);
        put(at("2"), c.second);
        EXPECT_EQ(fs::compareFiles(at("1"), at("2")), c.result)
            << c.first.size() << " " << c.second.size();
        EXPECT_EQ(fs::compareFiles(at("1"), at("2"), 0), c.result);
    }
}

// Returns -1 when either file is missing, a folder or a FIFO, and for modes 1 and 42.
TEST_F(FilesystemTest, CompareFilesThatCannotBeRead)
{
    put(at("f"), "x");
    makeDirectory(at("dir"));
    ASSERT_EQ(::mkfifo(at("fifo").toString().c_str(), 0600), 0);
    // The same text needs no file at all.
    EXPECT_EQ(fs::compareFiles(at("missing"), at("missing")), 0);
    EXPECT_EQ(fs::compareFiles(at("f"), at("missing")), -1);
    EXPECT_EQ(fs::compareFiles(at("missing"), at("f")), -1);
    EXPECT_EQ(fs::compareFiles(at("f"), at("dir")), -1);
    EXPECT_EQ(fs::compareFiles(at("fifo"), at("f")), -1);
    // An unknown mode is an error, not "identical".
    put(at("g"), "x");
    EXPECT_EQ(fs::compareFiles(at("f"), at("g"), 1), -1);
    EXPECT_EQ(fs::compareFiles(at("f"), at("g"), 42), -1);
}

// Returns 0 for a folder and 4 for a file, a missing path or the empty Path. getWorkingDirectory
// gives the canonical path, and relative paths then resolve against it.
TEST_F(FilesystemTest, WorkingDirectory)
{
    WorkingDirectoryGuard guard;
    put(at("file"), "x");
    EXPECT_EQ(fs::setWorkingDirectory(m_temp.path()), 0);
    EXPECT_EQ(fs::getWorkingDirectory(),
              Path(std::filesystem::canonical(m_temp.path().toString()).string()));
    EXPECT_TRUE(fs::exists(Path("file")));
    EXPECT_EQ(fs::setWorkingDirectory(at("file")), 4);
    EXPECT_EQ(fs::setWorkingDirectory(at("missing")), 4);
    EXPECT_EQ(fs::setWorkingDirectory(Path()), 4);
}

// Once the current folder has been deleted, getWorkingDirectory returns an empty Path.
TEST_F(FilesystemTest, AWorkingDirectoryThatIsGone)
{
    WorkingDirectoryGuard guard;
    makeDirectory(at("gone"));
    ASSERT_EQ(fs::setWorkingDirectory(at("gone")), 0);
    ASSERT_EQ(::rmdir(at("gone").toString().c_str()), 0);
    EXPECT_TRUE(fs::getWorkingDirectory().isEmpty());
    // A relative path then stays relative and has another root than an
    // absolute base.
    try {
        Path("x").makeRelativeTo(Path("/a"));
        ADD_FAILURE() << "no exception";
    } catch (const fs::PathException& e) {
        EXPECT_STREQ(e.what(), "Paths have different roots");
    }
}

// A trailing slash in TMPDIR is dropped, and a TMPDIR naming a missing folder falls back to /tmp.
// The old value is copied into savedText because setenv may invalidate the pointer getenv
// returned.
TEST_F(FilesystemTest, TempDirectory)
{
    const char* saved = std::getenv("TMPDIR");
    const std::string savedText = saved ? saved : "";
    ::setenv("TMPDIR", (m_temp.path().toString() + "/").c_str(), 1);
    EXPECT_EQ(fs::getTempDirectory(), m_temp.path());
    ::setenv("TMPDIR", at("missing").toString().c_str(), 1);
    EXPECT_EQ(fs::getTempDirectory(), Path("/tmp"));
    if (saved) {
        ::setenv("TMPDIR", savedText.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}
