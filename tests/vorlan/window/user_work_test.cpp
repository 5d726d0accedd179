#include "user_work_test.h"

#include "scripted_prompt.h"

#include <application.h>
#include <assignment_widget.h>
#include <ddl_model.h>
#include <header_dialog.h>
#include <main_window.h>
#include <signal_tree_model.h>

#include <ddl/mapping/map_configuration.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString data_dir = TEST_DATA_DIR;
const QString rich_description = data_dir + "/mapping/rich.description";
const QString rich_mapping = data_dir + "/mapping/rich.map";

QByteArray ReadAll(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

bool WriteAll(const QString& strPath, const QByteArray& aContent)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::WriteOnly) && oFile.write(aContent) == aContent.size();
}

/// A window whose every question is answered by the test.
struct Window {
    cScriptedPrompt oPrompt;
    cMainWindow oWindow;
    Window() { oWindow.SetPrompt(&oPrompt); }
    ~Window()
    {
        // An editor left open commits when its window is hidden: while the
        // window is whole, not from its destructor.
        oWindow.hide();
        oWindow.SetPrompt(nullptr);
    }
    const Ui_MainWindow& Ui() const { return oWindow.Form(); }
    cApplication* App() const { return oWindow.GetApplication(); }

    /// Opens the file through File > Open.
    void Open(const QString& strPath)
    {
        oPrompt.lstFiles.enqueue(strPath);
        Ui().actionOpen->trigger();
        QCOMPARE(oWindow.GetCurrentFile(), strPath);
    }
    /// The cell of the assignment table whose Target column holds the path.
    QModelIndex TableCell(const QString& strTarget, int nColumn) const
    {
        const QAbstractItemModel* pTable =
            oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget->model();
        for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
            if (pTable->index(nRow, 3).data().toString() == strTarget) {
                return pTable->index(nRow, nColumn);
            }
        }
        return QModelIndex();
    }
};

} // namespace

void cUserWorkTest::FailedSaveAsKeepsTheOpenFile_data()
{
    QTest::addColumn<bool>("bValid");      // the mapping's description is loaded with it
    QTest::addColumn<QString>("strTarget");  // the name given to Save As, in the folder
    QTest::addColumn<QString>("strText");    // the failure box starts so; %1 is the target's path
    QTest::newRow("invalid mapping")
        << false << "copy.map" << "Mapping configuration is invalid, can't save configuration.";
    QTest::newRow("folder missing") << true << "missing/copy.map" << "'%1' could not be saved: ";
    QTest::newRow("companion cannot be written")
        << true << "copy.map" << "The mapping was saved, but its description file '%1.description' could not be saved";
}

/// The failure box is shown, and the window stays with the file that was
/// open: title, modified mark and the target of the next Save.
void cUserWorkTest::FailedSaveAsKeepsTheOpenFile()
{
    QFETCH(bool, bValid);
    QFETCH(QString, strTarget);
    QFETCH(QString, strText);
    QTemporaryDir oDir;
    const QString strOpen = oDir.filePath("rich.map");
    QVERIFY(QFile::copy(rich_mapping, strOpen));
    if (bValid) {
        QVERIFY(QFile::copy(rich_description, oDir.filePath("rich.description")));
    }
    // A folder in the place of the copy's description file.
    QVERIFY(QDir(oDir.path()).mkdir("copy.map.description"));
    const QByteArray aBefore = ReadAll(strOpen);
    Window w;
    w.Open(strOpen);
    if (bValid) {
        QVERIFY(w.App()->AddSource("Extra", "tVec"));
    }
    const QString strTitle = w.oWindow.windowTitle();
    QCOMPARE(strTitle, "vorlan - " + strOpen + (bValid ? "*" : ""));
    const bool bModified = w.oWindow.IsModified();

    w.oPrompt.lstFiles.enqueue(oDir.filePath(strTarget));
    w.Ui().actionSaveAs->trigger();
    QCOMPARE(w.oPrompt.Kinds().last(), QString("critical"));
    if (strText.contains("%1")) {
        strText = strText.arg(oDir.filePath(strTarget));
    }
    QVERIFY2(w.oPrompt.lstAsked.last().strText.startsWith(strText),
             qPrintable(w.oPrompt.lstAsked.last().strText));
    QCOMPARE(w.oWindow.GetCurrentFile(), strOpen);
    QCOMPARE(w.oWindow.windowTitle(), strTitle);
    QCOMPARE(w.oWindow.IsModified(), bModified);

    // The next Save writes the file that was open, without asking for a name.
    if (!bValid) {
        w.App()->GetDDLModel()->AddFile(rich_description);  // now the mapping passes its checks
        QVERIFY(w.oWindow.IsModified());
    }
    const int nAsked = w.oPrompt.lstAsked.size();
    w.Ui().actionSave->trigger();
    QCOMPARE(w.oPrompt.lstAsked.size(), nAsked);
    QVERIFY(!w.oWindow.IsModified());
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + strOpen);
    QVERIFY(ReadAll(strOpen) != aBefore);
    QCOMPARE(ReadAll(strOpen).contains("name=\"Extra\""), bValid);
}

