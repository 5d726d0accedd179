#include "user_work_test.h"

#include "scripted_prompt.h"

#include <application.h>
#include <assignment_widget.h>
#include <ddl_files_dialog.h>
#include <ddl_model.h>
#include <header_dialog.h>
#include <main_window.h>
#include <signal_tree_model.h>

#include <ddl/mapping/map_configuration.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString data_dir = TEST_DATA_DIR;
const QString rich_description = data_dir + "/mapping/rich.description";
const QString rich_mapping = data_dir + "/mapping/rich.map";
const QString extra_description = data_dir + "/mapping/extra.description";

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

/// The folder with the sample mapping and its description in "orig".
void MakeOrig(const QTemporaryDir& oDir)
{
    QVERIFY(QDir(oDir.path()).mkpath("orig"));
    QVERIFY(QFile::copy(rich_mapping, oDir.filePath("orig/rich.map")));
    QVERIFY(QFile::copy(rich_description, oDir.filePath("orig/rich.description")));
}

/// For as long as it lives, the superuser works as a user whom permission
/// bits bind (real and effective id, as Qt's file checks use both); others
/// keep their own ids.
class cUnprivileged {
public:
    cUnprivileged() : m_bDropped(geteuid() == 0 && setresuid(54321, 54321, 0) == 0) {}
    ~cUnprivileged()
    {
        if (m_bDropped && setresuid(0, 0, 0) != 0) {
            std::abort();
        }
    }
    cUnprivileged(const cUnprivileged&) = delete;
    cUnprivileged& operator=(const cUnprivileged&) = delete;

private:
    bool m_bDropped;
};

