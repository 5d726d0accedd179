/*
 * Exercises the tessil XML document model through its public calls: parsing from text and files,
 * writing back in one fixed form, saving, editing elements, equality, copying, XPath-style
 * queries, sorting of matched children and the check for characters XML cannot carry. Helpers
 * parse with a non-fatal expectation and flatten children or query results into strings, so an
 * expected tree fits in one comparison. File tests run under a fixture that makes a fresh
 * temporary directory for each test and removes it afterwards, so cases that create, break or
 * size-limit files cannot meet. Table-driven tests parse a new document for every case, so no
 * case's edits reach the next.
 */
#include <tessil/xml/dom.h>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using tessil::xml::DOM;
using tessil::xml::DOMAttributes;
using tessil::xml::DOMElement;
using tessil::xml::DOMElementList;

namespace {

// Golden inputs and outputs sit under the xml subfolder of TEST_DATA_DIR, which the build must
// define. The trailing slash lets file names be appended directly.
const std::string dataDir = std::string(TEST_DATA_DIR) + "/xml/";

std::string readFile(const std::string& path)
{
    // Binary mode keeps CRLF and every other byte as stored, which the byte-for-byte golden
    // comparisons depend on. A file that cannot be opened yields an empty string rather than an
    // error.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& content)
{
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the next line loads or reads it.
    std::ofstream(path, std::ios::binary) << content;
}

// Uses EXPECT_TRUE because fatal assertions cannot be used in a function that returns a value. On
// failure the message shows the input and the parser's error, and the test carries on with
// whatever the document holds.
DOM parsed(const std::string& text)
{
    DOM dom;
    EXPECT_TRUE(dom.fromString(text)) << text << ": " << dom.getLastError();
    return dom;
}

// The children of an element as "name" or "name:value of n", blank-separated.
std::string childrenText(const DOMElement& element)
{
    std::string text;
    // A text child has an empty name (see TextAndMixedContent), so it adds only its separator.
    for (const DOMElement& child : element.getChildren()) {
        if (!text.empty()) text += ' ';
        text += child.getName();
        // Only the n attribute is shown because the sort tests key on it. An element without n
        // shows its bare name, as in "i i i:1 i:1".
        if (child.hasAttribute("n")) text += ":" + child.getAttribute("n");
    }
    return text;
}

// Lets a query result be compared with a vector literal in one expectation. Names come out in list
// order, which the query tests expect to be document order.
std::vector<std::string> namesOf(const DOMElementList& list)
{
    std::vector<std::string> names;
    for (const DOMElement& element : list) names.push_back(element.getName());
    return names;
}

class XmlFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer
        // ending in exactly those six characters. The ASSERT stops the test when no directory can
        // be made.
        std::string pattern = (std::filesystem::temp_directory_path() / "xml_test_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // The trailing slash lets each test append a file name. Using m_dir alone names the
        // directory itself, which some cases use as a path that is not a regular file.
        m_dir = pattern + "/";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string m_dir;
};

} // namespace

// ------------------------------------------------------------ written form

TEST_F(XmlFileTest, LoadedFileIsWrittenInTheFixedForm)
{
    // The input declares Latin-1, uses CRLF, tabs, a comment, a document
    // type, a processing instruction, references and whitespace-only text.
    DOM dom;
    // The load must succeed and also leave no error text.
    ASSERT_TRUE(dom.load(dataDir + "latin1_input.xml")) << dom.getLastError();
    EXPECT_EQ(dom.getLastError(), "");
    const std::string golden = readFile(dataDir + "latin1_written.xml");
    // The written form must match the golden file byte for byte, so any change to declaration,
    // indentation, line endings or escaping shows up here.
    EXPECT_EQ(dom.toString(), golden);

    // save is expected to write exactly the text that toString returns.
    ASSERT_TRUE(dom.save(m_dir + "out.xml"));
    EXPECT_EQ(readFile(m_dir + "out.xml"), golden);

    // Reloading the written form must reproduce it unchanged and compare equal to the first
    // document, so the fixed form stays stable over a second round.
    DOM reloaded;
    ASSERT_TRUE(reloaded.load(m_dir + "out.xml"));
    EXPECT_EQ(reloaded.toString(), golden);
    EXPECT_EQ(reloaded, dom);
}

TEST(XmlWrittenFormTest, DocumentBuiltFromAReset)
{
    DOM dom;
    DOMElement root = dom.getRoot();
    // The root of a reset document reports isNull (see ResetDocumentHasAnUnnamedEmptyRoot). Unlike
    // a default-constructed element, it can still be named.
    ASSERT_TRUE(root.setName("mapping"));
    DOMElement header = root.createChild("header");
    // A new childless element accepts data.
    EXPECT_TRUE(header.createChild("language_version").setData("1.00"));
    header.createChild("author");
    // createChild returns the new child, so calls chain to build nested elements.
    DOMElement source = root.createChild("sources").createChild("source");
    EXPECT_TRUE(source.setAttribute("name", "a"));
    EXPECT_TRUE(source.setAttribute("type", "tA"));
    EXPECT_EQ(dom.toString(), readFile(dataDir + "built.xml"));
}

// ---------------------------------------------------------------- loading

TEST_F(XmlFileTest, LoadFailuresKeepTheDocument)
{
    // A FIFO exists but is not a regular file. Opening one for reading waits for a writer, so load
    // must turn it away with a read error rather than hang the test.
    ASSERT_EQ(::mkfifo((m_dir + "fifo").c_str(), 0600), 0);
    // Written to disk so that a parse error through load is checked beside the same text passed to
    // fromString.
    writeFile(m_dir + "broken.xml", "<a><b></a>");
    struct Case {
        bool file;
        std::string input;
        const char* error;
    };
    // Each case says whether the input is a path or the text itself, and gives the exact expected
    // error. Messages are compared exactly, so rewording one breaks this table. The bare m_dir
    // case passes the directory itself as the file.
    const Case cases[] = {
        {true, dataDir + "empty.xml", "No document element found"},
        {true, m_dir + "missing.xml", "File was not found"},
        {true, m_dir + "no_folder/x.xml", "File was not found"},
        {true, m_dir, "Error reading from file/stream"},
        {true, m_dir + "fifo", "Error reading from file/stream"},
        {true, m_dir + "broken.xml", "Start-end tags mismatch"},
        {false, "", "No document element found"},
        {false, "  \n ", "No document element found"},
        {false, "<!-- only a comment -->", "No document element found"},
        {false, "<a><b></a>", "Start-end tags mismatch"},
        {false, "<a x=1/>", "Error parsing element attribute"},
        {false, "<a", "Error parsing start element tag"},
        {false, "<a>&unknown;</a", "Error parsing end element tag"},
        {false, "<a><!-- x </a>", "Error parsing comment"},
        {false, "<a><![CDATA[x</a>", "Error parsing CDATA section"},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh document with content, so the checks below can show that
        // the failure left it as it was.
        DOM dom = parsed("<keep a=\"1\"><child/></keep>");
        // A handle taken before the failure must still reach its parent afterwards, so the old
        // nodes must stay in place.
        const DOMElement before = dom.getRoot().getChild("child");
        EXPECT_FALSE(c.file ? dom.load(c.input) : dom.fromString(c.input)) << c.input;
        EXPECT_EQ(dom.getLastError(), c.error) << c.input;
        EXPECT_EQ(dom.getRoot().getName(), "keep") << c.input;
        EXPECT_EQ(dom.getRoot().getAttribute("a"), "1") << c.input;
        EXPECT_EQ(before.getParent().getName(), "keep") << c.input;
    }
}

TEST_F(XmlFileTest, FilesOfAnySizeLoadWholeAndCopiesOutliveTheirSource)
{
    // Around the size of one read and well beyond it.
    for (const size_t count : {size_t{1}, size_t{3000}, size_t{3277}, size_t{20000}}) {
        std::string text = "<r>";
        // The last element's n holds count - 1, so finding it below shows no tail of the file was
        // dropped.
        for (size_t i = 0; i < count; ++i) text += "<e n=\"" + std::to_string(i) + "\">t</e>";
        text += "</r>";
        writeFile(m_dir + "big.xml", text);
        DOM copy;
        {
            DOM dom;
            ASSERT_TRUE(dom.load(m_dir + "big.xml")) << count << ": " << dom.getLastError();
            copy = dom;
        }
        const DOMElementList children = copy.getRoot().getChildren();
        // Failures are labelled with the file's byte count, since the sizes probe read boundaries.
        ASSERT_EQ(children.size(), count) << text.size();
        EXPECT_EQ(children.back().getAttribute("n"), std::to_string(count - 1)) << text.size();
        EXPECT_EQ(children.back().getData(), "t") << text.size();
    }
}

TEST_F(XmlFileTest, LastErrorStaysUntilASuccessfulLoadOrReset)
{
    DOM dom = parsed("<a/>");
    EXPECT_FALSE(dom.fromString("<a"));
    const std::string error = dom.getLastError();
    ASSERT_FALSE(error.empty());

    // Saving, querying and copying all succeed here without clearing the error left by the failed
    // parse.
    ASSERT_TRUE(dom.save(m_dir + "a.xml"));
    DOMElement found;
    EXPECT_TRUE(dom.findNode("/a", found));
    EXPECT_EQ(DOM(dom).getLastError(), "");  // copies do not take it
    EXPECT_EQ(dom.getLastError(), error);
    DOM failedTarget;
    EXPECT_FALSE(failedTarget.fromString("<b"));
    // Assigning over a document clears that target's own error, as a successful parse would.
    failedTarget = dom;  // replaced as by a successful parse
    EXPECT_EQ(failedTarget.getLastError(), "");

    // A successful load clears the error.
    EXPECT_TRUE(dom.load(m_dir + "a.xml"));
    EXPECT_EQ(dom.getLastError(), "");

    EXPECT_FALSE(dom.fromString(""));
    // reset clears an error too.
    dom.reset();
    EXPECT_EQ(dom.getLastError(), "");
}

TEST(XmlDomTest, ResetDocumentHasAnUnnamedEmptyRoot)
{
    DOM fresh;
    // A default-constructed document's root handle reports isNull and an empty name.
    EXPECT_TRUE(fresh.getRoot().isNull());
    EXPECT_EQ(fresh.getRoot().getName(), "");

    DOM dom = parsed("<a x=\"1\"><b/></a>");
    EXPECT_FALSE(dom.getRoot().isNull());
    dom.reset();
    EXPECT_TRUE(dom.getRoot().isNull());
    // After reset, a parsed document compares equal to a fresh one.
    EXPECT_EQ(dom, fresh);
}

// ---------------------------------------------------------------- saving

TEST_F(XmlFileTest, SaveReplacesTheFileWithTheWrittenForm)
{
    // The old content is longer than the new text, so the comparison also shows the file was cut
    // to the new length rather than written over in place.
    writeFile(m_dir + "target.xml", "old content that is longer than the new one");
    DOM dom = parsed("<a><b>t</b></a>");
    ASSERT_TRUE(dom.save(m_dir + "target.xml"));
    EXPECT_EQ(readFile(m_dir + "target.xml"), dom.toString());
}

TEST_F(XmlFileTest, FailedSaveReportsAndKeepsTheOldFile)
{
    DOM dom = parsed("<a/>");
    // A path below a folder that does not exist cannot be created, so save returns false with the
    // fixed error text.
    EXPECT_FALSE(dom.save(m_dir + "no_folder/x.xml"));
    EXPECT_EQ(dom.getLastError(), "Failed to save dom to file");

    // The system's reason is kept apart from the fixed text.
    EXPECT_NE(dom.getLastSaveReason().find("No such file or directory"), std::string::npos)
        << dom.getLastSaveReason();

    DOM other = parsed("<b/>");
    // The directory itself as target: save must refuse it and leave the directory in place.
    EXPECT_FALSE(other.save(m_dir));
    EXPECT_EQ(other.getLastError(), "Failed to save dom to file");
    EXPECT_NE(other.getLastSaveReason().find("not a regular file"), std::string::npos) << other.getLastSaveReason();
    EXPECT_TRUE(std::filesystem::is_directory(m_dir));

    // A save that succeeds has no reason to tell.
    EXPECT_TRUE(other.save(m_dir + "x.xml"));
    EXPECT_EQ(other.getLastSaveReason(), "");
}

TEST_F(XmlFileTest, SaveThatCannotWriteEverythingKeepsTheOldFile)
{
    // A small valid document, so a partial write would differ from it.
    const std::string old = "<?xml version=\"1.0\"?>\n<old />\n";
    writeFile(m_dir + "target.xml", old);
    DOM dom;
    DOMElement root = dom.getRoot();
    root.setName("big");
    // 64 KiB of text, sixteen times the 4096-byte limit set below, so the write must run past the
    // limit.
    root.setData(std::string(64 * 1024, 'x'));

    // A file size limit makes the write fail even for a privileged user.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // Exceeding RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process. Ignoring the
    // signal makes the write fail with an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit is lowered, so the later setrlimit can raise it back to the saved value.
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after the limit and handler are restored, so later tests
    // run with the old settings whatever this one finds.
    const bool saved = dom.save(m_dir + "target.xml");
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(dom.getLastError(), "Failed to save dom to file");
    // The old file must be unchanged and the directory must hold exactly one entry, so no partial
    // or temporary file is left beside it.
    EXPECT_EQ(readFile(m_dir + "target.xml"), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir),
                            std::filesystem::directory_iterator()),
              1);
}

