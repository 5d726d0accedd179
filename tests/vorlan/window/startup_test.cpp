// The program itself, started as a process on the offscreen platform.

#include <command_line.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

// Each slot starts the built program as a separate process and checks only its exit code and its
// two output streams. Every *_data slot supplies the rows that QFETCH reads in the slot of the
// same name.
class cStartupTest : public QObject {
    Q_OBJECT

private slots:
    void HelpPrintsTheUsage_data();
    void HelpPrintsTheUsage();
    void InvalidCommandLines_data();
    void InvalidCommandLines();
    void UsageWithoutDisplay_data();
    void UsageWithoutDisplay();
    void QtOptionsAreQtsOwn_data();
    void QtOptionsAreQtsOwn();
    void NewWritesAnEmptyMappingAtOnce();
};

namespace {

// nExitCode stays -1 when the run timed out or the process did not end normally. After a timeout
// both strings also stay empty, so no expected exit code or usage text can match.
struct Run {
    int nExitCode = -1;
    QString strOut;
    QString strErr;
};

/// The leak checker of the test build lists the suppressions it used on
/// standard error; the program's own text must end that stream.
void QuietLeakReport(QProcess& oProcess)
{
    // Appends to any leak options already set, joined by a colon. For example, "detect_leaks=1"
    // becomes "detect_leaks=1:print_suppressions=0", and an unset or empty value yields just
    // "print_suppressions=0".
    QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
    const QString strOptions = oEnvironment.value("LSAN_OPTIONS");
    oEnvironment.insert("LSAN_OPTIONS", strOptions + (strOptions.isEmpty() ? "" : ":") + "print_suppressions=0");
    oProcess.setProcessEnvironment(oEnvironment);
}

/// How the started program finds a window system.
enum class Display {
    platform_argument, ///< "-platform offscreen" before the arguments
    environment,       ///< the offscreen platform from QT_QPA_PLATFORM
    none               ///< none at all, as in a plain shell without a display
};

// Runs the program with the chosen display, waits up to 60 seconds, and returns the exit code and
// both streams decoded as UTF-8.
Run RunProgram(const QStringList& lstArguments, Display eDisplay = Display::platform_argument)
{
    QProcess oProcess;
    QuietLeakReport(oProcess);
    // The environment is read back from the process so the leak option set just before survives.
    // The display variables are then added to or removed from that copy.
    QProcessEnvironment oEnvironment = oProcess.processEnvironment();
    QStringList lstCommandLine = lstArguments;
    switch (eDisplay) {
    case Display::platform_argument:
        // The platform pair goes in front of the test's own arguments, so the line under test
        // keeps its order after it.
        lstCommandLine = QStringList{"-platform", "offscreen"} + lstArguments;
        break;
    case Display::environment:
        oEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
        break;
    case Display::none:
        // With all three variables removed, the program has no display to find. This is how it
        // runs in a plain shell, where the usage must still be printed.
        for (const char* strVariable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            oEnvironment.remove(strVariable);
        }
        break;
    }
    oProcess.setProcessEnvironment(oEnvironment);
    oProcess.start(VORLAN_PROGRAM, lstCommandLine);
    Run oRun;
    // On timeout the process is killed and waited for, so no child process outlives the test. The
    // returned Run keeps its exit code of -1.
    if (!oProcess.waitForFinished(60000)) {
        oProcess.kill();
        oProcess.waitForFinished();
        return oRun;
    }
    // A crash is not a NormalExit. Mapping it to -1 keeps it from matching the expected 0 or 255.
    oRun.nExitCode = oProcess.exitStatus() == QProcess::NormalExit ? oProcess.exitCode() : -1;
    oRun.strOut = QString::fromUtf8(oProcess.readAllStandardOutput());
    oRun.strErr = QString::fromUtf8(oProcess.readAllStandardError());
    return oRun;
}

// The expected text comes from the command-line library's own usage function, so the wording is
// kept in one place.
QString Usage()
{
    return QString::fromStdString(vorlan::command_line::GetUsage());
}

} // namespace

void cStartupTest::HelpPrintsTheUsage_data()
{
    QTest::addColumn<QStringList>("lstArguments");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("-h after -m") << QStringList{"-m", "-h"};
    // Help wins even after a valid start followed by extra words: the exit code is 0, the usage
    // goes to standard output and nothing is called invalid.
    QTest::newRow("-h after a valid start") << QStringList{"missing.map", "-d", "x.description", "-h", "a", "b"};
}

void cStartupTest::HelpPrintsTheUsage()
{
    QFETCH(QStringList, lstArguments);
    const Run oRun = RunProgram(lstArguments);
    QCOMPARE(oRun.nExitCode, 0);
    QCOMPARE(oRun.strOut, Usage());
    QVERIFY2(!oRun.strErr.contains("Invalid"), qPrintable(oRun.strErr));
}

