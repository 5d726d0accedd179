/*
 * Tests brantor::Settings and the command template helpers. Settings hold flat keys such as
 * "castxml_args"; a save splits them at underscores into nested JSON objects, and a load flattens
 * nested objects back into such keys. Each test writes or loads files in a temporary folder and
 * compares the key-to-value maps built by values(). An unreadable or refused file leaves every
 * default in place and records why in getLoadProblem. A save over such a file first keeps a
 * ".broken" copy and reports it through getKeptCopy. The CommandTemplateTest cases cover
 * single-pass placeholder filling and the splitting of a template into arguments.
 */
#include "core_test_support.h"

#include <quessa/library/brantor/command_template.h>
#include <quessa/library/brantor/settings.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace core_test;
using brantor::Settings;

// This is the exact text a save writes for fresh settings: keys grouped by the part before the
// underscore, members in name order, four spaces per level and a closing newline. Every value is
// written empty, and the test below shows that loading it gives back all defaults, so an empty
// value stands for the default.
const char* const fresh_file =
    "{\n"
    "    \"brantor\": {\n"
    "        \"args\": \"\",\n"
    "        \"executable\": \"\"\n"
    "    },\n"
    "    \"castxml\": {\n"
    "        \"args\": \"\",\n"
    "        \"executable\": \"\"\n"
    "    },\n"
    "    \"compiler\": {\n"
    "        \"executable\": \"\",\n"
    "        \"host\": \"\",\n"
    "        \"includedirs\": \"\"\n"
    "    }\n"
    "}\n";

// Keeps only each entry's value and drops labels and other fields, so two Settings compare with
// EXPECT_EQ by their values alone.
std::map<std::string, std::string> values(const Settings& settings)
{
    std::map<std::string, std::string> result;
    for (const auto& entry : settings.getSettings()) {
        result[entry.first] = entry.second.value;
    }
    return result;
}

class SettingsTest : public TempFolderTest {
};

// Lists only the direct entries of folder, without recursing; the tests use it to show that a save
// leaves no stray files behind.
std::set<std::string> filesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST_F(SettingsTest, FreshSaveWritesEveryEntryEmpty)
{
    Settings().save("quessa.settings");
    EXPECT_EQ(readFile("quessa.settings"), fresh_file);

    Settings loaded;
    loaded.load("quessa.settings");
    // Empty values read back as the defaults, so the reloaded object matches a fresh one.
    EXPECT_EQ(values(loaded), values(Settings()));
}

TEST_F(SettingsTest, ValuesGoIntoNestedMembersAndComeBack)
{
    Settings settings;
    // The embedded quotes must come out JSON-escaped in the file and unescaped after a reload.
    settings.setValue("castxml_args", "-x \"quoted\" $HEADER_FILE_PATH$");
    settings.setValue("compiler_includedirs", "\"/a\";\"/b\"");
    // A key with two underscores splits at each of them, which gives three levels: extra, deep,
    // key.
    settings.setValue("extra_deep_key", "kept");
    settings.save("quessa.settings");
    const std::string text = readFile("quessa.settings");
    // In the file this reads "args": "-x \"quoted\" ...": each quote is written as backslash plus
    // quote.
    EXPECT_NE(text.find("\"args\": \"-x \\\"quoted\\\" $HEADER_FILE_PATH$\""), std::string::npos) << text;
    // The search also fixes the indentation: four more spaces for each level of nesting.
    EXPECT_NE(text.find("\"extra\": {\n        \"deep\": {\n            \"key\": \"kept\""), std::string::npos) << text;

    Settings loaded;
    loaded.load("quessa.settings");
    EXPECT_EQ(values(loaded), values(settings));
    EXPECT_EQ(loaded.getRawValue("extra_deep_key"), "kept");
}

