// The application object and the tree model: a file is one document and
// one node, whatever the spelling of its path.

#include "quessa_application.h"
#include "quessa_attr_table_model.h"
#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Returns an empty array when the file cannot be opened, so comparing against a file that is
// missing sees no bytes rather than failing here.
QByteArray ReadFile(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// Every console line and problem report of an application object, as
/// "<heading>|<text>" ("error: " before the text of an error line).
struct cConsoleLog {
    // Each entry starts with the path of the file the message is about, then "|". For example, an
    // error line about o.description reads "o.description|error: <text>".
    explicit cConsoleLog(cApplication& oApplication)
    {
        QObject::connect(&oApplication, &cApplication::MessageForConsole,
                         [this](const std::string& strText, bool bError, const tessil::filesystem::Path& strFile) {
                             lstLines << QString::fromStdString(strFile.toString()) + "|" +
                                             (bError ? "error: " : "") + QString::fromStdString(strText);
                         });
        // Only the fact that problems were reported for a file is recorded, never the problem list
        // itself.
        QObject::connect(&oApplication, &cApplication::ErrorDetected,
                         [this](const tessil::filesystem::Path& strFile, const std::vector<ddl::dd::Problem>&) {
                             lstLines << QString::fromStdString(strFile.toString()) + "|problems";
                         });
    }
    QStringList lstLines;
};

// Reads column 0 of the named attribute row as text. The row must exist, because the result of
// FindChild is dereferenced without a check.
QString RowValue(cQuessaTreeItem& oItem, const char* strName)
{
    return oItem.GetAttributeModel()->GetRootAttribute()->FindChild(strName)->GetValue(0).toString();
}

/// Commits a text into a row as the attribute view's delegate does.
void Commit(cQuessaTreeItem& oItem, const char* strRow, const QString& strText)
{
    // Looks up the row number by name, then writes column 0 through setData with the default edit
    // role, so the edit takes the model's own commit path.
    cQuessaAttrTableModel* pTable = oItem.GetAttributeModel();
    const int nRow = pTable->GetRootAttribute()->FindChild(strRow)->Row();
    pTable->setData(pTable->index(nRow, 0), strText);
}

} // namespace

/// Works in a fresh folder that is the working directory: o.description, a
/// folder sub and link.description, a symbolic link to o.description.
class OneDocumentTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_pDir;
    // Restored in cleanup so the working directory does not stay inside a temporary folder that is
    // about to be removed.
    QString m_strOldWorkingDir;

    // Absolute path of a name inside the temporary folder made by init.
    QString Path(const QString& strName) const { return m_pDir->filePath(strName); }

    // Adds five rows, each naming the same file o.description in a different way relative to the
    // working directory set in init.
    static void AddSpellings()
    {
        QTest::addColumn<QString>("strSpelling");
        // The folder is only made in init, which runs after the data function, so absolute
        // spellings are built later by Spelling().
        QTest::newRow("absolute") << QString();  // filled in by Spelling()
        QTest::newRow("dot") << "./o.description";
        QTest::newRow("dot dot") << "sub/../o.description";
        QTest::newRow("link") << "link.description";
        QTest::newRow("absolute link") << QString("@link");
    }

    /// The row's spelling of o.description; the absolute ones are made here.
    QString Spelling(const QString& strRow) const
    {
        // An empty row gives the absolute path of the file, and "@link" gives the absolute path of
        // the link. Any other text is used as it stands.
        if (strRow.isEmpty()) {
            return Path("o.description");
        }
        return strRow == "@link" ? Path("link.description") : strRow;
    }

