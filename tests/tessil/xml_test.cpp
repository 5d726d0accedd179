#include <tessil/xml/dom.h>

#include <gtest/gtest.h>

using tessil::xml::DOM;
using tessil::xml::DOMElement;
using tessil::xml::DOMElementList;

TEST(XmlDomTest, ParseAndWrite)
{
    DOM dom;
    ASSERT_TRUE(dom.fromString("<a x=\"1\"><b/><c>t</c></a>"));
    EXPECT_EQ(dom.toString(),
              "<?xml version=\"1.0\"?>\n<a x=\"1\">\n    <b />\n    <c>t</c>\n</a>\n");
}