// ------------------------------------------------------------- elements

TEST(XmlElementTest, Attributes)
{
    DOM dom = parsed("<a z=\"1\" e=\"\"/>");
    DOMElement a = dom.getRoot();
    // A default is returned only when the attribute is absent. An attribute that exists with an
    // empty value returns empty.
    EXPECT_EQ(a.getAttribute("missing", "x"), "x");
    EXPECT_EQ(a.getAttribute("missing"), "");
    EXPECT_EQ(a.getAttribute("e", "x"), "");
    EXPECT_TRUE(a.hasAttribute("e"));
    // Attribute names match case-sensitively.
    EXPECT_FALSE(a.hasAttribute("Z"));

    // An empty attribute name is refused.
    EXPECT_FALSE(a.setAttribute("", "v"));
    EXPECT_TRUE(a.setAttribute("b", "2"));
    EXPECT_TRUE(a.setAttribute("z", "3"));  // keeps its place
    // getAttributes is a map, so it lists names in sorted order. The written form keeps document
    // order and adds new names at the end: z and e as parsed, then b.
    EXPECT_EQ(a.getAttributes(), (DOMAttributes{{"b", "2"}, {"e", ""}, {"z", "3"}}));
    EXPECT_EQ(dom.toString(), "<?xml version=\"1.0\"?>\n<a z=\"3\" e=\"\" b=\"2\" />\n");

    // A repeated name keeps its later value in the map.
    const DOM repeated = parsed("<a x=\"1\" x=\"2\"/>");
    EXPECT_EQ(repeated.getRoot().getAttributes(), (DOMAttributes{{"x", "2"}}));
}

