/*
 * Exercises the string helpers in tessil::strings through GoogleTest: printf-style formatting into
 * new or existing strings, null-aware comparisons with a start position and length, bounded
 * copying, splitting, joining, replacing, trimming, constant texts and buffer allocation. Most
 * tests run a table of cases in a loop and label each failure with its inputs, so one failing row
 * does not hide the others. The format tests pass null and empty formats on purpose, so the
 * compiler's format warnings are switched off around them and restored afterwards.
 */
#include <tessil/strings/strings.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace strings = tessil::strings;
using Parts = std::vector<std::string>;

// Reduces a comparison result to -1, 0 or 1, because the tests only rely on the sign of compare;
// for example 7 gives (1) - (0) = 1 and -4 gives 0 - 1 = -1.
int sign(int value)
{
    return (value > 0) - (value < 0);
}

// The format checks rightly warn about null and empty formats; these tests
// pass them on purpose.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wformat-zero-length"
const char* const null_text = nullptr;
const char* const empty_text = "";

TEST(StringsFormatTest, NullOrEmptyFormatGivesEmptyText)
{
    // Both a null and an empty format are expected to give an empty string, both in the plain form
    // and in the form that takes a number first.
    EXPECT_EQ(strings::format(null_text, 1), "");
    EXPECT_EQ(strings::format(empty_text, 1), "");
    EXPECT_EQ(strings::format(16, null_text, 1), "");
    // A leading number of 0 gives empty text even with a valid format and argument.
    EXPECT_EQ(strings::format(0, "%d", 5), "");
}

TEST(StringsFormatTest, FaultyFormatGivesEmptyText)
{
    // An invalid multibyte character makes the formatter fail.
    const wchar_t invalid[] = {static_cast<wchar_t>(0x7FFFFFFF), 0};
    // A formatter failure must come back as an empty string, not as partly written output.
    EXPECT_EQ(strings::format("%ls", invalid), "");
}

TEST(StringsFormatTest, TextsOfAnyLengthComeOutWhole)
{
    // The lengths range from empty through values around 128 up to 70000, and each is printed with
    // no leading number, with 1 and with 4096, so the whole text must come out whatever that
    // number is.
    for (std::size_t length : {0U, 1U, 126U, 127U, 128U, 129U, 300U, 1000U, 70000U}) {
        const std::string text(length, 'q');
        EXPECT_EQ(strings::format("%s", text.c_str()), text) << length;
        EXPECT_EQ(strings::format(1, "%s", text.c_str()), text) << length;
        EXPECT_EQ(strings::format(4096, "%s", text.c_str()), text) << length;
    }
}

TEST(StringsFormatTest, RetriesUseAFreshArgumentList)
{
    // Several arguments of several kinds after a retry: a reused argument
    // list would print garbage or crash.
    const std::string long_text(500, 'L');
    // Built as 7, the 500-character text, 2.5 printed with two decimals, "end" and -3, so every
    // argument after a retry has to be read again from its start.
    const std::string expected = "7 " + long_text + " 2.50 end -3";
    EXPECT_EQ(strings::format("%d %s %.2f %s %lld", 7, long_text.c_str(), 2.5, "end", -3LL),
              expected);
}

TEST(StringsFormatTest, PositionalFormatWritesBehindThePosition)
{
    // The position starts at 3 inside a 10-byte buffer. "x=5" is 3 characters, so the position
    // moves to 6, the size stays 10 and a NUL follows at index 6.
    std::string buffer(10, '\0');
    std::size_t position = 3;
    strings::format(buffer, position, "x=%d", 5);
    EXPECT_EQ(position, 6U);
    EXPECT_EQ(buffer.size(), 10U);
    EXPECT_EQ(buffer.substr(3, 4), std::string("x=5\0", 4));

    // "-and-a-long-tail" is 16 characters, so the position moves from 6 to 22 and the buffer has
    // to grow to at least 23 to hold the terminating NUL.
    strings::format(buffer, position, "%s", "-and-a-long-tail");
    EXPECT_EQ(position, 22U);
    // The bytes before the first write position stay NUL, so growing the buffer keeps what was
    // already in it.
    EXPECT_EQ(buffer.substr(0, 3), std::string(3, '\0'));
    EXPECT_EQ(std::string(buffer.c_str() + 3), "x=5-and-a-long-tail");
    EXPECT_GE(buffer.size(), 23U);
}

