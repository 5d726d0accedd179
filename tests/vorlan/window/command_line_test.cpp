/*
 * Checks the command-line module against exact expectations. ParseOptions turns a full argument
 * list (program name first) into a mapping path, description paths, the new, last-files and help
 * flags, and a validity result. ReadArgumentsBeforeQt turns raw argv bytes into strings, or
 * refuses them when Qt's own options appear. GetUsage and GetJsonResult are compared character for
 * character. Each data-driven check has a _data slot whose rows QTest runs one at a time.
 */
#include "command_line_test.h"

#include <command_line.h>

#include <QTest>

#include <vector>

using namespace vorlan::command_line;

void cCommandLineTest::ParseOptions_data()
{
    QTest::addColumn<QStringList>("lstArguments");
    QTest::addColumn<bool>("bValid");
    QTest::addColumn<bool>("bHelp");
    QTest::addColumn<QString>("strMapping");
    QTest::addColumn<QStringList>("lstDescriptions");
    QTest::addColumn<bool>("bNew");
    QTest::addColumn<bool>("bLastFiles");

    // Prepends the program name because ParseOptions skips the first entry. Description files
    // default to none and both flags to false, so most rows only name what differs.
    auto row = [](const char* strName, QStringList lstArgs, bool bValid, bool bHelp, QString strMap,
                  QStringList lstDdl = {}, bool bNew = false, bool bLast = false) {
        lstArgs.prepend("vorlan");
        QTest::newRow(strName) << lstArgs << bValid << bHelp << strMap << lstDdl << bNew << bLast;
    };
    row("no arguments", {}, true, false, "");
    row("bare file", {"a.map"}, true, false, "a.map");
    row("-m file", {"-m", "a.map"}, true, false, "a.map");
    row("long options", {"--mappingfile", "a.map", "--descriptionfile", "x.description", "--new",
                         "--lastfilestostdout"},
        true, false, "a.map", {"x.description"}, true, true);
    row("two -d and a bare file", {"-d", "one.description", "-d", "two.description", "a.map"}, true,
        false, "a.map", {"one.description", "two.description"});
    // A value that starts with a dash but is not a known option is still taken as the value.
    row("value beginning with dash", {"-d", "-x.description"}, true, false, "", {"-x.description"});
    // A second file makes the line invalid, yet the first one read stays as the mapping.
    row("two bare files", {"a.map", "b.map"}, false, false, "a.map");
    row("-m file then bare file", {"-m", "a.map", "b.map"}, false, false, "a.map");
    row("bare file then -m file", {"a.map", "-m", "b.map"}, false, false, "a.map");
    // A known option is never consumed as a value, so "-m -d" is invalid and no mapping is set.
    row("-m then -d", {"-m", "-d", "x"}, false, false, "");
    row("-d then -n", {"-d", "-n"}, false, false, "");
    row("-m then --lastfilestostdout", {"-m", "--lastfilestostdout"}, false, false, "");
    // A value missing at the very end is not an error; the mapping just stays empty.
    row("-m last", {"-m"}, true, false, "");
    row("bare file then -d last", {"a.map", "-d"}, true, false, "a.map");
    // Option names are case-sensitive: "-M" becomes the bare mapping file, and "a.map" then counts
    // as a second one.
    row("capital -M is a value", {"-M", "a.map"}, false, false, "-M");
    row("-h", {"-h"}, true, true, "");
    // Unlike "--lastfilestostdout" in the row below, a help option right after -m is honoured
    // rather than refused.
    row("--help after -m", {"-m", "--help"}, true, true, "");
    // After -h nothing more is read, so the two later files cause no error; "a.map", read before
    // it, is kept.
    row("-h stops reading", {"a.map", "-h", "b.map", "c.map"}, true, true, "a.map");
    // The error from the second file comes before -h is reached, so help stays false.
    row("two bare files before -h", {"a.map", "b.map", "-h"}, false, false, "a.map");
    row("-n alone", {"-n"}, true, false, "", {}, true);
    // An empty value is a value like any other.
    row("empty bare value then bare file", {"", "b.map"}, false, false, "");
    // The empty string given to -m already fills the mapping, so "b.map" is a second file.
    row("-m empty then bare file", {"-m", "", "b.map"}, false, false, "");
    row("empty bare value then -m file", {"", "-m", "b.map"}, false, false, "");
    row("-d empty", {"-d", ""}, true, false, "", {""});
}

void cCommandLineTest::ParseOptions()
{
    QFETCH(QStringList, lstArguments);
    // Every output starts stale or true, so each row proves the parser resets all of them itself,
    // even when the line is invalid.
    QString strMapping = "stale";
    QStringList lstDescriptions{"stale"};
    bool bNew = true;
    bool bLastFiles = true;
    bool bHelp = true;
    const bool bValid =
        vorlan::command_line::ParseOptions(lstArguments, strMapping, lstDescriptions, bNew, bLastFiles, bHelp);
    QTEST(bValid, "bValid");
    QTEST(bHelp, "bHelp");
    QTEST(strMapping, "strMapping");
    QTEST(lstDescriptions, "lstDescriptions");
    QTEST(bNew, "bNew");
    QTEST(bLastFiles, "bLastFiles");
}

