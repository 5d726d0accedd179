// The title shows the selected file's name with that file's own modified
// mark, and Save follows the same mark, whatever happens to the other open
// files: a copy into another file, a Save All in which one save fails, a
// change of the selection.

#include "scripted_prompt.h"
#include "window_folder.h"
#include "../tree_path.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeView>

#include <memory>

namespace
{

QByteArray ReadFile(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

} // namespace

/// CheckTitle, and the test stops at its first failure.
#define CHECK_TITLE(strFile, bMarked)                                                                                  \
    do                                                                                                                 \
    {                                                                                                                  \
        CheckTitle(strFile, bMarked);                                                                                  \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

class cTitleMarkTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copyIntoAnotherFileLeavesTheSelectedFileUnmarked();
    void saveAllWithAFailure_data();
    void saveAllWithAFailure();
    void selectionShowsEachFilesOwnMark();

private:
    /// A writable copy of the sample in the test folder (below a sub-folder
    /// when one is given).
    QString CopySample(const QString& strName, const QString& strFolder = QString());
    void Open(const QStringList& lstFiles);
    void Select(cQuessaTreeItem* pItem);
    QAction* Action(const char* strName) const { return m_pWindow->findChild<QAction*>(strName); }
    cQuessaTreeModel* Model() const { return m_pWindow->GetApplication()->GetTreeModel(); }
    cQuessaFileTreeItem* FileItem(int nRow) const
    {
        return qobject_cast<cQuessaFileTreeItem*>(Model()->GetRootItem()->Child(nRow));
    }
    /// The title is the file's and carries the mark exactly when expected;
    /// Save is offered exactly then.
    void CheckTitle(const QString& strFile, bool bMarked);

    std::unique_ptr<QTemporaryDir> m_pDir;
    QString m_strOldWorkingDir;
    std::unique_ptr<cQuessaMainWidget> m_pWindow;
    cScriptedPrompt* m_pPrompt = nullptr;
};

void cTitleMarkTest::init()
{
    OpenWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

void cTitleMarkTest::cleanup()
{
    CloseWindowInFolder(m_pDir, m_strOldWorkingDir, m_pWindow, m_pPrompt);
}

QString cTitleMarkTest::CopySample(const QString& strName, const QString& strFolder)
{
    const QString strDir = strFolder.isEmpty() ? m_pDir->path() : m_pDir->filePath(strFolder);
    QDir().mkpath(strDir);
    const QString strTarget = strDir + "/" + strName;
    QFile::copy(QUESSA_SAMPLES_DIR "/vehicle.description", strTarget);
    QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner);
    return strTarget;
}

void cTitleMarkTest::Open(const QStringList& lstFiles)
{
    QStringList lstArguments{"quessa"};
    for (const QString& strFile : lstFiles)
    {
        lstArguments << "-d" << strFile;
    }
    bool bHelp = true;
    QVERIFY(m_pWindow->ParseCommandLine(lstArguments, bHelp));
    QCOMPARE(Model()->GetRootItem()->ChildCount(), lstFiles.size());
}

void cTitleMarkTest::Select(cQuessaTreeItem* pItem)
{
    QItemSelectionModel* pSelection = m_pWindow->findChild<QTreeView*>("treeView")->selectionModel();
    pSelection->clear();
    pSelection->select(Model()->IndexOfItem(pItem), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void cTitleMarkTest::CheckTitle(const QString& strFile, bool bMarked)
{
    QCOMPARE(m_pWindow->windowTitle(), "Quessa - " + strFile + "[*]");
    QCOMPARE(m_pWindow->isWindowModified(), bMarked);
    QCOMPARE(Action("actionSave")->isEnabled(), bMarked);
}

void cTitleMarkTest::copyIntoAnotherFileLeavesTheSelectedFileUnmarked()
{
    const QString strS = CopySample("S.description");
    const QString strT = CopySample("T.description");
    Open({strS, strT});
    const QByteArray strStoredS = ReadFile(strS);
    const QByteArray strStoredT = ReadFile(strT);

    // A struct of S dragged onto the struct types of T while S is selected.
    cQuessaTreeItem* pStruct = NodeByPath(FileItem(0), {"struct_types", "tPosition"});
    cQuessaTreeItem* pTarget = NodeByPath(FileItem(1), {"struct_types"});
    QVERIFY(pStruct != nullptr && pTarget != nullptr);
    Select(pStruct);
    CHECK_TITLE(strS, false);
    const int nStructs = pTarget->ChildCount();
    std::unique_ptr<QMimeData> pData(Model()->mimeData({Model()->IndexOfItem(pStruct)}));
    QVERIFY(Model()->dropMimeData(pData.get(), Qt::CopyAction, -1, 0, Model()->IndexOfItem(pTarget)));
    QCOMPARE(pTarget->ChildCount(), nStructs + 1);
    QVERIFY(FileItem(1)->IsModified());
    QVERIFY(!FileItem(0)->IsModified());

    // Save, even when it runs, leaves S as it is; the title shows S
    // unmodified.
    Action("actionSave")->trigger();
    QCOMPARE(ReadFile(strS), strStoredS);
    CHECK_TITLE(strS, false);

    // T carries the mark, and Save writes T.
    Select(FileItem(1));
    CHECK_TITLE(strT, true);
    Action("actionSave")->trigger();
    QVERIFY(ReadFile(strT) != strStoredT);
    QVERIFY(ReadFile(strT).contains("<struct name=\"tPosition_1\""));
    CHECK_TITLE(strT, false);
    QCOMPARE(ReadFile(strS), strStoredS);
}

void cTitleMarkTest::saveAllWithAFailure_data()
{
    QTest::addColumn<int>("failing");
    QTest::addColumn<int>("selected");

    QTest::newRow("the selected first file fails") << 0 << 0;
    QTest::newRow("the selected last file fails") << 1 << 1;
    QTest::newRow("another file fails, the first is selected") << 1 << 0;
    QTest::newRow("another file fails, the last is selected") << 0 << 1;
}

void cTitleMarkTest::saveAllWithAFailure()
{
    QFETCH(int, failing);
    QFETCH(int, selected);

    // The failing file's folder is removed before the save.
    const QStringList lstFiles{CopySample("A.description", failing == 0 ? "gone" : QString()),
                               CopySample("B.description", failing == 1 ? "gone" : QString())};
    Open(lstFiles);
    FileItem(0)->SetModified(true);
    FileItem(1)->SetModified(true);
    Select(FileItem(selected));
    CHECK_TITLE(lstFiles[selected], true);
    QVERIFY(QDir(m_pDir->filePath("gone")).removeRecursively());

    Action("actionSave_All")->trigger();
    QVERIFY(FileItem(failing)->IsModified());
    QVERIFY(!FileItem(1 - failing)->IsModified());
    CHECK_TITLE(lstFiles[selected], selected == failing);

    // Each file shows its own mark when it is selected.
    Select(FileItem(1 - selected));
    CHECK_TITLE(lstFiles[1 - selected], selected != failing);
    Select(FileItem(selected));
    CHECK_TITLE(lstFiles[selected], selected == failing);
}

void cTitleMarkTest::selectionShowsEachFilesOwnMark()
{
    const QString strA = CopySample("A.description");
    const QString strB = CopySample("B.description");
    Open({strA, strB});
    const QByteArray strStoredB = ReadFile(strB);
    cQuessaTreeItem* pElementOfA = NodeByPath(FileItem(0), {"struct_types", "tMotion", "gear"});
    QVERIFY(pElementOfA != nullptr);

    // B selected; A changes.
    Select(FileItem(1));
    FileItem(0)->SetModified(true);
    CHECK_TITLE(strB, false);
    Action("actionSave")->trigger();
    QCOMPARE(ReadFile(strB), strStoredB);

    // Between the modified and the unmodified file, and deep into A.
    Select(FileItem(0));
    CHECK_TITLE(strA, true);
    Select(FileItem(1));
    CHECK_TITLE(strB, false);
    Select(pElementOfA);
    CHECK_TITLE(strA, true);

    // A selected; B changes and is saved by itself: A keeps its mark.
    FileItem(1)->SetModified(true);
    CHECK_TITLE(strA, true);
    FileItem(1)->SetModified(false);
    CHECK_TITLE(strA, true);
    Select(FileItem(1));
    CHECK_TITLE(strB, false);
}

QTEST_MAIN(cTitleMarkTest)
#include "title_mark_test.moc"
