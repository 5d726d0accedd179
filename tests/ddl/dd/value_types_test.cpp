/*
 * These tests pin the text forms and rules of the dd value types one function at a time, mostly
 * through tables of input and expected result. Version parsing is checked for the forms it
 * accepts, the exact error texts it throws, its printed form and its ordering. Alignment and byte
 * order text parsing are checked against a caller-given fallback, and numbers outside the accepted
 * sets are checked to map to 255. ArraySize and the Optional wrapper are checked for their
 * defaults and for equality rules that look at more than the stored value.
 */
#include <ddl/dd/alignment.h>
#include <ddl/dd/array_size.h>
#include <ddl/dd/byte_order.h>
#include <ddl/dd/dd_error.h>
#include <ddl/dd/optional_size.h>
#include <ddl/dd/version.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ddl::dd;

TEST(VersionTest, FromStringReadsTheTextForms)
{
    struct Case {
        const char* text;
        uint32_t major;
        uint32_t minor;
    };
    // The fallback 9.9 never appears in the table, so each text must parse. "1.0+" and "1.00+"
    // mean minor 1, but "1.000+" gives 0. Leading digits are read from each part ("4abc.2x" gives
    // 4.2), and a third part is ignored.
    const Case cases[] = {
        {"4.1", 4, 1},   {"4.01", 4, 1},   {"4", 4, 0},     {"4.", 4, 0},     {"1.0+", 1, 1},
        {"1.00+", 1, 1}, {"2.0+", 2, 1},   {"3.0+", 3, 1},  {"4.10", 4, 10},  {"4.123", 4, 123},
        {" 2.5", 2, 5},  {"+3.1", 3, 1},   {"4abc.2x", 4, 2}, {"1.2.3", 1, 2}, {"1.000+", 1, 0},
    };
    for (const Case& c : cases) {
        const Version version = Version::fromString(c.text, Version(9, 9));
        EXPECT_EQ(version.getMajor(), c.major) << c.text;
        EXPECT_EQ(version.getMinor(), c.minor) << c.text;
    }
    // An empty text returns the fallback, while the string constructor turns an empty text into
    // 4.1.
    EXPECT_EQ(Version::fromString("", Version(2, 0)), Version(2, 0));
    EXPECT_EQ(Version(std::string()), Version(4, 1));
    EXPECT_EQ(Version(std::string("1.0+")), Version::version_1_1);
}

TEST(VersionTest, FromStringRefusesWithExactTexts)
{
    // The messages are compared verbatim. A major of 0 and a major above 32 bits are refused
    // without the "stoul" suffix. Parts with no leading digits, or too large to read at all, end
    // in "stoul".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"0.5", "Version::fromString(0.5): Major version 0 invalid"},
        {"0", "Version::fromString(0): Major version 0 invalid"},
        {"4294967296.1", "Version::fromString(4294967296.1): Major version 4294967296 invalid"},
        {".5", "Version::fromString(.5): Major version  invalidstoul"},
        {"x.1", "Version::fromString(x.1): Major version x invalidstoul"},
        {"4.x", "Version::fromString(4.x): Minor version x invalidstoul"},
        {"99999999999999999999999.1",
         "Version::fromString(99999999999999999999999.1): Major version 99999999999999999999999 invalidstoul"},
    };
    for (const auto& c : cases) {
        // A text that parses without throwing is a failure of the test itself.
        try {
            Version::fromString(c.first, Version());
            ADD_FAILURE() << c.first << " was accepted";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()), c.second);
        }
    }
}

TEST(VersionTest, FromStringMinorZeroPlusWithTrailingText)
{
    // Only "0+" and "00+" are the 1.0+ forms; other minor texts are numbers.
    EXPECT_EQ(Version::fromString("4.0++x", Version()).getMinor(), 0u);
}

