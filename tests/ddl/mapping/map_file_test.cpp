// The mapping file: reading every element with its exact messages, writing
// the normalised form, loading with its flags, merging and saving.

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>
#include <ddl/mapping/map_trigger.h>

#include <ddl/dd/dd_file.h>

#include <tessil/xml/dom.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
namespace codes = tessil::result::error_codes;
using ddl::mapping::MapConfiguration;
using Errors = std::vector<std::string>;

// Named flags for the common cases; LoadFlags below uses raw values to cover combinations and
// values outside the accepted ones.
constexpr int replace_flag = MapConfiguration::load_replace;
constexpr int merge_flag = MapConfiguration::load_merge;

// TEST_DATA_DIR comes from the build; all sample, golden and faulty mapping files live in its
// mapping folder.
std::string dataPath(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/mapping/" + name;
}

// Binary mode, so golden comparisons see the bytes as written, line endings included.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

/// The change date is stamped on every save; golden files hold "MASKED".
std::string maskChangeDate(const std::string& text)
{
    static const std::regex change_date("<date_change>[^<]*</date_change>");
    return std::regex_replace(text, change_date, "<date_change>MASKED</date_change>");
}

// Loaded once on first use and shared by every test; configurations are built from it without
// re-reading the file.
const ddl::dd::DataDefinition& richDescription()
{
    static const ddl::dd::DataDefinition description =
        ddl::dd::DDFile::fromXMLFile(dataPath("rich.description"));
    return description;
}

tessil::xml::DOM parse(const std::string& xml)
{
    tessil::xml::DOM dom;
    EXPECT_TRUE(dom.fromString(xml)) << dom.getLastError() << "\n" << xml;
    return dom;
}

// A header the reader accepts; its version "1.00" passes where "2.00", "1.01" and "100" fail.
const char* const valid_header = R"(
    <header>
        <language_version>1.00</language_version>
        <author>a</author>
        <date_creation>c</date_creation>
        <date_change>d</date_change>
        <description>x</description>
    </header>)";

/// A mapping text with a valid header and the given sections.
std::string mapping(const std::string& sections)
{
    // Sections go after the header inside the root. An empty string gives a mapping with only the
    // header.
    return std::string("<mapping>") + valid_header + sections + "</mapping>";
}

std::vector<std::string> sourceNames(const MapConfiguration& config)
{
    std::vector<std::string> names;
    for (const auto& source : config.getSourceList()) {
        names.push_back(source.getName());
    }
    return names;
}

std::vector<std::string> targetNames(const MapConfiguration& config)
{
    std::vector<std::string> names;
    for (const auto& target : config.getTargetList()) {
        names.push_back(target.getName());
    }
    return names;
}

std::vector<std::string> transformationNames(const MapConfiguration& config)
{
    std::vector<std::string> names;
    for (const auto* transformation : config.getTransformationList()) {
        names.push_back(transformation->getName());
    }
    return names;
}

/// Everything a failed load must leave alone, as text.
std::string contentOf(MapConfiguration config)
{
    tessil::xml::DOM dom;
    if (!config.writeToDOM(dom)) {
        // A document the writer refuses yields this marker, so comparing it against a written
        // snapshot fails.
        return "unwritable";
    }
    return maskChangeDate(dom.toString());
}

class MapFileTest : public ::testing::Test {
protected:
    // Each test gets its own fresh temporary folder; an ASSERT failure here skips the test body.
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "map_file_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    // remove_all deletes the folder together with whatever a test left inside it.
    void TearDown() override { fs::remove_all(m_folder); }

    /// A document holding the rich sample.
    MapConfiguration loadRich() const
    {
        MapConfiguration config(richDescription());
        const auto result = config.loadFromFile(dataPath("rich.map"), replace_flag);
        EXPECT_EQ(result.getErrorCode(), 0);
        EXPECT_EQ(config.getErrorList(), Errors{});
        return config;
    }

    fs::path m_folder;
};

// Golden round trips.

TEST_F(MapFileTest, RichSampleIsWrittenInItsNormalForm)
{
    MapConfiguration config = loadRich();
    const std::string old_change_date = config.getHeader().getChangeDate();
    const auto written = m_folder / "rich.map";
    // The size of the error list is printed if the save fails, as a hint to why.
    ASSERT_EQ(config.writeToFile(written.string()).getErrorCode(), 0) << config.getErrorList().size();

    const std::string text = readFile(written);
    // The golden file holds the normal form with the change date replaced by MASKED, so the text
    // is masked before comparing.
    EXPECT_EQ(maskChangeDate(text), readFile(dataPath("rich.golden.map")));
    // The save stamped a new change date, in the file and in memory.
    EXPECT_NE(config.getHeader().getChangeDate(), old_change_date);
    // The stamp in the file is the same date the header now holds.
    EXPECT_NE(text.find("<date_change>" + config.getHeader().getChangeDate() + "</date_change>"),
              std::string::npos);

    // The normal form reads back to the same document.
    MapConfiguration again(richDescription());
    // Loading the normal form and writing it again must give the same text apart from the date, so
    // the normal form is a fixed point of reading and writing.
    ASSERT_EQ(again.loadFromFile(written.string(), replace_flag).getErrorCode(), 0);
    const auto rewritten = m_folder / "again.map";
    ASSERT_EQ(again.writeToFile(rewritten.string()).getErrorCode(), 0);
    EXPECT_EQ(maskChangeDate(readFile(rewritten)), maskChangeDate(text));
}

