#include "expected_usage.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <utility>

#include <pthread.h>

namespace
{

const QByteArray s_strUsage(s_strExpectedUsage);

struct cRun
{
    int nExitCode = -1000;
    QByteArray strOut;
    QByteArray strErr;
};

/// How the started program finds a window system.
enum class eDisplay
{
    platformArgument, ///< "-platform offscreen" before the arguments
    environment,      ///< the offscreen platform from QT_QPA_PLATFORM
    none              ///< none at all, as in a plain shell without a display
};

/// Starts quessa in the folder (a private one, so that Qt has nothing to say
/// about its runtime folder on standard error).
void Start(QProcess& oProcess, const QStringList& lstArguments, const QString& strWorkingDir,
           eDisplay eHow = eDisplay::platformArgument)
{
    QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
    oEnvironment.insert("XDG_RUNTIME_DIR", strWorkingDir);
    // Under the leak checker the list of used suppressions would follow the
    // program's own output on standard error.
    QString strLeakOptions = oEnvironment.value("LSAN_OPTIONS");
    oEnvironment.insert("LSAN_OPTIONS", strLeakOptions + (strLeakOptions.isEmpty() ? "" : ":") +
                                            "print_suppressions=0");
    QStringList lstCommandLine = lstArguments;
    switch (eHow)
    {
    case eDisplay::platformArgument:
        lstCommandLine = QStringList{"-platform", "offscreen"} + lstArguments;
        break;
    case eDisplay::environment:
        oEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
        break;
    case eDisplay::none:
        for (const char* szVariable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        {
            oEnvironment.remove(szVariable);
        }
        break;
    }
    oProcess.setProcessEnvironment(oEnvironment);
    oProcess.setWorkingDirectory(strWorkingDir);
    oProcess.start(QUESSA_EXECUTABLE, lstCommandLine);
}

/// Runs quessa to its end.
cRun RunQuessa(const QStringList& lstArguments, const QString& strWorkingDir,
               eDisplay eHow = eDisplay::platformArgument)
{
    QProcess oProcess;
    Start(oProcess, lstArguments, strWorkingDir, eHow);
    cRun oRun;
    if (!oProcess.waitForFinished(60000))
    {
        oProcess.kill();
        oProcess.waitForFinished();
        return oRun;
    }
    oRun.nExitCode = oProcess.exitStatus() == QProcess::NormalExit ? oProcess.exitCode() : -2000;
    oRun.strOut = oProcess.readAllStandardOutput();
    oRun.strErr = oProcess.readAllStandardError();
    return oRun;
}

} // namespace

class cProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void usage_data();
    void usage();
    void qtOptionsAreQtsOwn_data();
    void qtOptionsAreQtsOwn();
    void newFileIsCreatedAtStartUp();
    void lastFilesOnStandardOutput();
};

void cProgramTest::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("display");

    struct cCase
    {
        const char* szName;
        QStringList lstArguments;
        int nExitCode;
    };
    const cCase aCases[] = {
        // help: usage on standard output, exit code 0
        {"--help", {"--help"}, 0},
        {"-h", {"-h"}, 0},
        {"file, then help", {"-n", "a.description", "--help"}, 0},
        // invalid: usage on standard error, exit code -1
        {"two positional files", {"a.description", "b.description"}, 255},
        {"-d twice", {"-d", "-d", "a.description"}, 255},
        {"long option twice", {"--descriptionfile", "--descriptionfile"}, 255},
        {"two files, then help", {"a.description", "b.description", "-h"}, 255},
        {"creating two positional files", {"-n", "a.description", "b.description"}, 255},
    };
    // Printing the usage needs no window system: the same without a display.
    for (const auto& [eHow, szWhere] : {std::pair(eDisplay::platformArgument, "offscreen"),
                                        std::pair(eDisplay::none, "no display")})
    {
        for (const cCase& oCase : aCases)
        {
            QTest::addRow("%s, %s", oCase.szName, szWhere)
                << oCase.lstArguments << oCase.nExitCode << static_cast<int>(eHow);
        }
    }
}

