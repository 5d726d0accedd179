// The title shows the selected file's name with that file's own modified
// mark, and Save follows the same mark, whatever happens to the other open
// files: a copy into another file, a Save All in which one save fails, a
// change of the selection.

#include "test_window.h"

#include <quessa/gui/quessa_application.h>
#include <quessa/gui/quessa_file_treeitem.h>
#include <quessa/gui/quessa_main_widget.h>
#include <quessa/gui/quessa_tree_model.h>

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QMimeData>

#include <memory>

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
    /// The title is the file's and carries the mark exactly when expected;
    /// Save is offered exactly then.
    void CheckTitle(const QString& strFile, bool bMarked);

    cTestWindow m_oWindow;
};

void cTitleMarkTest::init()
{
    m_oWindow.Open();
}

void cTitleMarkTest::cleanup()
{
    m_oWindow.Close();
}

QString cTitleMarkTest::CopySample(const QString& strName, const QString& strFolder)
{
    const QString strDir = strFolder.isEmpty() ? m_oWindow.Folder() : m_oWindow.Path(strFolder);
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
    QVERIFY(m_oWindow->ParseCommandLine(lstArguments, bHelp));
    QCOMPARE(m_oWindow.Model()->GetRootItem()->ChildCount(), lstFiles.size());
}

void cTitleMarkTest::CheckTitle(const QString& strFile, bool bMarked)
{
    QCOMPARE(m_oWindow->windowTitle(), "Quessa - " + strFile + "[*]");
    QCOMPARE(m_oWindow->isWindowModified(), bMarked);
    QCOMPARE(m_oWindow.Action("actionSave")->isEnabled(), bMarked);
}

void cTitleMarkTest::copyIntoAnotherFileLeavesTheSelectedFileUnmarked()
{
    const QString strS = CopySample("S.description");
    const QString strT = CopySample("T.description");
    Open({strS, strT});
    const QByteArray strStoredS = ReadFile(strS);
    const QByteArray strStoredT = ReadFile(strT);

    // A struct of S dragged onto the struct types of T while S is selected.
    cQuessaTreeItem* pStruct = NodeByPath(m_oWindow.FileItem(0), {"struct_types", "tPosition"});
    cQuessaTreeItem* pTarget = NodeByPath(m_oWindow.FileItem(1), {"struct_types"});
    QVERIFY(pStruct != nullptr && pTarget != nullptr);
    m_oWindow.Select(pStruct);
    CHECK_TITLE(strS, false);
    const int nStructs = pTarget->ChildCount();
    std::unique_ptr<QMimeData> pData(m_oWindow.Model()->mimeData({m_oWindow.Model()->IndexOfItem(pStruct)}));
    QVERIFY(m_oWindow.Model()->dropMimeData(pData.get(), Qt::CopyAction, -1, 0,
                                            m_oWindow.Model()->IndexOfItem(pTarget)));
    QCOMPARE(pTarget->ChildCount(), nStructs + 1);
    QVERIFY(m_oWindow.FileItem(1)->IsModified());
    QVERIFY(!m_oWindow.FileItem(0)->IsModified());

    // Save, even when it runs, leaves S as it is; the title shows S
    // unmodified.
    m_oWindow.Action("actionSave")->trigger();
    QCOMPARE(ReadFile(strS), strStoredS);
    CHECK_TITLE(strS, false);

    // T carries the mark, and Save writes T.
    m_oWindow.Select(m_oWindow.FileItem(1));
    CHECK_TITLE(strT, true);
    m_oWindow.Action("actionSave")->trigger();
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
    m_oWindow.FileItem(0)->SetModified(true);
    m_oWindow.FileItem(1)->SetModified(true);
    m_oWindow.Select(m_oWindow.FileItem(selected));
    CHECK_TITLE(lstFiles[selected], true);
    QVERIFY(QDir(m_oWindow.Path("gone")).removeRecursively());

    m_oWindow.Action("actionSave_All")->trigger();
    QVERIFY(m_oWindow.FileItem(failing)->IsModified());
    QVERIFY(!m_oWindow.FileItem(1 - failing)->IsModified());
    CHECK_TITLE(lstFiles[selected], selected == failing);

    // Each file shows its own mark when it is selected.
    m_oWindow.Select(m_oWindow.FileItem(1 - selected));
    CHECK_TITLE(lstFiles[1 - selected], selected != failing);
    m_oWindow.Select(m_oWindow.FileItem(selected));
    CHECK_TITLE(lstFiles[selected], selected == failing);
}

void cTitleMarkTest::selectionShowsEachFilesOwnMark()
{
    const QString strA = CopySample("A.description");
    const QString strB = CopySample("B.description");
    Open({strA, strB});
    const QByteArray strStoredB = ReadFile(strB);
    cQuessaTreeItem* pElementOfA = NodeByPath(m_oWindow.FileItem(0), {"struct_types", "tMotion", "gear"});
    QVERIFY(pElementOfA != nullptr);

    // B selected; A changes.
    m_oWindow.Select(m_oWindow.FileItem(1));
    m_oWindow.FileItem(0)->SetModified(true);
    CHECK_TITLE(strB, false);
    m_oWindow.Action("actionSave")->trigger();
    QCOMPARE(ReadFile(strB), strStoredB);

    // Between the modified and the unmodified file, and deep into A.
    m_oWindow.Select(m_oWindow.FileItem(0));
    CHECK_TITLE(strA, true);
    m_oWindow.Select(m_oWindow.FileItem(1));
    CHECK_TITLE(strB, false);
    m_oWindow.Select(pElementOfA);
    CHECK_TITLE(strA, true);

    // A selected; B changes and is saved by itself: A keeps its mark.
    m_oWindow.FileItem(1)->SetModified(true);
    CHECK_TITLE(strA, true);
    m_oWindow.FileItem(1)->SetModified(false);
    CHECK_TITLE(strA, true);
    m_oWindow.Select(m_oWindow.FileItem(1));
    CHECK_TITLE(strB, false);
}

QTEST_MAIN(cTitleMarkTest)
#include "title_mark_test.moc"