TEST_F(MapFileTest, HeaderOnlyFileWritesEverySection)
{
    MapConfiguration config(richDescription());
    // The header-only file has no sections at all, so every list stays empty and no ddl paths are
    // set.
    ASSERT_EQ(config.loadFromFile(dataPath("header_only.map"), replace_flag).getErrorCode(), 0);
    EXPECT_TRUE(config.getSourceList().empty());
    EXPECT_TRUE(config.getTargetList().empty());
    EXPECT_TRUE(config.getTransformationList().empty());
    EXPECT_EQ(config.getHeader().getDdlPaths(), "");

    tessil::xml::DOM dom;
    ASSERT_EQ(config.writeToDOM(dom).getErrorCode(), 0);
    // The golden text shows the writer emitting the section elements even when they are empty.
    EXPECT_EQ(maskChangeDate(dom.toString()), readFile(dataPath("header_only.golden.map")));
}

// The reader's messages.

TEST_F(MapFileTest, FaultsFileReportsEveryFaultInDocumentOrder)
{
    // readFromDOM runs on a configuration without a description, so only the reader's own checks
    // run. It keeps going after each fault and collects every message.
    MapConfiguration config;
    const auto result = MapConfiguration::readFromDOM(
        parse(readFile(dataPath("faults.map"))), config);
    EXPECT_EQ(result.getErrorCode(), codes::ERR_INVALID_ARG);

    // Messages come in file order: header first, then sources, targets and transformations.
    // Several belong to one element when that element has several faults, such as the coefficients
    // a and c of 'p' or the three faults of 'e3'.
    const Errors expected = {
        "DDL mapping, error converting <language_version> content 2.00, parsed major version: 2, "
        "is not 1. No other language version exists.",
        "Missing or empty name attribute for a <source>",
        "Missing or empty type attribute for" + std::string(42, ' ') + "<source> 'NoType'",
        "A signal with the name 'Car' already exists",
        "Missing name attribute for a <target>",
        "Missing type attribute for <target> ' T1 '",
        "<function> of type 'simulation_time()' takes no argument for <assignment>" +
            std::string(50, ' ') + "to 'time'",
        "Empty or non-numeric constant for <assignment> to 'fixed' in <target> 'NotNumber'",
        "Unknown <trigger> type 'weekly'",
        "Invalid element type in <target> 'Mixed': 'foo'",
        "A signal with the name 'Car' already exists",
        "Missing name attribute for a transformation element",
        "Invalid coefficient attribute 'a' for polynomial transformation 'p' (expected number)",
        "Invalid coefficient attribute 'c' for polynomial transformation 'p' (expected number)",
        "A transformation with this name already exists",
        "Invalid transformation element (expected <polynomial>)",
        // The name is tested before the element's kind.
        "A transformation with this name already exists",
        "Missing name attribute for a transformation element",
        "Missing <from> attribute for <transformation> 'e1'",
        "Missing <default> attribute for <transformation> 'e2'",
        "Missing <to> attribute for <conversion> in <transformation> 'e3'",
        "Missing <from> attribute for <conversion> in <transformation> 'e3'",
        "<from> attribute 'drive' appears more than once in <transformation> 'e3'",
    };
    EXPECT_EQ(config.getErrorList(), expected);

    // Whatever failed is left out whole; the rest is read.
    EXPECT_EQ(sourceNames(config), (std::vector<std::string>{"Car"}));
    EXPECT_EQ(targetNames(config), (std::vector<std::string>{"Good", "Good2"}));
    EXPECT_EQ(transformationNames(config), (std::vector<std::string>{"q"}));
    // The failed header left the defaults alone.
    EXPECT_EQ(config.getHeader().getLanguageVersion(), "1.00");
    EXPECT_EQ(config.getHeader().getDescription(), "Auto-generated with vorlan");
}

