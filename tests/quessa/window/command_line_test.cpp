/*
 * Tests the command-line handling of the quessa window. ParseArguments turns an argument list into
 * description files and flags, and ReadArgumentsBeforeQt decides from the raw argv whether the
 * entries can be taken as they stand. The other tests cover the usage text, the message that lists
 * the last files, and the locale the program sets. Each _data slot fills a table whose columns its
 * test slot reads back with QFETCH, one run per row. The outputs are seeded with values that
 * differ from every expected result (a "stale" list and flags set to true), so an output the call
 * leaves untouched fails the comparison.
 */
#include "expected_usage.h"

#include <quessa/gui/quessa_command_line.h>

#include <QtTest>

#include <clocale>
#include <string>
#include <vector>

class cCommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void parseArguments_data();
    void parseArguments();
    void readArgumentsBeforeQt_data();
    void readArgumentsBeforeQt();
    void usageText();
    void lastFilesMessage_data();
    void lastFilesMessage();
    void programLocale();
};

void cCommandLineTest::parseArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("lastFiles");
    QTest::addColumn<bool>("help");

    // Prepends the program name, so each row lists only the arguments after it.
    auto add = [](const char* name, QStringList args, bool valid, QStringList files, bool create,
                  bool lastFiles, bool help) {
        args.prepend("quessa");
        QTest::newRow(name) << args << valid << files << create << lastFiles << help;
    };
    add("none", {}, true, {}, false, false, false);
    add("positional", {"a.description"}, true, {"a.description"}, false, false, false);
    // A second positional path makes the parse invalid, yet the first one is already in the list;
    // the files column is compared for invalid rows too.
    add("two positional", {"a", "b"}, false, {"a"}, false, false, false);
    add("two -d", {"-d", "a", "-d", "b"}, true, {"a", "b"}, false, false, false);
    add("long -d", {"--descriptionfile", "a", "--descriptionfile", "b"}, true, {"a", "b"}, false, false, false);
    add("positional then -d", {"a", "-d", "b"}, true, {"a", "b"}, false, false, false);
    // A "-d" where its path is expected makes the parse invalid, and no file is kept.
    add("-d twice without path", {"-d", "-d", "a"}, false, {}, false, false, false);
    // A "-d" with nothing after it is accepted and adds no path, here and alone in the next row.
    add("-d at the end", {"a", "-d"}, true, {"a"}, false, false, false);
    add("-d alone", {"-d"}, true, {}, false, false, false);
    add("-n alone", {"-n"}, true, {}, true, false, false);
    // The "-n" after "-d" is read as the option, not as the path, and the path then comes from
    // "a".
    add("options while a path is expected", {"-d", "-n", "a"}, true, {"a"}, true, false, false);
    add("all options", {"a", "--new", "--lastfilestostdout"}, true, {"a"}, true, true, false);
    // "--help" stops the parse: "b" and "c" are never seen, though a second positional path would
    // otherwise be invalid as in "two positional".
    add("help ends the parse", {"a", "--help", "b", "c"}, true, {"a"}, false, false, true);
    // The error comes first, so "-h" doesn't rescue the parse, and the flags of an invalid row are
    // not checked.
    add("-h after an error", {"a", "b", "-h"}, false, {"a"}, false, false, false);
    add("case-sensitive", {"--NEW"}, true, {"--NEW"}, false, false, false);
    // Option names are case-sensitive: "--NEW" is the first path, so "-N" becomes a second path
    // and the parse is invalid.
    add("case-sensitive second", {"--NEW", "-N"}, false, {"--NEW"}, false, false, false);
    add("dash entry is a path", {"-x"}, true, {"-x"}, false, false, false);
}

void cCommandLineTest::parseArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, valid);
    QFETCH(QStringList, files);
    QFETCH(bool, create);
    QFETCH(bool, lastFiles);
    QFETCH(bool, help);

    // The list starts non-empty, so comparing it with an empty files column proves that
    // ParseArguments clears it.
    QStringList lstFiles{"stale"};
    bool bCreate = true;
    bool bLastFiles = true;
    bool bHelp = true;
    QCOMPARE(ParseArguments(arguments, lstFiles, bCreate, bLastFiles, bHelp), valid);
    QCOMPARE(lstFiles, files);
    // For an invalid parse the test makes no demand on the flags.
    if (valid)
    {
        QCOMPARE(bCreate, create);
        QCOMPARE(bLastFiles, lastFiles);
        QCOMPARE(bHelp, help);
    }
}

