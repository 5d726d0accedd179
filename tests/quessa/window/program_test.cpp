#include "expected_usage.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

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

/// Starts quessa in the folder (a private one, so that Qt has nothing to say
/// about its runtime folder on standard error).
void Start(QProcess& oProcess, const QStringList& lstArguments, const QString& strWorkingDir)
{
    QProcessEnvironment oEnvironment = QProcessEnvironment::systemEnvironment();
    oEnvironment.insert("XDG_RUNTIME_DIR", strWorkingDir);
    // Under the leak checker the list of used suppressions would follow the
    // program's own output on standard error.
    QString strLeakOptions = oEnvironment.value("LSAN_OPTIONS");
    oEnvironment.insert("LSAN_OPTIONS", strLeakOptions + (strLeakOptions.isEmpty() ? "" : ":") +
                                            "print_suppressions=0");
    oProcess.setProcessEnvironment(oEnvironment);
    oProcess.setWorkingDirectory(strWorkingDir);
    oProcess.start(QUESSA_EXECUTABLE, QStringList{"-platform", "offscreen"} + lstArguments);
}

/// Runs quessa to its end with the arguments behind "-platform offscreen".
cRun RunQuessa(const QStringList& lstArguments, const QString& strWorkingDir)
{
    QProcess oProcess;
    Start(oProcess, lstArguments, strWorkingDir);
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
    void newFileIsCreatedAtStartUp();
    void lastFilesOnStandardOutput();
};

void cProgramTest::usage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");

    // help: usage on standard output, exit code 0
    QTest::newRow("--help") << QStringList{"--help"} << 0;
    QTest::newRow("-h") << QStringList{"-h"} << 0;
    QTest::newRow("file, then help") << QStringList{"-n", "a.description", "--help"} << 0;
    // invalid: usage on standard error, exit code -1
    QTest::newRow("two positional files") << QStringList{"a.description", "b.description"} << 255;
    QTest::newRow("-d twice") << QStringList{"-d", "-d", "a.description"} << 255;
    QTest::newRow("long option twice") << QStringList{"--descriptionfile", "--descriptionfile"} << 255;
    QTest::newRow("two files, then help") << QStringList{"a.description", "b.description", "-h"} << 255;
    QTest::newRow("creating two positional files") << QStringList{"-n", "a.description", "b.description"}
                                                   << 255;
}

void cProgramTest::usage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QTemporaryDir oDir;
    const cRun oRun = RunQuessa(arguments, oDir.path());
    QCOMPARE(oRun.nExitCode, exitCode);
    QCOMPARE(exitCode == 0 ? oRun.strOut : oRun.strErr, s_strUsage);
    QCOMPARE(exitCode == 0 ? oRun.strErr : oRun.strOut, QByteArray());
    // the window never shows, and nothing is loaded or created
    QVERIFY(!QFile::exists(oDir.filePath("a.description")));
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
