/*
 * Checks that a mapping the application cannot load leaves the main window as it was, whether it
 * is opened through the Open action over a mapping that loaded, or named with -m on the command
 * line at start-up. A Window holder pairs the main window with a scripted prompt that supplies the
 * chosen file names and records each question asked. Its helpers read the description file list
 * and the triggers overview back out of the window's own dialogs. Each fixture row names one
 * unloadable mapping, copied into a temporary folder beside a companion description that declares
 * tExtra, so the tests can also confirm that the companion was never imported.
 */
#include "failed_open_test.h"

#include "scripted_prompt.h"

#include <application.h>
#include <ddl_files_dialog.h>
#include <main_window.h>
#include <trigger_dialog.h>

#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

const QString data_dir = TEST_DATA_DIR;

/// A window whose every question is answered by the test.
struct Window {
    // Declared before oWindow, so it is constructed first and destroyed last; the window holds a
    // pointer to it from the constructor on.
    cScriptedPrompt oPrompt;
    cMainWindow oWindow;
    Window() { oWindow.SetPrompt(&oPrompt); }
    ~Window()
    {
        // Hides the window and clears its prompt pointer before the members are destroyed, so the
        // window ends up holding no pointer into the prompt.
        oWindow.hide();
        oWindow.SetPrompt(nullptr);
    }
    const Ui_MainWindow& Ui() const { return oWindow.Form(); }

    /// What the description files dialog (Manage DDL) lists.
    QStringList DescriptionFiles() const
    {
        // The dialog's list view named listView is read through its model; each row's column 0
        // text is one description path as the dialog shows it.
        const QAbstractItemModel* pList = oWindow.GetDDLDialog()->findChild<QListView*>("listView")->model();
        QStringList lstFiles;
        for (int nRow = 0; nRow < pList->rowCount(); ++nRow) {
            lstFiles.append(pList->index(nRow, 0).data().toString());
        }
        return lstFiles;
    }
    /// The rows of the triggers overview.
    QStringList Triggers() const
    {
        const QAbstractItemModel* pTriggers =
            oWindow.GetTriggerDialog()->findChild<QTreeView*>("treeView")->model();
        QStringList lstRows;
        for (int nRow = 0; nRow < pTriggers->rowCount(); ++nRow) {
            // Only column 2 of each row is collected; the tests compare these texts before and
            // after a failed open.
            lstRows.append(pTriggers->index(nRow, 2).data().toString());
        }
        return lstRows;
    }
    /// Closing the window, as Exit does; false when it stayed open.
    bool Exit()
    {
        // Shown first so the visibility check after Exit can tell whether the window closed; a
        // window that was never shown would read as closed already.
        oWindow.show();
        Ui().actionExit->trigger();
        return !oWindow.isVisible();
    }
};

/// The fixture in the folder, with a companion description beside it that
/// declares a type the open mapping lacks.
QString CopyWithCompanion(const QTemporaryDir& oDir, const QString& strFixture)
{
    const QString strMap = oDir.filePath(strFixture);
    QFile::copy(data_dir + "/mapping/" + strFixture, strMap);
    QFile::copy(data_dir + "/mapping/extra.description",
                oDir.filePath(QFileInfo(strFixture).baseName() + ".description"));
    return strMap;
}

void AddFixtureRows()
{
    QTest::addColumn<QString>("strFixture");
    // The row name is the kind of content that makes the load fail; the column holds the fixture's
    // file name.
    QTest::newRow("1e999") << "huge_value.map";
    QTest::newRow("nan") << "nan_coefficient.map";
    QTest::newRow("inf") << "inf_constant.map";
    QTest::newRow("not XML") << "broken.map";
}

} // namespace

void cFailedOpenWindowTest::OpenOverASavedMapping_data()
{
    AddFixtureRows();
}