/// The first Save of a new mapping asks for a name; when the save fails the
/// mapping stays unnamed, and the next Save asks again.
void cUserWorkTest::FailedFirstSaveKeepsTheMappingUnnamed()
{
    QTemporaryDir oDir;
    Window w;
    bool bHelp = false;
    QVERIFY(w.oWindow.ParseArguments({"vorlan", "-d", rich_description}, bHelp));
    QCoreApplication::sendPostedEvents();
    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan - unnamed.map*"));

    w.oPrompt.lstFiles.enqueue(oDir.filePath("missing/x"));
    w.Ui().actionSave->trigger();
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"save", "critical"}));
    QCOMPARE(w.oWindow.GetCurrentFile(), QString());
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan - unnamed.map*"));

    w.oPrompt.lstFiles.enqueue(oDir.filePath("x"));
    w.Ui().actionSave->trigger();
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"save", "critical", "save"}));
    QCOMPARE(w.oWindow.GetCurrentFile(), oDir.filePath("x.map"));
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + oDir.filePath("x.map"));
    QVERIFY(ReadAll(oDir.filePath("x.map")).contains("name=\"Extra\""));
}

void cUserWorkTest::UnchangedHeaderKeepsItsDescription_data()
{
    QTest::addColumn<QByteArray>("aDescription");  // as the file holds it
    QByteArray aLong;
    while (aLong.size() < 40031) {
        aLong += QByteArray::number(aLong.size()) + " words of a long description. ";
    }
    aLong.truncate(40031);
    QTest::newRow("40031 characters") << aLong;
    QTest::newRow("bytes that are no UTF-8") << QByteArray("caf\xe9 cr\xe8me");
    QTest::newRow("line feed and tab") << QByteArray("two\nlines\tand a tab");
}

/// Meta Information confirmed without an edit: the description, the
/// modified mark and the title stay as they were, and a later save writes
/// the description as the file held it.
void cUserWorkTest::UnchangedHeaderKeepsItsDescription()
{
    QFETCH(QByteArray, aDescription);
    QTemporaryDir oDir;
    const QString strPath = oDir.filePath("rich.map");
    QByteArray aMapping = ReadAll(rich_mapping);
    const int nStart = aMapping.indexOf("<description>") + int(qstrlen("<description>"));
    aMapping.replace(nStart, aMapping.indexOf("</description>") - nStart, aDescription);
    QVERIFY(WriteAll(strPath, aMapping));
    QVERIFY(QFile::copy(rich_description, oDir.filePath("rich.description")));
    Window w;
    w.Open(strPath);
    QCOMPARE(QByteArray::fromStdString(w.App()->GetHeader().getDescription()), aDescription);
    const QString strTitle = w.oWindow.windowTitle();
    QVERIFY(!w.oWindow.IsModified());

    QString strShown;
    w.oPrompt.lstDialogs.enqueue([&strShown](QDialog* pDialog) {
        strShown = dynamic_cast<cDialogHeader&>(*pDialog).Form().editDescription->text();
        return int(QDialog::Accepted);
    });
    w.Ui().actionEditHeader->trigger();
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"open", "exec"}));
    QCOMPARE(strShown, QString::fromUtf8(aDescription));
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(!w.App()->IsModified());
    QCOMPARE(w.oWindow.windowTitle(), strTitle);
    QCOMPARE(QByteArray::fromStdString(w.App()->GetHeader().getDescription()), aDescription);

    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    w.Ui().actionSave->trigger();
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(ReadAll(strPath).contains("<description>" + aDescription + "</description>"));
}

