/*
 * Tests tessil::filesystem::Path, a textual path in which only the forward slash separates
 * elements. Construction and set collapse repeated slashes and drop a trailing one, keeping a lone
 * root, and the stored text comes back unchanged for any separator style. The tests then trace
 * element operations (append, parent, last element, extension), the canonical form that resolves
 * "." and ".." elements, and conversion to absolute and relative forms, some of which use
 * getWorkingDirectory. Errors surface as PathException, a std::runtime_error whose message texts
 * are checked.
 */
#include <tessil/filesystem/filesystem.h>
#include <tessil/filesystem/path.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using tessil::filesystem::Path;
using tessil::filesystem::PathException;

namespace {

// Runs the operation and returns the PathException message, or a marker text when nothing is
// thrown, so a test can compare the exact message with EXPECT_EQ; other exception types propagate.
template <typename Operation>
std::string exceptionText(Operation operation)
{
    try {
        operation();
    } catch (const PathException& e) {
        return e.what();
    }
    return "<no exception>";
}

} // namespace

TEST(PathTest, Normalisation)
{
    struct Case { const char* text; const char* normal; };
    // Each case goes through the char pointer constructor, the std::string constructor with string
    // conversion, and set on an existing path; "//srv//share//" becomes "/srv/share" because runs
    // of slashes shrink to one and the trailing slash goes, while "/" and "//" both stay "/".
    const Case cases[] = {
        {"/data//x/", "/data/x"}, {"/", "/"}, {"//", "/"}, {"///a", "/a"},
        {"//srv//share//", "/srv/share"}, {"a///b", "a/b"}, {"a/", "a"},
        // Backslash and colon are ordinary file-name characters.
        {"a\\b", "a\\b"}, {"C:x", "C:x"}, {"C:\\data\\", "C:\\data\\"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path(c.text).toString(), c.normal) << c.text;
        EXPECT_EQ(static_cast<std::string>(Path(std::string(c.text))), c.normal) << c.text;
        Path p("other");
        EXPECT_TRUE(p.set(c.text));
        EXPECT_EQ(p.toString(), c.normal) << c.text;
    }
    // A null char pointer yields an empty path.
    EXPECT_TRUE(Path(static_cast<const char*>(nullptr)).isEmpty());
}

TEST(PathTest, EverySeparatorStyleGivesTheStoredText)
{
    const Path p("/a/b\\c");
    // Values outside the named styles, such as 7, are accepted as well, and every style returns
    // the stored text with its backslash.
    for (int style : {0, 1, 2, 7}) {
        EXPECT_EQ(p.toString(static_cast<tessil::filesystem::PathSeparator>(style)), "/a/b\\c");
    }
    std::ostringstream stream;
    stream << p;
    EXPECT_EQ(stream.str(), "/a/b\\c");
}

TEST(PathTest, CopiesAreIndependent)
{
    Path a("/a");
    // Copy construction and assignment give independent text: appending to a or b afterwards
    // changes only that one.
    Path b(a);
    b.append("x");
    Path c;
    c = a;
    a.append("y");
    EXPECT_EQ(a, Path("/a/y"));
    EXPECT_EQ(b, Path("/a/x"));
    EXPECT_EQ(c, Path("/a"));
    c = c;
    EXPECT_EQ(c, Path("/a"));
    // After the move only d is checked; a is not used again.
    Path d = std::move(a);
    EXPECT_EQ(d, Path("/a/y"));
    d.clear();
    EXPECT_TRUE(d.isEmpty());
}

TEST(PathTest, EqualityIsExact)
{
    // Equality is exact text comparison after normalisation: case matters, but "/a//b/" equals
    // "/a/b".
    EXPECT_NE(Path("/A"), Path("/a"));
    EXPECT_EQ(Path("/a//b/"), Path("/a/b"));
    EXPECT_FALSE(Path("/a") != Path("/a"));
}

TEST(PathTest, Append)
{
    struct Case { const char* left; const char* right; const char* joined; };
    // append puts one slash between the parts unless the left side is empty or is the root; an
    // empty right side changes nothing, and "C:" gets a slash because the colon is an ordinary
    // character.
    const Case cases[] = {
        {"/", "x", "/x"}, {"", "x", "x"}, {"a", "", "a"}, {"a", "b/c", "a/b/c"},
        {"/data", "x", "/data/x"}, {"C:", "x", "C:/x"}, {"a", "\\x", "a/\\x"},
    };
    for (const auto& c : cases) {
        Path p(c.left);
        EXPECT_EQ(p.append(c.right).toString(), c.joined) << c.left << " + " << c.right;
        EXPECT_EQ((Path(c.left) / Path(c.right)).toString(), c.joined);
    }
}

TEST(PathTest, AppendingAnAbsolutePathThrowsAndChangesNothing)
{
    Path p("/data");
    // Appending an absolute right side throws and leaves p unchanged, while operator/ reports the
    // same case by returning an empty path instead of throwing.
    EXPECT_EQ(exceptionText([&] { p.append("/x"); }), "path is absolute");
    EXPECT_EQ(p, Path("/data"));
    EXPECT_TRUE((p / Path("/x")).isEmpty());
    EXPECT_TRUE((Path() / Path("/")).isEmpty());
}

