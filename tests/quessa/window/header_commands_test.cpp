/*
 * Drives the main window's New from Header and Save As Header actions end to end and reads the
 * outcome from the console text, the tree model and the files on disk. init passes m_pDir,
 * m_strOldWorkingDir, m_pWindow and m_pPrompt to OpenWindowInFolder. It then writes
 * quessa.settings, relative to the current directory, with detected compiler settings and a
 * CastXML path, and cleanup passes the same members to CloseWindowInFolder. The window's dialogs
 * are answered from m_pPrompt: a test queues in lstAnswers the answers in the order the command
 * asks, and afterwards reads lstCalls to see what was asked. Import, ConsoleErrors and StructNames
 * reduce each run to counts and lists the tests compare.
 */
#include "scripted_prompt.h"
#include "window_folder.h"
#include "../tree_path.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>
#include <quessa/gui/quessa_treeitem.h>
#include <quessa/library/brantor/castxml.h>
#include <quessa/library/brantor/settings.h>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>

#include <memory>
#include <string>

namespace
{

/// Padding between members, at the end, in nested structs and arrays of
/// them, and around bit fields.
const char* const s_strPaddedHeader =
    "#include <stdint.h>\n"
    "struct tGap { uint8_t a; uint32_t b; };\n"
    "struct tTail { uint32_t x; uint8_t y; };\n"
    "struct tNested { struct tGap gap; uint8_t z; struct tTail tails[2]; double d; };\n"
    "struct tBits { uint8_t head; uint32_t ready : 1; uint32_t level : 4; uint8_t : 0;\n"
    "               uint8_t mode : 3; uint8_t late : 7; uint16_t tail; };\n";

// A newline followed by 81 dashes; exportOfUnsavedChangesIsSaid expects it between the line saying
// the header was written and the warning that follows.
const QString s_strSeparator = "\n" + QString(81, '-');

// The text that follows "Error for  : " when an import fails.
const char* const s_strImportFailed = "Header file(s) cannot be read, or ddl cannot be written.\n";

// A missing or unreadable file reads as an empty array, just as an empty file does, so a
// comparison fails instead of the test stopping.
QByteArray ReadFile(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

// QVERIFY records a failure and returns only from this helper, so the caller goes on; WriteOnly
// truncates a file that already exists.
void WriteFile(const QString& strPath, const QByteArray& baText)
{
    QFile oFile(strPath);
    QVERIFY(oFile.open(QIODevice::WriteOnly));
    oFile.write(baText);
}

/// The file without its change date, which every save stamps.
QByteArray WithoutChangeDate(QByteArray baText)
{
    // Any content of date_change becomes an empty element, so "<date_change>d</date_change>" and
    // any other stamp both read "<date_change/>", and two saves compare equal.
    return QString::fromUtf8(baText)
        .replace(QRegularExpression("<date_change>[^<]*</date_change>"), "<date_change/>")
        .toUtf8();
}

} // namespace

/// The header import and export commands of the main window, through the
/// real CastXML, brantor and velkan.
class cHeaderCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void importedPaddedHeaderReopensUnchanged();
    void importSucceedsWhenTheOpenDocumentHoldsStructs_data();
    void importSucceedsWhenTheOpenDocumentHoldsStructs();
    void repeatedImportIntoAnOpenDescriptionIsRefused();
    void failedImportShowsTheToolsMessage_data();
    void failedImportShowsTheToolsMessage();
    void failedExportShowsVelkansMessage();
    void exportSaysWhereTheHeadersLayoutDiffers();
    void importShowsTheToolsWarningsAndWhatItImported();
    void unreadableSettingsFileIsSaidAndKept_data();
    void unreadableSettingsFileIsSaidAndKept();
    void completedNameIsReplacedOnlyAfterAsking_data();
    void completedNameIsReplacedOnlyAfterAsking();
    void exportOfUnsavedChangesIsSaid();
    void placeholderTextInADescriptionNameIsKept();

private:
    // Writes the text into the temporary folder and returns the full path of the file.
    QString WriteHeader(const QString& strName, const QByteArray& baText);
    /// New from Header with one header and no include folder; the number
    /// of answers the command did not ask for.
    int Import(const QString& strHeader, const QString& strDescription);
    /// The console's error lines, but for those of the data type rows.
    QStringList ConsoleErrors() const;
    QStringList StructNames() const;
    QString ConsoleText() const;
    /// Opens a copy of the point fixture under the name in the folder and
    /// selects its file node.
    QString OpenPoint(const QString& strName);
    cApplication* Application() const;
    cQuessaTreeModel* Model() const;