void cFailedOpenWindowTest::OpenOverASavedMapping()
{
    QFETCH(QString, strFixture);
    QTemporaryDir oDir;
    const QString strSaved = oDir.filePath("saved.map");
    QVERIFY(QFile::copy(data_dir + "/mapping/rich.map", strSaved));
    QVERIFY(QFile::copy(data_dir + "/mapping/rich.description", oDir.filePath("saved.description")));
    const QString strFailed = CopyWithCompanion(oDir, strFixture);
    Window w;
    // The first Open gets the saved mapping, which loads; its title, single description file and
    // five trigger rows become the baseline that the failed open must leave unchanged.
    w.oPrompt.lstFiles.enqueue(strSaved);
    w.Ui().actionOpen->trigger();
    const QString strTitle = "vorlan - " + strSaved;
    QCOMPARE(w.oWindow.windowTitle(), strTitle);
    const QStringList lstFiles{oDir.filePath("saved.description")};
    QCOMPARE(w.DescriptionFiles(), lstFiles);
    const QStringList lstTriggers = w.Triggers();
    QCOMPARE(lstTriggers.size(), 5);

    w.oPrompt.lstFiles.enqueue(strFailed);
    w.Ui().actionOpen->trigger();

    // Two file questions and one critical box: the failed load asks nothing else in between.
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"open", "open", "critical"}));
    QCOMPARE(w.oPrompt.lstAsked.last().strTitle, QString("Error"));
    QCOMPARE(w.oPrompt.lstAsked.last().strText, "Mapping could not be loaded'" + strFailed + "'!");
    QCOMPARE(w.oWindow.windowTitle(), strTitle);
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(!w.Ui().actionSave->isEnabled());
    QCOMPARE(w.oWindow.GetCurrentFile(), strSaved);
    QCOMPARE(w.DescriptionFiles(), lstFiles);
    QCOMPARE(w.Triggers(), lstTriggers);
    // tExtra could only be known if the companion description had been imported.
    QVERIFY(!w.oWindow.GetApplication()->GetStructTypeNames().contains("tExtra"));
    QVERIFY(w.Exit());
    // Closing after the failure asks nothing new, so the recorded questions are the same three.
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"open", "open", "critical"}));
}

void cFailedOpenWindowTest::OpenAtStartUp_data()
{
    AddFixtureRows();
}

/// Named on the command line, alone and after a description file.
void cFailedOpenWindowTest::OpenAtStartUp()
{
    QFETCH(QString, strFixture);
    QTemporaryDir oDir;
    const QString strFailed = CopyWithCompanion(oDir, strFixture);
    const QString strDescription = data_dir + "/mapping/rich.description";
    // Runs twice, without -d and with rich.description before the mapping, so the description list
    // must be empty in the first pass and hold exactly that file in the second.
    for (const QStringList& lstDescriptions : {QStringList(), QStringList{strDescription}}) {
        Window w;
        QStringList lstArguments{"vorlan"};
        for (const QString& strFile : lstDescriptions) {
            lstArguments << "-d" << strFile;
        }
        bool bHelp = false;
        QVERIFY(w.oWindow.ParseArguments(lstArguments + QStringList{"-m", strFailed}, bHelp));
        // The checks below need the mapping load to have run; posted events are delivered here
        // before any of them.
        QCoreApplication::sendPostedEvents();

        // Only the critical box is asked; the title stays the bare program name and no current
        // file is set.
        QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
        QCOMPARE(w.oPrompt.lstAsked.last().strText, "Mapping could not be loaded'" + strFailed + "'!");
        QCOMPARE(w.oWindow.windowTitle(), QString("vorlan"));
        QVERIFY(!w.oWindow.IsModified());
        QVERIFY(!w.Ui().actionSave->isEnabled());
        QCOMPARE(w.oWindow.GetCurrentFile(), QString());
        QCOMPARE(w.DescriptionFiles(), lstDescriptions);
        QVERIFY(!w.oWindow.GetApplication()->GetStructTypeNames().contains("tExtra"));
        QVERIFY(w.Exit());
        QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
    }
}