TEST(XmlElementTest, TextAndMixedContent)
{
    DOM dom = parsed("<r><mixed>text<b/></mixed><empty/><nested><b/>tail</nested>"
                     "<old>old</old></r>");
    const DOMElement root = dom.getRoot();

    const DOMElementList children = root.getChild("mixed").getChildren();
    // Text is a child with an empty name, so this mixed content has two children.
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children.front().getName(), "");
    EXPECT_EQ(children.back().getName(), "b");
    // getData returns the first text child wherever it stands among the elements, as "tail" after
    // b shows.
    EXPECT_EQ(root.getChild("mixed").getData(), "text");
    EXPECT_EQ(root.getChild("nested").getData(), "tail");

    DOMElement empty = root.getChild("empty");
    // An element with no children accepts data, which becomes its single child.
    EXPECT_TRUE(empty.setData("new"));
    EXPECT_EQ(empty.getData(), "new");
    EXPECT_EQ(empty.getChildren().size(), 1u);

    DOMElement nested = root.getChild("nested");
    // setData is refused on an element that has an element child. Its text and children stay as
    // they were.
    EXPECT_FALSE(nested.setData("x"));
    EXPECT_EQ(nested.getData(), "tail");
    EXPECT_EQ(nested.getChildren().size(), 2u);

    DOMElement old = root.getChild("old");
    // On an element whose only child is text, that text is replaced.
    EXPECT_TRUE(old.setData("replaced"));
    EXPECT_EQ(old.getData(), "replaced");
}