// Each case puts its children into target T of type tOut next to source S. Checks made at the
// target add " in <target> 'T'" to the message, while messages from the assignment reader carry
// only the `to` part.
TEST_F(MapFileTest, TargetChildrenMessages)
{
    const std::string at_to = "to 'a'";
    const std::string in_target = "to 'a' in <target> 'T'";
    struct Case {
        const char* children;
        Errors messages;  // none: the target is read
    };
    // The assignment reader's own messages are tested with the element; here
    // what the target adds, and that one failing child drops the target.
    const Case cases[] = {
        {R"(<assignment to="a" />)",
         {"Missing <from>, <constant> or <function> attribute for <assignment> " + at_to}},
        {R"~(<assignment to="a" function="trigger_counter()" />)~", {}},
        {R"~(<assignment to="a" function="trigger_counter(0)" />)~",
         {"Non-integer or zero modulo in transmission_counter for <assignment> " + in_target}},
        {R"(<assignment to="a" constant="abc" />)",
         {"Empty or non-numeric constant for <assignment> " + in_target}},
        {R"(<assignment to="a" from="   " />)",
         {"Missing <from>, <constant> or <function> attribute for <assignment> " + in_target}},
        {R"(<assignment to=" a " constant="1" /><assignment to="a" constant="2" />)",
         {"Target element 'a' is already assigned in <target> 'T'"}},
        {R"(<assignment to="a" constant="1" /><assignment to="a.b" constant="2" />)", {}},
        {R"(<trigger />)", {"Missing <trigger> type attribute"}},
        {R"(<trigger type="Periodic" />)", {"Unknown <trigger> type 'Periodic'"}},
        {R"(<trigger type=" periodic" period="1" unit="s" />)",
         {"Unknown <trigger> type ' periodic'"}},
        {R"(<trigger type="periodic" period="" />)",
         {"Missing period attribute for periodic trigger",
          "Missing unit attribute for periodic trigger (expected us, ms or s)"}},
        {R"(<trigger type="periodic" period="-5" unit="MS" />)",
         {"Invalid period attribute for periodic trigger (expected positive integer)",
          "Invalid unit attribute for periodic trigger (expected us, ms or s)"}},
        {R"(<trigger type="periodic" period="4294967296" unit="ms" />)",
         {"Invalid period attribute for periodic trigger (expected positive integer)"}},
        {R"(<trigger type="periodic" period="0" unit=" s " />)", {}},
        // An attribute written twice counts with its later value.
        {R"(<trigger type="periodic" type="signal" variable="" variable="S" />)", {}},
        {R"(<trigger type="signal" />)", {"Missing variable attribute for signal trigger"}},
        {R"(<trigger type="signal" variable="Unknown" />)", {}},
        {R"(<trigger type="data" />)",
         {"Missing variable attribute for data trigger",
          "Missing operator attribute for data trigger",
          "Missing value attribute for data trigger (expected a source name)"}},
        {R"(<trigger type="data" variable="S" operator="equals" value="nan" />)",
         {"Variable attribute for data trigger should be a signal element (expected "
          "[Signal].[Element])",
          "Invalid operator attribute for data trigger (expected less_than, greater_than, "
          "less_than_equal, greater_than_equal, equal or not_equal)",
          "Invalid value attribute for data trigger (expected floating point value)"}},
        {R"(<unknown />)", {"Invalid element type in <target> 'T': 'unknown'"}},
        // Text is a child without a name.
        {R"(stray<assignment to="a" constant="1" />)", {"Invalid element type in <target> 'T': ''"}},
        {R"(<trigger type="weekly" /><assignment to="a" />)",
         {"Unknown <trigger> type 'weekly'",
          "Missing <from>, <constant> or <function> attribute for <assignment> " + at_to}},
    };
    // The target refuses a zero modulo and a blank source that the assignment reader let through,
    // and also an assignment to "a" after one to " a ". "a" and "a.b" may both be assigned.
    // Trigger types are neither trimmed nor case-folded, while units are trimmed. Period 0 passes
    // and 4294967296 is refused. A signal trigger's variable is not looked up at this stage. Every
    // failing child reports, and one failure drops the target.
    for (const auto& c : cases) {
        MapConfiguration config;
        const auto result = MapConfiguration::readFromDOM(
            parse(mapping(R"(<sources><source name="S" type="tCar" /></sources>)"
                          R"(<targets><target name="T" type="tOut">)" +
                          std::string(c.children) + "</target></targets>")),
            config);
        EXPECT_EQ(config.getErrorList(), c.messages) << c.children;
        // Success and an empty message list go together: the code is 0 exactly when the case
        // expects no messages.
        EXPECT_EQ(result.getErrorCode(), c.messages.empty() ? 0 : codes::ERR_INVALID_ARG)
            << c.children;
        // One failing child drops the whole target, so the list holds either one target or none.
        EXPECT_EQ(config.getTargetList().size(), c.messages.empty() ? 1u : 0u) << c.children;
    }
}

// The cases cover a mapping with no header, a header missing its description, and a version
// without a dot. Each gives ERR_INVALID_ARG and one message.
TEST_F(MapFileTest, HeaderAndRootMessages)
{
    struct Case {
        std::string xml;
        Errors messages;
    };
    const Case cases[] = {
        {"<mapping><sources><source name='S' type='t' /></sources></mapping>",
         {"Missing <header> element"}},
        {"<mapping><header><language_version>1.0</language_version><author /><date_creation />"
         "<date_change /></header></mapping>",
         {"Missing <language_version>, <author>, <date_creation>, <date_change> or "
          "<description> element in header"}},
        {"<mapping><header><language_version>100</language_version><author /><date_creation />"
         "<date_change /><description /></header></mapping>",
         {"DDL mapping, error converting <language_version> content: 100, could not find dot "
          "'.' separator"}},
    };
    for (const auto& c : cases) {
        MapConfiguration config;
        EXPECT_EQ(MapConfiguration::readFromDOM(parse(c.xml), config).getErrorCode(),
                  codes::ERR_INVALID_ARG)
            << c.xml;
        EXPECT_EQ(config.getErrorList(), c.messages) << c.xml;
    }
}

// A root named anything other than "mapping" stops the reader at once: the sources after it are
// not read and only one message is recorded.
TEST_F(MapFileTest, WrongRootNameStopsTheReader)
{
    MapConfiguration config;
    const auto result = MapConfiguration::readFromDOM(
        parse(R"(<mappings><header /><sources><source name="S" type="t" /></sources>)"
              R"(<targets><target /></targets></mappings>)"),
        config);
    EXPECT_EQ(result.getErrorCode(), codes::ERR_INVALID_ARG);
    EXPECT_EQ(config.getErrorList(), Errors{"Missing <mapping> root element"});
    EXPECT_TRUE(config.getSourceList().empty());

    const auto file = m_folder / "wrong_root.map";
    writeFile(file, "<?xml version=\"1.0\"?><description><header /></description>");
    MapConfiguration loaded = loadRich();
    const std::string before = contentOf(loaded);
    // Through loadFromFile the same kind of file gives ERR_FAILED. The error list holds only this
    // message, and the document loaded before stays as it was.
    EXPECT_EQ(loaded.loadFromFile(file.string(), replace_flag).getErrorCode(), codes::ERR_FAILED);
    EXPECT_EQ(loaded.getErrorList(), Errors{"Missing <mapping> root element"});
    EXPECT_EQ(contentOf(loaded), before);
}