TEST(VersionTest, ToStringAndComparisons)
{
    // Minors below 10 print with two digits, so 4.1 prints as "4.01", except 1.1, which prints as
    // "1.0+".
    const std::vector<std::pair<Version, std::string>> texts = {
        {Version(1, 1), "1.0+"},  {Version(4, 1), "4.01"},   {Version(4, 0), "4.00"},
        {Version(1, 2), "1.02"},  {Version(4, 10), "4.10"},  {Version(4, 123), "4.123"},
        {Version(0, 0), "0.00"},  {Version(3, 1), "3.01"},   {Version(2, 9), "2.09"},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(c.first.toString(), c.second);
        EXPECT_EQ(toString(c.first), c.second);
    }
    // Major decides before minor: 4 with the largest 32-bit minor sorts below major 0x80000000
    // with minor 0. Each neighbouring pair is checked with every operator.
    const Version ordered[] = {Version::version_not_set, Version::version_1_0, Version::version_1_1,
                               Version::version_1_2, Version::version_2_0, Version::version_3_0,
                               Version::version_4_0, Version::version_4_1, Version(4, 0xFFFFFFFFu),
                               Version(0x80000000u, 0)};
    for (size_t i = 0; i + 1 < std::size(ordered); ++i) {
        EXPECT_LT(ordered[i], ordered[i + 1]) << i;
        EXPECT_LE(ordered[i], ordered[i + 1]) << i;
        EXPECT_GT(ordered[i + 1], ordered[i]) << i;
        EXPECT_NE(ordered[i], ordered[i + 1]) << i;
        EXPECT_FALSE(ordered[i + 1] <= ordered[i]) << i;
    }
    EXPECT_EQ(Version(), Version::getLatestVersion());
    EXPECT_EQ(Version::version_current, Version(4, 1));
    EXPECT_EQ(Version::version_zero, Version::version_not_set);
}

TEST(VersionTest, IsValidVersion)
{
    // Only versions from 1.0 through 4.1 are valid. Minor 2 under major 4 is refused, as is any
    // major 0.
    EXPECT_FALSE(isValidVersion(Version(0, 0)));
    EXPECT_FALSE(isValidVersion(Version(0, 9)));
    EXPECT_TRUE(isValidVersion(Version(1, 0)));
    EXPECT_TRUE(isValidVersion(Version(3, 7)));
    EXPECT_TRUE(isValidVersion(Version(4, 1)));
    EXPECT_FALSE(isValidVersion(Version(4, 2)));
    EXPECT_FALSE(isValidVersion(Version(5, 0)));
}

TEST(AlignmentTest, ToAlignment)
{
    struct Case {
        const char* text;
        size_t result;
    };
    // Powers of two from 1 to 64 come back unchanged. 0 and negatives give 1, other numbers give
    // 255, and text that does not parse or overflows gives the fallback 77. Leading space or '+'
    // and trailing text are accepted.
    const Case cases[] = {
        {"0", 1},      {"-4", 1},     {"1", 1},       {"2", 2},       {"4", 4},          {"8", 8},
        {"16", 16},    {"32", 32},    {"64", 64},     {"3", 255},     {"128", 255},      {"255", 255},
        {" 8", 8},     {"8abc", 8},   {"+16", 16},    {"abc", 77},    {"", 77},          {"x8", 77},
        {"99999999999", 77},          {"-99999999999", 77},            {"2147483647", 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toAlignment(c.text, 77), c.result) << '"' << c.text << '"';
    }
}

TEST(AlignmentTest, IsValidAlignmentAndToString)
{
    // 0 is accepted here even though toAlignment maps it to 1.
    for (size_t valid : {0, 1, 2, 4, 8, 16, 32, 64}) {
        EXPECT_TRUE(isValidAlignment(valid)) << valid;
    }
    for (size_t invalid : {3, 5, 63, 128, 255, 256}) {
        EXPECT_FALSE(isValidAlignment(invalid)) << invalid;
    }
    // Of these sizes only 255 prints as an empty text; 254 prints as a number.
    EXPECT_EQ(toString(size_t(255)), "");
    EXPECT_EQ(toString(size_t(8)), "8");
    EXPECT_EQ(toString(size_t(0)), "0");
    EXPECT_EQ(toString(size_t(254)), "254");
}

TEST(ByteOrderTest, ToByteOrder)
{
    // An enum value outside the named ones marks where the fallback was returned. Only the exact
    // names, with no spaces and matching case, are recognised.
    const ByteOrder fallback = static_cast<ByteOrder>(7);
    const std::vector<std::pair<std::string, ByteOrder>> cases = {
        {"LE", ByteOrder::little_endian}, {"Intel", ByteOrder::little_endian},
        {"BE", ByteOrder::big_endian},    {"Motorola", ByteOrder::big_endian},
        {"le", fallback},                 {"intel", fallback},
        {" LE", fallback},                {"LE ", fallback},
        {"", fallback},                   {"1", fallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toByteOrder(c.first, fallback), c.second) << '"' << c.first << '"';
    }
}