// A readable row must come back as exactly its argv; an unreadable one as an empty list.
void cCommandLineTest::ReadArgumentsBeforeQt_data()
{
    QTest::addColumn<QByteArrayList>("lstArgv");
    QTest::addColumn<bool>("bReadable");

    // The program's own entries, whatever they look like.
    QTest::newRow("program name alone") << QByteArrayList{"vorlan"} << true;
    QTest::newRow("own options") << QByteArrayList{"vorlan", "-m", "a.map", "-d", "x", "-n", "--lastfilestostdout",
                                                   "--help"}
                                 << true;
    QTest::newRow("other dash entries are values")
        << QByteArrayList{"vorlan", "-x", "--", "-", "---platform", "-stylex", "-platform2"} << true;
    // Qt option names without a leading dash are plain values.
    QTest::newRow("option names without a dash") << QByteArrayList{"vorlan", "platform", "style=x"} << true;
    // The first entry is the program name and is never checked for options.
    QTest::newRow("program name that looks like an option") << QByteArrayList{"-style", "-h"} << true;
    QTest::newRow("bytes of any encoding") << QByteArrayList{"vorlan", "\xc3\xa4\xff.map"} << true;
    // Qt's own options, wherever they stand: only Qt knows what it takes.
    QTest::newRow("-platform") << QByteArrayList{"vorlan", "-platform", "offscreen", "--help"} << false;
    QTest::newRow("--platform") << QByteArrayList{"vorlan", "--help", "--platform", "offscreen"} << false;
    QTest::newRow("-style=") << QByteArrayList{"vorlan", "-style=fusion"} << false;
    QTest::newRow("--stylesheet=") << QByteArrayList{"vorlan", "a.map", "--stylesheet=a.qss"} << false;
    QTest::newRow("-qmljsdebugger=") << QByteArrayList{"vorlan", "-qmljsdebugger=port:1"} << false;
    QTest::newRow("flag") << QByteArrayList{"vorlan", "a.map", "-reverse", "b.map"} << false;
    // A Qt option is refused even when its value is missing.
    QTest::newRow("last, without its value") << QByteArrayList{"vorlan", "a.map", "-session"} << false;
    QTest::newRow("X11 option") << QByteArrayList{"vorlan", "-display", ":1", "-h"} << false;
    QTest::newRow("X11 window title") << QByteArrayList{"vorlan", "--title", "t"} << false;
}

void cCommandLineTest::ReadArgumentsBeforeQt()
{
    QFETCH(QByteArrayList, lstArgv);
    QFETCH(bool, bReadable);
    // Builds a null-terminated argv like the one main receives; argc excludes the terminator.
    std::vector<const char*> vecArgv;
    for (const QByteArray& strEntry : lstArgv) {
        vecArgv.push_back(strEntry.constData());
    }
    vecArgv.push_back(nullptr);

    QStringList lstArguments{"stale"};
    QCOMPARE(vorlan::command_line::ReadArgumentsBeforeQt(lstArgv.size(), vecArgv.data(), lstArguments), bReadable);
    QByteArrayList lstRead;
    for (const QString& strArgument : lstArguments) {
        // Converting back with toLatin1 only reproduces bytes such as 0xff if each byte became the
        // character with the same code.
        lstRead.append(strArgument.toLatin1());
    }
    // On refusal the list must be emptied, not left holding "stale".
    QCOMPARE(lstRead, bReadable ? lstArgv : QByteArrayList());
}

void cCommandLineTest::Usage()
{
    // The exact text matters, including the double space before "or" at the end of the first usage
    // line.
    const char* const strExpected =
        "Usage: vorlan <mapping_file> [--descriptionfile <description_file> [--descriptionfile "
        "<description_file>]]  or \n"
        "       vorlan [--mappingfile <mapping_file>] [--descriptionfile <description_file> "
        "[--descriptionfile <description_file>]] or\n"
        "       vorlan --help\n"
        "       --mappingfile or -m         to setup the mapping file path\n"
        "       --new or -n                 to create new mapping file if path does not exists\n"
        "       --lastfilestostdout         to print a json message to the stdout while closing with "
        "the last opened files\n"
        "       --descriptionfile or -d     to add a description file\n"
        "       --help or -h                to show help";
    QCOMPARE(QString::fromStdString(GetUsage()), QString(strExpected));
}

// The JSON sits between "json_result:" and " :end". A comma and a "ddl_files" object appear only
// when there are description files, numbered from "1" in the given order.
void cCommandLineTest::JsonResult_data()
{
    QTest::addColumn<QString>("strMapping");
    QTest::addColumn<QStringList>("lstDescriptions");
    QTest::addColumn<QString>("strExpected");

    QTest::newRow("no description files")
        << "/data/x/a.map" << QStringList()
        << "json_result:{ \"mapping_file\":\"/data/x/a.map\"\n} :end";
    // A missing mapping is still written, as an empty string.
    QTest::newRow("no mapping file") << "" << QStringList() << "json_result:{ \"mapping_file\":\"\"\n} :end";
    QTest::newRow("two description files")
        << "/data/a.map" << QStringList{"/data/one.description", "/data/two.description"}
        << "json_result:{ \"mapping_file\":\"/data/a.map\",\n"
           "\"ddl_files\":{\n"
           "\"1\":\"/data/one.description\",\n"
           "\"2\":\"/data/two.description\"\n"
           " } \n"
           "} :end";
    QTest::newRow("quotes, backslashes and control characters escaped")
        << QString("/d/a\"b\\c\td\ne\x01" "f.map") << QStringList{QString::fromUtf8("/d/\xc3\xbc\x7f.description")}
        << QString::fromUtf8("json_result:{ \"mapping_file\":\"/d/a\\\"b\\\\c\\td\\ne\\u0001f.map\",\n"
                             "\"ddl_files\":{\n\"1\":\"/d/\xc3\xbc\x7f.description\"\n } \n} :end");
}

void cCommandLineTest::JsonResult()
{
    QFETCH(QString, strMapping);
    QFETCH(QStringList, lstDescriptions);
    QFETCH(QString, strExpected);
    // The std::string result is decoded as UTF-8, so non-ASCII text has to be encoded that way.
    QCOMPARE(QString::fromStdString(GetJsonResult(strMapping, lstDescriptions)), strExpected);
}