TEST(PathTest, AbsoluteAndRelative)
{
    struct Case { const char* text; bool absolute; const char* root; };
    // Only a leading forward slash makes a path absolute, so "C:x" and "\\x" are relative with an
    // empty root; the root with separator is the same "/" here.
    const Case cases[] = {
        {"/x", true, "/"}, {"/", true, "/"}, {"x", false, ""}, {"C:x", false, ""},
        {"\\x", false, ""}, {"../x", false, ""},
    };
    for (const auto& c : cases) {
        const Path p(c.text);
        EXPECT_EQ(p.isAbsolute(), c.absolute) << c.text;
        EXPECT_EQ(p.isRelative(), !c.absolute) << c.text;
        EXPECT_EQ(p.getRoot().toString(), c.root) << c.text;
        EXPECT_EQ(p.getRootWithSeparator().toString(), c.root) << c.text;
    }
    // An empty path throws from isAbsolute and isRelative, but getRoot returns an empty path
    // instead of throwing.
    const Path empty;
    EXPECT_EQ(exceptionText([&] { empty.isAbsolute(); }),
              "Empty path is neither relative nor absolute");
    EXPECT_EQ(exceptionText([&] { empty.isRelative(); }),
              "Empty path is neither relative nor absolute");
    EXPECT_TRUE(empty.getRoot().isEmpty());
}

TEST(PathTest, ParentAndLastElement)
{
    struct Case { const char* text; const char* parent; const char* last; };
    // The parent of "/" is "/" itself, and the parent of a single relative element is the empty
    // path; removeLastElement leaves the same text that getParent returns.
    const Case cases[] = {
        {"", "", ""}, {"a/b", "a", "b"}, {"/data/x", "/data", "x"}, {"/data", "/", "data"},
        {"/", "/", ""}, {"x", "", "x"}, {"C:", "", "C:"}, {"a\\b", "", "a\\b"},
    };
    for (const auto& c : cases) {
        const Path p(c.text);
        EXPECT_EQ(p.getParent().toString(), c.parent) << c.text;
        EXPECT_EQ(p.getLastElement().toString(), c.last) << c.text;
        Path removed(c.text);
        EXPECT_EQ(removed.removeLastElement().toString(), c.parent) << c.text;
    }
}

TEST(PathTest, WalkingUpEndsAtTheRoot)
{
    Path p("/a/b/c");
    int steps = 0;
    // The loop stops once the parent equals the path, which here happens at "/", after three
    // steps: "/a/b", "/a", "/"; the cap of 10 bounds the loop in any case.
    while (p.getParent() != p && steps < 10) {
        p = p.getParent();
        ++steps;
    }
    EXPECT_EQ(p, Path("/"));
    EXPECT_EQ(steps, 3);
}

TEST(PathTest, Extension)
{
    struct Case { const char* text; const char* extension; };
    // The extension is the text after the last dot of the last element: "a.b/c" has none,
    // ".profile" gives "profile", and a trailing dot gives an empty string.
    const Case cases[] = {
        {"a.tar.gz", "gz"}, {".profile", "profile"}, {"a.b/c", ""}, {"x", ""},
        {"/d.x/y.z", "z"}, {"x.", ""}, {"", ""}, {"/", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path(c.text).getExtension(), c.extension) << c.text;
    }
}

TEST(PathTest, ReplaceExtensionAndAppendToStem)
{
    struct Case { const char* text; const char* argument; const char* replaced; const char* stem; };
    // replaceExtension swaps the text after the last dot of the last element, adding a dot if
    // there is none, so an empty argument leaves "x."; appendToStem inserts its argument before
    // that dot, or at the end without one; the root has no last element, so both leave "/" alone.
    const Case cases[] = {
        {"x.txt", "xml", "x.xml", "xxml.txt"}, {"x", "xml", "x.xml", "xxml"},
        {"x.txt", "", "x.", "x.txt"}, {"/a.b/c", "h", "/a.b/c.h", "/a.b/ch"},
        {"/a/x.tar.gz", "_1", "/a/x.tar._1", "/a/x.tar_1.gz"}, {"/", "h", "/", "/"},
    };
    for (const auto& c : cases) {
        Path replaced(c.text);
        EXPECT_EQ(replaced.replaceExtension(c.argument).toString(), c.replaced) << c.text;
        Path stem(c.text);
        EXPECT_EQ(stem.appendToStem(c.argument).toString(), c.stem) << c.text;
    }
    Path empty;
    // On an empty path replaceExtension stays empty, but appendToStem makes its argument the whole
    // path.
    EXPECT_TRUE(empty.replaceExtension("xml").isEmpty());
    EXPECT_EQ(empty.appendToStem("_1"), Path("_1"));
    Path p("x.txt");
    EXPECT_EQ(p.appendToStem("_1").toString(), "x_1.txt");
}

