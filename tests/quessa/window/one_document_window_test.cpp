// The file commands of the main window treat a file as one document,
// whatever the spelling of its path: opening it again, the command line,
// the last-files text, and New, Save As, Save As Header and New from Header
// onto an open file.

#include "scripted_prompt.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_attr_table_model.h>
#include <quessa/gui/quessa_attribute.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeView>

#include <memory>

namespace
{

QByteArray ReadFile(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

QString Refusal(const QString& strTarget)
{
    return "The file '" + strTarget +
           "' is open in the editor. Close it first or choose another file; nothing was written.";
}

} // namespace

/// A window in a fresh folder that is the working directory, holding
/// o.description, a folder sub and link.description, a symbolic link to
/// o.description. o.description is opened by that relative name, and its
/// document keeps the absolute path.
class cOneDocumentWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openAgainSelectsTheOpenFile_data();
    void openAgainSelectsTheOpenFile();
    void commandLineOpensAFileOnce_data();
    void commandLineOpensAFileOnce();
    void lastFilesListTheFileOnce();
    void newOntoAnOpenFileIsRefused_data();
    void newOntoAnOpenFileIsRefused();
    void saveAsOntoAnotherOpenFileIsRefused_data();
    void saveAsOntoAnotherOpenFileIsRefused();
    void saveAsOntoItsOwnFileIsASave_data();
    void saveAsOntoItsOwnFileIsASave();
    void saveAsHeaderOntoAnOpenFileIsRefused_data();
    void saveAsHeaderOntoAnOpenFileIsRefused();
    void newFromHeaderOntoAnOpenFileIsRefused_data();
    void newFromHeaderOntoAnOpenFileIsRefused();

private:
    /// The rows: how o.description is spelt. The absolute ones are made by
    /// Spelling, as the folder is known only then.
    static void AddSpellings();
    QString Spelling(const QString& strRow) const;
    QString Path(const QString& strName) const { return m_pDir->filePath(strName); }
    void OpenOnCommandLine(const QStringList& lstArguments);
    QAction* Action(const char* strName) const { return m_pWindow->findChild<QAction*>(strName); }
    cQuessaTreeModel* Model() const { return m_pWindow->GetApplication()->GetTreeModel(); }
    cQuessaFileTreeItem* FileItem(int nRow) const
    {
        return qobject_cast<cQuessaFileTreeItem*>(Model()->GetRootItem()->Child(nRow));
    }
    void Select(cQuessaTreeItem* pItem);
    /// The tree row that is selected, or -1.
    int SelectedRow() const;
    QString ConsoleText() const
    {
        return m_pWindow->findChild<QTextEdit*>("m_pTextEditConsole")->toPlainText();
    }
    /// Commits a text into a row of the item as the attribute delegate does.
    static void Commit(cQuessaTreeItem* pItem, const char* strRow, const QString& strText);
    static QString RowValue(cQuessaTreeItem* pItem, const char* strRow);

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldWorkingDir;
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    cScriptedPrompt* m_pPrompt = nullptr;
};

void cOneDocumentWindowTest::init()
{
    // Each test gets its own new temporary folder, so no file, link or edit carries over from an
    // earlier test or data row.
    m_pDir.reset(new QTemporaryDir);
    QVERIFY(m_pDir->isValid());
    m_strOldWorkingDir = QDir::currentPath();
    // The folder becomes the working directory before any window exists, so relative rows such as
    // ./o.description and sub/../o.description name files inside it; cleanup restores the old
    // directory.
    QVERIFY(QDir::setCurrent(m_pDir->path()));
    // The folder sub has to exist so that the path sub/../o.description can be resolved through
    // it.
    QVERIFY(QDir().mkpath(Path("sub")));
    QVERIFY(QFile::copy(TEST_DATA_DIR "/description/sorted_4_1.description", Path("o.description")));
    // The copy is given owner read and write permission, so Save and Save As can write it whatever
    // permission the test data file has.
    QVERIFY(QFile::setPermissions(Path("o.description"), QFile::ReadOwner | QFile::WriteOwner));
    // The link targets the absolute path. The link rows check that a symbolic link is known as the
    // same document, and the later isSymLink checks show that writing o.description left the link
    // itself in place.
    QVERIFY(QFile::link(Path("o.description"), Path("link.description")));
    m_pWindow.reset(new cQuessaMainWidget);
    m_pPrompt = new cScriptedPrompt;
    // The window owns the prompt through the unique_ptr. m_pPrompt stays a non-owning pointer,
    // used to script answers and count calls, and it is valid only while the window lives.
    m_pWindow->SetPrompt(std::unique_ptr<cQuessaPrompt>(m_pPrompt));
}