// The writer's normal form.

/// The attributes that the element writer gives the only trigger of the
/// target read from `trigger_xml`.
tessil::xml::DOMAttributes writtenTrigger(const std::string& trigger_xml)
{
    MapConfiguration config;
    MapConfiguration::readFromDOM(
        parse(mapping(R"(<sources><source name="S" type="tCar" /></sources>)"
                      R"(<targets><target name="T" type="tOut">)" +
                      trigger_xml + "</target></targets>")),
        config);
    EXPECT_EQ(config.getErrorList(), Errors{}) << trigger_xml;
    // Returns empty attributes when the read did not give exactly one target with one trigger, so
    // the comparison fails instead of indexing past the lists.
    if (config.getTargetList().size() != 1 ||
        config.getTargetList()[0].getTriggerList().size() != 1) {
        return {};
    }
    tessil::xml::DOM dom;
    auto element = dom.getRoot();
    // The writer fills an empty root and names it "trigger" itself.
    config.getTargetList()[0].getTriggerList()[0]->writeToDOM(element);
    EXPECT_EQ(element.getName(), "trigger");
    return element.getAttributes();
}

// The writer picks the largest of s, ms and us into which the period divides exactly. So 2000 ms
// becomes 2 s and 2000 us becomes 2 ms, while 1001 us and 4294967295 ms stay as read. A period of
// 0 divides into every unit and is written in seconds.
TEST_F(MapFileTest, PeriodsAreWrittenInTheLargestWholeUnit)
{
    struct Case {
        const char* period;
        const char* unit;
        const char* written_period;
        const char* written_unit;
    };
    const Case cases[] = {
        {"2000", "ms", "2", "s"},       {"1500", "us", "1500", "us"},
        {"0", "ms", "0", "s"},          {"1001", "us", "1001", "us"},
        {"4294967295", "ms", "4294967295", "ms"},
        {"2000", "us", "2", "ms"},      {"3", "s", "3", "s"},
        {"4294967295", "s", "4294967295", "s"},
        {"1", "us", "1", "us"},         {"4294967295", "us", "4294967295", "us"},
    };
    for (const auto& c : cases) {
        const auto attributes = writtenTrigger(std::string(R"(<trigger type="periodic" period=")") +
                                               c.period + R"(" unit=")" + c.unit + R"(" />)");
        const tessil::xml::DOMAttributes expected = {
            {"type", "periodic"}, {"period", c.written_period}, {"unit", c.written_unit}};
        EXPECT_EQ(attributes, expected) << c.period << " " << c.unit;
    }
}

// Values are trimmed (" 7" becomes "7") and written in a form that reads back. Very small and
// large values switch to exponent form with a sign and two digits, so 1e6 becomes "1e+06" and
// 0.00001 becomes "1e-05", while 1e3 is written "1000".
TEST_F(MapFileTest, NumbersAreWrittenSoThatTheyReadBack)
{
    struct Case {
        const char* value;
        const char* written;
    };
    // Six significant digits where they are exact, more only where needed.
    const Case cases[] = {
        {"0.1234567", "0.1234567"}, {"1e3", "1000"}, {"-2.5", "-2.5"},
        {"1234567", "1234567"}, {"0.00001", "1e-05"}, {" 7", "7"},
        {"1e6", "1e+06"}, {"0.123457", "0.123457"}, {"1.2345678e-9", "1.2345678e-09"},
    };
    for (const auto& c : cases) {
        const auto attributes = writtenTrigger(
            std::string(R"(<trigger type="data" variable="S.speed" operator="equal" value=")") +
            c.value + R"(" />)");
        const tessil::xml::DOMAttributes expected = {{"type", "data"},
                                                     {"variable", "S.speed"},
                                                     {"operator", "equal"},
                                                     {"value", c.written}};
        EXPECT_EQ(attributes, expected) << c.value;
    }
}

// The polynomial keeps only non-zero coefficients: a="0", d="-0" and the empty b are left out, and
// c, given twice, takes its later value 0.5e1, written "5". Conversions are written sorted by
// their from value in byte order, so "A" and "B" come before "a".
TEST_F(MapFileTest, TransformationsLeaveZeroCoefficientsOutAndSortConversions)
{
    MapConfiguration config;
    ASSERT_EQ(MapConfiguration::readFromDOM(
                  parse(mapping(R"(<transformations>)"
                                R"(<polynomial name="only_c" a="0" b="" c="x" c="0.5e1" d="-0" />)"
                                R"(<polynomial name="none" />)"
                                R"(<enum_table name="t" from="E1" to="E2" default="z">)"
                                R"(<conversion from="B" to="y" /><conversion from="A" to="x" />)"
                                R"(<conversion from="a" to="w" /></enum_table>)"
                                R"(</transformations>)")),
                  config)
                  .getErrorCode(),
              0);
    tessil::xml::DOM dom;
    auto root = dom.getRoot();
    // The root is renamed to group the transformations. Each one writes into a new child created
    // without a name, and the writer names it polynomial or enum_table.
    root.setName("transformations");
    for (const auto* transformation : config.getTransformationList()) {
        auto element = root.createChild("");
        transformation->writeToDOM(element);
    }
    EXPECT_EQ(dom.toString(),
              "<?xml version=\"1.0\"?>\n"
              "<transformations>\n"
              "    <polynomial name=\"only_c\" c=\"5\" />\n"
              "    <polynomial name=\"none\" />\n"
              "    <enum_table name=\"t\" from=\"E1\" to=\"E2\" default=\"z\">\n"
              "        <conversion from=\"A\" to=\"x\" />\n"
              "        <conversion from=\"B\" to=\"y\" />\n"
              "        <conversion from=\"a\" to=\"w\" />\n"
              "    </enum_table>\n"
              "</transformations>\n");
}