TEST(PathTest, Canonical)
{
    struct Case { const char* text; const char* canonical; };
    // makeCanonical drops "." elements except a leading one and cancels each ".." against the
    // element before it, so "a/b/c/../../d" loses c and b and gives "a/d".
    const Case cases[] = {
        {"a/./b", "a/b"}, {"a/b/../c", "a/c"}, {"a/b/c/../../d", "a/d"},
        {"/data/.", "/data"}, {"../a", "../a"}, {"./a", "./a"}, {".", "."},
        // No element is ever lost: surplus ".." stay in front of a relative
        // path and vanish at the root of an absolute one.
        {"a/../../b", "../b"}, {"../../a/../b", "../../b"}, {"/../a", "/a"},
        {"/a/b/../../..", "/"}, {"/a/..", "/"}, {"a/..", ""}, {"./a/..", "."},
        // Only whole "." and ".." elements count.
        {"a./b", "a./b"}, {"a../b", "a../b"}, {"..a/b", "..a/b"}, {"a/.../b", "a/.../b"},
        {"a/.b/../c", "a/c"}, {"/.x/./y", "/.x/y"}, {"", ""},
    };
    for (const auto& c : cases) {
        Path p(c.text);
        EXPECT_EQ(p.makeCanonical().toString(), c.canonical) << c.text;
    }
}

TEST(PathTest, MakeAbsoluteWithBase)
{
    struct Case { const char* text; const char* base; const char* absolute; };
    // A relative path is joined onto the base and then made canonical: "../x" on "/base/sub" gives
    // "/base/sub/../x" and then "/base/x"; an absolute path ignores the base but is still made
    // canonical.
    const Case cases[] = {
        {"x", "/base", "/base/x"}, {"", "/base", "/base"}, {"/abs/./y", "/base", "/abs/y"},
        {"../x", "/base/sub", "/base/x"}, {"../../../x", "/base", "/x"}, {"x", "/", "/x"},
    };
    for (const auto& c : cases) {
        Path p(c.text);
        EXPECT_EQ(p.makeAbsolute(Path(c.base)).toString(), c.absolute) << c.text;
    }
    Path empty;
    // Even with an empty base, the empty path throws the same message.
    EXPECT_EQ(exceptionText([&] { empty.makeAbsolute(Path()); }),
              "Empty path is neither relative nor absolute");
}

TEST(PathTest, MakeAbsoluteUsesTheWorkingDirectoryAndIsCanonical)
{
    const Path cwd = tessil::filesystem::getWorkingDirectory();
    ASSERT_FALSE(cwd.isEmpty());
    Path relative("sub/./f");
    // Without a base the working directory is used, and the result is canonical, so "sub/./f"
    // loses its "." element.
    EXPECT_EQ(relative.makeAbsolute(), cwd / Path("sub/f"));
    Path absolute("/a/./b/../c");
    EXPECT_EQ(absolute.makeAbsolute().toString(), "/a/c");
    Path empty;
    EXPECT_EQ(exceptionText([&] { empty.makeAbsolute(); }),
              "Empty path is neither relative nor absolute");
}

TEST(PathTest, MakeRelativeToComparesWholeElements)
{
    struct Case { const char* text; const char* base; const char* relative; };
    // Elements are compared whole after both paths are made canonical: "/ab/c" shares no element
    // with "/a", so it needs ".." first; each base element left over after the common prefix
    // becomes one "..", and an identical path gives the empty path.
    const Case cases[] = {
        {"/ab/c", "/a", "../ab/c"}, {"/a/b/c", "/a", "b/c"}, {"/a", "/a", ""},
        {"/a", "/a/b/c", "../.."}, {"/x/y", "/", "x/y"}, {"/", "/a", ".."},
        {"/a/./b", "/a/c/..", "b"}, {"/a/b", "/a/c", "../b"},
    };
    for (const auto& c : cases) {
        Path p(c.text);
        EXPECT_EQ(p.makeRelativeTo(Path(c.base)).toString(), c.relative)
            << c.text << " relative to " << c.base;
    }
}

TEST(PathTest, MakeRelativeToTheWorkingDirectory)
{
    const Path cwd = tessil::filesystem::getWorkingDirectory();
    ASSERT_FALSE(cwd.isEmpty());
    Path p = cwd / Path("sub/f");
    // With no argument the working directory is the base; a relative path is first made absolute
    // against it, so "x/../y" comes back as "y".
    EXPECT_EQ(p.makeRelativeTo().toString(), "sub/f");
    Path relative("x/../y");
    EXPECT_EQ(relative.makeRelativeTo().toString(), "y");
    Path empty;
    // An explicit empty base throws instead of being replaced by the working directory.
    EXPECT_EQ(exceptionText([&] { Path("/a").makeRelativeTo(empty); }),
              "Empty path is neither relative nor absolute");
}

TEST(PathTest, PathExceptionIsARuntimeError)
{
    try {
        // Catching std::runtime_error shows that PathException derives from it.
        Path("a").append("/b");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "path is absolute");
    }
}