TEST(XmlDomTest, TextIsReadAsUtf8WhateverItsDeclarationSays)
{
    // The same bytes from a file follow the declaration; a text in memory is UTF-8.
    DOM dom;
    // The declaration names a single-byte encoding, yet both two-byte values come back unchanged.
    ASSERT_TRUE(dom.fromString("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"
                               "<a n=\"\xC3\xA4\">\xC3\xA4</a>"))
        << dom.getLastError();
    EXPECT_EQ(dom.getRoot().getData(), "\xC3\xA4");
    EXPECT_EQ(dom.getRoot().getAttribute("n"), "\xC3\xA4");
}

TEST(XmlElementTest, ChildrenParentAndPath)
{
    DOM dom = parsed("<r><x/><y><z/></y><x id=\"2\"/></r>");
    DOMElement root = dom.getRoot();
    DOMElement y = root.getChild("y");
    // Child names match case-sensitively.
    EXPECT_TRUE(root.getChild("Y").isNull());
    // getPath joins the names from the document element down, each after a slash.
    EXPECT_EQ(y.getChild("z").getPath(), "/r/y/z");
    EXPECT_EQ(root.getPath(), "/r");
    EXPECT_EQ(y.getChild("z").getParent(), y);
    EXPECT_EQ(y.getChild("z").getParent().getParent(), root);

    // insertChild places the new element just before the given direct child and returns it.
    DOMElement w = root.insertChild("w", y);
    EXPECT_EQ(w.getName(), "w");
    EXPECT_EQ(childrenText(root), "x w y x");
    // Only direct children can be inserted before.
    EXPECT_TRUE(root.insertChild("v", y.getChild("z")).isNull());
    // A null reference element is refused as well rather than treated as an append.
    EXPECT_TRUE(root.insertChild("v", DOMElement()).isNull());
    EXPECT_EQ(childrenText(root), "x w y x");

    root.createChild("last");
    EXPECT_EQ(childrenText(root), "x w y x last");
    // removeChild removes only the first child of that name, so the second x, with id 2, becomes
    // the one found.
    EXPECT_TRUE(root.removeChild("x"));
    EXPECT_EQ(root.getChild("x").getAttribute("id"), "2");
    EXPECT_TRUE(root.removeChild("x"));
    // Returns false once no child of that name is left.
    EXPECT_FALSE(root.removeChild("x"));
    EXPECT_EQ(childrenText(root), "w y last");
}