// Load flags.

TEST_F(MapFileTest, LoadFlags)
{
    const tessil::xml::DOM other = parse(mapping(
        R"(<sources><source name="Extra" type="tVec" /></sources>)"));
    struct Case {
        int flags;
        int code;
        std::vector<std::string> sources;  // after the load
    };
    const Case cases[] = {
        {0, codes::ERR_INVALID_FLAGS, {"Car", "Aux"}},
        {4, codes::ERR_INVALID_FLAGS, {"Car", "Aux"}},
        {1, 0, {"Extra"}},
        {3, 0, {"Extra"}},
        {5, 0, {"Extra"}},
        {2, 0, {"Car", "Aux", "Extra"}},
        {6, 0, {"Car", "Aux", "Extra"}},
    };
    for (const auto& c : cases) {
        MapConfiguration config = loadRich();
        // Seeded, so the check below shows that every load through loadFromDOM, refused or not,
        // starts a new error list.
        config.appendError("earlier");
        EXPECT_EQ(config.loadFromDOM(other, c.flags).getErrorCode(), c.code) << c.flags;
        EXPECT_EQ(config.getErrorList(), Errors{}) << c.flags;
        EXPECT_EQ(sourceNames(config), c.sources) << c.flags;
    }
}

// The strict and unchecked variants refuse 0, 4 and 8 with ERR_NOT_SUPPORTED. Unlike loadFromDOM,
// they leave the error list and the document as they were.
TEST_F(MapFileTest, StrictAndUncheckedLoadsRefuseFlagsWithoutAMode)
{
    const tessil::xml::DOM other = parse(mapping(""));
    for (const int flags : {0, 4, 8}) {
        MapConfiguration config = loadRich();
        config.appendError("earlier");
        EXPECT_EQ(config.loadFromDOMStrict(other, flags).getErrorCode(), codes::ERR_NOT_SUPPORTED);
        EXPECT_EQ(config.loadFromDOMWithoutDDLCheck(other, flags).getErrorCode(),
                  codes::ERR_NOT_SUPPORTED);
        EXPECT_EQ(config.getErrorList(), Errors{"earlier"});
        EXPECT_EQ(sourceNames(config), (std::vector<std::string>{"Car", "Aux"}));
    }
}

// Failing to read the file (not well formed, also through the strict variant, missing, or a
// folder) gives ERR_INVALID_FILE each time. The error list keeps "earlier" and gains one message
// with each of the first three failures instead of being reset.
TEST_F(MapFileTest, NotWellFormedFileLeavesTheDocumentAlone)
{
    MapConfiguration config = loadRich();
    const std::string before = contentOf(config);
    config.appendError("earlier");

    EXPECT_EQ(config.loadFromFile(dataPath("broken.map"), replace_flag).getErrorCode(),
              codes::ERR_INVALID_FILE);
    ASSERT_EQ(config.getErrorList().size(), 2u);
    EXPECT_EQ(config.getErrorList()[0], "earlier");
    EXPECT_FALSE(config.getErrorList()[1].empty());
    EXPECT_EQ(config.loadFromFileStrict(dataPath("broken.map"), replace_flag).getErrorCode(),
              codes::ERR_INVALID_FILE);
    EXPECT_EQ(config.getErrorList().size(), 3u);
    EXPECT_EQ(config.loadFromFile(dataPath("no_such.map"), replace_flag).getErrorCode(),
              codes::ERR_INVALID_FILE);
    EXPECT_EQ(config.getErrorList().size(), 4u);
    EXPECT_EQ(config.loadFromFile(m_folder.string(), replace_flag).getErrorCode(),
              codes::ERR_INVALID_FILE);

    // None of the failed loads touched the document.
    EXPECT_EQ(contentOf(config), before);
}

// References and types.

/// A mapping with the sources and one target "New" of type tOut.
std::string withNewTarget(const std::string& sources, const std::string& children,
                          const std::string& type = "tOut")
{
    return mapping(sources + R"(<targets><target name="New" type=")" + type + R"(">)" + children +
                   "</target></targets>");
}