TEST_F(SettingsTest, LoadReadsTopLevelAndNestedKeysAndSkipsOtherTypes)
{
    // Each case lists only the entries that differ from the defaults. Unknown groups are still
    // read as flat keys, for example unknown_key. Values that are not strings are skipped. Words
    // after the first object are ignored. Input that is not an object, or is broken, leaves every
    // default in place.
    const struct Case {
        const char* json;
        std::map<std::string, std::string> expected;  // the values that differ from a fresh object
    } cases[] = {
        {R"({"castxml": {"args": "nested"}})", {{"castxml_args", "nested"}}},
        {R"({"castxml_args": "flat"})", {{"castxml_args", "flat"}}},
        // Members are read in name order: "castxml" before "castxml_args".
        {R"({"castxml_args": "flat", "castxml": {"args": "nested"}})", {{"castxml_args", "flat"}}},
        {R"({"unknown": {"key": "v"}, "compiler": {"host": "h"}})", {{"compiler_host", "h"}, {"unknown_key", "v"}}},
        {R"({"castxml": {"args": 5, "executable": "/x"}, "compiler": ["a"], "brantor": {"args": null, "executable": true}})",
         {{"castxml_executable", "/x"}}},
        {R"({"brantor": {"args": "first"}} trailing words)", {{"brantor_args", "first"}}},
        {R"("just a string")", {}},
        {"word", {}},
        {"", {}},
        {R"({"castxml": {"args": "unterminated)", {}},
    };
    for (const Case& c : cases) {
        writeFile("quessa.settings", c.json);
        Settings settings;
        settings.load("quessa.settings");
        // The expected map is built by laying each case's differences over a fresh object's
        // values.
        std::map<std::string, std::string> expected = values(Settings());
        for (const auto& value : c.expected) {
            expected[value.first] = value.second;
        }
        EXPECT_EQ(values(settings), expected) << c.json;
    }
    // A missing file, a folder and a FIFO all leave the defaults. The FIFO has no writer, so a
    // plain open for reading would hang this test; load has to turn away a file that is not
    // regular before it reads it.
    Settings settings;
    settings.load("missing.settings");
    settings.load(m_folder.string());
    ASSERT_EQ(::mkfifo(inFolder("fifo").c_str(), 0600), 0);
    settings.load(inFolder("fifo"));  // returns at once
    EXPECT_EQ(values(settings), values(Settings()));
}

/// A settings file whose string member "value" sits in `levels` levels of
/// objects (the document is the first; the others are named "a"), followed
/// by a member that sets castxml_args.
std::string nestedObjects(size_t levels)
{
    std::string text = "{";
    for (size_t level = 1; level < levels; ++level) {
        text += "\"a\": {";
    }
    // Worked example for levels 3: the text becomes {"a": {"a": {"value": "deep"}},
    // "castxml_args": "set"}. The value sits in three objects, the document and two objects named
    // "a".
    text += "\"value\": \"deep\"" + std::string(levels - 1, '}');
    return text + ", \"castxml_args\": \"set\"}";
}

/// A settings file with one member whose name has `parts` parts ("p_p_..."),
/// which a save nests as deep, and a member that sets castxml_args.
std::string longName(size_t parts)
{
    std::string name = "p";
    for (size_t part = 1; part < parts; ++part) {
        name += "_p";
    }
    // Worked example for parts 3: {"p_p_p": "v", "castxml_args": "set"}.
    return "{\"" + name + "\": \"v\", \"castxml_args\": \"set\"}";
}

TEST_F(SettingsTest, NestingDeeperThan64LevelsOrLongKeysKeepTheDefaults)
{
    // The read field says whether castxml_args takes the file's "set". When it is false, every
    // entry must keep its default, so one limit broken anywhere refuses the whole file. The array
    // cases put 63 brackets inside the document object, which makes 64 levels. In the key cases,
    // 251 'k's plus "_last" flatten to 256 bytes, and 252 'k's flatten to 257.
    const struct Case {
        std::string label;
        std::string json;
        bool read;
    } cases[] = {
        {"64 levels", nestedObjects(64), true},
        {"65 levels", nestedObjects(65), false},
        // 140 KB: the whole file is refused and nothing overflows
        {"20,000 levels", nestedObjects(20000), false},
        // arrays hold no settings, but they nest all the same
        {"arrays, 64 levels", "{\"castxml_args\": \"set\", \"x\": " + std::string(63, '[') + std::string(63, ']') + "}",
         true},
        {"arrays, 20,000 levels",
         "{\"castxml_args\": \"set\", \"x\": " + std::string(19999, '[') + std::string(19999, ']') + "}", false},
        {"name of 64 parts", longName(64), true},
        {"name of 65 parts", longName(65), false},
        {"name of 20,000 parts", longName(20000), false},
        // keys of at most 256 bytes: every member below a chain of long
        // names would otherwise hold a copy of them all
        {"key of 256 bytes", "{\"castxml_args\": \"set\", \"" + std::string(251, 'k') + "\": {\"last\": \"v\"}}",
         true},
        {"key of 257 bytes", "{\"castxml_args\": \"set\", \"" + std::string(252, 'k') + "\": {\"last\": \"v\"}}",
         false},
    };
    for (const Case& c : cases) {
        writeFile("quessa.settings", c.json);
        Settings settings;
        settings.load("quessa.settings");
        // A refused file leaves castxml_args at the default a fresh object reports.
        EXPECT_EQ(settings.getRawValue("castxml_args"), c.read ? "set" : Settings().getRawValue("castxml_args"))
            << c.label;
        if (!c.read) {
            EXPECT_EQ(values(settings), values(Settings())) << c.label;
            continue;
        }
        // What was read saves and reads back the same.
        settings.save("again.settings");
        Settings again;
        again.load("again.settings");
        EXPECT_EQ(values(again), values(settings)) << c.label;
    }
}