TEST(XmlElementTest, EmptyElementAnswersEmptyAndRefuses)
{
    DOMElement empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.getName(), "");
    EXPECT_EQ(empty.getData(), "");
    // On a default-constructed element, getters return empty values or the caller's default, and
    // every change is refused with false or a null element.
    EXPECT_EQ(empty.getAttribute("a", "default"), "default");
    EXPECT_TRUE(empty.getAttributes().empty());
    EXPECT_FALSE(empty.hasAttribute("a"));
    EXPECT_TRUE(empty.getChildren().empty());
    EXPECT_TRUE(empty.getChild("a").isNull());
    EXPECT_TRUE(empty.getParent().isNull());
    EXPECT_EQ(empty.getPath(), "");
    EXPECT_FALSE(empty.setName("a"));
    EXPECT_FALSE(empty.setData("a"));
    EXPECT_FALSE(empty.setAttribute("a", "b"));
    EXPECT_FALSE(empty.removeChild("a"));
    EXPECT_TRUE(empty.createChild("a").isNull());
    EXPECT_TRUE(empty.insertChild("a", DOMElement()).isNull());
    DOMElement out;
    EXPECT_FALSE(empty.findNode("/*", out));
    const DOM dom = parsed("<a/>");
    out = dom.getRoot();
    EXPECT_FALSE(empty.findNode("[", out));  // an invalid query leaves it alone
    EXPECT_EQ(out.getName(), "a");
    // findNodes clears the list even when it fails, so the placeholder element is gone.
    DOMElementList list{DOMElement()};
    EXPECT_FALSE(empty.findNodes("/*", list));
    EXPECT_TRUE(list.empty());
    // getDocument on an element without a document yields a document whose root is null.
    EXPECT_TRUE(empty.getDocument().getRoot().isNull());
}

// -------------------------------------------------------------- equality

TEST(XmlEqualityTest, ElementsAndDocuments)
{
    struct Case {
        const char* left;
        const char* right;
        bool equal;
    };
    // Attribute order, nesting and a text's position among elements do not affect equality. Names,
    // whether an attribute exists even when empty, attribute values, texts, element counts and
    // sibling order do.
    const Case cases[] = {
        {"<a x=\"1\" y=\"2\"/>", "<a y=\"2\" x=\"1\"/>", true},
        {"<a><b/><c/></a>", "<a><b><c/></b></a>", true},  // only the sequence counts
        {"<a>t<b/></a>", "<a><b/>t</a>", true},
        {"<a>t</a>", "<a>u</a>", false},
        {"<a/>", "<b/>", false},
        {"<a x=\"\"/>", "<a/>", false},
        {"<a><b x=\"1\"/></a>", "<a><b x=\"2\"/></a>", false},
        {"<a><b>t</b></a>", "<a><b>u</b></a>", false},
        {"<a><b/></a>", "<a><b/><b/></a>", false},
        {"<a><b/><c/></a>", "<a><c/><b/></a>", false},
    };
    // Each pair is checked both ways, with != and on the root elements, so all four comparisons
    // must agree and be symmetric.
    for (const Case& c : cases) {
        const DOM left = parsed(c.left);
        const DOM right = parsed(c.right);
        EXPECT_EQ(left == right, c.equal) << c.left << " " << c.right;
        EXPECT_EQ(right == left, c.equal) << c.left << " " << c.right;
        EXPECT_EQ(left != right, !c.equal) << c.left << " " << c.right;
        EXPECT_EQ(left.getRoot() == right.getRoot(), c.equal) << c.left << " " << c.right;
    }
}

TEST(XmlEqualityTest, HandlesOfOneNodeAndTheEmptyElement)
{
    const DOM dom = parsed("<a><b/></a>");
    EXPECT_EQ(dom.getRoot(), dom.getRoot());
    // Two handles to one node are equal however they were obtained. Default elements equal each
    // other and no real node.
    EXPECT_EQ(dom.getRoot().getChild("b"), dom.getRoot().getChildren().front());
    EXPECT_NE(dom.getRoot(), DOMElement());
    EXPECT_NE(DOMElement(), dom.getRoot());
    EXPECT_EQ(DOMElement(), DOMElement());
}

// ---------------------------------------------------------------- copies

TEST(XmlCopyTest, CopyOfAResetDocumentKeepsTheUnnamedRoot)
{
    const DOM fresh;
    // Copying a reset document keeps its root null and unnamed.
    const DOM copy(fresh);
    EXPECT_TRUE(copy.getRoot().isNull());
    EXPECT_EQ(copy.getRoot().getName(), "");
    EXPECT_EQ(copy, fresh);
    EXPECT_EQ(copy.toString(), fresh.toString());

    DOM assigned = parsed("<a/>");
    // Assigning a reset document over a parsed one leaves the target's root null as well.
    assigned = fresh;
    EXPECT_TRUE(assigned.getRoot().isNull());
}