// A reference to an unknown source or transformation makes the whole load fail with ERR_FAILED
// under both flags, with only these messages and the document unchanged. The signal trigger's
// unknown variable, which the reader accepted without complaint earlier, is caught here.
TEST_F(MapFileTest, MissingReferencesRefuseTheLoad)
{
    const std::string car = R"(<sources><source name="Car" type="tCar" /></sources>)";
    struct Case {
        std::string children;
        Errors messages;
    };
    const Case cases[] = {
        {R"(<assignment to="velocity" from="Ghost.speed" />)",
         {"Unknown <source> 'Ghost' in <assignment> 'velocity'"}},
        {R"~(<assignment to="alive" function="received(Ghost)" />)~",
         {"Unknown <source> 'Ghost' in <assignment> 'alive'"}},
        {R"(<assignment to="velocity" from="Ghost.speed" transformation="none" />)",
         {"Unknown <transformation> 'none' in <assignment> 'velocity'",
          "Unknown <source> 'Ghost' in <assignment> 'velocity'"}},
        {R"(<trigger type="signal" variable="Ghost" />)",
         {"Trigger references unknown <source> 'Ghost'"}},
        {R"(<trigger type="data" variable="Ghost.speed" operator="equal" value="1" />)",
         {"Assignment references unknown <source> 'Ghost'"}},
    };
    for (const auto& c : cases) {
        const tessil::xml::DOM dom = parse(withNewTarget(car, c.children));
        for (const int flags : {replace_flag, merge_flag}) {
            MapConfiguration config = loadRich();
            const std::string before = contentOf(config);
            EXPECT_EQ(config.loadFromDOM(dom, flags).getErrorCode(), codes::ERR_FAILED)
                << c.children;
            // When both are unknown, the transformation is reported before the source.
            EXPECT_EQ(config.getErrorList(), c.messages) << c.children;
            EXPECT_EQ(contentOf(config), before) << c.children;

            // The strict and unchecked variants refuse the same texts, so the reference check runs
            // even when the description check is skipped.
            EXPECT_EQ(config.loadFromDOMStrict(dom, flags).getErrorCode(), codes::ERR_FAILED);
            EXPECT_EQ(config.loadFromDOMWithoutDDLCheck(dom, flags).getErrorCode(),
                      codes::ERR_FAILED);
            EXPECT_EQ(contentOf(config), before) << c.children;
        }
    }
}

/// A file's transformation names are taken as written, blanks at either end
/// included, and written back so. An assignment reads the name it refers to
/// trimmed, so none can name such a transformation: a file whose assignment
/// tries is refused as for any unknown name.
TEST_F(MapFileTest, TransformationNamesWithBlanksAreReadAsWritten)
{
    const std::string transformations = R"(<transformations><polynomial name=" a " b="2" /></transformations>)";
    MapConfiguration config = loadRich();
    ASSERT_EQ(config.loadFromDOM(parse(mapping(transformations)), replace_flag).getErrorCode(), 0);
    EXPECT_EQ(transformationNames(config), Errors{" a "});
    tessil::xml::DOM dom;
    ASSERT_TRUE(config.writeToDOM(dom));
    // The name is written back with its blanks.
    EXPECT_NE(dom.toString().find(R"(<polynomial name=" a " b="2" />)"), std::string::npos) << dom.toString();

    // This file declares " a " itself and still fails, since the assignment asks for "a".
    const std::string named = mapping(R"(<sources><source name="Car" type="tCar" /></sources>)"
                                      R"(<targets><target name="New" type="tOut">)"
                                      R"(<assignment to="velocity" from="Car.speed" transformation=" a " />)"
                                      R"(</target></targets>)" +
                                      transformations);
    const std::string before = contentOf(config);
    EXPECT_EQ(config.loadFromDOM(parse(named), replace_flag).getErrorCode(), codes::ERR_FAILED);
    EXPECT_EQ(config.getErrorList(), Errors{"Unknown <transformation> 'a' in <assignment> 'velocity'"});
    EXPECT_EQ(contentOf(config), before);
}

// With a type the description lacks, the strict load refuses and keeps the document. The normal
// load returns ERR_INVALID_TYPE yet takes the content over, marking the target invalid and the
// document checked but inconsistent. The unchecked load returns 0 and does not check at all.
TEST_F(MapFileTest, MissingTypesAreTakenOverOnlyByTheNormalLoad)
{
    const std::string car = R"(<sources><source name="Car" type="tCar" /></sources>)";
    const std::string velocity = R"(<assignment to="velocity" from="Car.speed" />)";
    const tessil::xml::DOM dom = parse(withNewTarget(car, velocity));
    const tessil::xml::DOM missing = parse(withNewTarget(car, velocity, "tMissing"));

    MapConfiguration config = loadRich();
    const std::string before = contentOf(config);
    EXPECT_EQ(config.loadFromDOMStrict(missing, replace_flag).getErrorCode(),
              codes::ERR_INVALID_TYPE);
    EXPECT_EQ(config.getErrorList(), Errors{"Unknown type 'tMissing'"});
    EXPECT_EQ(contentOf(config), before);

    EXPECT_EQ(config.loadFromDOM(missing, replace_flag).getErrorCode(), codes::ERR_INVALID_TYPE);
    EXPECT_EQ(config.getErrorList(), Errors{"Unknown type 'tMissing'"});
    // The replace flag dropped the rich sample's targets; only New is left.
    ASSERT_EQ(targetNames(config), (std::vector<std::string>{"New"}));
    EXPECT_FALSE(config.getTargetList()[0].isValid());
    // Car's type tCar is known, so the source stays valid while the target does not.
    EXPECT_TRUE(config.getSourceList()[0].isValid());
    EXPECT_TRUE(config.isConsistencyChecked());
    EXPECT_FALSE(config.isConsistent());

    MapConfiguration unchecked = loadRich();
    EXPECT_EQ(unchecked.loadFromDOMWithoutDDLCheck(missing, replace_flag).getErrorCode(), 0);
    EXPECT_EQ(targetNames(unchecked), (std::vector<std::string>{"New"}));
    EXPECT_FALSE(unchecked.isConsistencyChecked());

    // The same file with a known type is taken over by every variant.
    MapConfiguration strict = loadRich();
    EXPECT_EQ(strict.loadFromDOMStrict(dom, replace_flag).getErrorCode(), 0);
    EXPECT_EQ(targetNames(strict), (std::vector<std::string>{"New"}));
    EXPECT_TRUE(strict.isConsistent());
}