void cStartupTest::InvalidCommandLines_data()
{
    QTest::addColumn<QStringList>("lstArguments");
    QTest::newRow("two bare files") << QStringList{"a.map", "b.map"};
    QTest::newRow("-m file then bare file") << QStringList{"-m", "a.map", "b.map"};
    QTest::newRow("bare file then -m file") << QStringList{"a.map", "-m", "b.map"};
    QTest::newRow("-m then -d") << QStringList{"-m", "-d", "x.description"};
    QTest::newRow("-d then -n") << QStringList{"-d", "-n"};
    QTest::newRow("-m then --lastfilestostdout") << QStringList{"-m", "--lastfilestostdout"};
    QTest::newRow("capital -M") << QStringList{"-M", "a.map"};
    // An error before -h still counts: two bare files make the line invalid even though -h follows
    // them.
    QTest::newRow("two bare files before -h") << QStringList{"a.map", "b.map", "-h"};
}

void cStartupTest::InvalidCommandLines()
{
    QFETCH(QStringList, lstArguments);
    const Run oRun = RunProgram(lstArguments);
    // An invalid command line must exit with 255 and write nothing to standard output.
    QCOMPARE(oRun.nExitCode, 255);
    // Qt may write its own notes first; the program's text ends the stream.
    QVERIFY2(oRun.strErr.endsWith("Invalid arguments: \n" + Usage()), qPrintable(oRun.strErr));
    QCOMPARE(oRun.strOut, QString());
}

void cStartupTest::UsageWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("lstArguments");
    QTest::addColumn<bool>("bHelp");
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("-h") << QStringList{"-h"} << true;
    QTest::newRow("-h after a valid start") << QStringList{"missing.map", "-d", "x.description", "-h", "a", "b"}
                                            << true;
    QTest::newRow("two bare files") << QStringList{"a.map", "b.map"} << false;
    QTest::newRow("-m then -d") << QStringList{"-m", "-d", "x.description"} << false;
    QTest::newRow("two bare files before -h") << QStringList{"a.map", "b.map", "-h"} << false;
}

void cStartupTest::UsageWithoutDisplay()
{
    QFETCH(QStringList, lstArguments);
    QFETCH(bool, bHelp);
    // Printing the usage needs no window system.
    const Run oRun = RunProgram(lstArguments, Display::none);
    // Without a display the whole standard error is compared, not just its end, so Qt may write
    // nothing there. Help exits 0 with an empty stream; an invalid line exits 255.
    QCOMPARE(oRun.nExitCode, bHelp ? 0 : 255);
    QCOMPARE(oRun.strOut, bHelp ? Usage() : QString());
    QCOMPARE(oRun.strErr, bHelp ? QString() : "Invalid arguments: \n" + Usage());
}

void cStartupTest::QtOptionsAreQtsOwn_data()
{
    QTest::addColumn<QStringList>("lstArguments");
    // Read as the program's own entries, each of these lines would hold a
    // second mapping file and be invalid; Qt takes its options (and their
    // values) out first, which leaves one file and "--help".
    QTest::newRow("-session") << QStringList{"a.map", "-session", "b.map", "--help"};
    QTest::newRow("-platformtheme") << QStringList{"a.map", "-platformtheme", "b.map", "-h"};
    QTest::newRow("--style=") << QStringList{"a.map", "--style=fusion", "--help"};
    QTest::newRow("-reverse") << QStringList{"a.map", "-reverse", "--help"};
    QTest::newRow("-qmljsdebugger") << QStringList{"-qmljsdebugger", "port:1", "a.map", "--help"};
}

void cStartupTest::QtOptionsAreQtsOwn()
{
    QFETCH(QStringList, lstArguments);
    // The platform comes from the environment, so the only Qt options on the line are the ones
    // under test.
    const Run oRun = RunProgram(lstArguments, Display::environment);
    QCOMPARE(oRun.nExitCode, 0);
    QCOMPARE(oRun.strOut, Usage());
    QVERIFY2(!oRun.strErr.contains("Invalid"), qPrintable(oRun.strErr));
}

// Checks that -n creates the mapping file without any user action. The test polls up to 60 seconds
// for the file to appear, then stops the program.
void cStartupTest::NewWritesAnEmptyMappingAtOnce()
{
    QTemporaryDir oDir;
    const QString strMapping = oDir.filePath("fresh.map");
    QProcess oProcess;
    oProcess.start(VORLAN_PROGRAM, {"-platform", "offscreen", "-n", strMapping});
    QVERIFY(oProcess.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(strMapping), 60000);
    // Closing from outside: the program has nothing unsaved to ask about.
    oProcess.terminate();
    QVERIFY(oProcess.waitForFinished(30000));

    QFile oFile(strMapping);
    QVERIFY(oFile.open(QIODevice::ReadOnly));
    const QByteArray oContent = oFile.readAll();
    // The written file holds a mapping element with no source or target entries. Its content is
    // printed when a check fails.
    QVERIFY2(oContent.contains("<mapping>"), oContent.constData());
    QVERIFY2(!oContent.contains("<source "), oContent.constData());
    QVERIFY2(!oContent.contains("<target "), oContent.constData());
}

QTEST_MAIN(cStartupTest)
#include "startup_test.moc"