TEST(XmlCopyTest, CopiesAreIndependent)
{
    DOM original = parsed("<a x=\"1\"><b>t</b></a>");
    DOM copy(original);
    EXPECT_EQ(copy, original);
    EXPECT_EQ(copy.toString(), original.toString());

    // An edit through the copy's root does not reach the original.
    copy.getRoot().setAttribute("x", "2");
    EXPECT_EQ(original.getRoot().getAttribute("x"), "1");
    EXPECT_NE(copy, original);

    DOM assigned;
    assigned = original;
    EXPECT_EQ(assigned, original);
    // Self-assignment must keep the content.
    assigned = assigned;
    EXPECT_EQ(assigned.getRoot().getAttribute("x"), "1");

    // What getDocument returns does not follow later edits to the original, as the check after
    // setData shows.
    const DOM fromElement = original.getRoot().getChild("b").getDocument();
    EXPECT_EQ(fromElement, original);
    original.getRoot().getChild("b").setData("changed");
    EXPECT_EQ(fromElement.getRoot().getChild("b").getData(), "t");
}

TEST(XmlCopyTest, MovedDocumentHandsOutItsOwnRoot)
{
    DOM original = parsed("<a><b/></a>");
    DOM moved(std::move(original));
    EXPECT_EQ(moved.getRoot().getName(), "a");
    // Handles taken from the moved-to document lead back to it and not to the moved-from object.
    EXPECT_EQ(moved.getRoot().getChild("b").getDocument(), moved);
    DOM target;
    target = std::move(moved);
    EXPECT_EQ(target.getRoot().getChild("b").getDocument().toString(), target.toString());
}

// --------------------------------------------------------------- queries

TEST(XmlQueryTest, FindNode)
{
    const DOM dom = parsed("<ddl:ddl xmlns:ddl=\"ddl\"><units><baseunit name=\"m\"/>"
                           "<baseunit name=\"s\"/></units><header/></ddl:ddl>");
    DOMElement out;
    // A relative query starts at the document element. The first match in document order fills
    // out.
    EXPECT_TRUE(dom.findNode("units/baseunit", out));
    EXPECT_EQ(out.getAttribute("name"), "m");
    // An absolute path matches with the namespace prefix as written in the document.
    EXPECT_TRUE(dom.findNode("/ddl:ddl/header", out));
    EXPECT_EQ(out.getName(), "header");
    // findNode on an element evaluates the query from that element.
    EXPECT_TRUE(dom.getRoot().getChild("units").findNode("baseunit[@name='s']", out));
    EXPECT_EQ(out.getAttribute("name"), "s");

    // A matched attribute yields true with an element without a node.
    EXPECT_TRUE(dom.findNode("units/baseunit/@name", out));
    EXPECT_TRUE(out.isNull());

    out = dom.getRoot();
    // When nothing matches, findNode returns false and clears out.
    EXPECT_FALSE(dom.findNode("streams", out));
    EXPECT_TRUE(out.isNull());

    // Invalid queries and non-node-set results leave the out element alone.
    const char* const invalid[] = {"[", "units/", "count(*)", "unknown-function()", "$var"};
    for (const char* query : invalid) {
        out = dom.getRoot();
        EXPECT_FALSE(dom.findNode(query, out)) << query;
        EXPECT_EQ(out.getName(), "ddl:ddl") << query;
    }
}

TEST(XmlQueryTest, FindNodesInDocumentOrder)
{
    const DOM dom = parsed("<r><a n=\"1\"><b n=\"2\"/></a><c n=\"3\"/><d/></r>");
    // A placeholder starts in the list so the test shows findNodes replaces its content rather
    // than appending.
    DOMElementList list{DOMElement()};
    EXPECT_TRUE(dom.findNodes(".//*[@n]", list));
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b", "c"}));

    DOMElement b;
    ASSERT_TRUE(dom.findNode("a/b", b));
    // The axis walks upward, yet the results come back in document order, root first.
    EXPECT_TRUE(b.findNodes("ancestor-or-self::*", list));
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"r", "a", "b"}));

    // No match gives false and an empty list, and an invalid query also clears a list that had
    // content.
    EXPECT_FALSE(dom.findNodes("x", list));
    EXPECT_TRUE(list.empty());
    list.push_back(DOMElement());
    EXPECT_FALSE(dom.findNodes("[", list));
    EXPECT_TRUE(list.empty());
}

TEST(XmlQueryTest, DocumentPointerOfQueryResults)
{
    const DOM dom = parsed("<r><a/></r>");
    // findNode keeps the document of the element it fills.
    DOMElement out = dom.getRoot();
    ASSERT_TRUE(dom.findNode("a", out));
    EXPECT_EQ(out.getDocument(), dom);

    // findNodes hands out fresh handles without a document.
    DOMElementList list;
    ASSERT_TRUE(dom.findNodes("a", list));
    EXPECT_TRUE(list.front().getDocument().getRoot().isNull());
    // A handle without a document can still reach its parent.
    EXPECT_EQ(list.front().getParent().getName(), "r");
}

