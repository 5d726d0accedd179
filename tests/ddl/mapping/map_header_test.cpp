/*
 * Tests for the header of a mapping file: the values a new header starts with, how setters and
 * reset behave, and how the <language_version> text is checked. A valid text has a major part of 1
 * and a minor part of 0, separated by a dot. Each checkLanguageVersion case names the exact
 * message appended to the caller's error list, or none when the text passes.
 */
#include <ddl/mapping/map_header.h>

#include <tessil/system/system.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ddl::mapping::MapHeader;

namespace {

// Major-part conversion failures and parse failures put a colon after "content". Minor-part
// conversion failures and the "parsed ... version" refusals use converting_no_colon instead.
const std::string converting = "DDL mapping, error converting <language_version> content: ";
const std::string converting_no_colon = "DDL mapping, error converting <language_version> content ";
const std::string parsing = "DDL mapping, error parsing <language_version> content: ";

} // namespace

TEST(MapHeaderTest, Defaults)
{
    const MapHeader header;
    EXPECT_EQ(header.getLanguageVersion(), "1.00");
    // A new header's author is the current system user's name, so the test compares against that
    // call rather than a fixed text.
    EXPECT_EQ(header.getAuthor(), tessil::system::getUserName());
    EXPECT_EQ(header.getDescription(), "Auto-generated with vorlan");
    EXPECT_EQ(header.getDdlPaths(), "");
    EXPECT_FALSE(header.getCreationDate().empty());
    // On a fresh header the change date equals the creation date, and the creation date must not
    // be empty.
    EXPECT_EQ(header.getChangeDate(), header.getCreationDate());
}

TEST(MapHeaderTest, SettersStoreUnchangedAndResetRestoresDefaults)
{
    MapHeader header;
    // The setters report success and store the text exactly as given; leading and trailing blanks
    // and the newline survive, as the next two checks show.
    EXPECT_TRUE(header.setDescription("  my mapping \n"));
    EXPECT_TRUE(header.setDdlPaths(" a.description;b.description "));
    EXPECT_EQ(header.getDescription(), "  my mapping \n");
    EXPECT_EQ(header.getDdlPaths(), " a.description;b.description ");

    // The copy is taken before reset. The check after reset shows that reset clears only the
    // header it is called on, and the copy keeps its own values.
    MapHeader copy = header;
    EXPECT_EQ(copy.getDescription(), "  my mapping \n");

    header.reset();
    EXPECT_EQ(header.getDescription(), "Auto-generated with vorlan");
    EXPECT_EQ(header.getDdlPaths(), "");
    EXPECT_EQ(header.getLanguageVersion(), "1.00");
    EXPECT_EQ(copy.getDdlPaths(), " a.description;b.description ");
}

TEST(MapHeaderTest, CheckLanguageVersion)
{
    struct Case {
        std::string text;
        std::string message; // empty: the check passes
    };
    const std::string not_one = ", is not 1. No other language version exists.";
    const std::string not_zero = ", is not 0. No other language version exists.";
    const Case cases[] = {
        {"1.0", ""},
        {"1.00", ""},
        {"1.000", ""},
        {"01.00", ""},
        {"+1.0", ""},
        {" 1.0", ""},
        {"1.0001", ""}, // the minor part is cut to "000"
        {"1.0.0", ""},  // the minor conversion stops at the second point
        {"1x.0", ""},   // the major conversion stops at the x
        {"", "DDL mapping <language_version> is empty"},
        {"100", converting + "100, could not find dot '.' separator"},
        {".00", parsing + ".00, major version is empty"},
        {"1.", parsing + "1., minor version is empty"},
        {"x.00", converting + "x.00, major version: x invalid: invalid stoul argument."},
        {" .0", converting + " .0, major version:   invalid: invalid stoul argument."},
        {"-.0", converting + "-.0, major version: - invalid: invalid stoul argument."},
        {"1.x", converting_no_colon + "1.x, minor version: x invalid: invalid stoul argument."},
        {"4294967296.0",
         converting + "4294967296.0, major version: 4294967296 invalid: stoul argument out of range."},
        {"99999999999999999999.0",
         converting + "99999999999999999999.0, major version: 99999999999999999999 invalid: "
                      "stoul argument out of range."},
        {"-4294967296.0",
         converting + "-4294967296.0, major version: -4294967296 invalid: stoul argument out of range."},
        {"10000000.99999999999",
         converting_no_colon + "10000000.99999999999, minor version: 9999999999 invalid: "
                               "stoul argument out of range."},
        {"2.00", converting_no_colon + "2.00, parsed major version: 2" + not_one},
        {"4294967295.0", converting_no_colon + "4294967295.0, parsed major version: 4294967295" + not_one},
        {"-1.00", converting_no_colon + "-1.00, parsed major version: 4294967295" + not_one},
        {"-4294967295.0", ""}, // wraps around to 1
        {"0.0", converting_no_colon + "0.0, parsed major version: 0" + not_one},
        {"1.01", converting_no_colon + "1.01, parsed minor version: 1" + not_zero},
        {"1.-1", converting_no_colon + "1.-1, parsed minor version: 4294967295" + not_zero},
        {"1.1", converting_no_colon + "1.1, parsed minor version: 1" + not_zero},
        {"1%s.%d", converting_no_colon + "1%s.%d, minor version: %d invalid: invalid stoul argument."},
    };
    for (const auto& c : cases) {
        const MapHeader header;
        // The list starts with one entry. A passing check must leave it as it was, and a refusal
        // must append exactly one message behind it, never clear it.
        std::vector<std::string> errors{"earlier"};
        const auto result = header.checkLanguageVersion(c.text, errors);
        if (c.message.empty()) {
            EXPECT_TRUE(result) << c.text;
            EXPECT_EQ(errors, std::vector<std::string>{"earlier"}) << c.text;
        } else {
            // Every refused text gives the same code -5 named ERR_INVALID_ARG, whatever the cause:
            // empty, no dot, empty part, bad conversion or wrong value.
            EXPECT_EQ(result.getErrorCode(), -5) << c.text;
            EXPECT_STREQ(result.getErrorName(), "ERR_INVALID_ARG") << c.text;
            EXPECT_EQ(errors, (std::vector<std::string>{"earlier", c.message})) << c.text;
        }
        // checkLanguageVersion only inspects the text it is given; the header's stored version
        // stays "1.00" whether the text passes or not.
        EXPECT_EQ(header.getLanguageVersion(), "1.00") << c.text;
    }
}

// Two headers built in sequence must agree on the author.
TEST(MapHeaderTest, HeadersMadeOneAfterAnotherShareTheAuthor)
{
    const MapHeader first;
    const MapHeader second;
    EXPECT_EQ(first.getAuthor(), second.getAuthor());
}