private slots:
    void init()
    {
        // A fresh folder for every data row, because init runs before each row.
        m_pDir.reset(new QTemporaryDir);
        QVERIFY(m_pDir->isValid());
        m_strOldWorkingDir = QDir::currentPath();
        // Relative spellings such as "./o.description" resolve against this folder.
        QVERIFY(QDir::setCurrent(m_pDir->path()));
        QVERIFY(QDir().mkpath(Path("sub")));
        QVERIFY(QFile::copy(TEST_DATA_DIR "/description/sorted_4_1.description", Path("o.description")));
        // Owner read and write permission is set so the tests can overwrite the copied file.
        QVERIFY(QFile::setPermissions(Path("o.description"), QFile::ReadOwner | QFile::WriteOwner));
        // The link points at the absolute path, so it resolves however the working directory is
        // spelled.
        QVERIFY(QFile::link(Path("o.description"), Path("link.description")));
    }

    void cleanup()
    {
        QDir::setCurrent(m_strOldWorkingDir);
        m_pDir.reset();
    }

    void openingAgainUnderAnotherSpellingChangesNothing_data() { AddSpellings(); }
    // The file is loaded and edited, then changed on disk, then loaded again under another
    // spelling. The second load must return the same node and the same model, keep the edit, and
    // add only an "already open" line.
    void openingAgainUnderAnotherSpellingChangesNothing()
    {
        QFETCH(QString, strSpelling);
        const QString strOther = Spelling(strSpelling);
        cApplication oApplication;
        cConsoleLog oLog(oApplication);
        QVERIFY(tessil::result::isOk(oApplication.LoadFile("o.description")));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath("o.description");
        QVERIFY(pFile != nullptr);
        Commit(*pFile, "Author", "first node's author");
        QVERIFY(pFile->IsModified());
        const auto pModel = oApplication.GetFileData("o.description");
        // The file on disk changed since: opening it again must not read it
        // into the open document.
        QByteArray baText = ReadFile(Path("o.description"));
        // Adds a struct type on disk that would show up in the model if the second load read the
        // file again.
        baText.replace("<structs>", "<structs><struct name=\"added_on_disk\" version=\"1\" />");
        QFile oFile(Path("o.description"));
        QVERIFY(oFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oFile.write(baText);
        oFile.close();
        // Cleared so that only the lines from the second load are compared.
        oLog.lstLines.clear();

        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strOther.toStdString())));

        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 1);
        QCOMPARE(oApplication.GetTreeModel()->GetFileItemByPath(strOther.toStdString()), pFile);
        QVERIFY(oApplication.GetFileData(strOther.toStdString()) == pModel);
        QVERIFY(!pModel->getStructTypes().contains("added_on_disk"));
        QCOMPARE(RowValue(*pFile, "Author"), QString("first node's author"));
        QVERIFY(pFile->IsModified());
        // The node keeps the spelling it was first opened under.
        QCOMPARE(pFile->GetFilePath().toString(), std::string("o.description"));
        // The line is about the open file's first spelling and quotes the spelling that was asked
        // for.
        QCOMPARE(oLog.lstLines, QStringList({"o.description|File '" + strOther + "' is already open."}));
    }

    // The file is opened through the link, then again by its absolute path. The second load must
    // not mark the node modified or emit CurrentFileModified.
    void anUnmodifiedFileStaysUnmodified()
    {
        cApplication oApplication;
        QVERIFY(tessil::result::isOk(oApplication.LoadFile("link.description")));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath("link.description");
        QVERIFY(pFile != nullptr);
        QList<bool> lstModified;
        connect(oApplication.GetTreeModel(), &cQuessaTreeModel::CurrentFileModified, this,
                [&](bool bModified) { lstModified << bModified; });
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(Path("o.description").toStdString())));
        QVERIFY(!pFile->IsModified());
        QCOMPARE(lstModified, QList<bool>());
    }

    // Besides the five spellings, a sixth row repeats the exact text the file was opened under.
    void newOntoAnOpenFileIsRefusedBeforeWriting_data()
    {
        AddSpellings();
        QTest::newRow("same text") << "o.description";
    }
    void newOntoAnOpenFileIsRefusedBeforeWriting()
    {
        QFETCH(QString, strSpelling);
        const QString strOther = Spelling(strSpelling);
        cApplication oApplication;
        QVERIFY(tessil::result::isOk(oApplication.LoadFile("o.description")));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath("o.description");
        Commit(*pFile, "Author", "kept");
        // The commit only changes the open model, so the bytes on disk are still the fixture's.
        const QByteArray baBefore = ReadFile(Path("o.description"));
        // Attached after loading, so no lines from the load are recorded.
        cConsoleLog oLog(oApplication);

        QCOMPARE(oApplication.NewFile(strOther.toStdString()).getErrorCode(), -38);

        QCOMPARE(ReadFile(Path("o.description")), baBefore);
        // The link must still be a link, not replaced by a newly written file.
        QVERIFY(QFileInfo(Path("link.description")).isSymLink());
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 1);
        QVERIFY(pFile->IsModified());
        QCOMPARE(RowValue(*pFile, "Author"), QString("kept"));
        QCOMPARE(oLog.lstLines, QStringList({"o.description|error: The file '" + strOther +
                                             "' is open in the editor. Close it first or choose another file; "
                                             "nothing was written."}));
    }

    void saveAsOntoAnotherOpenFileIsRefusedBeforeWriting_data() { AddSpellings(); }
    // Saving a second open file onto any spelling of o.description must fail with the expected
    // code. It must write nothing and keep two nodes with separate models.
    void saveAsOntoAnotherOpenFileIsRefusedBeforeWriting()
    {
        QFETCH(QString, strSpelling);
        const QString strOther = Spelling(strSpelling);
        QVERIFY(QFile::copy(TEST_DATA_DIR "/description/empty_4_1.description", Path("sub/other.description")));
        cApplication oApplication;
        QVERIFY(tessil::result::isOk(oApplication.LoadFile("o.description")));
        QVERIFY(tessil::result::isOk(oApplication.LoadFile("sub/other.description")));
        const QByteArray baBefore = ReadFile(Path("o.description"));
        cConsoleLog oLog(oApplication);

        QCOMPARE(oApplication.SaveFileAs("sub/other.description", strOther.toStdString()).getErrorCode(), -40);

        QCOMPARE(ReadFile(Path("o.description")), baBefore);
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 2);
        QVERIFY(oApplication.GetFileData("sub/other.description") != oApplication.GetFileData("o.description"));
        QCOMPARE(oLog.lstLines, QStringList({"o.description|error: The file '" + strOther +
                                             "' is open in the editor. Close it first or choose another file; "
                                             "nothing was written."}));
    }

    void theTreeHasOneNodePerFile_data() { AddSpellings(); }
    // Every spelling finds the one node. Adding the file again is refused with the expected code,
    // and a path that names no existing file finds nothing.
    void theTreeHasOneNodePerFile()
    {
        QFETCH(QString, strSpelling);
        const std::string strOther = Spelling(strSpelling).toStdString();
        cApplication oApplication;
        QVERIFY(tessil::result::isOk(oApplication.LoadFile("o.description")));
        cQuessaTreeModel* pTree = oApplication.GetTreeModel();
        cQuessaFileTreeItem* pFile = pTree->GetFileItemByPath("o.description");
        QVERIFY(pFile != nullptr);
        QCOMPARE(pTree->GetFileItemByPath(strOther), pFile);
        QCOMPARE(pTree->AddFile(strOther, false).getErrorCode(), -11);
        QCOMPARE(pTree->rowCount(), 1);
        QVERIFY(pTree->GetFileItemByPath("sub/o.description") == nullptr);
        // Closed under another spelling, the node goes.
        QVERIFY(tessil::result::isOk(oApplication.RemoveFile(strOther)));
        QCOMPARE(pTree->rowCount(), 0);
        QVERIFY(!oApplication.GetFileData("o.description"));
    }
};

// The moc include below is needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(OneDocumentTest)
#include "one_document_test.moc"