// --------------------------------------------------------------- sorting

TEST(XmlSortTest, ByAttributeFormsOneRunWhereTheSmallestStood)
{
    struct Case {
        const char* xml;
        const char* query;
        int order;
        std::size_t count;
        const char* result;
    };
    // Order 0 sorts ascending; 1 and -1 both sort descending. The count is the number of matches,
    // and the sorted run sits where its first element stood. In the first case ascending, a comes
    // first and stood after y, so the run lands between y and z. Descending, c comes first and
    // also stood between y and z.
    const Case cases[] = {
        {"<r><x/><i n=\"b\"/><y/><i n=\"a\"/><i n=\"c\"/><z/></r>", "i", 0, 3,
         "x y i:a i:b i:c z"},
        {"<r><x/><i n=\"b\"/><y/><i n=\"a\"/><i n=\"c\"/><z/></r>", "i", 1, 3,
         "x y i:c i:b i:a z"},
        {"<r><x/><i n=\"b\"/><y/><i n=\"a\"/><i n=\"c\"/><z/></r>", "i", -1, 3,
         "x y i:c i:b i:a z"},
        // Equal values keep document order; missing attributes sort first.
        {"<r><i n=\"1\" k=\"a\"/><i k=\"b\"/><i n=\"1\" k=\"c\"/><i k=\"d\"/></r>", "i", 0, 4,
         "i i i:1 i:1"},
        // Byte order: upper case before lower case, "10" before "9".
        {"<r><i n=\"b\"/><i n=\"B\"/><i n=\"9\"/><i n=\"10\"/></r>", "i", 0, 4,
         "i:10 i:9 i:B i:b"},
        {"<r><x/><y/></r>", "i", 0, 0, "x y"},
        {"<r><x/><y/></r>", "[", 0, 0, "x y"},
    };
    for (const Case& c : cases) {
        const DOM dom = parsed(c.xml);
        // A query that matches nothing, or is invalid, returns 0 and leaves the children
        // untouched.
        EXPECT_EQ(tessil::xml::sortNodes(dom.getRoot(), c.query, "n", c.order), c.count) << c.xml;
        EXPECT_EQ(childrenText(dom.getRoot()), c.result) << c.xml << " order " << c.order;
    }
}

TEST(XmlSortTest, ByAttributeIsStableInBothOrders)
{
    const char* const xml = "<r><i n=\"1\" k=\"a\"/><i k=\"b\"/><i n=\"1\" k=\"c\"/><i k=\"d\"/></r>";
    // k labels each element. Ascending puts the two without n, b and d, first, each group in
    // document order. Descending is exactly the reverse of that, so equal keys end up in reverse
    // document order.
    const std::pair<int, std::string> cases[] = {{0, "b d a c"}, {1, "c a d b"}};
    for (const auto& c : cases) {
        const DOM dom = parsed(xml);
        tessil::xml::sortNodes(dom.getRoot(), "i", "n", c.first);
        std::string keys;
        for (const DOMElement& child : dom.getRoot().getChildren()) {
            keys += (keys.empty() ? "" : " ") + child.getAttribute("k");
        }
        EXPECT_EQ(keys, c.second) << "order " << c.first;
    }
}

TEST(XmlSortTest, MatchesUnderSeveralParentsGatherUnderTheFirst)
{
    const DOM dom = parsed("<r><p><i n=\"b\"/></p><q><i n=\"a\"/></q></r>");
    // a comes first in ascending order and stood under q, so both matches gather there and p is
    // left empty.
    EXPECT_EQ(tessil::xml::sortNodes(dom.getRoot(), "*/i", "n", 0), 2u);
    EXPECT_EQ(childrenText(dom.getRoot().getChild("p")), "");
    EXPECT_EQ(childrenText(dom.getRoot().getChild("q")), "i:a i:b");
}

TEST(XmlSortTest, NestedMatchesDoNotBreakTheTree)
{
    // The outer match cannot move below itself; the sort must stop safely.
    const DOM dom = parsed("<r><i n=\"b\"><i n=\"a\"/></i></r>");
    // Both matches are still counted and both stay in the tree afterwards. The test does not fix
    // where they end up.
    EXPECT_EQ(tessil::xml::sortNodes(dom.getRoot(), ".//i", "n", 0), 2u);
    DOMElementList all;
    EXPECT_TRUE(dom.findNodes("//i", all));
    EXPECT_EQ(all.size(), 2u);
}