TEST_F(SettingsTest, UnusableFileSaysWhy)
{
    // Only parse errors are compared by prefix, because the parser's own message follows the
    // position. Every other problem is compared whole. The truncated keys in the messages show 40
    // characters followed by "...".
    const struct Case {
        std::string label;
        std::string json;
        std::string problem;  // "" : read, or nothing to read
    } cases[] = {
        {"settings", R"({"castxml": {"args": "a"}})", ""},
        {"empty", "", ""},
        // The parser's own words, from where it stopped.
        {"a word", "word", "parse error at line 1, column 1: "},
        {"unterminated", R"({"castxml": {"args": "a)", "parse error at line 1, column 24: "},
        {"only blanks", "  \n", "parse error at line 2, column 1: "},
        {"no object", R"(["castxml"])", "it holds no JSON object"},
        {"20,000 levels", nestedObjects(20000), "objects and arrays are nested deeper than 64 levels"},
        {"key of 100,000 characters", "{\"" + std::string(100000, 'k') + "\": \"v\"}",
         "the key '" + std::string(40, 'k') + "...' is longer than 256 characters"},
        {"name of 65 parts", longName(65), "the key 'p_p_p_p_p_p_p_p_p_p_p_p_p_p_p_p_p_p_p_p_...' has more than 64 parts"},
    };
    for (const Case& c : cases) {
        writeFile("quessa.settings", c.json);
        Settings settings;
        settings.load("quessa.settings");
        // rfind with position 0 matches only at the start, which makes it a starts-with test.
        if (c.problem.rfind("parse error", 0) == 0) {
            EXPECT_EQ(settings.getLoadProblem().rfind(c.problem, 0), 0u) << c.label << ": " << settings.getLoadProblem();
            // Some parser text must follow the line and column.
            EXPECT_GT(settings.getLoadProblem().size(), c.problem.size()) << c.label;
            // The exception's internal tag must not leak into the message shown.
            EXPECT_EQ(settings.getLoadProblem().find("json.exception"), std::string::npos) << c.label;
        } else {
            EXPECT_EQ(settings.getLoadProblem(), c.problem) << c.label;
        }
    }

    // A missing file is not a problem; a folder is; a later load that reads its file clears the
    // earlier problem.
    Settings settings;
    settings.load("missing.settings");
    EXPECT_EQ(settings.getLoadProblem(), "");
    settings.load(m_folder.string());
    EXPECT_EQ(settings.getLoadProblem(), "it is not a regular file");
    // A later load that reads its file has nothing to say.
    writeFile("quessa.settings", "{}");
    settings.load("quessa.settings");
    EXPECT_EQ(settings.getLoadProblem(), "");
}