void cProgramTest::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, display);
    QTemporaryDir oDir;
    const cRun oRun = RunQuessa(arguments, oDir.path(), static_cast<eDisplay>(display));
    QCOMPARE(oRun.nExitCode, exitCode);
    QCOMPARE(exitCode == 0 ? oRun.strOut : oRun.strErr, s_strUsage);
    QCOMPARE(exitCode == 0 ? oRun.strErr : oRun.strOut, QByteArray());
    // the window never shows, and nothing is loaded or created
    QVERIFY(!QFile::exists(oDir.filePath("a.description")));
}

void cProgramTest::qtOptionsAreQtsOwn_data()
{
    QTest::addColumn<QStringList>("arguments");

    // Read as the program's own entries, each of these lines would hold a
    // second positional file and be invalid; Qt takes its options (and
    // their values) out first, which leaves one file and "--help".
    QTest::newRow("-session") << QStringList{"a.description", "-session", "b.description", "--help"};
    QTest::newRow("-platformtheme") << QStringList{"a.description", "-platformtheme", "b.description", "-h"};
    QTest::newRow("--style=") << QStringList{"a.description", "--style=fusion", "--help"};
    QTest::newRow("-reverse") << QStringList{"a.description", "-reverse", "--help"};
    QTest::newRow("-qmljsdebugger") << QStringList{"-qmljsdebugger", "port:1", "a.description", "--help"};
}

void cProgramTest::qtOptionsAreQtsOwn()
{
    QFETCH(QStringList, arguments);
    QTemporaryDir oDir;
    const cRun oRun = RunQuessa(arguments, oDir.path(), eDisplay::environment);
    QCOMPARE(oRun.nExitCode, 0);
    QCOMPARE(oRun.strOut, s_strUsage);
    QCOMPARE(oRun.strErr, QByteArray());
}

void cProgramTest::newFileIsCreatedAtStartUp()
{
    QTemporaryDir oDir;
    const QString strFile = oDir.filePath("created.description");
    QProcess oProcess;
    Start(oProcess, {"-n", strFile}, oDir.path());
    QVERIFY(oProcess.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(strFile), 60000);
    QVERIFY(oProcess.state() == QProcess::Running);
    oProcess.kill();
    oProcess.waitForFinished();

    QFile oFile(strFile);
    QVERIFY(oFile.open(QIODevice::ReadOnly));
    QVERIFY(oFile.readAll().contains("ddl:ddl"));
}

void cProgramTest::lastFilesOnStandardOutput()
{
    QTemporaryDir oDir;
    const QString strA = oDir.filePath("a.description");
    const QString strB = oDir.filePath("b.description");
    for (const QString& strFile : {strA, strB})
    {
        QVERIFY(QFile::copy(QString(TEST_DATA_DIR) + "/description/sorted_4_1.description", strFile));
    }

    // The termination request waits, blocked, until the program has set up
    // its answer to it (the child inherits the blocked signal).
    sigset_t oTerminate;
    sigset_t oPrevious;
    sigemptyset(&oTerminate);
    sigaddset(&oTerminate, SIGTERM);
    QCOMPARE(pthread_sigmask(SIG_BLOCK, &oTerminate, &oPrevious), 0);
    QProcess oProcess;
    Start(oProcess, {"-d", strA, "-d", strB, "--lastfilestostdout"}, oDir.path());
    const bool bStarted = oProcess.waitForStarted();
    QCOMPARE(pthread_sigmask(SIG_SETMASK, &oPrevious, nullptr), 0);
    QVERIFY(bStarted);

    // A polite request to end closes the window as its close button does;
    // nothing is modified, so nothing is asked.
    oProcess.terminate();
    QVERIFY(oProcess.waitForFinished(60000));
    QCOMPARE(oProcess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(oProcess.exitCode(), 0);
    QCOMPARE(oProcess.readAllStandardOutput(),
             ("json_result:{ \"ddl_files\":{\n\"1\":\"" + strA + "\",\n\"2\":\"" + strB + "\"} \n}:end").toUtf8());
}

QTEST_MAIN(cProgramTest)
#include "program_test.moc"