void cUserWorkTest::UnfinishedCellEditIsCommitted_data()
{
    QTest::addColumn<QString>("strAction");
    QTest::addColumn<QString>("strCell");  // "signal name" (Car) or "constant" (Out.fixed)
    for (const char* strAction : {"new", "open", "exit", "save", "save as"}) {
        QTest::newRow(qPrintable(QString(strAction) + ": signal name")) << strAction << "signal name";
    }
    for (const char* strAction : {"exit", "save"}) {
        QTest::newRow(qPrintable(QString(strAction) + ": constant")) << strAction << "constant";
    }
}

/// A cell opened by a double-click and typed into, without Enter: the
/// action takes the edit as leaving the cell would, so New, Open and Exit
/// ask to save it and Save writes it.
void cUserWorkTest::UnfinishedCellEditIsCommitted()
{
    QFETCH(QString, strAction);
    QFETCH(QString, strCell);
    const bool bConstant = strCell == "constant";
    QTemporaryDir oDir;
    const QString strPath = oDir.filePath("rich.map");
    QVERIFY(QFile::copy(rich_mapping, strPath));
    QVERIFY(QFile::copy(rich_description, oDir.filePath("rich.description")));
    Window w;
    w.Open(strPath);
    w.oWindow.show();
    w.oWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    if (strAction == "save") {
        // Save is offered only for unsaved changes.
        QVERIFY(w.App()->AddSource("Extra", "tVec"));
    }

    QAbstractItemView* pView = w.Ui().treeViewSource;
    QModelIndex oCell = w.App()->GetSourceModel()->GetItem("Car")->index();
    QString strTyped = "Vehicle";
    if (bConstant) {
        w.Ui().treeViewTarget->selectionModel()->select(w.App()->GetTargetModel()->GetItem("Out")->index(),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pView = w.oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget;
        oCell = w.TableCell("Out.fixed", 2);
        strTyped = "7";
        w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the new constant replaces the old one
    }
    QVERIFY(oCell.isValid());
    pView->scrollTo(oCell);
    // A double-click: the first click, then the second one as a double-click.
    const QPoint oCenter = pView->visualRect(oCell).center();
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, oCenter);
    QTest::mouseDClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, oCenter);
    auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(pEditor != nullptr);
    QVERIFY(pView->viewport()->isAncestorOf(pEditor));
    QTest::keyClicks(pEditor, strTyped);  // the editor opens with its text selected
    QVERIFY(w.oPrompt.lstAsked.size() == 1);  // only the open so far

    QString strQuestion;
    QString strSaved = strPath;
    if (strAction == "new" || strAction == "open") {
        w.oPrompt.lstButtons.enqueue(QMessageBox::Cancel);
        (strAction == "new" ? w.Ui().actionNew : w.Ui().actionOpen)->trigger();
        strQuestion = "Create New File";
    } else if (strAction == "exit") {
        w.oPrompt.lstButtons.enqueue(QMessageBox::Cancel);
        w.Ui().actionExit->trigger();
        QVERIFY(w.oWindow.isVisible());
        strQuestion = "Close Editor";
    } else if (strAction == "save") {
        w.Ui().actionSave->trigger();
    } else {
        strSaved = oDir.filePath("renamed.map");
        w.oPrompt.lstFiles.enqueue(strSaved);
        w.Ui().actionSaveAs->trigger();
    }
    QVERIFY(!pView->viewport()->isAncestorOf(QApplication::focusWidget()));

    const ddl::mapping::MapConfiguration& oMapping = w.App()->GetMappingConfiguration();
    if (bConstant) {
        QStringList lstConstants;
        for (const auto& oAssignment : oMapping.getTarget("Out")->getAssignmentList()) {
            lstConstants.append(QString::fromStdString(oAssignment.getConstant()));
        }
        QVERIFY2(lstConstants.contains(strTyped), qPrintable(lstConstants.join("|")));
        QCOMPARE(w.oPrompt.lstAsked[1].strTitle, QString("Double Assignment"));
    } else {
        QCOMPARE(w.App()->GetSourceNames().mid(0, 2), (QStringList{"Vehicle", "Aux"}));
    }
    if (!strQuestion.isEmpty()) {
        QCOMPARE(w.oPrompt.Kinds().last(), QString("question"));
        QCOMPARE(w.oPrompt.lstAsked.last().strTitle, strQuestion);
        QVERIFY(w.oWindow.IsModified());
        QVERIFY(w.oWindow.windowTitle().endsWith("*"));
        return;
    }
    QVERIFY(!w.oWindow.IsModified());
    const QByteArray aSaved = ReadAll(strSaved);
    QVERIFY2(aSaved.contains(bConstant ? "constant=\"7\"" : "name=\"Vehicle\""), aSaved.constData());
}