TEST_F(SettingsTest, UnusableFileIsKeptBeforeASaveWritesOverIt)
{
    // The trailing comma leaves the object unfinished, so the load refuses it and keeps the
    // defaults.
    const std::string broken = "{\"castxml\": {\"executable\": \"/opt/my castxml\"},";
    writeFile("quessa.settings", broken);
    Settings settings;
    settings.load("quessa.settings");
    settings.setValue("compiler_host", "gnu");
    // Another file is no reason to keep a copy.
    settings.save("other.settings");
    EXPECT_EQ(settings.getKeptCopy(), "");
    EXPECT_FALSE(fs::exists("other.settings.broken"));

    // Saving over the unusable file first copies it to the path plus ".broken", and getKeptCopy
    // names that copy.
    settings.save("quessa.settings");
    EXPECT_EQ(settings.getKeptCopy(), "quessa.settings.broken");
    EXPECT_EQ(readFile("quessa.settings.broken"), broken);
    Settings again;
    again.load("quessa.settings");
    EXPECT_EQ(again.getLoadProblem(), "");
    EXPECT_EQ(again.getRawValue("compiler_host"), "gnu");

    // A second save of the same settings writes over its own good file: the
    // copy stays the user's.
    settings.save("quessa.settings");
    EXPECT_EQ(settings.getKeptCopy(), "");
    EXPECT_EQ(readFile("quessa.settings.broken"), broken);

    // One copy: the next unusable file replaces it.
    writeFile("quessa.settings", "[1]");
    Settings next;
    next.load("quessa.settings");
    next.save("quessa.settings");
    EXPECT_EQ(readFile("quessa.settings.broken"), "[1]");
    // The new file holds only defaults, because nothing was read from "[1]".
    EXPECT_EQ(readFile("quessa.settings"), fresh_file);
    // Only the three named files remain, so neither save leaves temporary files in the folder.
    EXPECT_EQ(filesIn(m_folder), (std::set<std::string>{"other.settings", "quessa.settings",
                                                         "quessa.settings.broken"}));
}

TEST_F(SettingsTest, ReadableFileIsNotCopied)
{
    // A readable file is overwritten directly, with no ".broken" copy.
    writeFile("quessa.settings", fresh_file);
    Settings settings;
    settings.load("quessa.settings");
    settings.setValue("compiler_host", "gnu");
    settings.save("quessa.settings");
    EXPECT_EQ(settings.getKeptCopy(), "");
    EXPECT_FALSE(fs::exists("quessa.settings.broken"));
}

TEST_F(SettingsTest, UnusableFileThatCannotBeCopiedIsNotWrittenOver)
{
    // The copy's place is taken by a folder: the user's file stays as it is.
    writeFile("quessa.settings", "{ broken");
    fs::create_directories("quessa.settings.broken/inside");
    Settings settings;
    settings.load("quessa.settings");
    settings.setValue("compiler_host", "gnu");
    settings.save("quessa.settings");
    EXPECT_EQ(readFile("quessa.settings"), "{ broken");
    EXPECT_TRUE(fs::is_directory("quessa.settings.broken/inside"));
    EXPECT_EQ(settings.getKeptCopy(), "");

    // A folder in the place of the settings file: nothing to copy or save.
    fs::remove_all("quessa.settings.broken");
    fs::remove("quessa.settings");
    // With a folder where the file should be, the save neither replaces it nor makes a copy.
    fs::create_directory("quessa.settings");
    settings.load("quessa.settings");
    EXPECT_EQ(settings.getLoadProblem(), "it is not a regular file");
    settings.save("quessa.settings");
    EXPECT_TRUE(fs::is_directory("quessa.settings"));
    EXPECT_FALSE(fs::exists("quessa.settings.broken"));
    EXPECT_EQ(settings.getKeptCopy(), "");
}

TEST_F(SettingsTest, KeysThatCannotBothBeNestedStillSaveAValidFile)
{
    Settings settings;
    // The plain value "castxml" clashes with the "castxml" object that castxml_args and
    // castxml_executable need. The saved file must still hold the object and read back.
    settings.setValue("castxml", "shadowed");
    // The byte 0xff is not valid UTF-8. Only the leading "bad " is checked after the reload,
    // because the invalid byte need not come back unchanged.
    settings.setValue("brantor_args", std::string("bad \xff utf-8"));
    settings.save("quessa.settings");
    Settings loaded;
    loaded.load("quessa.settings");
    EXPECT_EQ(loaded.getRawValue("castxml_executable"), "/usr/bin/castxml");
    EXPECT_EQ(loaded.getRawValue("brantor_args").rfind("bad ", 0), 0u);
    EXPECT_NE(readFile("quessa.settings").find("\"castxml\": {"), std::string::npos);
}

TEST_F(SettingsTest, SaveIntoAMissingFolderChangesNothing)
{
    // A save does not create missing folders.
    Settings().save(inFolder("missing/quessa.settings"));
    EXPECT_FALSE(fs::exists(inFolder("missing")));
}