TEST(StringsFormatTest, PositionalFormatOutsideTheBufferGrowsIt)
{
    // The position 20 lies beyond the end of "abc". The expected size 148 is that position plus
    // 128, and after "42" the position is 22.
    std::string buffer = "abc";
    std::size_t position = 20;
    strings::format(buffer, position, "%u", 42U);
    EXPECT_EQ(position, 22U);
    EXPECT_EQ(buffer.size(), 148U);
    EXPECT_EQ(buffer.substr(0, 3), "abc");
    EXPECT_EQ(std::string(buffer.c_str() + 20), "42");

    // An empty format must leave both the string and the position as they were.
    std::string untouched = "keep";
    std::size_t kept_position = 1;
    strings::format(untouched, kept_position, empty_text, 1);
    EXPECT_EQ(untouched, "keep");
    EXPECT_EQ(kept_position, 1U);
}
#pragma GCC diagnostic pop

TEST(StringsCompareTest, PositionAndLengthRules)
{
    constexpr std::size_t npos = std::string::npos;
    struct Case {
        const char* left;
        const char* right;
        std::size_t position;
        std::size_t length;
        int expected_sign;
    };
    // Each row holds left, right, start position, length and the expected sign. A null text sorts
    // before any text, and two nulls give -1, not 0. A length cuts the comparison short, and a
    // shorter text sorts first. With length 0, abc/abd gives 0 at position 1 but -1 at position 5,
    // beyond both ends.
    const Case cases[] = {
        {nullptr, "a", 0, npos, -1},  {"a", nullptr, 0, npos, 1},   {nullptr, nullptr, 0, npos, -1},
        {"abc", "abd", 0, npos, -1},  {"abc", "abc", 0, npos, 0},   {"b", "a", 0, npos, 1},
        {"xabc", "yabc", 1, npos, 0}, {"ab", "abc", 0, 5, -1},      {"abc", "ab", 0, 5, 1},
        {"abc", "abx", 0, 2, 0},      {"abc", "abx", 0, 3, -1},     {"abc", "abd", 5, 0, -1},
        {"abc", "abd", 1, 0, 0},      {"", "", 1, 2, 0},            {"", "a", 1, 2, -1},
        {"a", "", 1, 2, 1},           {"ab", "abcd", 3, 1, -1},     {"abcd", "ab", 3, 1, 1},
        {"abc", "xbc", 1, npos, 0},   {"xbc", "xbcd", 1, npos, -1}, {"abc", "abc", 3, 1, 0},
        {"abcdef", "abcxyz", 0, 3, 0}, {"ab", "ab", 5, 1, 0},
    };
    for (const Case& c : cases) {
        const std::string label = std::string(c.left ? c.left : "(null)") + " / " +
                                  (c.right ? c.right : "(null)") + " @" +
                                  std::to_string(c.position) + " #" + std::to_string(c.length);
        // isEqual has to agree with a zero result from compare on every row.
        EXPECT_EQ(sign(strings::compare(c.left, c.right, c.position, c.length)), c.expected_sign)
            << label;
        EXPECT_EQ(strings::isEqual(c.left, c.right, c.position, c.length), c.expected_sign == 0)
            << label;
    }
}

TEST(StringsCompareTest, NoCase)
{
    EXPECT_EQ(strings::compareNoCase("ABC", "abc"), 0);
    EXPECT_EQ(strings::compareNoCase(nullptr, "a"), -1);
    EXPECT_EQ(strings::compareNoCase("a", nullptr), 1);
    EXPECT_LT(strings::compareNoCase("ABC", "abd"), 0);
    EXPECT_EQ(strings::compareNoCase("xABC", "yabc", 1), 0);
    // Case is ignored, but "Ab" is shorter than "aBC" within the length of 5, so the result is
    // exactly -1.
    EXPECT_EQ(strings::compareNoCase("Ab", "aBC", 0, 5), -1);
    EXPECT_TRUE(strings::isEqualNoCase("True", "true"));
    EXPECT_TRUE(strings::isEqualNoCase("xTRUE", "ytrue", 1));
    // Contrasts the case-sensitive forms: a difference of case alone makes isEqual false, and the
    // position 1 skips the first differing character.
    EXPECT_FALSE(strings::isEqual("True", "true"));
    EXPECT_TRUE(strings::isEqual("xab", "yab", 1));
}

