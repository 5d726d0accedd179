/*
 * Tests tessil::regex::RegularExpression, which compiles a pattern, optionally case-insensitive,
 * and keeps it with a last-error text. A failed setPattern keeps the previous compiled pattern and
 * its case setting. An object that never compiled answers false from isMatch, fullMatch and search
 * and leaves their outputs alone. isMatch and fullMatch need the whole text to match, fullMatch
 * writing capture groups to up to sixteen output pointers, while search reports where a match ends
 * for a chosen anchoring. Copies recompile the same pattern, and a moved-from object can take a
 * new pattern.
 */
#include <tessil/regex/regular_expression.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

using tessil::regex::RegularExpression;

// Message that an empty pattern leaves as the last error, compared verbatim in several tests.
constexpr const char* empty_pattern_text = "Empty pattern is invalid";

TEST(RegularExpressionTest, NewObjectMatchesWholeTexts)
{
    const RegularExpression expression("[0-9]+");
    EXPECT_EQ(expression.getLastError(), "");
    EXPECT_EQ(expression.getPattern(), "[0-9]+");
    EXPECT_TRUE(expression.isMatch("123"));
    // The whole text must match, so the trailing "a" fails, and the empty text fails because "+"
    // needs at least one digit.
    EXPECT_FALSE(expression.isMatch("12a"));
    EXPECT_FALSE(expression.isMatch(""));
}

TEST(RegularExpressionTest, FaultyPatternsKeepThePreviousExpression)
{
    RegularExpression expression("a+");
    // An empty pattern is rejected with its own message while "a+" stays in force.
    EXPECT_FALSE(expression.setPattern(""));
    EXPECT_EQ(expression.getLastError(), empty_pattern_text);
    EXPECT_TRUE(expression.isMatch("aaa"));
    EXPECT_EQ(expression.getPattern(), "a+");

    // An unbalanced parenthesis fails with a message different from the empty-pattern one.
    EXPECT_FALSE(expression.setPattern("(", false));
    EXPECT_NE(expression.getLastError(), "");
    EXPECT_NE(expression.getLastError(), empty_pattern_text);
    EXPECT_TRUE(expression.isMatch("aaa"));
    EXPECT_FALSE(expression.isMatch("AAA")); // the failed call's case setting is not kept

    // A successful setPattern clears the last error.
    EXPECT_TRUE(expression.setPattern("b"));
    EXPECT_EQ(expression.getLastError(), "");
    EXPECT_TRUE(expression.isMatch("b"));
}

TEST(RegularExpressionTest, ObjectWithoutExpressionAnswersFalse)
{
    // A pattern that fails in the constructor leaves no expression and an empty getPattern.
    RegularExpression expression("[");
    EXPECT_NE(expression.getLastError(), "");
    EXPECT_EQ(expression.getPattern(), "");
    EXPECT_FALSE(expression.isMatch("["));
    std::string output = "kept";
    EXPECT_FALSE(expression.fullMatch("x", &output));
    EXPECT_EQ(output, "kept");
    int end = 7;
    // search on such an object neither finds anything nor writes end.
    EXPECT_FALSE(expression.search("[", RegularExpression::ANCHOR_NONE, end));
    EXPECT_EQ(end, 7);

    // A default-constructed object is in the same state as one given an empty pattern.
    const RegularExpression empty;
    EXPECT_EQ(empty.getLastError(), empty_pattern_text);
    EXPECT_FALSE(empty.isMatch(""));
}

TEST(RegularExpressionTest, CaseInsensitiveMatching)
{
    const RegularExpression expression("abc", false);
    EXPECT_TRUE(expression.isMatch("ABC"));
    int end = -1;
    // ANCHOR_START requires the match to begin at offset 0 and reports where it ends: 3 for "ABC"
    // in "ABCx".
    EXPECT_TRUE(expression.search("ABCx", RegularExpression::ANCHOR_START, end));
    EXPECT_EQ(end, 3);
    EXPECT_TRUE(expression.search("aBc", RegularExpression::ANCHOR_BOTH, end));
    EXPECT_FALSE(RegularExpression("abc").isMatch("ABC"));
}

TEST(RegularExpressionTest, FullMatchWritesCaptureGroups)
{
    RegularExpression expression("([0-9]+)-([0-9]+)");
    std::string year;
    std::string month;
    // Groups are written in order to the given pointers, and the match must cover the whole text.
    EXPECT_TRUE(expression.fullMatch("2024-05", &year, &month));
    EXPECT_EQ(year, "2024");
    EXPECT_EQ(month, "05");

    std::string untouched = "kept";
    EXPECT_FALSE(expression.fullMatch("2024-05x", &untouched));
    EXPECT_EQ(untouched, "kept");

    RegularExpression optional_group("(a)(b)?");
    std::string first;
    std::string second = "stale";
    // An optional group that took no part writes an empty string, replacing the old "stale".
    EXPECT_TRUE(optional_group.fullMatch("a", &first, &second));
    EXPECT_EQ(first, "a");
    EXPECT_EQ(second, "");

    // Passing an output for a pattern without groups makes fullMatch fail.
    EXPECT_FALSE(RegularExpression("[0-9]+-[0-9]+").fullMatch("2024-05", &year));
}