void cCommandLineTest::readArgumentsBeforeQt_data()
{
    QTest::addColumn<QByteArrayList>("argv");
    QTest::addColumn<bool>("readable");

    // The program's own entries, whatever they look like.
    QTest::newRow("program path alone") << QByteArrayList{"quessa"} << true;
    // The program's own options and their values come back as they are.
    QTest::newRow("own options") << QByteArrayList{"quessa", "-d", "a", "-n", "--lastfilestostdout", "-h"} << true;
    // Entries that only resemble Qt options, with an extra dash or a suffix, are treated as paths.
    QTest::newRow("other dash entries are paths")
        << QByteArrayList{"quessa", "-x", "--", "-", "---platform", "-stylex", "-platform2"} << true;
    QTest::newRow("option names without a dash") << QByteArrayList{"quessa", "platform", "style=x"} << true;
    // The first entry is the program path and is never checked, even when it looks like an option.
    QTest::newRow("program path that looks like an option") << QByteArrayList{"-style", "--help"} << true;
    QTest::newRow("bytes of any encoding") << QByteArrayList{"quessa", "\xc3\xa4\xff.description"} << true;
    // Qt's own options, wherever they stand: only Qt knows what it takes.
    QTest::newRow("-platform") << QByteArrayList{"quessa", "-platform", "offscreen", "--help"} << false;
    QTest::newRow("--platform") << QByteArrayList{"quessa", "--help", "--platform", "offscreen"} << false;
    QTest::newRow("-style=") << QByteArrayList{"quessa", "-style=fusion"} << false;
    QTest::newRow("--stylesheet=") << QByteArrayList{"quessa", "a", "--stylesheet=a.qss"} << false;
    QTest::newRow("-qmljsdebugger=") << QByteArrayList{"quessa", "-qmljsdebugger=port:1"} << false;
    QTest::newRow("flag") << QByteArrayList{"quessa", "a", "-reverse", "b"} << false;
    QTest::newRow("last, without its value") << QByteArrayList{"quessa", "a", "-session"} << false;
    QTest::newRow("X11 option") << QByteArrayList{"quessa", "-display", ":1", "-h"} << false;
    QTest::newRow("X11 window title") << QByteArrayList{"quessa", "--title", "t"} << false;
}

void cCommandLineTest::readArgumentsBeforeQt()
{
    QFETCH(QByteArrayList, argv);
    QFETCH(bool, readable);
    // Builds a C-style argv whose pointers point into the QByteArrays of argv, which outlive the
    // call, with a null pointer at the end; argc is argv.size() and does not count the null.
    std::vector<const char*> vecArgv;
    for (const QByteArray& strEntry : argv)
    {
        vecArgv.push_back(strEntry.constData());
    }
    vecArgv.push_back(nullptr);

    // Seeded so that the unreadable rows prove the list is emptied: they expect an empty list at
    // the end.
    QStringList lstArguments{"stale"};
    QCOMPARE(ReadArgumentsBeforeQt(argv.size(), vecArgv.data(), lstArguments), readable);
    QByteArrayList lstRead;
    for (const QString& strArgument : lstArguments)
    {
        // toLatin1 turns each character back into one byte, so the comparison holds only if each
        // byte was read as the Latin-1 character of the same value.
        lstRead.append(strArgument.toLatin1());
    }
    QCOMPARE(lstRead, readable ? argv : QByteArrayList());
}

void cCommandLineTest::usageText()
{
    // The usage text must match the expected text byte for byte.
    QCOMPARE(GetUsageText(), std::string(s_strExpectedUsage));
}

void cCommandLineTest::lastFilesMessage_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("expected");

    // An empty list gives an empty message, not an empty object.
    QTest::newRow("empty") << QStringList() << QByteArray();
    // Files are numbered from 1 and joined by ",\n"; the message opens with "json_result:" and
    // closes with "} \n}:end".
    QTest::newRow("one") << QStringList{"/data/a.description"}
                         << QByteArray("json_result:{ \"ddl_files\":{\n\"1\":\"/data/a.description\"} \n}:end");
    QTest::newRow("two") << QStringList{"/data/x/a.description", "/b.description"}
                         << QByteArray("json_result:{ \"ddl_files\":{\n"
                                       "\"1\":\"/data/x/a.description\",\n"
                                       "\"2\":\"/b.description\"} \n}:end");
    // A quote and a backslash are each escaped with a backslash.
    QTest::newRow("quote and backslash") << QStringList{"/d/q\"u\\o.description"}
                                         << QByteArray("json_result:{ \"ddl_files\":{\n"
                                                       "\"1\":\"/d/q\\\"u\\\\o.description\"} \n}:end");
    QTest::newRow("control characters") << QStringList{QString("/d/a\nb\tc\x01.description")}
                                        << QByteArray("json_result:{ \"ddl_files\":{\n"
                                                      "\"1\":\"/d/a\\nb\\tc\\u0001.description\"} \n}:end");
    // Non-ASCII characters stay as their UTF-8 bytes and are not escaped.
    QTest::newRow("utf-8 stays") << QStringList{QString::fromUtf8("/d/\xc3\xa4.description")}
                                 << QByteArray("json_result:{ \"ddl_files\":{\n"
                                               "\"1\":\"/d/\xc3\xa4.description\"} \n}:end");
}

void cCommandLineTest::lastFilesMessage()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, expected);
    const std::string strMessage = FormatLastFilesMessage(files);
    // Built from data and size, so every byte of the message is compared, not only those up to a
    // null.
    QCOMPARE(QByteArray(strMessage.data(), int(strMessage.size())), expected);
}

void cCommandLineTest::programLocale()
{
    // the application object leaves the user's locale in place
    QVERIFY(std::setlocale(LC_ALL, "C.UTF-8"));
    // Starts from one locale in every category, so any category that SetProgramLocale changes
    // shows up.
    SetProgramLocale();
    // A null locale name only queries the category: numeric and time formatting are set to "C",
    // while character handling keeps the user's UTF-8 locale.
    QCOMPARE(std::setlocale(LC_NUMERIC, nullptr), "C");
    QCOMPARE(std::setlocale(LC_TIME, nullptr), "C");
    QCOMPARE(std::setlocale(LC_CTYPE, nullptr), "C.UTF-8");
}

// QTEST_MAIN supplies main and the application object, and the .moc include provides the
// meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(cCommandLineTest)
#include "command_line_test.moc"