    // The temporary folder each test works in; init and cleanup hand it to the window helpers.
    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldWorkingDir;
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    // The scripted answers to the window's dialogs, set by OpenWindowInFolder.
    cScriptedPrompt* m_pPrompt = nullptr;
};

void cHeaderCommandsTest::init()
{
    OpenWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
    // CastXML where it is installed and the system's compiler: no tool
    // dialog comes up.
    brantor::Settings oSettings;
    std::string strError;
    // detectCompilerSettings must return 0 for "c++"; the castxml path is then added and
    // everything is saved where the window reads it.
    QCOMPARE(brantor::detectCompilerSettings("c++", oSettings, strError), 0);
    oSettings.setValue("castxml_executable", "/usr/bin/castxml");
    oSettings.save("quessa.settings");
}

void cHeaderCommandsTest::cleanup()
{
    CloseWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

QString cHeaderCommandsTest::WriteHeader(const QString& strName, const QByteArray& baText)
{
    const QString strPath = m_pDir->filePath(strName);
    WriteFile(strPath, baText);
    return strPath;
}

// Queues four answers: the header, an empty answer, the description and another empty one. A
// return of 0 means the command took every answer; a run that stops earlier leaves the rest, as
// the refused import leaves one.
int cHeaderCommandsTest::Import(const QString& strHeader, const QString& strDescription)
{
    m_pPrompt->lstCalls.clear();
    m_pPrompt->lstAnswers.clear();
    m_pPrompt->lstAnswers << strHeader << QString() << strDescription << QString();
    m_pWindow->findChild<QAction*>("actionNew_from_Header")->trigger();
    return m_pPrompt->lstAnswers.size();
}

// Keeps the lines that start with "Error" or contain "Can not", without the lines about an unknown
// Minimum or Maximum of a data type; the static regex is built once for every call.
QStringList cHeaderCommandsTest::ConsoleErrors() const
{
    QStringList lstErrors;
    for (const QString& strLine : ConsoleText().split('\n'))
    {
        // The data type rows know the limits of the legacy type names only.
        static const QRegularExpression oUnknownLimit("^Error: Unknown (Minimum|Maximum) for datatype ");
        // The match is anchored with "^", so only a line that starts with the unknown-limit text
        // is dropped.
        if ((strLine.startsWith("Error") || strLine.contains("Can not")) && !oUnknownLimit.match(strLine).hasMatch())
        {
            lstErrors << strLine;
        }
    }
    return lstErrors;
}

// Walks the model breadth first from the invisible root and collects the names of the struct items
// in the order visited. Every index is queued, whatever its type, so structs at any depth are
// found.
QStringList cHeaderCommandsTest::StructNames() const
{
    QStringList lstNames;
    QList<QModelIndex> lstQueue{QModelIndex()};
    while (!lstQueue.isEmpty())
    {
        const QModelIndex oParent = lstQueue.takeFirst();
        for (int nRow = 0; nRow < Model()->rowCount(oParent); ++nRow)
        {
            const QModelIndex oIndex = Model()->index(nRow, 0, oParent);
            if (Model()->GetItem(oIndex)->GetType() == cQuessaTreeItem::ItemStructType)
            {
                lstNames << QString::fromStdString(Model()->GetItem(oIndex)->GetName());
            }
            lstQueue.append(oIndex);
        }
    }
    return lstNames;
}

QString cHeaderCommandsTest::ConsoleText() const
{
    return m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->toPlainText();
}

// The checks run in a void lambda because QVERIFY returns from the function it sits in, which
// cannot return nothing from a function returning QString; after a failure only the lambda
// returns, and the selection still runs.
QString cHeaderCommandsTest::OpenPoint(const QString& strName)
{
    const QString strDescription = m_pDir->filePath(strName);
    [&] {
        QVERIFY(QFile::copy(WINDOW_DATA_DIR "/point.description", strDescription));
        // Owner read and write, so the document can be saved over the copy, whatever the
        // permissions of the fixture.
        QVERIFY(QFile::setPermissions(strDescription, QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY(Application()->LoadFile(tessil::filesystem::Path(strDescription.toStdString())));
    }();
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");
    // Selects the last top-level row, where the test expects the file just loaded, so the window's
    // commands act on it.
    pTree->selectionModel()->select(Model()->index(Model()->rowCount() - 1, 0, QModelIndex()),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return strDescription;
}

cApplication* cHeaderCommandsTest::Application() const
{
    return m_pWindow->GetApplication();
}

cQuessaTreeModel* cHeaderCommandsTest::Model() const
{
    return Application()->GetTreeModel();
}

void cHeaderCommandsTest::importedPaddedHeaderReopensUnchanged()
{
    const QString strDescription = m_pDir->filePath("padded.description");
    // Import returning 0 means every answer was used, with no extra question asked.
    QCOMPARE(Import(WriteHeader("padded.h", s_strPaddedHeader), strDescription), 0);

    // Opening laid out every struct; nothing failed.
    QCOMPARE(ConsoleErrors(), QStringList());
    QCOMPARE(StructNames(), (QStringList{"tBits", "tGap", "tNested", "tTail"}));
    const QByteArray baWritten = ReadFile(strDescription);
    // The padding of the header appears as a member named reserved_1 in the written description.
    QVERIFY(baWritten.contains("name=\"reserved_1\""));

    // Saved without an edit, the file is brantor's but for the change date;
    // so it is after closing and opening it again.
    const tessil::filesystem::Path oPath(strDescription.toStdString());
    // The first round saves the imported document, and the second saves the one reloaded after
    // closing; both must equal the file brantor wrote, apart from the change date.
    for (int nRound = 0; nRound < 2; ++nRound)
    {
        QVERIFY(Application()->SaveFile(oPath));
        QCOMPARE(WithoutChangeDate(ReadFile(strDescription)), WithoutChangeDate(baWritten));
        QVERIFY(Application()->RemoveFile(oPath));
        QVERIFY(Application()->LoadFile(oPath));
    }
    QCOMPARE(ConsoleErrors(), QStringList());
}

void cHeaderCommandsTest::importSucceedsWhenTheOpenDocumentHoldsStructs_data()
{
    QTest::addColumn<QByteArray>("baStructs");
    QTest::addColumn<bool>("bReported");
    // A description whose positions opening recomputes: the file on disk
    // then differs from the open document, which still holds the struct.
    QTest::newRow("positions change on opening")
        << QByteArray("<struct name=\"tGap\" version=\"1\">"
                      "<element name=\"a\" type=\"tUInt8\" arraysize=\"1\">"
                      "<serialized bytepos=\"0\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>"
                      "<element name=\"b\" type=\"tUInt8\" arraysize=\"1\">"
                      "<serialized bytepos=\"4\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>"
                      "</struct>")
        << false;
    QTest::newRow("no struct") << QByteArray() << true;
}

void cHeaderCommandsTest::importSucceedsWhenTheOpenDocumentHoldsStructs()
{
    QFETCH(QByteArray, baStructs);
    QFETCH(bool, bReported);
    // A brantor that writes the given structs.
    const QString strStructs = m_pDir->filePath("structs.xml");
    WriteFile(strStructs, baStructs);
    const QString strBrantor = m_pDir->filePath("brantor-standin");
    // A shell script set below as brantor_executable: it prints a fixed description head, the
    // contents of structs.xml and the closing tags, all redirected into "$5", the fifth argument
    // it is run with.
    WriteFile(strBrantor,
              "#!/bin/sh\n"
              "{ echo '<?xml version=\"1.0\"?><ddl:ddl xmlns:ddl=\"ddl\"><header>"
              "<language_version>4.01</language_version><author>a</author><date_creation>d</date_creation>"
              "<date_change>d</date_change><description>imported</description></header><units/>"
              "<datatypes><datatype name=\"tUInt8\" size=\"8\"/></datatypes><enums/><structs>'\n"
              "  cat '" + strStructs.toUtf8() + "'\n"
              "  echo '</structs><streammetatypes/><streams/></ddl:ddl>'; } > \"$5\"\n");
    // The executable bit lets the window run the script.
    QVERIFY(QFile::setPermissions(strBrantor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Loads the settings that init wrote, so castxml and the compiler settings are kept and only
    // the brantor entry is replaced.
    brantor::Settings oSettings;
    oSettings.load("quessa.settings");
    oSettings.setValue("brantor_executable", strBrantor.toStdString());
    oSettings.save("quessa.settings");

    const QString strDescription = m_pDir->filePath("gap.description");
    // CastXML still reads the real header; the description written comes from the script.
    QCOMPARE(Import(WriteHeader("gap.h", "struct tGap { char a; int b; };\n"), strDescription), 0);

    // One file is open in both rows; only the reported row shows the message and exactly one error
    // line.
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    QCOMPARE(StructNames().isEmpty(), bReported);
    QCOMPARE(ConsoleText().contains("No structure could be imported from header, default description was created"),
             bReported);
    QCOMPARE(ConsoleErrors().size(), bReported ? 1 : 0);
}

void cHeaderCommandsTest::repeatedImportIntoAnOpenDescriptionIsRefused()
{
    const QString strHeader = WriteHeader("padded.h", s_strPaddedHeader);
    const QString strDescription = m_pDir->filePath("padded.description");
    // The first import into a new description goes through and yields four structs.
    QCOMPARE(Import(strHeader, strDescription), 0);
    QCOMPARE(StructNames().size(), 4);
    const QByteArray baWritten = ReadFile(strDescription);
    // The listing of the folder before the refused import, to prove that it leaves no file behind.
    const QStringList lstFiles = QDir(m_pDir->path()).entryList(QDir::Files);

    // The header gains a fifth struct, so an import that went through would show five structs.
    WriteHeader("padded.h", QByteArray(s_strPaddedHeader) + "struct tMore { char c; };\n");
    // One answer is left over, because the command stops after the description is chosen.
    QCOMPARE(Import(strHeader, strDescription), 1);

    // Refused once the description is chosen: no include folder is asked
    // for, no program runs, the file and the open document stay.
    QCOMPARE(m_pPrompt->lstCalls.size(), 3);
    QVERIFY2(ConsoleText().endsWith("Error for  : The description file '" + strDescription +
                                    "' is open in the editor. Close it first or choose another file; nothing "
                                    "was imported."),
             qPrintable(ConsoleText()));
    QCOMPARE(ReadFile(strDescription), baWritten);
    QCOMPARE(QDir(m_pDir->path()).entryList(QDir::Files), lstFiles);
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 1);
    QCOMPARE(StructNames().size(), 4);

    // Closed, the description takes the import again.
    QVERIFY(Application()->RemoveFile(tessil::filesystem::Path(strDescription.toStdString())));
    // Once the description is closed, the same import goes through and brings the fifth struct.
    QCOMPARE(Import(strHeader, strDescription), 0);
    QCOMPARE(StructNames().size(), 5);
}

void cHeaderCommandsTest::failedImportShowsTheToolsMessage_data()
{
    QTest::addColumn<QByteArray>("baHeader");
    QTest::addColumn<QString>("strMessage");
    // The missing ";" makes CastXML fail. In the next row the header only includes other.h, so
    // brantor finds nothing declared in the header itself.
    QTest::newRow("castxml") << QByteArray("struct tBroken { int x }\n") << "error: expected ';'";
    // Nothing is declared in the header itself.
    QTest::newRow("brantor") << QByteArray("#include \"other.h\"\n")
                             << "brantor: error: none of the headers '%1' occurs";
}

void cHeaderCommandsTest::failedImportShowsTheToolsMessage()
{
    QFETCH(QByteArray, baHeader);
    QFETCH(QString, strMessage);
    // Written for both rows so that the include resolves; only the brantor row needs it.
    WriteHeader("other.h", "struct tOther { int a; };\n");
    const QString strHeader = WriteHeader("tool.h", baHeader);
    QCOMPARE(Import(strHeader, m_pDir->filePath("tool.description")), 0);
    // Only messages that hold "%1" name the header path.
    if (strMessage.contains("%1"))
    {
        strMessage = strMessage.arg(strHeader);
    }

    const QString strConsole = ConsoleText();
    // The tool's message must come strictly after the failure line, and the console must not end
    // in a newline.
    const int nAt = strConsole.indexOf("Error for  : " + QString(s_strImportFailed));
    QVERIFY2(nAt >= 0, qPrintable(strConsole));
    QVERIFY2(strConsole.indexOf(strMessage, nAt) > nAt, qPrintable(strConsole));
    QVERIFY2(!strConsole.endsWith("\n"), qPrintable(strConsole));
    // A failed import opens no file.
    QCOMPARE(Model()->GetRootItem()->ChildCount(), 0);
}

void cHeaderCommandsTest::failedExportShowsVelkansMessage()
{
    const QString strDescription = m_pDir->filePath("keyword.description");
    // Copied through ReadFile and WriteFile so the description lies in the temporary folder, whose
    // path velkan's message names.
    WriteFile(strDescription, ReadFile(KEYWORD_DESCRIPTION));
    QVERIFY(Application()->LoadFile(tessil::filesystem::Path(strDescription.toStdString())));
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");
    // Selects the first top-level row, the file just loaded, so Save As Header acts on it.
    pTree->selectionModel()->select(Model()->index(0, 0, QModelIndex()),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    const QString strHeader = m_pDir->filePath("keyword.h");
    // The only answer: the path the save dialog asks for.
    m_pPrompt->lstAnswers << strHeader;
    m_pWindow->findChild<QAction*>("actionSave_As_Header")->trigger();
    QVERIFY2(ConsoleText().endsWith("Error: Header file '" + strHeader + "' cannot be written.\nvelkan: error: cannot "
                                    "write '" + strDescription + "' as a header: struct 'union' is a C/C++ keyword"),
             qPrintable(ConsoleText()));
    // The header is not created when velkan fails.
    QVERIFY(!QFile::exists(strHeader));
}

void cHeaderCommandsTest::exportSaysWhereTheHeadersLayoutDiffers()
{
    // Before 3.00 the items of an array of a 5-byte struct of alignment 4
    // are padded but the last; C cannot declare that, and velkan says so.
    const QString strDescription = m_pDir->filePath("padded.description");
    // A language version of 2.00 and a struct tQ of 5 bytes with alignment 4. Its array of 3 takes
    // 8 + 8 + 5 = 21 bytes in the description, with every item but the last padded to 8. A header
    // that pads no item takes 3 × 5 = 15.
    WriteFile(strDescription,
              "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>2.00</language_version>"
              "</header><datatypes><datatype type=\"tUInt8\" size=\"8\"/><datatype type=\"tUInt32\" size=\"32\"/>"
              "</datatypes><structs><struct name=\"tQ\" version=\"1\" alignment=\"4\">"
              "<element name=\"a\" type=\"tUInt32\" bytepos=\"0\" byteorder=\"LE\" alignment=\"4\" arraysize=\"1\"/>"
              "<element name=\"b\" type=\"tUInt8\" bytepos=\"4\" byteorder=\"LE\" alignment=\"1\" arraysize=\"1\"/>"
              "</struct><struct name=\"tOuter\" version=\"1\" alignment=\"4\">"
              "<element name=\"q\" type=\"tQ\" bytepos=\"0\" byteorder=\"LE\" alignment=\"4\" arraysize=\"3\"/>"
              "<element name=\"z\" type=\"tUInt8\" bytepos=\"15\" byteorder=\"LE\" alignment=\"1\" arraysize=\"1\"/>"
              "</struct></structs></ddl:ddl>\n");
    QVERIFY(Application()->LoadFile(tessil::filesystem::Path(strDescription.toStdString())));
    QTreeView* pTree = m_pWindow->findChild<QTreeView*>("treeView");
    pTree->selectionModel()->select(Model()->index(0, 0, QModelIndex()),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    const QString strHeader = m_pDir->filePath("padded.h");
    m_pPrompt->lstAnswers << strHeader;
    m_pWindow->findChild<QAction*>("actionSave_As_Header")->trigger();
    // The header is still written: the console reports success and then velkan's warning, and the
    // header carries a comment about the difference.
    QVERIFY2(ConsoleText().endsWith(
                 "Info: Header file '" + strHeader + "' was successfully written.\n"
                 "velkan: warning: struct 'tOuter': the array 'q' of struct 'tQ' (5 bytes, alignment 4) takes 21 "
                 "bytes in the description and 15 bytes in the header, which pads none of its items; from 'q' on, "
                 "the header's layout of 'tOuter' differs from the description's"),
             qPrintable(ConsoleText()));
    QVERIFY(ReadFile(strHeader).contains("/* struct tOuter: the array q of struct tQ"));
}

void cHeaderCommandsTest::importShowsTheToolsWarningsAndWhatItImported()
{
    // Another description is open and selected: the lines of the import are
    // headed with the description imported into all the same.
    const QString strOther = m_pDir->filePath("other.description");
    QVERIFY(QFile::copy(KEYWORD_DESCRIPTION, strOther));
    bool bHelp = true;
    // The flag is seeded true, and ParseCommandLine must accept "-d" with the other description.
    QVERIFY(m_pWindow->ParseCommandLine({"quessa", "-d", strOther}, bHelp));
    // Cleared so that the console holds only the lines of the import.
    m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->clear();

    const QString strDescription = m_pDir->filePath("holder.description");
    // Holds a pointer member, which brantor skips, and a struct with bit fields, which draws the
    // second warning.
    QCOMPARE(Import(WriteHeader("holder.h", "enum eMode { OFF, ON };\n"
                                            "struct tHolder { int id; const char* name; enum eMode mode; };\n"
                                            "struct tBits { unsigned ready : 1; unsigned level : 4; };\n"),
                    strDescription),
             0);

    // brantor's warnings as it wrote them, then what the file got, last.
    const QString strConsole = ConsoleText();
    const QString strWarnings =
        strDescription + ":\nInfo: Warnings of the header import:\n"
        "brantor: warning: struct 'tHolder': member 'name' skipped (pointer)\n"
        "brantor: warning: struct 'tBits' has bit fields: a description keeps bit fields in the serialized layout "
        "only; in memory each bit field is a member of its own, so the struct's in-memory layout (and a header "
        "exported from it) differs from the header's";
    QVERIFY2(strConsole.contains(strWarnings), qPrintable(strConsole));
    const QString strSummary =
        strDescription + ":\nInfo: Imported 2 structs and 1 enumeration into '" + strDescription + "'.";
    QVERIFY2(strConsole.endsWith(strSummary), qPrintable(strConsole));
    // The warnings come before the summary.
    QVERIFY(strConsole.indexOf(strWarnings) < strConsole.indexOf(strSummary));
    QCOMPARE(ConsoleErrors(), QStringList());

    // Without warnings, only the summary.
    const QString strPlain = m_pDir->filePath("plain.description");
    m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->clear();
    QCOMPARE(Import(WriteHeader("plain.h", "struct tPlain { int id; };\n"), strPlain), 0);
    QVERIFY2(!ConsoleText().contains("Warnings of the header import"), qPrintable(ConsoleText()));
    // The summary says "1 struct" in the singular and "0 enumerations" in the plural.
    QVERIFY2(ConsoleText().endsWith("Info: Imported 1 struct and 0 enumerations into '" + strPlain + "'."),
             qPrintable(ConsoleText()));
}

void cHeaderCommandsTest::unreadableSettingsFileIsSaidAndKept_data()
{
    QTest::addColumn<QByteArray>("baSettings");
    QTest::addColumn<QString>("strReason");
    // The JSON lacks its final brace, so the error is reported at the end of the only line.
    QTest::newRow("broken JSON") << QByteArray("{ \"castxml\": { \"executable\": \"/opt/castxml\" }")
                                 << "parse error at line 1, column 46: ";
    QByteArray baDeep;
    // 20,000 openings with no closing: the depth limit of 64 is reported, not the missing end.
    for (int nLevel = 0; nLevel < 20000; ++nLevel)
    {
        baDeep += "{\"a\": ";
    }
    QTest::newRow("nested 20,000 levels") << baDeep << "objects and arrays are nested deeper than 64 levels";
    // Only the first 40 characters of the key are quoted, followed by "...".
    QTest::newRow("key of 100,000 characters")
        << "{\"" + QByteArray(100000, 'k') + "\": \"v\"}"
        << "the key '" + QString(40, 'k') + "...' is longer than 256 characters";
}

void cHeaderCommandsTest::unreadableSettingsFileIsSaidAndKept()
{
    QFETCH(QByteArray, baSettings);
    QFETCH(QString, strReason);
    // Replaces the settings that init wrote, in the current directory, where the window reads
    // them.
    WriteFile("quessa.settings", baSettings);
    const QString strHeader = WriteHeader("plain.h", "struct tPlain { int id; };\n");

    // The defaults name no compiler settings: the compiler is asked for,
    // and the completed settings are saved.
    m_pPrompt->lstAnswers << strHeader << QString() << m_pDir->filePath("plain.description") << QString()
                          << "/usr/bin/c++";
    m_pWindow->findChild<QAction*>("actionNew_from_Header")->trigger();
    QCOMPARE(m_pPrompt->lstAnswers.size(), 0);

    const QString strSettings = QDir::current().filePath("quessa.settings");
    const QString strConsole = ConsoleText();
    // Headed with the settings file: the lines are about it.
    const QString strSaid =
        strSettings + ":\nError: The settings file '" + strSettings + "' cannot be read (" + strReason;
    QVERIFY2(strConsole.contains(strSaid), qPrintable(strConsole.left(2000)));
    // The parse error's own text after ": " varies, so only the end of the sentence is matched.
    QVERIFY2(strConsole.contains(QRegularExpression("\\); the default settings are used\\.\n")),
             qPrintable(strConsole.left(2000)));
    QVERIFY2(strConsole.contains(strSettings + ":\nInfo: The settings file that could not be read was kept as '" +
                                 strSettings + ".broken'."),
             qPrintable(strConsole.left(2000)));
    // The unreadable file is kept byte for byte beside the new one.
    QCOMPARE(ReadFile("quessa.settings.broken"), baSettings);
    // The saved settings hold an entry of include folders that starts with a quoted absolute path.
    QVERIFY(ReadFile("quessa.settings").contains("\"includedirs\": \"\\\"/"));
    QCOMPARE(StructNames(), QStringList{"tPlain"});

    // The next import reads the settings it wrote: nothing to say, nothing
    // copied again.
    m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->clear();
    // The second import reads the settings the first one saved: nothing is said about them, and
    // the kept copy is not replaced.
    QCOMPARE(Import(strHeader, m_pDir->filePath("again.description")), 0);
    QVERIFY2(!ConsoleText().contains("settings file"), qPrintable(ConsoleText()));
    QCOMPARE(ReadFile("quessa.settings.broken"), baSettings);
}

void cHeaderCommandsTest::completedNameIsReplacedOnlyAfterAsking_data()
{
    QTest::addColumn<bool>("bImport");  // New from Header, else Save As Header
    QTest::addColumn<int>("nAnswer");
    QTest::newRow("Save As Header, yes") << false << int(QMessageBox::Yes);
    QTest::newRow("Save As Header, no") << false << int(QMessageBox::No);
    QTest::newRow("Save As Header, cancel") << false << int(QMessageBox::Cancel);
    QTest::newRow("New from Header, yes") << true << int(QMessageBox::Yes);
    QTest::newRow("New from Header, no") << true << int(QMessageBox::No);
}

/// A name typed without its extension is completed after the file dialog
/// closed, so the dialog never asked about the completed one: the window
/// asks before it replaces that file.
void cHeaderCommandsTest::completedNameIsReplacedOnlyAfterAsking()
{
    QFETCH(bool, bImport);
    QFETCH(int, nAnswer);
    // The target already exists in the subfolder "other", with content that must survive any
    // answer but Yes.
    QVERIFY(QDir(m_pDir->path()).mkpath("other"));
    const QString strTarget = m_pDir->filePath(bImport ? "other/veh.description" : "other/veh.h");
    const QByteArray baKept = "/* KEEP */ int keep_me;\n";
    WriteFile(strTarget, baKept);
    if (bImport)
    {
        // An import first takes the header and an empty answer. An export first opens a
        // description, so one file is open before the command runs.
        m_pPrompt->lstAnswers << WriteHeader("veh.h", "struct tVeh { int speed; };\n") << QString();
    }
    else
    {
        OpenPoint("veh.description");
    }
    // The name is typed without its extension, so it is completed to veh.description or veh.h, the
    // existing file; nAnswer answers the question about replacing it.
    m_pPrompt->lstAnswers << m_pDir->filePath("other/veh") << nAnswer << QString();
    m_pWindow->findChild<QAction*>(bImport ? "actionNew_from_Header" : "actionSave_As_Header")->trigger();

    // Exactly one question is asked among all the calls.
    const auto lstQuestions = std::count_if(m_pPrompt->lstCalls.begin(), m_pPrompt->lstCalls.end(),
                                            [](const cScriptedPrompt::Call& oCall) { return oCall.strKind == "question"; });
    QCOMPARE(lstQuestions, 1);
    // The question is the fourth call for an import and the second for an export.
    const int nQuestion = bImport ? 3 : 1;
    QCOMPARE(m_pPrompt->lstCalls[nQuestion].strKind, QString("question"));
    QCOMPARE(m_pPrompt->lstCalls[nQuestion].strTitle, QString("Quessa"));
    QCOMPARE(m_pPrompt->lstCalls[nQuestion].strText,
             "The file '" + strTarget + "' already exists.\nDo you want to replace it?");
    // No is the default button, so accepting the dialog as offered keeps the file.
    QCOMPARE(m_pPrompt->lstCalls[nQuestion].nDefault, int(QMessageBox::No));
    const int nFilesBefore = bImport ? 0 : 1;
    // After Yes the file holds the new content: tVeh from the imported header, or tPoint from the
    // opened description. Only an import opens another file.
    if (nAnswer == QMessageBox::Yes)
    {
        QVERIFY2(ReadFile(strTarget).contains(bImport ? "tVeh" : "tPoint"), qPrintable(ConsoleText()));
        QCOMPARE(Model()->rowCount(), nFilesBefore + (bImport ? 1 : 0));
        return;
    }
    // Nothing more is asked, nothing runs, nothing is written or opened.
    QCOMPARE(m_pPrompt->lstCalls.size(), nQuestion + 1);
    QCOMPARE(ReadFile(strTarget), baKept);
    QCOMPARE(Model()->rowCount(), nFilesBefore);
    QVERIFY(!ConsoleText().contains("Header file"));
}

/// The header is made from the file as saved: an export while the window
/// shows changes not saved yet says that they are not in it.
void cHeaderCommandsTest::exportOfUnsavedChangesIsSaid()
{
    const QString strDescription = OpenPoint("point.description");
    // The element x of tPoint, reached through the first column's texts below the file node.
    cQuessaTreeItem* pElement = NodeByPath(Model()->GetRootItem()->Child(0), {"struct_types", "tPoint", "x"});
    QVERIFY(pElement != nullptr);
    cQuessaAttrTableModel* pTable = pElement->GetAttributeModel();
    // The row of "Array size" among the element's attributes; setting it to 3 marks the file as
    // modified.
    const int nRow = pTable->GetRootAttribute()->FindChild("Array size")->Row();
    QVERIFY(pTable->setData(pTable->index(nRow, 0), "3"));
    QVERIFY(Model()->GetFileItemByPath(tessil::filesystem::Path(strDescription.toStdString()))->IsModified());

    const QString strHeader = m_pDir->filePath("point.h");
    const QString strWritten = "Info: Header file '" + strHeader + "' was successfully written.";
    const QString strUnsaved = strDescription + ":\nWarning: The header '" + strHeader +
                               "' was made from the file as saved: it does not hold the changes that are not "
                               "saved yet.";
    m_pPrompt->lstAnswers << strHeader;
    m_pWindow->findChild<QAction*>("actionSave_As_Header")->trigger();
    // The success line, then the separator, then the warning, headed with the description's path.
    QVERIFY2(ConsoleText().endsWith(strWritten + s_strSeparator + "\n" + strUnsaved), qPrintable(ConsoleText()));
    // The header is made from the file on disk, so x is still a single value.
    QVERIFY2(ReadFile(strHeader).contains("int32_t x;"), ReadFile(strHeader).constData());

    // Saved, the header holds the change and nothing more is said.
    m_pWindow->findChild<QAction*>("actionSave")->trigger();
    m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->clear();
    m_pPrompt->lstAnswers << strHeader;
    m_pWindow->findChild<QAction*>("actionSave_As_Header")->trigger();
    QVERIFY2(ConsoleText().endsWith(strWritten), qPrintable(ConsoleText()));
    QVERIFY(!ConsoleText().contains("Warning"));
    QVERIFY2(ReadFile(strHeader).contains("int32_t x[3];"), ReadFile(strHeader).constData());
}

/// A description name that holds the text of a placeholder reaches CastXML
/// and brantor as typed: the file of the filled-in name stays the user's.
void cHeaderCommandsTest::placeholderTextInADescriptionNameIsKept()
{
    // With the header at D/k.h, the placeholder filled in with the header path would give the name
    // D/aD/k.h.description.
    const QString strHeader = WriteHeader("k.h", "struct tK { int a; };\n");
    // Creates D/aD/k.h as a folder and puts the user's file at the filled-in name beside it.
    // Neither may change: the user's file keeps its bytes, and the folder gets no file.
    QVERIFY(QDir(m_pDir->path()).mkpath("a" + strHeader));
    const QString strUsers = m_pDir->filePath("a" + strHeader + ".description");
    const QByteArray baUsers = "the user's own file\n";
    WriteFile(strUsers, baUsers);
    const QStringList lstBefore = QDir(m_pDir->filePath("a" + strHeader)).entryList(QDir::Files);

    // The description's name holds the placeholder text literally; the file of that name must get
    // the imported struct.
    const QString strDescription = m_pDir->filePath("a$HEADER_FILE_PATH$.description");
    QCOMPARE(Import(strHeader, strDescription), 0);
    QCOMPARE(ConsoleErrors(), QStringList());
    QVERIFY(ReadFile(strDescription).contains("tK"));
    QCOMPARE(ReadFile(strUsers), baUsers);
    QCOMPARE(QDir(m_pDir->filePath("a" + strHeader)).entryList(QDir::Files), lstBefore);
    QCOMPARE(StructNames(), QStringList{"tK"});
}

// QTEST_MAIN supplies main and the application object, and the .moc include provides the
// meta-object code for the class declared in this .cpp.
QTEST_MAIN(cHeaderCommandsTest)
#include "header_commands_test.moc"