TEST(XmlSortTest, ByName)
{
    struct Case {
        int order;
        const char* query;
        bool matched;
        const char* result;
    };
    // Without an attribute name, the call sorts by element name and returns whether anything
    // matched. Descending, c comes first and stood before t, giving "c b a t". Ascending, a comes
    // first and stood after t, giving "t a b c".
    const Case cases[] = {
        {0, "*[name()!='t']", true, "t a b c"},
        {1, "*[name()!='t']", true, "c b a t"},
        {0, "missing", false, "c t a b"},
    };
    for (const Case& c : cases) {
        const DOM dom = parsed("<r><c/><t/><a/><b/></r>");
        EXPECT_EQ(tessil::xml::sortNodes(dom.getRoot(), c.query, c.order), c.matched);
        EXPECT_EQ(childrenText(dom.getRoot()), c.result) << "order " << c.order;
    }
}

TEST(XmlSortTest, IndexedSubLists)
{
    const char* const xml = "<r><units>"
                            "<unit><refUnit n=\"b\"/><refUnit n=\"a\"/></unit>"
                            "<unit><refUnit n=\"d\"/><refUnit n=\"c\"/></unit>"
                            "<unit/>"
                            "</units></r>";
    struct Case {
        std::size_t count;
        bool result;
        const char* first;
        const char* second;
    };
    // Each unit's refUnit list is sorted on its own. Count 0 changes nothing and returns true.
    // With count 3 the third unit has no refUnit, so the call returns false, yet the first two
    // lists are still sorted.
    const Case cases[] = {
        {0, true, "refUnit:b refUnit:a", "refUnit:d refUnit:c"},
        {2, true, "refUnit:a refUnit:b", "refUnit:c refUnit:d"},
        {3, false, "refUnit:a refUnit:b", "refUnit:c refUnit:d"},  // the third has none
    };
    for (const Case& c : cases) {
        const DOM dom = parsed(xml);
        EXPECT_EQ(tessil::xml::sortIndexedNodes(dom.getRoot(), "units/unit[*]/refUnit", "n", 0,
                                                c.count),
                  c.result)
            << c.count;
        DOMElementList units;
        ASSERT_TRUE(dom.findNodes("units/unit", units));
        EXPECT_EQ(childrenText(units.front()), c.first) << c.count;
        EXPECT_EQ(childrenText(*std::next(units.begin())), c.second) << c.count;
    }
}

TEST(XmlSortTest, IndexedSubListsByName)
{
    const DOM dom = parsed("<r><s><b/><a/></s><s><d/><c/></s></r>");
    // Order 1 on lists that are already descending leaves them as they are. Order 0 with count 3
    // sorts both lists but returns false, since there is no third s.
    EXPECT_TRUE(tessil::xml::sortIndexedNodes(dom.getRoot(), "s[*]/*", 1, 2));
    EXPECT_EQ(childrenText(dom.getRoot().getChildren().front()), "b a");
    EXPECT_EQ(childrenText(dom.getRoot().getChildren().back()), "d c");
    EXPECT_FALSE(tessil::xml::sortIndexedNodes(dom.getRoot(), "s[*]/*", 0, 3));
    EXPECT_EQ(childrenText(dom.getRoot().getChildren().front()), "a b");
    EXPECT_EQ(childrenText(dom.getRoot().getChildren().back()), "c d");
}

TEST(XmlTextTest, CharactersXmlCannotCarry)
{
    struct Case {
        std::string text;
        std::string marked;  // as a message shows it; the text itself when XML carries all of it
    };
    // Tab, line feed and carriage return are carried. Other control bytes below 0x20, and the
    // sequences marked FFFE and FFFF, are shown as <U+XXXX> with four upper-case hex digits. DEL,
    // the two-byte sequence after "next line" and the replacement character pass unchanged, as
    // does a sequence cut short.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},
        {"\x01N", "<U+0001>N"},
        {"form\ffeed", "form<U+000C>feed"},
        {"vertical\vtab", "vertical<U+000B>tab"},
        {"\x1b[0m escape", "<U+001B>[0m escape"},
        {std::string("nul\0byte", 8), "nul<U+0000>byte"},
        {"unit\x1fseparator \x02", "unit<U+001F>separator <U+0002>"},
        {"delete \x7f and next line \xc2\x85 are carried", "delete \x7f and next line \xc2\x85 are carried"},
        {"\xef\xbf\xbd replacement character", "\xef\xbf\xbd replacement character"},
        {"\xef\xbf\xbe", "<U+FFFE>"},
        {"no character \xef\xbf\xbf.", "no character <U+FFFF>."},
        {"cut short \xef\xbf", "cut short \xef\xbf"},
    };
    for (const Case& c : cases) {
        // isCarriedByXml must be true exactly where marking changes nothing, so both functions
        // must agree on every case.
        EXPECT_EQ(tessil::xml::isCarriedByXml(c.text), c.marked == c.text) << c.text;
        EXPECT_EQ(tessil::xml::markCharactersXmlCannotCarry(c.text), c.marked) << c.text;
    }
}