TEST_F(SettingsTest, DefaultsLabelsAndEmptyValues)
{
    Settings settings;
    EXPECT_EQ(settings.getRawValue("castxml_executable"), "/usr/bin/castxml");
    EXPECT_EQ(settings.getRawValue("compiler_host"), "gnu");
    EXPECT_EQ(settings.getRawValue("compiler_executable"), "/usr/bin/c++");
    EXPECT_EQ(settings.getRawValue("compiler_includedirs"), "");
    EXPECT_EQ(settings.getRawValue("brantor_executable"), "brantor");
    EXPECT_EQ(settings.getRawValue("brantor_args"),
              " from_xml -x $CASTXML_FILE_PATH$ -d $DESCRIPTION_FILE_PATH$ -s $HEADER_FILE_PATH$");
    EXPECT_NE(settings.getRawValue("castxml_args").find("-std=c++17 -fsized-deallocation"), std::string::npos);
    EXPECT_EQ(settings.getSettings().at("castxml_args").label, "CastXML arguments call");
    // An unknown key reads as empty and does not count as a path.
    EXPECT_EQ(settings.getRawValue("nothing"), "");
    EXPECT_FALSE(settings.isPath("nothing"));

    settings.setValue("compiler_host", "other");
    EXPECT_EQ(settings.getRawValue("compiler_host"), "other");
    // Setting an empty value makes the entry report its default again.
    settings.setValue("compiler_host", "");
    EXPECT_EQ(settings.getRawValue("compiler_host"), "gnu");
}

TEST_F(SettingsTest, PlaceholdersAreFilledOnce)
{
    Settings settings;
    const std::string raw = settings.getRawValue("castxml_args");
    // Without a map of names, getValue returns the raw text unchanged.
    EXPECT_EQ(settings.getValue("castxml_args"), raw);
    const std::string filled = settings.getValue("castxml_args", {{"COMPILER_HOST", "h"},
                                                                  {"COMPILER_EXECUTABLE", "c"},
                                                                  {"CASTXML_FILE_PATH", "o"},
                                                                  {"INCLUDE_DIRS", "i"},
                                                                  {"HEADER_FILE_PATH", "f"}});
    // These five names cover every placeholder in the default castxml_args, so none is left.
    EXPECT_EQ(filled.find('$'), std::string::npos) << filled;
    // What a value puts in is not filled again, whatever the names' order.
    settings.setValue("other", "$A$");
    // Filling is a single pass: "$A$" becomes "$B$", and that inserted text is not scanned again,
    // whatever order the names come in.
    EXPECT_EQ(settings.getValue("other", {{"A", "$B$"}, {"B", "b"}}), "$B$");
    EXPECT_EQ(settings.getValue("other", {{"B", "$A$"}, {"A", "x"}}), "x");
}

// fillPlaceholders replaces $NAME$ only for known names and never rescans what it inserts. In
// "$UNKNOWN$HEADER_FILE_PATH$" the unknown name is left as written, and its closing '$' then opens
// the next placeholder, which gives "$UNKNOWN/n3/k.h". A lone '$' with no closing mark stays as it
// is.
TEST(CommandTemplateTest, ValuesArePutInAsTheyStand)
{
    const std::map<std::string, std::string> values = {{"CASTXML_FILE_PATH", "/n3/a$HEADER_FILE_PATH$.castxml-1.xml"},
                                                       {"COMPILER_HOST", "gnu"},
                                                       {"DESCRIPTION_FILE_PATH", "/n3/x$COMPILER_HOST$.description"},
                                                       {"HEADER_FILE_PATH", "/n3/k.h"}};
    const struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"-o $CASTXML_FILE_PATH$ $HEADER_FILE_PATH$", "-o /n3/a$HEADER_FILE_PATH$.castxml-1.xml /n3/k.h"},
        {"-d $DESCRIPTION_FILE_PATH$ --cc-$COMPILER_HOST$", "-d /n3/x$COMPILER_HOST$.description --cc-gnu"},
        {"$$HEADER_FILE_PATH$$", "$/n3/k.h$"},
        {"$UNKNOWN$HEADER_FILE_PATH$", "$UNKNOWN/n3/k.h"},
        {"$UNKNOWN$ and $", "$UNKNOWN$ and $"},
        {"no placeholder", "no placeholder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brantor::fillPlaceholders(c.text, values), c.expected) << c.text;
    }
    // A path that holds a placeholder's text reaches the program as typed.
    EXPECT_EQ(brantor::fillCommandTemplate(" from_xml -x $CASTXML_FILE_PATH$ -d $DESCRIPTION_FILE_PATH$ -s "
                                           "$HEADER_FILE_PATH$",
                                           values, {}),
              (std::vector<std::string>{"from_xml", "-x", "/n3/a$HEADER_FILE_PATH$.castxml-1.xml", "-d",
                                        "/n3/x$COMPILER_HOST$.description", "-s", "/n3/k.h"}));
}