// Merging.

TEST_F(MapFileTest, MergeAddsNewItemsAfterTheOldOnes)
{
    // Items equal to ones already held, such as Car, Pos and scale, are not added again, and new
    // ones follow the old ones in their lists. The merged file's header, with another author, is
    // ignored.
    MapConfiguration config = loadRich();
    const std::string header_author = config.getHeader().getAuthor();
    const tessil::xml::DOM extra = parse(
        "<mapping><header><language_version>1.0</language_version><author>other</author>"
        "<date_creation /><date_change /><description /></header>"
        R"(<sources><source name="Car" type="tCar" /><source name="Extra" type="tVec" /></sources>)"
        R"(<targets><target name="Pos" type="tVec"><assignment to="x" from="Car.pos.x" />)"
        R"(<assignment to="y" from="Car.wheels[2]" />)"
        R"(<trigger type="periodic" period="1001" unit="us" /></target>)"
        R"(<target name="Copy" type="tVec"><assignment to="x" from="Extra.x" /></target></targets>)"
        R"(<transformations><polynomial name="scale" b="3.6" d="1e-7" />)"
        R"(<polynomial name="twice" b="2" /></transformations>)"
        "</mapping>");
    EXPECT_EQ(config.loadFromDOM(extra, merge_flag).getErrorCode(), 0);
    EXPECT_EQ(config.getErrorList(), Errors{});
    EXPECT_EQ(sourceNames(config), (std::vector<std::string>{"Car", "Aux", "Extra"}));
    EXPECT_EQ(targetNames(config), (std::vector<std::string>{"Out", "Pos", "Copy"}));
    EXPECT_EQ(transformationNames(config), (std::vector<std::string>{"scale", "gears", "twice"}));
    EXPECT_EQ(config.getHeader().getAuthor(), header_author);
    for (const auto* transformation : config.getTransformationList()) {
        EXPECT_TRUE(transformation->isValid()) << transformation->getName();
    }
}

// The merged target refers to Car without declaring it. Renaming Car afterwards must reach that
// target's assignment and trigger, so the rename updates the merged items too.
TEST_F(MapFileTest, MergedTargetsFollowARenamedSource)
{
    // The merged file uses a source that only the document declares.
    MapConfiguration config = loadRich();
    ASSERT_EQ(config.loadFromDOM(parse(mapping(R"(<targets><target name="New" type="tVec">)"
                                               R"(<assignment to="x" from="Car.speed" />)"
                                               R"(<trigger type="signal" variable="Car" />)"
                                               R"(</target></targets>)")),
                                 merge_flag)
                  .getErrorCode(),
              0);
    // getReferencedSources gathers the sources of both the assignment and the trigger, here just
    // Car.
    EXPECT_EQ(config.getTarget("New")->getReferencedSources(), (std::set<std::string>{"Car"}));

    ASSERT_EQ(config.getSource("Car")->setName("Auto").getErrorCode(), 0);
    const auto* merged = config.getTarget("New");
    EXPECT_EQ(merged->getAssignmentList()[0].getSource(), "Auto");
    EXPECT_EQ(merged->getTriggerList()[0]->getSourceDependency(), "Auto");
}

// Merging the same sample, once from the file and once from a loaded configuration through merge,
// adds nothing and leaves the written form unchanged.
TEST_F(MapFileTest, MergingAnEqualDocumentAddsNothing)
{
    MapConfiguration config = loadRich();
    const std::string before = contentOf(config);
    EXPECT_EQ(config.loadFromFile(dataPath("rich.map"), merge_flag).getErrorCode(), 0);
    EXPECT_EQ(config.getErrorList(), Errors{});
    EXPECT_EQ(contentOf(config), before);

    const MapConfiguration same = loadRich();
    EXPECT_EQ(config.merge(same).getErrorCode(), 0);
    EXPECT_EQ(contentOf(config), before);
}