TEST(RegularExpressionTest, FullMatchSkipsOutputsNotPassed)
{
    // Three groups, one output: the others must not be written anywhere.
    RegularExpression expression("(a)(b)(c)");
    std::string first;
    EXPECT_TRUE(expression.fullMatch("abc", &first));
    EXPECT_EQ(first, "a");
    std::string third;
    // Null pointers skip their groups, so only the third group is written.
    EXPECT_TRUE(expression.fullMatch("abc", nullptr, nullptr, &third));
    EXPECT_EQ(third, "c");
}

TEST(RegularExpressionTest, FullMatchWithSixteenAndSeventeenGroups)
{
    std::string pattern;
    std::string text;
    for (int group = 0; group < 16; ++group) {
        pattern += "(.)";
        text += static_cast<char>('a' + group);
    }
    RegularExpression sixteen(pattern);
    std::string o[16];
    EXPECT_TRUE(sixteen.fullMatch(text, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7],
                                  &o[8], &o[9], &o[10], &o[11], &o[12], &o[13], &o[14], &o[15]));
    EXPECT_EQ(o[0], "a");
    EXPECT_EQ(o[15], "p");

    // With seventeen groups fullMatch fails with "Too many matches found" and writes no output,
    // even though the text matches.
    RegularExpression seventeen(pattern + "(.)");
    std::string kept = "kept";
    EXPECT_FALSE(seventeen.fullMatch(text + "q", &kept));
    EXPECT_EQ(seventeen.getLastError(), "Too many matches found");
    EXPECT_EQ(kept, "kept");
}

TEST(RegularExpressionTest, Search)
{
    struct Case {
        const char* pattern;
        const char* text;
        int anchoring;
        bool found;
        int end;
    };
    // Anchoring 0 searches anywhere, 1 needs the match to start at offset 0, 2 needs it to span
    // the whole text, and 3 finds nothing here; end is one past the last matched character, so
    // "x*" in "abc" gives the empty match at 0, and it stays -1 when nothing is found.
    const Case cases[] = {
        {"[^.0123456789]", "12.05.2024x", 0, true, 11},
        {"[^.0123456789]", "12.05.2024", 0, false, -1},
        {"\\bcat", "concat cat", 0, true, 10},
        {"b+", "abbbc", 0, true, 4},
        {"b+", "abbbc", 1, false, -1},
        {"ab", "abab", 1, true, 2},
        {"a|b", "ab", 2, false, -1},
        {"a|b", "ba", 1, true, 1},
        {"a|b", "b", 2, true, 1},
        {"x*", "abc", 0, true, 0},
        {"abc", "abc", 2, true, 3},
        {"abc", "abcd", 2, false, -1},
        {"abc", "abc", 3, false, -1},
    };
    for (const Case& c : cases) {
        const RegularExpression expression(c.pattern);
        int end = -1;
        EXPECT_EQ(expression.search(c.text, c.anchoring, end), c.found)
            << c.pattern << " in " << c.text << " anchoring " << c.anchoring;
        EXPECT_EQ(end, c.end) << c.pattern << " in " << c.text << " anchoring " << c.anchoring;
        // The anchored searches leave the object as it was.
        EXPECT_EQ(expression.getPattern(), c.pattern);
        EXPECT_EQ(expression.getLastError(), "");
    }
}

TEST(RegularExpressionTest, CopiesCompileTheSamePattern)
{
    const RegularExpression original("a+", false);
    // The copy recompiles with the original's case setting, so "aAa" matches.
    RegularExpression copy(original);
    EXPECT_TRUE(copy.isMatch("aAa"));
    EXPECT_EQ(copy.getPattern(), "a+");

    RegularExpression assigned("z");
    assigned = original;
    EXPECT_TRUE(assigned.isMatch("AA"));
    // Self-assignment keeps the compiled pattern.
    assigned = assigned;
    EXPECT_TRUE(assigned.isMatch("AA"));

    RegularExpression failed("(");
    failed.setPattern("");
    // A copy also takes the last-error text and, with no compiled expression, still answers false.
    const RegularExpression failed_copy(failed);
    EXPECT_EQ(failed_copy.getLastError(), empty_pattern_text);
    EXPECT_FALSE(failed_copy.isMatch("("));
}

TEST(RegularExpressionTest, MovedFromObjectIsSafe)
{
    RegularExpression source("x");
    RegularExpression target(std::move(source));
    EXPECT_TRUE(target.isMatch("x"));
    // The moved-from source has no pattern and matches nothing, yet setPattern makes it usable
    // again.
    EXPECT_FALSE(source.isMatch("x")); // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(source.getPattern(), "");
    EXPECT_TRUE(source.setPattern("y"));
    EXPECT_TRUE(source.isMatch("y"));
}

} // namespace