TEST_F(SettingsTest, PathEntriesAreMadeAbsoluteAgainstTheWorkingFolder)
{
    Settings settings;
    EXPECT_TRUE(settings.isPath("brantor_executable"));
    EXPECT_FALSE(settings.isPath("brantor_args"));
    // A relative path entry is joined to the working folder.
    EXPECT_EQ(settings.getValue("brantor_executable"), (fs::current_path() / "brantor").string());
    settings.setValue("brantor_executable", "tools/../bin/./brantor");
    // The joined path is normalized: "tools/../bin/./brantor" becomes the working folder plus
    // "bin/brantor".
    EXPECT_EQ(settings.getValue("brantor_executable"), (fs::current_path() / "bin/brantor").string());
    settings.setValue("brantor_executable", "/as//it/./stands");
    // An absolute path is returned as written, even when it is not normalized.
    EXPECT_EQ(settings.getValue("brantor_executable"), "/as//it/./stands");
    settings.setValue("brantor_args", "relative");
    EXPECT_EQ(settings.getValue("brantor_args"), "relative");
}

TEST_F(SettingsTest, Validity)
{
    Settings settings;
    // An empty list checks every entry, and the default include folders are empty.
    EXPECT_FALSE(settings.isValid({}));  // no include folders yet
    EXPECT_TRUE(settings.isValid({"compiler_host"}));
    EXPECT_FALSE(settings.isValid({"nothing"}));
    // An unknown key, or a path entry whose file does not exist, makes the list invalid.
    EXPECT_FALSE(settings.isValid({"brantor_executable"}));
    // With an executable file named brantor where the relative default resolves, the entry becomes
    // valid.
    writeFile("brantor", "", 0755);
    EXPECT_TRUE(settings.isValid({"brantor_executable"}));
    settings.setValue("compiler_includedirs", "\"/usr/include\"");
    settings.setValue("castxml_executable", "brantor");
    settings.setValue("compiler_executable", "brantor");
    EXPECT_TRUE(settings.isValid({}));
    EXPECT_FALSE(settings.isValid({"compiler_host", "nothing"}));
}

// Arguments are split first, honouring quotes, and filled afterwards, so a value with blanks or
// shell characters stays one argument. A list placeholder yields one argument per item, each
// preceded by the list's prefix when it has one. A literal "-I" just before the placeholder is
// absorbed: "-I $DIRS$" with "/a" and "/b c" gives -I /a -I /b c. An empty list drops that "-I"
// too. Inside quotes, each item becomes its own argument. Attached to other text, the items are
// joined with blanks into one argument. Empty quotes give an empty argument.
TEST(CommandTemplateTest, ArgumentsAreSplitBeforeTheyAreFilled)
{
    using brantor::fillCommandTemplate;
    using brantor::ListPlaceholder;
    using Arguments = std::vector<std::string>;
    const std::map<std::string, std::string> values = {{"OUT", "/a b/o;$(x).xml"}, {"HOST", "gnu"}};
    const struct Case {
        const char* text;
        std::map<std::string, ListPlaceholder> lists;
        Arguments expected;
    } cases[] = {
        {"-o \"$OUT$\" --cc-$HOST$", {}, {"-o", "/a b/o;$(x).xml", "--cc-gnu"}},
        {"-o $OUT$", {}, {"-o", "/a b/o;$(x).xml"}},
        {"-I $DIRS$ -x", {{"DIRS", {{"/a", "/b c"}, "-I"}}}, {"-I", "/a", "-I", "/b c", "-x"}},
        {"-I $DIRS$ -x", {{"DIRS", {{}, "-I"}}}, {"-x"}},
        {"$DIRS$", {{"DIRS", {{"/a"}, "-I"}}}, {"-I", "/a"}},
        {"-s \"$H$\"", {{"H", {{"a.h", "b c.h"}, ""}}}, {"-s", "a.h", "b c.h"}},
        {"-s x$H$", {{"H", {{"a.h", "b.h"}, ""}}}, {"-s", "xa.h b.h"}},
        {"$UNKNOWN$ \"\"", {}, {"$UNKNOWN$", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillCommandTemplate(c.text, values, c.lists), c.expected) << c.text;
    }
}

} // namespace