/// The texts of the boxes the description files dialog showed.
QStringList ImportBoxes(const cMainWindow& oWindow)
{
    QStringList lstTexts;
    for (const QMessageBox* pBox : oWindow.GetDDLDialog()->findChildren<QMessageBox*>()) {
        lstTexts.append(pBox->text());
    }
    return lstTexts;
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

void cUserWorkTest::CompletedNameIsReplacedOnlyAfterAsking_data()
{
    QTest::addColumn<bool>("bFirstSave");  // of a new mapping, else Save As of an open one
    QTest::addColumn<QString>("strTyped");  // in the folder "other", where keep.map and unnamed.map are
    QTest::addColumn<int>("nAnswer");       // 0: no question
    QTest::addColumn<bool>("bWritten");
    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("Save As, completed, yes") << false << "keep" << yes << true;
    QTest::newRow("Save As, completed, no") << false << "keep" << no << false;
    QTest::newRow("Save As, completed, new file") << false << "fresh" << 0 << true;
    // The file dialog asked itself.
    QTest::newRow("Save As, typed in full") << false << "keep.map" << 0 << true;
    QTest::newRow("first Save, proposed name, yes") << true << "unnamed" << yes << true;
    QTest::newRow("first Save, proposed name, no") << true << "unnamed" << no << false;
}

/// The dialog asks before it gives the name of a file that is there; a name
/// completed with ".map" after it closed is asked about by the window.
void cUserWorkTest::CompletedNameIsReplacedOnlyAfterAsking()
{
    QFETCH(bool, bFirstSave);
    QFETCH(QString, strTyped);
    QFETCH(int, nAnswer);
    QFETCH(bool, bWritten);
    QTemporaryDir oDir;
    MakeOrig(oDir);
    QVERIFY(QDir(oDir.path()).mkpath("other"));
    for (const char* strName : {"keep.map", "keep.map.description", "unnamed.map", "unnamed.map.description"}) {
        QVERIFY(WriteAll(oDir.filePath(QString("other/") + strName), "old"));
    }
    Window w;
    if (bFirstSave) {
        bool bHelp = false;
        QVERIFY(w.oWindow.ParseArguments({"vorlan", "-d", rich_description}, bHelp));
        QCoreApplication::sendPostedEvents();
    } else {
        w.Open(oDir.filePath("orig/rich.map"));
    }
    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    const QString strFile = w.oWindow.GetCurrentFile();
    const QString strTitle = w.oWindow.windowTitle();
    w.oPrompt.lstAsked.clear();

    w.oPrompt.lstFiles.enqueue(oDir.filePath("other/" + strTyped));
    if (nAnswer != 0) {
        w.oPrompt.lstButtons.enqueue(QMessageBox::StandardButton(nAnswer));
    }
    (bFirstSave ? w.Ui().actionSave : w.Ui().actionSaveAs)->trigger();

    const QString strTarget = oDir.filePath("other/" + strTyped + (strTyped.endsWith(".map") ? "" : ".map"));
    if (nAnswer != 0) {
        QCOMPARE(w.oPrompt.Kinds(), (QStringList{"save", "question"}));
        QCOMPARE(w.oPrompt.lstAsked[1].strTitle, QString("Save mapping configuration"));
        QCOMPARE(w.oPrompt.lstAsked[1].strText,
                 "The file '" + strTarget + "' already exists.\nDo you want to replace it?");
        QCOMPARE(w.oPrompt.lstAsked[1].oButtons, QMessageBox::Yes | QMessageBox::No);
        // Return keeps the file, as it does in the file dialog's own question.
        QCOMPARE(w.oPrompt.lstAsked[1].eDefault, QMessageBox::No);
    } else {
        QCOMPARE(w.oPrompt.Kinds(), QStringList{"save"});
    }
    if (bWritten) {
        QVERIFY(ReadAll(strTarget).contains("name=\"Extra\""));
        QVERIFY(ReadAll(strTarget + ".description").contains("tVec"));
        QCOMPARE(w.oWindow.GetCurrentFile(), strTarget);
        QVERIFY(!w.oWindow.IsModified());
        return;
    }
    QCOMPARE(ReadAll(strTarget), QByteArray("old"));
    QCOMPARE(ReadAll(strTarget + ".description"), QByteArray("old"));
    QCOMPARE(w.oWindow.GetCurrentFile(), strFile);
    QCOMPARE(w.oWindow.windowTitle(), strTitle);
    QVERIFY(w.oWindow.IsModified());
}

/// Save As to "../other" from a file in "orig": the document keeps the path
/// without the folder named on the way, so a later Save does not need it.
void cUserWorkTest::SaveAsKeepsAPathWithoutDots()
{
    QTemporaryDir oDir;
    MakeOrig(oDir);
    QVERIFY(QDir(oDir.path()).mkpath("other"));
    Window w;
    w.Open(oDir.filePath("orig/rich.map"));
    QVERIFY(w.App()->AddSource("Extra", "tVec"));

    w.oPrompt.lstFiles.enqueue(oDir.filePath("orig/../other/rich.map"));
    w.Ui().actionSaveAs->trigger();
    const QString strClean = QFileInfo(oDir.path()).canonicalFilePath() + "/other/rich.map";
    QCOMPARE(w.oWindow.GetCurrentFile(), strClean);
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + strClean);

    QVERIFY(QDir(oDir.path()).rename("orig", "renamed"));
    QVERIFY(w.App()->AddSource("More", "tVec"));
    w.Ui().actionSave->trigger();
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"open", "save"}));
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(ReadAll(strClean).contains("name=\"More\""));
}

/// The companion description is where the mapping really is; the link stays
/// a link and nothing is written beside it.
void cUserWorkTest::MappingOpenedThroughALinkFindsItsDescription()
{
    QTemporaryDir oDir;
    MakeOrig(oDir);
    QVERIFY(QDir(oDir.path()).mkpath("lnk"));
    const QString strLink = oDir.filePath("lnk/linked.map");
    QCOMPARE(::symlink("../orig/rich.map", QFile::encodeName(strLink).constData()), 0);
    const QString strOrig = QFileInfo(oDir.path()).canonicalFilePath() + "/orig";

    Window w;
    w.Open(strLink);
    QCOMPARE(w.App()->GetErrors(), QStringList());
    QCOMPARE(w.App()->GetDDLModel()->stringList(), QStringList{strOrig + "/rich.description"});
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + strLink);

    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    w.Ui().actionSave->trigger();
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"open"});
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(QFileInfo(strLink).isSymLink());
    QVERIFY(ReadAll(strOrig + "/rich.map").contains("name=\"Extra\""));
    QVERIFY(ReadAll(strOrig + "/rich.map.description").contains("tVec"));
    QVERIFY(!QFileInfo::exists(strLink + ".description"));
}