void cUserWorkTest::SaveIsOfferedForACellEdit_data()
{
    QTest::addColumn<QString>("strCell");   // "signal name" (Car) or "constant" (Out.fixed)
    QTest::addColumn<QString>("strTyped");  // empty: nothing typed
    QTest::addColumn<bool>("bLeave");       // the cell is left before Save is looked at
    QTest::newRow("signal name typed") << "signal name" << "Vehicle" << false;
    QTest::newRow("constant typed") << "constant" << "7" << false;
    QTest::newRow("nothing typed") << "signal name" << "" << false;
    QTest::newRow("left without a change") << "signal name" << "" << true;
}

/// In a mapping without unsaved changes Save is offered while the user
/// types into a cell: the toolbar's Save (which takes no focus from the
/// cell) commits the edit and saves what it changed. An edit that ends
/// without a change leaves Save disabled as before, and saves nothing.
void cUserWorkTest::SaveIsOfferedForACellEdit()
{
    QFETCH(QString, strCell);
    QFETCH(QString, strTyped);
    QFETCH(bool, bLeave);
    QTemporaryDir oDir;
    const QString strPath = oDir.filePath("rich.map");
    QVERIFY(QFile::copy(rich_mapping, strPath));
    QVERIFY(QFile::copy(rich_description, oDir.filePath("rich.description")));
    const QByteArray aBefore = ReadAll(strPath);
    Window w;
    w.Open(strPath);
    w.oWindow.show();
    w.oWindow.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.oWindow));
    QAction* pSave = w.Ui().actionSave;
    QVERIFY(!pSave->isEnabled());

    QAbstractItemView* pView = w.Ui().treeViewSource;
    QModelIndex oCell = w.App()->GetSourceModel()->GetItem("Car")->index();
    if (strCell == "constant") {
        w.Ui().treeViewTarget->selectionModel()->select(w.App()->GetTargetModel()->GetItem("Out")->index(),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pView = w.oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget;
        oCell = w.TableCell("Out.fixed", 2);
        w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the new constant replaces the old one
    }
    QVERIFY(oCell.isValid());
    pView->scrollTo(oCell);
    const QPoint oCenter = pView->visualRect(oCell).center();
    QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, oCenter);
    QVERIFY(!pSave->isEnabled());
    QTest::mouseDClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, oCenter);
    auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(pEditor != nullptr);
    QVERIFY(pView->viewport()->isAncestorOf(pEditor));
    QVERIFY(pSave->isEnabled());
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(!w.oWindow.windowTitle().endsWith("*"));
    if (!strTyped.isEmpty()) {
        QTest::keyClicks(pEditor, strTyped);
    }
    if (bLeave) {
        w.Ui().treeViewTarget->setFocus(Qt::MouseFocusReason);
        QVERIFY(!pSave->isEnabled());
        return;
    }

    QWidget* pButton = w.Ui().toolBar->widgetForAction(pSave);
    QVERIFY(pButton != nullptr);
    QTest::mouseClick(pButton, Qt::LeftButton);
    QVERIFY(!pView->viewport()->isAncestorOf(QApplication::focusWidget()));
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(!pSave->isEnabled());
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + strPath);
    const QByteArray aSaved = ReadAll(strPath);
    if (strTyped.isEmpty()) {
        // Nothing to save: no file dialog, no write.
        QCOMPARE(w.oPrompt.Kinds(), QStringList{"open"});
        QCOMPARE(aSaved, aBefore);
        return;
    }
    QVERIFY2(aSaved.contains(strCell == "constant" ? "constant=\"7\"" : "name=\"Vehicle\""), aSaved.constData());
}