TEST(ByteOrderTest, ToStringAndPlatform)
{
    EXPECT_EQ(toString(ByteOrder::little_endian), "LE");
    EXPECT_EQ(toString(ByteOrder::big_endian), "BE");
    // Values that are neither little nor big endian print as an empty text.
    EXPECT_EQ(toString(static_cast<ByteOrder>(0)), "");
    EXPECT_EQ(toString(static_cast<ByteOrder>(3)), "");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    EXPECT_EQ(getPlatformByteOrder(), ByteOrder::little_endian);
#else
    EXPECT_EQ(getPlatformByteOrder(), ByteOrder::big_endian);
#endif
}

TEST(ArraySizeTest, ConstructionAndAccess)
{
    // A default ArraySize is fixed with value 1. A dynamic one reports value 0 together with its
    // element name.
    const ArraySize defaulted;
    EXPECT_EQ(defaulted.getArraySizeValue(), 1u);
    EXPECT_FALSE(defaulted.isDynamic());
    const ArraySize fixed(5);
    EXPECT_EQ(fixed.getArraySizeValue(), 5u);
    EXPECT_EQ(fixed.getArraySizeElementName(), "");
    const ArraySize dynamic(std::string("count"));
    EXPECT_TRUE(dynamic.isDynamic());
    EXPECT_EQ(dynamic.getArraySizeValue(), 0u);
    EXPECT_EQ(dynamic.getArraySizeElementName(), "count");
}

TEST(ArraySizeTest, EqualityIsSymmetric)
{
    struct Case {
        ArraySize left;
        ArraySize right;
        bool equal;
    };
    // A fixed 0 and a dynamic size both report value 0, so equality has to look at more than the
    // value to keep these pairs unequal.
    const Case cases[] = {
        {ArraySize(3), ArraySize(3), true},
        {ArraySize(3), ArraySize(4), false},
        {ArraySize(), ArraySize(1), true},
        {ArraySize(std::string("n")), ArraySize(std::string("n")), true},
        {ArraySize(std::string("n")), ArraySize(std::string("m")), false},
        // A fixed 0 is not a dynamic size, whichever side it is on.
        {ArraySize(0), ArraySize(std::string("n")), false},
        {ArraySize(std::string("n")), ArraySize(0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal);
        EXPECT_EQ(c.right == c.left, c.equal);
        EXPECT_EQ(c.left != c.right, !c.equal);
    }
}

TEST(OptionalTest, EmptyAndSetValues)
{
    const OptionalSize empty;
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(static_cast<bool>(empty));
    // An empty optional still returns a default value: 0 here, and an empty string for text below.
    EXPECT_EQ(empty.getValue(), 0u);

    OptionalSize set = 8;
    EXPECT_TRUE(set.isValid());
    EXPECT_EQ(*set, 8u);
    set = OptionalSize();
    EXPECT_FALSE(set.isValid());
    // Setting 0 makes the optional valid, so 0 is a value and not a marker for empty.
    set = size_t(0);
    EXPECT_TRUE(set.isValid());

    const utility::Optional<std::string> text;
    EXPECT_EQ(text.getValue(), "");
    const utility::Optional<int32_t> number(-3);
    EXPECT_EQ(number.getValue(), -3);
}

TEST(OptionalTest, Equality)
{
    // Two empty optionals are equal whatever value they happen to carry.
    OptionalSize empty_with_value = 5;
    // The empty optional here was 5 before it was cleared.
    empty_with_value = OptionalSize();
    EXPECT_TRUE(OptionalSize() == empty_with_value);
    // An empty optional is unequal to a set 0 on either side. A plain value compares like a set
    // optional.
    EXPECT_FALSE(OptionalSize() == OptionalSize(0));
    EXPECT_FALSE(OptionalSize(0) == OptionalSize());
    EXPECT_TRUE(OptionalSize(4) == OptionalSize(4));
    EXPECT_TRUE(OptionalSize(4) != OptionalSize(5));
    EXPECT_TRUE(OptionalSize(4) == 4u);
}

} // namespace