void cOneDocumentWindowTest::cleanup()
{
    // The window is destroyed first, and the prompt it owns goes with it, so m_pPrompt is cleared.
    // The working directory is restored before the temporary folder is deleted.
    m_pWindow.reset();
    m_pPrompt = nullptr;
    QDir::setCurrent(m_strOldWorkingDir);
    m_pDir.reset();
}

void cOneDocumentWindowTest::AddSpellings()
{
    // Every row names the same file, o.description. Rows beginning with '@' are turned into
    // absolute paths by Spelling.
    QTest::addColumn<QString>("strSpelling");
    QTest::newRow("absolute") << "@o.description";
    QTest::newRow("dot") << "./o.description";
    QTest::newRow("dot dot") << "sub/../o.description";
    QTest::newRow("link") << "link.description";
    QTest::newRow("absolute dot dot") << "@sub/../o.description";
}

QString cOneDocumentWindowTest::Spelling(const QString& strRow) const
{
    // For example "@sub/../o.description" becomes the folder path followed by
    // "/sub/../o.description", which is absolute but still has the "..". Rows without '@' are
    // returned unchanged and resolve against the working directory.
    return strRow.startsWith('@') ? m_pDir->path() + "/" + strRow.mid(1) : strRow;
}

void cOneDocumentWindowTest::OpenOnCommandLine(const QStringList& lstArguments)
{
    // bHelp starts as true, so the check after the parse passes only if ParseCommandLine sets it
    // to false. "quessa" is put in front as argument zero, the program name.
    bool bHelp = true;
    QVERIFY(m_pWindow->ParseCommandLine(QStringList{"quessa"} + lstArguments, bHelp));
    QVERIFY(!bHelp);
}