TEST(StringsTest, LengthAndEmptiness)
{
    // Null gives npos rather than 0, so a null text and an empty one can be told apart.
    EXPECT_EQ(strings::getLength(nullptr), std::string::npos);
    EXPECT_EQ(strings::getLength(""), 0U);
    EXPECT_EQ(strings::getLength("abc"), 3U);
    EXPECT_TRUE(strings::isEmpty(nullptr));
    EXPECT_TRUE(strings::isEmpty(""));
    EXPECT_FALSE(strings::isEmpty(" "));
    EXPECT_TRUE(strings::isNotEmpty("x"));
    EXPECT_FALSE(strings::isNotEmpty(nullptr));
}

TEST(StringsTest, BoundedCopy)
{
    struct Case {
        std::size_t destination_size;
        const char* source;
        std::size_t source_length;
        std::size_t copied;
        const char* result;
    };
    // The destination size counts the terminating NUL, so a size of 4 takes at most 3 characters
    // and a size of 1 takes none. A source length of npos means up to the source's NUL. A length
    // beyond the text, such as 8 for "abc", stops at the text's end. The return value is the
    // number of characters copied.
    const Case cases[] = {
        {4, "abcdef", std::string::npos, 3, "abc"},
        {4, "", std::string::npos, 0, ""},
        {10, "abcdef", 2, 2, "ab"},
        {10, "abc", 8, 3, "abc"},
        {1, "abc", std::string::npos, 0, ""},
        {4, "abc", std::string::npos, 3, "abc"},
    };
    for (const Case& c : cases) {
        char buffer[12];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        EXPECT_EQ(strings::copy(buffer, c.destination_size, c.source, c.source_length), c.copied)
            << c.source << " into " << c.destination_size;
        EXPECT_STREQ(buffer, c.result);
        // Nothing behind the terminating NUL is touched.
        EXPECT_EQ(buffer[c.copied + 1], '#');
    }

    char untouched = '#';
    // A destination size of 0 writes nothing at all, not even a NUL, and returns 0.
    EXPECT_EQ(strings::copy(&untouched, 0, "abc"), 0U);
    EXPECT_EQ(untouched, '#');
}

TEST(StringsTest, BoundedCopyRefusesNullPointers)
{
    char buffer[4] = {'#', '#', '#', '#'};
    // The message of the exception names the null parameter, and a null destination is reported
    // before a null source.
    try {
        strings::copy(nullptr, 4, nullptr);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "dest");
    }
    try {
        strings::copy(buffer, 4, nullptr);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "source");
    }
    // A refused copy leaves the buffer untouched.
    EXPECT_EQ(buffer[0], '#');
}