void cUserWorkTest::DescriptionWithoutPermissionIsSaidOnOpening()
{
    QTemporaryDir oDir;
    MakeOrig(oDir);
    const QString strOrig = QFileInfo(oDir.path()).canonicalFilePath() + "/orig";
    const QString strDescription = strOrig + "/rich.description";
    QCOMPARE(::chmod(QFile::encodeName(oDir.path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(strDescription).constData(), 0), 0);

    Window w;
    {
        const cUnprivileged oUnprivileged;
        w.Open(strOrig + "/rich.map");
    }
    QCOMPARE(ImportBoxes(w.oWindow), QStringList{"DDL Import failed with error:\n'" + strDescription +
                                          "': The file cannot be read: Permission denied"});
    QCOMPARE(w.App()->GetDDLModel()->stringList(), QStringList());
}

void cUserWorkTest::DescriptionGoneIsSaidWhenTheListIsReadAgain()
{
    QTemporaryDir oDir;
    const QString strRich = oDir.filePath("rich.description");
    const QString strExtra = oDir.filePath("extra.description");
    QVERIFY(QFile::copy(rich_description, strRich));
    QVERIFY(QFile::copy(extra_description, strExtra));
    QVERIFY(QFile::copy(rich_mapping, oDir.filePath("m.map")));
    Window w;
    bool bHelp = false;
    QVERIFY(w.oWindow.ParseArguments({"vorlan", "-d", strRich, "-d", strExtra, oDir.filePath("m.map")}, bHelp));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.App()->GetDDLModel()->stringList(), (QStringList{strRich, strExtra}));
    QVERIFY(w.App()->GetErrors().isEmpty());

    QVERIFY(QFile::remove(strRich));
    const cDialogDDL* pDialog = w.oWindow.GetDDLDialog();
    pDialog->Form().listView->setCurrentIndex(w.App()->GetDDLModel()->index(1, 0));
    pDialog->Form().btnRemove->click();
    QCOMPARE(ImportBoxes(w.oWindow), QStringList{"DDL Import failed with error:\n'" + strRich +
                                          "': The file cannot be read: No such file or directory"});
}

void cUserWorkTest::DescriptionOnTheCommandLineSaysWhyItCannotBeRead_data()
{
    QTest::addColumn<bool>("bExists");  // there, but with mode 000
    QTest::addColumn<QString>("strReason");
    QTest::newRow("missing") << false << "No such file or directory";
    QTest::newRow("no permission") << true << "Permission denied";
}

void cUserWorkTest::DescriptionOnTheCommandLineSaysWhyItCannotBeRead()
{
    QFETCH(bool, bExists);
    QFETCH(QString, strReason);
    QTemporaryDir oDir;
    QCOMPARE(::chmod(QFile::encodeName(oDir.path()).constData(), 0755), 0);
    const QString strDescription = oDir.filePath("d.description");
    if (bExists) {
        QVERIFY(QFile::copy(rich_description, strDescription));
        QCOMPARE(::chmod(QFile::encodeName(strDescription).constData(), 0), 0);
    }

    Window w;
    bool bHelp = true;
    QVERIFY(w.oWindow.ParseArguments({"vorlan", "-d", strDescription}, bHelp));
    {
        const cUnprivileged oUnprivileged;
        QCoreApplication::sendPostedEvents();
    }
    QCOMPARE(w.oPrompt.lstAsked.size(), 1);
    QCOMPARE(w.oPrompt.lstAsked[0].strKind, QString("critical"));
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Error"));
    QCOMPARE(w.oPrompt.lstAsked[0].strText, "DDL file could not be loaded: '" + strDescription +
                                                "'!\nThe file cannot be read: " + strReason);
    QCOMPARE(w.App()->GetDDLModel()->stringList(), QStringList());
}
