/*
 * Checks the read-only views over a parsed document against the element handles. A node view walks
 * first child, next sibling and parent, and an attribute view walks the attributes one by one
 * until a null view. Views return C strings, so comparisons use STREQ, and null views give empty
 * strings. The helpers flatten attributes and children into values that one expectation can
 * compare.
 */
#include <tessil/xml/dom_view.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using tessil::xml::DOM;
using tessil::xml::DOMAttributeView;
using tessil::xml::DOMElement;
using tessil::xml::DOMNodeView;

namespace {

DOM parsed(const std::string& text)
{
    DOM dom;
    EXPECT_TRUE(dom.fromString(text)) << text << ": " << dom.getLastError();
    return dom;
}

// Keeps every attribute in document order, repeated names included, unlike getAttributes, whose
// map keeps one value per name.
std::vector<std::pair<std::string, std::string>> attributesOf(DOMNodeView node)
{
    std::vector<std::pair<std::string, std::string>> attributes;
    for (DOMAttributeView a = node.getFirstAttribute(); !a.isNull(); a = a.getNext()) {
        attributes.emplace_back(a.getName(), a.getValue());
    }
    return attributes;
}

/// The names of the node's children, text nodes as "#".
std::string childNames(DOMNodeView node)
{
    std::string names;
    for (DOMNodeView child = node.getFirstChild(); !child.isNull(); child = child.getNextSibling()) {
        names += names.empty() ? "" : " ";
        // Text nodes have an empty name, so they are shown as # to keep them visible.
        names += child.isElement() ? child.getName() : "#";
    }
    return names;
}

TEST(XmlViewTest, AttributesInDocumentOrderWithRepeatsAndEmptyValues)
{
    const DOM dom = parsed("<a z=\"1\" e=\"\" x=\"2\" x=\"3\"/>");
    const DOMNodeView a(dom.getRoot());
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(attributesOf(a), (Pairs{{"z", "1"}, {"e", ""}, {"x", "2"}, {"x", "3"}}));
    // After the fourth attribute, getNext gives the null view.
    EXPECT_TRUE(a.getFirstAttribute().getNext().getNext().getNext().getNext().isNull());
}

TEST(XmlViewTest, NavigationAgreesWithTheElementHandles)
{
    const DOM dom = parsed("<r><x/>text<y><z n=\"1\"/></y><x id=\"2\"/><!-- c --></r>");
    const DOMElement root = dom.getRoot();
    const DOMNodeView r(root);
    EXPECT_STREQ(r.getName(), "r");
    EXPECT_TRUE(r.isElement());
    // The comment node is not listed among the children, while the text shows as #.
    EXPECT_EQ(childNames(r), "x # y x");
    EXPECT_EQ(r.getChild("y").toElement(), root.getChild("y"));
    EXPECT_EQ(r.getChild("y").getChild("z").getParent(), r.getChild("y"));
    EXPECT_EQ(r.getChild("y").getParent(), r);
    // The first child of that name, as DOMElement::getChild.
    EXPECT_TRUE(attributesOf(r.getChild("x")).empty());
    EXPECT_TRUE(r.getChild("Y").isNull());
    EXPECT_STREQ(r.getFirstChild().getNextSibling().getName(), "");
    EXPECT_FALSE(r.getFirstChild().getNextSibling().isElement());
    // Above the root element is the unnamed document node, and nothing above it.
    EXPECT_FALSE(r.getParent().isNull());
    EXPECT_STREQ(r.getParent().getName(), "");
    EXPECT_TRUE(r.getParent().getParent().isNull());
    // A view's handle carries no document, like the results of the queries.
    EXPECT_EQ(r.toElement(), root);
    EXPECT_EQ(r.toElement().getDocument().getRoot().getName(), "");
}

TEST(XmlViewTest, DataIsTheFirstTextChild)
{
    const DOM dom = parsed("<r><mixed>text<b/></mixed><nested><b/>tail</nested><none/></r>");
    const DOMNodeView r(dom.getRoot());
    const struct {
        const char* child;
        const char* data;
    } cases[] = {{"mixed", "text"}, {"nested", "tail"}, {"none", ""}, {"missing", ""}};
    for (const auto& c : cases) {
        EXPECT_STREQ(r.getChild(c.child).getData(), c.data) << c.child;
        // Each view result must also equal the element handle's getData, including the empty
        // result for a missing child.
        EXPECT_EQ(r.getChild(c.child).getData(), dom.getRoot().getChild(c.child).getData()) << c.child;
    }
}

TEST(XmlViewTest, NullViewAnswersEmpty)
{
    // Both a default view and one made from a null element count as null.
    const DOMNodeView views[] = {DOMNodeView(), DOMNodeView(DOMElement())};
    for (const DOMNodeView& view : views) {
        EXPECT_TRUE(view.isNull());
        EXPECT_FALSE(view.isElement());
        EXPECT_STREQ(view.getName(), "");
        EXPECT_STREQ(view.getData(), "");
        EXPECT_TRUE(view.getFirstAttribute().isNull());
        EXPECT_TRUE(view.getFirstChild().isNull());
        EXPECT_TRUE(view.getNextSibling().isNull());
        EXPECT_TRUE(view.getParent().isNull());
        EXPECT_TRUE(view.getChild("x").isNull());
        EXPECT_TRUE(view.toElement().isNull());
    }
    const DOMAttributeView end;
    EXPECT_STREQ(end.getName(), "");
    EXPECT_STREQ(end.getValue(), "");
    EXPECT_TRUE(end.getNext().isNull());
}

} // namespace