TEST(StringsTest, Split)
{
    struct Case {
        std::string text;
        std::string separator;
        bool keep_empty;
        Parts parts;
    };
    // The separator is matched as a whole string, so "::" leaves "b:c" in one piece. An empty
    // separator gives no parts at all. Without keep_empty, empty pieces are dropped. With it, they
    // stay, and empty text gives one empty part.
    const Case cases[] = {
        {"a.b.c", ".", false, {"a", "b", "c"}},
        {"abc", "", false, {}},
        {"abc", "", true, {}},
        {"a..b", "..", false, {"a", "b"}},
        {"a,,b,", ",", false, {"a", "b"}},
        {"a,,b,", ",", true, {"a", "", "b", ""}},
        {"", ",", false, {}},
        {"", ",", true, {""}},
        {",a", ",", true, {"", "a"}},
        {"abc", "x", false, {"abc"}},
        {"a::b:c", "::", false, {"a", "b:c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strings::split(c.text, c.separator, c.keep_empty), c.parts)
            << c.text << " at " << c.separator;
    }
}

TEST(StringsTest, SplitToken)
{
    struct Case {
        std::string text;
        std::string delimiters;
        bool keep_empty;
        Parts parts;
    };
    // Unlike split, each character in the delimiter string separates on its own. An empty
    // delimiter set returns a non-empty text as a single part.
    const Case cases[] = {
        {" a  b ", " \t\r\n", false, {"a", "b"}},
        {" a  b ", " \t\r\n", true, {"", "a", "", "b", ""}},
        {"a b\tc\n", " \t\r\n", false, {"a", "b", "c"}},
        {"a-b", "", false, {"a-b"}},
        {"", "", false, {}},
        {"", "", true, {""}},
        {"1.2-3", ".-", false, {"1", "2", "3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(strings::splitToken(c.text, c.delimiters, c.keep_empty), c.parts) << c.text;
    }
    // Without delimiters the call splits on whitespace, which gives the same parts as the explicit
    // " \t\r\n" row above.
    EXPECT_EQ(strings::splitToken("a b\tc\n"), (Parts{"a", "b", "c"}));
}

TEST(StringsTest, Join)
{
    EXPECT_EQ(strings::join({}, ", "), "");
    EXPECT_EQ(strings::join({"a"}, ", "), "a");
    EXPECT_EQ(strings::join({"a", "b"}, ", "), "a, b");
    // Three empty parts still get a separator between each pair, so the result is "//".
    EXPECT_EQ(strings::join({"", "", ""}, "/"), "//");
}

TEST(StringsTest, Replace)
{
    struct Case {
        std::string text;
        std::string search;
        std::string replacement;
        std::string result;
    };
    // Replaced text is not searched again, so "aa" becomes "aaaa" instead of growing without end.
    // Matches are taken left to right without overlap, so "xxx" becomes "yx". An empty search
    // string leaves the text as it is.
    const Case cases[] = {
        {"aXbXc", "X", "", "abc"},      {"abc", "", "z", "abc"},     {"aa", "a", "aa", "aaaa"},
        {"a<b>", "<", "&lt;", "a&lt;b>"}, {"xxx", "xx", "y", "yx"}, {"", "a", "b", ""},
    };
    for (const Case& c : cases) {
        std::string in_place = c.text;
        // The overload that takes a modifiable string returns a reference to the same string it
        // changed.
        EXPECT_EQ(&strings::replace(in_place, c.search, c.replacement), &in_place);
        EXPECT_EQ(in_place, c.result) << c.text;

        const std::string original = c.text;
        // The const overload returns a new string and leaves its argument unchanged.
        EXPECT_EQ(strings::replace(original, c.search, c.replacement), c.result) << c.text;
        EXPECT_EQ(original, c.text);
    }
}

TEST(StringsTest, Trim)
{
    // Only leading and trailing characters from the set are removed, and the default set covers
    // spaces, tabs, CR and LF. The inner blanks in "a  b" stay.
    std::string text = "  \t x y \r\n";
    EXPECT_EQ(strings::trim(text), "x y");
    std::string blanks = "   ";
    EXPECT_EQ(strings::trim(blanks), "");
    std::string empty;
    EXPECT_EQ(strings::trim(empty), "");
    std::string marks = "xx-xx";
    EXPECT_EQ(strings::trim(marks, "x"), "-");
    std::string inner = "a  b";
    EXPECT_EQ(strings::trim(inner), "a  b");
    std::string untouched = "abc";
    // An empty set of characters removes nothing.
    EXPECT_EQ(strings::trim(untouched, ""), "abc");
}

TEST(StringsTest, ConstantTexts)
{
    EXPECT_EQ(strings::defaultWhitespace(), " \t\r\n");
    EXPECT_EQ(strings::emptyString(), "");
    EXPECT_EQ(strings::decimalDigits(), "0123456789");
}

TEST(StringsTest, BufferAllocation)
{
    void* buffer = strings::allocateBuffer(16);
    ASSERT_NE(buffer, nullptr);
    strings::freeBuffer(buffer);
    // Freeing a null buffer is expected to be accepted.
    strings::freeBuffer(nullptr);
}

} // namespace