// An item named like an existing one but defined differently is refused. Through loadFromDOM this
// gives ERR_FAILED and only the conflict message; through merge it gives ERR_INVALID_ARG with the
// message added at the end. Either way the document stays as it was. A transformation of another
// kind under the same name also conflicts.
TEST_F(MapFileTest, ConflictingMergesAreRefused)
{
    struct Case {
        std::string sections;
        std::string message;
    };
    const Case cases[] = {
        {R"(<sources><source name="Car" type="tVec" /></sources>)",
         "Trying to merge conflicting source definition for 'Car'"},
        {R"(<sources><source name="Car" type="tCar" /></sources>)"
         R"(<targets><target name="Pos" type="tVec"><assignment to="x" from="Car.speed" />)"
         R"(</target></targets>)",
         "Trying to merge conflicting target definition for 'Pos'"},
        {R"(<transformations><polynomial name="scale" b="3.7" /></transformations>)",
         "Trying to merge conflicting transformation definition for 'scale'"},
        {R"(<transformations><enum_table name="scale" from="tGear" to="tLight" default="off" />)"
         R"(</transformations>)",
         "Trying to merge conflicting transformation definition for 'scale'"},
    };
    for (const auto& c : cases) {
        const tessil::xml::DOM dom = parse(mapping(c.sections));
        MapConfiguration config = loadRich();
        const std::string before = contentOf(config);
        EXPECT_EQ(config.loadFromDOM(dom, merge_flag).getErrorCode(), codes::ERR_FAILED)
            << c.sections;
        EXPECT_EQ(config.getErrorList(), Errors{c.message}) << c.sections;
        EXPECT_EQ(contentOf(config), before) << c.sections;

        MapConfiguration other(richDescription());
        // Loaded without the description check, so the other configuration holds the conflicting
        // items whatever their types.
        ASSERT_EQ(other.loadFromDOMWithoutDDLCheck(dom, replace_flag).getErrorCode(), 0);
        EXPECT_EQ(config.merge(other).getErrorCode(), codes::ERR_INVALID_ARG);
        EXPECT_EQ(config.getErrorList().back(), c.message);
        EXPECT_EQ(contentOf(config), before) << c.sections;
    }
}

TEST_F(MapFileTest, MergeRefusesASourceNamedLikeATarget)
{
    MapConfiguration config = loadRich();
    const std::string before = contentOf(config);
    MapConfiguration other(richDescription());
    ASSERT_EQ(other.loadFromDOMWithoutDDLCheck(
                       parse(mapping(R"(<sources><source name="Out" type="tVec" /></sources>)")),
                       replace_flag)
                  .getErrorCode(),
              0);
    // merge appends to the error list rather than starting a new one, so "earlier" must remain.
    config.appendError("earlier");
    EXPECT_EQ(config.merge(other).getErrorCode(), codes::ERR_INVALID_ARG);
    // The insertion's own message went with the discarded working copy.
    EXPECT_EQ(config.getErrorList(), Errors{"earlier"});
    EXPECT_EQ(contentOf(config), before);
}

// Saving.

TEST_F(MapFileTest, RefusedSavesWriteNothing)
{
    // A document read without its checks can hold what the writer refuses.
    struct Case {
        std::string xml;
        int code;
        Errors messages;
    };
    // The cases are an assignment to an unknown source and a target of unknown type. readFromDOM
    // accepts both since it checks neither, and writeToFile then refuses with the code given here.
    const Case cases[] = {
        {withNewTarget("", R"(<assignment to="velocity" from="Ghost.speed" />)"),
         codes::ERR_INVALID_ARG,
         {"Unknown <source> 'Ghost' in <assignment> 'velocity'"}},
        {withNewTarget("", "", "tMissing"), codes::ERR_INVALID_TYPE, {"Unknown type 'tMissing'"}},
    };
    for (const auto& c : cases) {
        MapConfiguration config(richDescription());
        // The result is ignored: what matters is the content the reader left in the configuration.
        MapConfiguration::readFromDOM(parse(c.xml), config);
        const auto fresh = m_folder / "fresh.map";
        // A refused save creates no file and leaves an existing one as it was.
        EXPECT_EQ(config.writeToFile(fresh.string()).getErrorCode(), c.code);
        EXPECT_EQ(config.getErrorList(), c.messages);
        EXPECT_FALSE(fs::exists(fresh));

        const auto old = m_folder / "old.map";
        writeFile(old, "old content");
        EXPECT_EQ(config.writeToFile(old.string()).getErrorCode(), c.code);
        EXPECT_EQ(readFile(old), "old content");
    }
}

TEST_F(MapFileTest, FailedSavesKeepTheOldFile)
{
    MapConfiguration config = loadRich();
    const auto missing_folder = m_folder / "missing" / "x.map";
    // A folder that does not exist gives ERR_INVALID_FILE with the save message, and nothing is
    // created there.
    EXPECT_EQ(config.writeToFile(missing_folder.string()).getErrorCode(), codes::ERR_INVALID_FILE);
    EXPECT_EQ(config.getErrorList().back(), "Failed to save dom to file");
    EXPECT_FALSE(fs::exists(missing_folder));

    // A path naming a folder is refused the same way, and the folder survives.
    EXPECT_EQ(config.writeToFile(m_folder.string()).getErrorCode(), codes::ERR_INVALID_FILE);
    EXPECT_TRUE(fs::is_directory(m_folder));

    // A write that fails halfway (the file size limit stops it, whoever runs
    // the test) must not touch the old file.
    const auto old = m_folder / "old.map";
    writeFile(old, "old content");
    struct rlimit saved {};
    // The current limits are kept so they can be restored right after the write.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Exceeding the file size limit raises SIGXFSZ, which by default ends the process. Ignoring it
    // lets the write fail with an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tiny = saved;
    // Only the soft limit is lowered, which any user may do; the hard limit stays as it was.
    tiny.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const auto result = config.writeToFile(old.string());
    // Limit and handler are restored before any expectation, so a failing check cannot leave them
    // changed for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(result.getErrorCode(), codes::ERR_INVALID_FILE);
    EXPECT_EQ(config.getErrorList().back(), "Failed to save dom to file");
    EXPECT_EQ(readFile(old), "old content");
    // Only old.map is left in the folder: the failed save leaves no other file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), {}), 1);
}

} // namespace