void cOneDocumentWindowTest::Select(cQuessaTreeItem* pItem)
{
    QItemSelectionModel* pSelection = m_pWindow->findChild<QTreeView*>("treeView")->selectionModel();
    // Clearing first leaves this item as the only selected row, which is the only case SelectedRow
    // counts.
    pSelection->clear();
    pSelection->select(Model()->IndexOfItem(pItem), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int cOneDocumentWindowTest::SelectedRow() const
{
    const QModelIndexList lstRows =
        m_pWindow->findChild<QTreeView*>("treeView")->selectionModel()->selectedRows();
    // Only a single selected top-level row gives its number; no selection, several rows or a child
    // row give -1. For example, after o.description is opened and then second.description, row 1
    // is selected.
    return lstRows.size() == 1 && !lstRows.first().parent().isValid() ? lstRows.first().row() : -1;
}

void cOneDocumentWindowTest::Commit(cQuessaTreeItem* pItem, const char* strRow, const QString& strText)
{
    cQuessaAttrTableModel* pTable = pItem->GetAttributeModel();
    // The attribute is found by name under the root attribute, and its row is used. The text goes
    // through the table's setData at column 0, the path an edit takes, so the item becomes
    // modified.
    const int nRow = pTable->GetRootAttribute()->FindChild(strRow)->Row();
    pTable->setData(pTable->index(nRow, 0), strText);
}

QString cOneDocumentWindowTest::RowValue(cQuessaTreeItem* pItem, const char* strRow)
{
    // Reads column 0, the column Commit writes.
    return pItem->GetAttributeModel()->GetRootAttribute()->FindChild(strRow)->GetValue(0).toString();
}

// ---------------------------------------------------------------------------
// Opening

void cOneDocumentWindowTest::openAgainSelectsTheOpenFile_data()
{
    AddSpellings();
}

void cOneDocumentWindowTest::openAgainSelectsTheOpenFile()
{
    QFETCH(QString, strSpelling);
    const QString strOther = Spelling(strSpelling);
    QVERIFY(QFile::copy(TEST_DATA_DIR "/description/empty_4_1.description", Path("second.description")));
    // second.description is opened after o.description, so it is row 1 and selected. The reopen
    // must move the selection back to row 0.
    OpenOnCommandLine({"o.description", "-d", "second.description"});
    QCOMPARE(Model()->rowCount(), 2);
    QCOMPARE(SelectedRow(), 1);
    // An edit in the first file, which a second document of the file would
    // lose at its save.
    Commit(FileItem(0), "Author", "set in the first node");
    QVERIFY(FileItem(0)->IsModified());

    // The open prompt answers with a list of paths; here it holds the one spelling.
    m_pPrompt->lstAnswers << QStringList{strOther};
    Action("actionLoad")->trigger();

    // No third document is made. Row 0 keeps its unsaved edit and its absolute path, whatever
    // spelling was entered, and row 1 stays unmodified.
    QCOMPARE(Model()->rowCount(), 2);
    QCOMPARE(SelectedRow(), 0);
    QVERIFY(FileItem(0)->IsModified());
    QVERIFY(!FileItem(1)->IsModified());
    QCOMPARE(FileItem(0)->GetFilePath().toString(), Path("o.description").toStdString());
    // The notice is filed under the document's absolute path but quotes the spelling as entered.
    QVERIFY2(ConsoleText().contains("\n" + Path("o.description") + ":\nInfo: File '" + strOther + "' is already open."),
             qPrintable(ConsoleText()));

    Commit(FileItem(0), "Description", "set after the second open");
    // Both edits reach the one file, so the reopen reused the existing document and did not load a
    // second copy.
    Action("actionSave_All")->trigger();
    const QByteArray baWritten = ReadFile(Path("o.description"));
    QVERIFY2(baWritten.contains("<author>set in the first node</author>"), baWritten.constData());
    QVERIFY2(baWritten.contains("<description>set after the second open</description>"), baWritten.constData());
    QVERIFY(QFileInfo(Path("link.description")).isSymLink());
}

void cOneDocumentWindowTest::commandLineOpensAFileOnce_data()
{
    AddSpellings();
    // Besides the five spellings, the exact text of the first argument is tried.
    QTest::newRow("same text") << "o.description";
}

void cOneDocumentWindowTest::commandLineOpensAFileOnce()
{
    QFETCH(QString, strSpelling);
    const QString strOther = Spelling(strSpelling);
    // The positional file and the -d file both name o.description.
    OpenOnCommandLine({"o.description", "-d", strOther});

    QCOMPARE(Model()->rowCount(), 1);
    QCOMPARE(SelectedRow(), 0);
    QCOMPARE(FileItem(0)->GetFilePath().toString(), Path("o.description").toStdString());
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY2(ConsoleText().contains("\n" + Path("o.description") + ":\nInfo: File '" + strOther + "' is already open."),
             qPrintable(ConsoleText()));
    // The second name is reported as already open, not as a file that failed to load.
    QVERIFY2(!ConsoleText().contains("cannot be loaded"), qPrintable(ConsoleText()));
}

void cOneDocumentWindowTest::lastFilesListTheFileOnce()
{
    // Three spellings of one file: relative, absolute and the link.
    OpenOnCommandLine({"-d", "o.description", "-d", Path("o.description"), "-d", "link.description",
                       "--lastfilestostdout"});
    QCOMPARE(Model()->rowCount(), 1);
    Action("actionQuit")->trigger();
    // Quitting asks no question, since nothing was modified.
    QCOMPARE(m_pPrompt->lstCalls.size(), 0);
    // The file is listed once, under key "1", by its absolute path.
    QCOMPARE(m_pWindow->GetLastFilesMessage(), "json_result:{ \"ddl_files\":{\n\"1\":\"" + Path("o.description").toStdString() + "\"} \n}:end");
}

// ---------------------------------------------------------------------------
// Writing onto an open file

void cOneDocumentWindowTest::newOntoAnOpenFileIsRefused_data()
{
    AddSpellings();
    // Besides the five spellings, the exact relative name it was opened by is tried.
    QTest::newRow("same text") << "o.description";
}

void cOneDocumentWindowTest::newOntoAnOpenFileIsRefused()
{
    QFETCH(QString, strSpelling);
    const QString strOther = Spelling(strSpelling);
    OpenOnCommandLine({"o.description"});
    Commit(FileItem(0), "Author", "not yet saved");
    const QByteArray baBefore = ReadFile(Path("o.description"));

    // New asks once, for a file name; the answer is a spelling of the file that is open.
    m_pPrompt->lstAnswers << strOther;
    Action("actionNew")->trigger();

    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    // The refused New leaves the file's bytes untouched, one document remains, and its unsaved
    // edit is still there.
    QCOMPARE(ReadFile(Path("o.description")), baBefore);
    QVERIFY(QFileInfo(Path("link.description")).isSymLink());
    QCOMPARE(Model()->rowCount(), 1);
    QVERIFY(FileItem(0)->IsModified());
    QCOMPARE(RowValue(FileItem(0), "Author"), QString("not yet saved"));
    // The error is filed under the open document's absolute path and quotes the spelling that was
    // answered.
    QVERIFY2(ConsoleText().contains("\n" + Path("o.description") + ":\nError: " + Refusal(strOther)),
             qPrintable(ConsoleText()));
}

void cOneDocumentWindowTest::saveAsOntoAnotherOpenFileIsRefused_data()
{
    AddSpellings();
}

void cOneDocumentWindowTest::saveAsOntoAnotherOpenFileIsRefused()
{
    QFETCH(QString, strSpelling);
    const QString strOther = Spelling(strSpelling);
    // b.description lies in sub, so the open files differ in folder as well as in name.
    QVERIFY(QFile::copy(TEST_DATA_DIR "/description/empty_4_1.description", Path("sub/b.description")));
    OpenOnCommandLine({"o.description", "-d", "sub/b.description"});
    // The edit goes to b, the document being saved, so an unchanged o.description shows the Save
    // As wrote nothing.
    Commit(FileItem(1), "Author", "b's edit");
    // Read-only: a target that is open must be refused before the question
    // that would make it writable.
    QVERIFY(QFile::setPermissions(Path("o.description"), QFile::ReadOwner));
    const QByteArray baBefore = ReadFile(Path("o.description"));
    Select(FileItem(1));

    // Yes would answer a question about making the read-only target writable. The single prompt
    // call counted below shows that question was never asked.
    m_pPrompt->lstAnswers << strOther << int(QMessageBox::Yes);
    Action("actionSave_As")->trigger();

    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(ReadFile(Path("o.description")), baBefore);
    // The target stays read-only, so its permissions were never changed.
    QCOMPARE(QFile::permissions(Path("o.description")) & QFile::WriteOwner, QFileDevice::Permissions());
    QCOMPARE(Model()->rowCount(), 2);
    QCOMPARE(FileItem(0)->GetFilePath().toString(), Path("o.description").toStdString());
    QCOMPARE(FileItem(1)->GetFilePath().toString(), Path("sub/b.description").toStdString());
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(FileItem(1)->IsModified());
    // The two relative names still give different file data, so the Save As did not join the
    // documents.
    QVERIFY(m_pWindow->GetApplication()->GetFileData("o.description") !=
            m_pWindow->GetApplication()->GetFileData("sub/b.description"));
    // The refusal is the last text on the console; nothing was written after it.
    QVERIFY2(ConsoleText().endsWith("\n" + Path("o.description") + ":\nError: " + Refusal(strOther)),
             qPrintable(ConsoleText()));
}

void cOneDocumentWindowTest::saveAsOntoItsOwnFileIsASave_data()
{
    AddSpellings();
}

void cOneDocumentWindowTest::saveAsOntoItsOwnFileIsASave()
{
    QFETCH(QString, strSpelling);
    const QString strOther = Spelling(strSpelling);
    OpenOnCommandLine({"o.description"});
    // The edit makes the document modified, so the Save As that follows has something to write.
    Commit(FileItem(0), "Author", "saved by Save As");

    // Any spelling of the document's own file turns Save As into a plain Save.
    m_pPrompt->lstAnswers << strOther;
    Action("actionSave_As")->trigger();

    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(Model()->rowCount(), 1);
    // The document keeps its absolute path whatever spelling was answered, and it is no longer
    // modified.
    QCOMPARE(FileItem(0)->GetFilePath().toString(), Path("o.description").toStdString());
    QVERIFY(!FileItem(0)->IsModified());
    QVERIFY(ReadFile(Path("o.description")).contains("<author>saved by Save As</author>"));
    // The link is still a symbolic link after the save.
    QVERIFY(QFileInfo(Path("link.description")).isSymLink());
    // The fixture has problems: the Save says so and lists them.
    const QString strSaved = Path("o.description");
    QVERIFY2(ConsoleText().contains("\n" + strSaved + ":\nError: Description saved in file " + strSaved +
                                    " with problems!"),
             qPrintable(ConsoleText()));
}

void cOneDocumentWindowTest::saveAsHeaderOntoAnOpenFileIsRefused_data()
{
    QTest::addColumn<QString>("strTarget");
    // strHeading is the open file that the target names. The error is expected under that file's
    // absolute path.
    QTest::addColumn<QString>("strHeading");
    // Its own description under another spelling, and another open file.
    QTest::newRow("own, absolute") << "@o.description" << "o.description";
    QTest::newRow("own, link") << "link.description" << "o.description";
    QTest::newRow("other, dot dot") << "sub/../b.description" << "b.description";
    QTest::newRow("other, same text") << "b.description" << "b.description";
}

void cOneDocumentWindowTest::saveAsHeaderOntoAnOpenFileIsRefused()
{
    QFETCH(QString, strTarget);
    QFETCH(QString, strHeading);
    const QString strOther = Spelling(strTarget);
    QVERIFY(QFile::copy(TEST_DATA_DIR "/description/empty_4_1.description", Path("b.description")));
    OpenOnCommandLine({"o.description", "-d", "b.description"});
    const QByteArray baOwn = ReadFile(Path("o.description"));
    const QByteArray baOther = ReadFile(Path("b.description"));
    // o is selected, so Save As Header works on o's document even in the rows whose target is b.
    Select(FileItem(0));

    m_pPrompt->lstAnswers << strOther;
    Action("actionSave_As_Header")->trigger();

    // One prompt, and neither open file changed, whether the target was the selected document's
    // own file or the other one.
    QCOMPARE(m_pPrompt->lstCalls.size(), 1);
    QCOMPARE(ReadFile(Path("o.description")), baOwn);
    QCOMPARE(ReadFile(Path("b.description")), baOther);
    QVERIFY(QFileInfo(Path("link.description")).isSymLink());
    // The refusal is the last console text.
    QVERIFY2(ConsoleText().endsWith("\n" + Path(strHeading) + ":\nError: " + Refusal(strOther)),
             qPrintable(ConsoleText()));
}

void cOneDocumentWindowTest::newFromHeaderOntoAnOpenFileIsRefused_data()
{
    QTest::addColumn<QString>("strTarget");
    // bRemoved rows delete o.description after opening it, so the target is known only by its
    // folder and name.
    QTest::addColumn<bool>("bRemoved");
    QTest::newRow("absolute") << "@o.description" << false;
    QTest::newRow("link") << "link.description" << false;
    // Open, but no longer on disk: known by its folder and name.
    QTest::newRow("removed, dot dot") << "sub/../o.description" << true;
    QTest::newRow("removed, absolute") << "@o.description" << true;
}

void cOneDocumentWindowTest::newFromHeaderOntoAnOpenFileIsRefused()
{
    QFETCH(QString, strTarget);
    QFETCH(bool, bRemoved);
    const QString strOther = Spelling(strTarget);
    OpenOnCommandLine({"o.description"});
    if (bRemoved)
    {
        // The file is deleted while its document stays open in the tree.
        QVERIFY(QFile::remove(Path("o.description")));
    }
    // For a removed file this read gives an empty array, and the comparison after the command then
    // needs the file to still be missing or empty.
    const QByteArray baBefore = ReadFile(Path("o.description"));

    // One header, then the description; nothing more may be asked.
    m_pPrompt->lstAnswers << Path("a.h") << QString() << strOther;
    Action("actionNew_from_Header")->trigger();

    // Exactly the three scripted answers were used, and no prompt went unanswered.
    QCOMPARE(m_pPrompt->lstCalls.size(), 3);
    QCOMPARE(m_pPrompt->nUnanswered, 0);
    // A removed file is not created again, and an existing one keeps its bytes; no new document
    // row appears.
    QCOMPARE(QFile::exists(Path("o.description")), !bRemoved);
    QCOMPARE(ReadFile(Path("o.description")), baBefore);
    QCOMPARE(Model()->rowCount(), 1);
    // This message quotes the answered spelling of the description file.
    QVERIFY2(ConsoleText().contains("The description file '" + strOther + "' is open in the editor."),
             qPrintable(ConsoleText()));
}

// QTEST_MAIN provides main, which runs every slot for each of its data rows, with init before it
// and cleanup after it.
QTEST_MAIN(cOneDocumentWindowTest)
#include "one_document_window_test.moc"
