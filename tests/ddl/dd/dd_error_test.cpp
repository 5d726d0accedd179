/*
 * Checks how Error composes what() and its problem list from a context, optional item names and a
 * message. It also checks that copies and std::exception handlers see the same text, and tests the
 * helpers joinNames and transformProblemList.
 */
#include <ddl/dd/dd_error.h>
#include <ddl/dd/problem.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ddl::dd::Error;
using ddl::dd::Problem;

TEST(ErrorTest, ComposesTextAndProblemPerForm)
{
    struct Case {
        Error error;
        std::string text;
        std::vector<Problem> problems;
    };
    const std::vector<Problem> given = {{"p1", "m1"}, {"", "m2"}};
    // Without an item list, the text is context: message. With a list, even an empty one, the
    // items are joined by commas inside parentheses, taken verbatim as in c: (d)(e(f)). A given
    // problem list replaces the single derived problem, and an explicit empty list leaves none.
    const Case cases[] = {
        {Error("x", "y"), "x: y", {{"x", "y"}}},
        {Error("x", {}, "y"), "x(): y", {{"x()", "y"}}},
        {Error("Version::fromString", {"0.5"}, "Major version 0 invalid"),
         "Version::fromString(0.5): Major version 0 invalid",
         {{"Version::fromString(0.5)", "Major version 0 invalid"}}},
        {Error("c", {"a", "b"}, "m"), "c(a, b): m", {{"c(a, b)", "m"}}},
        {Error("c: (d)", {"e(f)"}, "g: h"), "c: (d)(e(f)): g: h", {{"c: (d)(e(f))", "g: h"}}},
        {Error("c", {"a"}, "m", given), "c(a): m", given},
        {Error("c", {"a"}, "m", {}), "c(a): m", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(c.error.what()), c.text);
        EXPECT_EQ(c.error.problems(), c.problems) << c.text;
    }
}

TEST(ErrorTest, IsAStandardExceptionAndCopiesCarryEverything)
{
    const Error original("ctx", {"item"}, "message", {{"n", "m"}});
    const Error copy(original);
    EXPECT_STREQ(copy.what(), original.what());
    EXPECT_EQ(copy.problems(), original.problems());
    try {
        throw copy;
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "ctx(item): message");
    }
}

TEST(ErrorTest, JoinNames)
{
    EXPECT_EQ(ddl::dd::joinNames({}), "");
    EXPECT_EQ(ddl::dd::joinNames({"a"}), "a");
    // Empty names are kept, so a middle empty name leaves two separators side by side.
    EXPECT_EQ(ddl::dd::joinNames({"a", "", "c"}), "a, , c");
}

TEST(ErrorTest, TransformProblemList)
{
    EXPECT_TRUE(ddl::dd::transformProblemList({}).empty());
    EXPECT_EQ(ddl::dd::transformProblemList({{"a", "first"}, {"", "second"}}),
              (std::vector<std::string>{"a: first", ": second"}));
}

} // namespace
