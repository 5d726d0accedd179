/*
 * Qt Test cases drive the mapping editor's main window through its menus, trees, assignment table,
 * dialogs and status link, and check what each action does to the application's document and to
 * the one modified mark. Each case builds a Window, which installs a scripted prompt. Message
 * boxes, file choosers, text questions and dialog runs are answered from queues filled beforehand,
 * and each one is recorded in order so the case can compare it afterwards. Most cases first load
 * the rich sample through ParseArguments and then flush posted events, because the window queues
 * its command-line loads instead of running them at once. Helpers in anonymous namespaces read
 * trees, combos, the assignment table and the trigger overview back as string lists, so the checks
 * compare plain text. Files that are saved or changed live in QTemporaryDir folders, so the sample
 * data is never rewritten.
 */
#include "main_window_test.h"

#include "scripted_prompt.h"
#include "../default_locale.h"
#include "../wheel_check.h"

#include <add_signal_dialog.h>
#include <application.h>
#include <assignment_widget.h>
#include <detailed_target_delegate.h>
#include <ddl_model.h>
#include <header_dialog.h>
#include <main_window.h>
#include <signal_tree_items.h>
#include <signal_tree_model.h>
#include <trigger_dialog.h>

#include <ddl/mapping/map_configuration.h>

#include <QCloseEvent>
#include <QSignalSpy>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every sample path below is built on TEST_DATA_DIR, so moving the data folder only needs that one
// value changed.
const QString data_dir = TEST_DATA_DIR;
// The rich description and mapping form the pair that LoadRich passes on the command line; most
// cases start from the signals, elements and assignments they hold.
const QString rich_description = data_dir + "/mapping/rich.description";
const QString rich_mapping = data_dir + "/mapping/rich.map";
const QString empty_description = data_dir + "/description/empty_4_1.description";
// A further description file that the DDL list cases add and remove; it is not one of LoadRich's
// files.
const QString extra_description = data_dir + "/mapping/extra.description";

// Returns an empty array when the file cannot be opened, so a missing file fails the content
// comparisons instead of stopping the test; callers cannot tell a missing file from an empty one.
QByteArray ReadAll(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// Copies a sample mapping into the folder, with the rich description as its
/// companion; returns the copy's path.
QString CopyMapping(const QTemporaryDir& oDir, const QString& strName)
{
    // completeBaseName strips only the last suffix, so "close_values.map" gives "close_values" and
    // the companion is written as "close_values.description" beside the copy.
    const QString strBase = QFileInfo(strName).completeBaseName();
    // Neither copy is checked; QFile::copy returns false and leaves an existing destination
    // untouched, so each call needs a fresh folder.
    QFile::copy(data_dir + "/mapping/" + strName, oDir.filePath(strName));
    QFile::copy(rich_description, oDir.filePath(strBase + ".description"));
    return oDir.filePath(strName);
}

/// A window whose every question is answered by the test.
struct Window {
    // The destructor body runs before either member is destroyed and takes the prompt back from
    // the window, so the window no longer points at the prompt while both are torn down.
    cScriptedPrompt oPrompt;
    cMainWindow oWindow;
    Window() { oWindow.SetPrompt(&oPrompt); }
    ~Window() { oWindow.SetPrompt(nullptr); }
    const Ui_MainWindow& Ui() const { return oWindow.Form(); }
    cApplication* App() const { return oWindow.GetApplication(); }

    /// Loads the sample mapping with its description, as the command line
    /// would, and runs the queued loads.
    void LoadRich()
    {
        bool bHelp = false;
        // The program name comes first, "-d" precedes each description, and the mapping is the
        // bare positional argument; the help flag is not looked at here.
        QVERIFY(oWindow.ParseArguments({"vorlan", "-d", rich_description, rich_mapping}, bHelp));
        // Without this flush the queued loads would not have run yet, and the trees and
        // assignments that the following checks read would still be empty.
        QCoreApplication::sendPostedEvents();
    }
    // Paths are dot-joined signal and element names such as "Car.pos.x", which is the form GetItem
    // is called with throughout this file.
    QModelIndex SourceIndex(const QString& strPath) const
    {
        return App()->GetSourceModel()->GetItem(strPath)->index();
    }
    QModelIndex TargetIndex(const QString& strPath) const
    {
        return App()->GetTargetModel()->GetItem(strPath)->index();
    }
    /// The texts of the shared context menu after a request at the index
    /// (an invalid index asks below the last row).
    QStringList ContextMenu(QTreeView* pTree, const QModelIndex& oIndex, const char* strSlot)
    {
        // A valid index is hit at its row's centre. An invalid one becomes a point 5 pixels in
        // from the left and 2 above the viewport's bottom, which lies below the last row only
        // while the rows do not fill the viewport.
        const QPoint oPosition = oIndex.isValid() ? pTree->visualRect(oIndex).center()
                                                  : QPoint(5, pTree->viewport()->height() - 2);
        // The slot is called by name and at once. If the name does not match, invokeMethod only
        // returns false, and the texts read next are whatever the menu held before.
        QMetaObject::invokeMethod(&oWindow, strSlot, Qt::DirectConnection, Q_ARG(QPoint, oPosition));
        QStringList lstTexts;
        for (QAction* pAction : oWindow.GetContextMenu()->actions()) {
            lstTexts.append(pAction->text());
        }
        // Hidden again so the next request in the same case starts from a closed menu.
        oWindow.GetContextMenu()->hide();
        return lstTexts;
    }
};

// Separators are written as "|" so that expected lists show where groups split; for example, the
// toolbar reads "Manage DDL", "|", "Auto Connect".
QStringList ActionTexts(const QList<QAction*>& lstActions)
{
    QStringList lstTexts;
    for (QAction* pAction : lstActions) {
        lstTexts.append(pAction->isSeparator() ? "|" : pAction->text());
    }
    return lstTexts;
}

// Item texts in index order, with empty entries kept as "", which is how the table combos' leading
// blank entry shows up in expected lists.
QStringList ComboTexts(const QComboBox* pCombo)
{
    QStringList lstTexts;
    for (int nIndex = 0; nIndex < pCombo->count(); ++nIndex) {
        lstTexts.append(pCombo->itemText(nIndex));
    }
    return lstTexts;
}

/// Element paths of the tree's rows that are not hidden, below every signal.
QStringList ShownElements(QTreeView* pTree, cSignalModel* pModel)
{
    QStringList lstShown;
    for (auto it = pModel->GetItemMap().cbegin(); it != pModel->GetItemMap().cend(); ++it) {
        // The item map holds both signal and element items; the cast leaves null for anything that
        // is not an element, which skips signals.
        auto* pElement = dynamic_cast<cElementItem*>(it.value());
        // QTreeView::isRowHidden takes the row together with its parent index, because row numbers
        // restart under each parent.
        if (pElement != nullptr && !pTree->isRowHidden(pElement->row(), pElement->index().parent())) {
            lstShown.append(it.key());
        }
    }
    return lstShown;
}

} // namespace

// Checks the form as built: object name and title, the order of menu and toolbar entries, the
// filter combos' entries, the placeholder and tooltip of the source search, and the two trees'
// selection modes.
void cMainWindowTest::FormMenusToolbarAndCombos()
{
    Window w;
    const Ui_MainWindow& ui = w.Ui();
    QCOMPARE(w.oWindow.objectName(), QString("MainWindow"));
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan"));
    // The File menu ends with a separator after Exit, shown as the trailing "|".
    QCOMPARE(ActionTexts(ui.menu_File->actions()), (QStringList{"New", "Open", "Save", "Save As", "Exit", "|"}));
    QCOMPARE(ActionTexts(ui.menu_Mapping->actions()),
             (QStringList{"Meta Information", "Triggers", "Transformations", "Manage DDL", "Clear Assignments"}));
    QCOMPARE(ActionTexts(ui.toolBar->actions()),
             (QStringList{"New", "Open", "Save", "Manage DDL", "|", "Auto Connect", "Clear Assignments", "|",
                          "Triggers", "Transformations"}));
    QCOMPARE(ui.toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(ui.menu_File->title(), QString("&File"));
    QCOMPARE(ui.menu_Mapping->title(), QString("&Mapping"));
    QCOMPARE(ui.actionLoadDDL->toolTip(), QString("Open DDL files manager "));
    QCOMPARE(ComboTexts(ui.comboSourceFilter), (QStringList{"All", "Assigned", "Unassigned", "Errors"}));
    // The target filter offers three entries more than the source filter; FiltersShowRowsByStatus
    // relies on the "Constants" and "Functions" entries.
    QCOMPARE(ComboTexts(ui.comboTargetFilter), (QStringList{"All", "Assigned", "Unassigned", "Errors",
                                                            "Source Connected", "Constants", "Functions"}));
    QCOMPARE(ui.searchbarSource->placeholderText(), QString("Search..."));
    QCOMPARE(ui.searchbarSource->toolTip(), QString("Search text in element name after pressing \"Enter\""));
    QCOMPARE(ui.treeViewSource->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(ui.treeViewTarget->selectionMode(), QAbstractItemView::ExtendedSelection);
    // Every toolbar entry other than a separator must carry an icon; the action's text is printed
    // when the check fails.
    for (QAction* pAction : ui.toolBar->actions()) {
        QVERIFY2(pAction->isSeparator() || !pAction->icon().isNull(), qPrintable(pAction->text()));
    }
    // The assignment view sits between the trees and the status row.
    QCOMPARE(ui.verticalLayout->indexOf(w.oWindow.GetAssignmentWidget()), 1);
    // indexOf returns -1 for a widget that is not a direct item of this layout, so these checks
    // also prove both widgets sit in the vertical layout itself.
    QCOMPARE(ui.verticalLayout->indexOf(ui.widget), 2);
}

// Checking the anchor disables the target search and its button and switches the placeholder. The
// target text then mirrors the source text on each change, and unchecking re-enables the field,
// restores "Search..." and keeps the last mirrored text.
void cMainWindowTest::AnchorDisablesTheTargetSearch()
{
    Window w;
    const Ui_MainWindow& ui = w.Ui();
    // The source text is set before the anchor is checked, so the comparison with "spe" proves
    // that checking copies the current text over at once.
    ui.searchbarSource->setText("spe");
    ui.btnSearchAnchor->setChecked(true);
    QVERIFY(!ui.searchbarTarget->isEnabled());
    QVERIFY(!ui.btnSearchTarget->isEnabled());
    QCOMPARE(ui.searchbarTarget->placeholderText(), QString("Connected..."));
    QCOMPARE(ui.searchbarTarget->text(), QString("spe"));
    ui.searchbarSource->setText("whe");
    QCOMPARE(ui.searchbarTarget->text(), QString("whe"));
    ui.btnSearchAnchor->setChecked(false);
    QVERIFY(ui.searchbarTarget->isEnabled());
    QCOMPARE(ui.searchbarTarget->placeholderText(), QString("Search..."));
    QCOMPARE(ui.searchbarTarget->text(), QString("whe"));
}

void cMainWindowTest::TitleAndSaveFollowTheModifiedState()
{
    Window w;
    QVERIFY(!w.Ui().actionSave->isEnabled());
    emit w.App()->modifiedChanged(true);
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan - unnamed.map*"));
    QVERIFY(w.Ui().actionSave->isEnabled());
    // A path set by hand shows in the title from the next modifiedChanged; the test emits again
    // right after.
    w.oWindow.SetCurrentFile("/data/x/a.map");
    emit w.App()->modifiedChanged(true);
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan - /data/x/a.map*"));
    emit w.App()->modifiedChanged(false);
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan - /data/x/a.map"));
    QVERIFY(!w.Ui().actionSave->isEnabled());
    // Clearing the current file while unmodified gives the bare program name, with no
    // "unnamed.map".
    w.oWindow.ResetCurrentFile();
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan"));
}

// Three errors give a link labelled "3 Mapping Errors". Activating it with "status" asks exactly
// one information box, titled "Error Information", that lists the errors one per line. An empty
// list clears the label.
void cMainWindowTest::StatusLinkShowsTheErrorCount()
{
    Window w;
    emit w.App()->mappingChanged({"first", "second", "third"});
    QCOMPARE(w.Ui().labelMappingStatus->text(),
             QString("<a href=\"status\"><span style=\" text-decoration: underline; color:#0000ff;\">"
                     "3 Mapping Errors</span></a>"));
    // Emitting linkActivated stands in for a click on the label's link.
    emit w.Ui().labelMappingStatus->linkActivated("status");
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"information"});
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Error Information"));
    QCOMPARE(w.oPrompt.lstAsked[0].strText, QString("first\nsecond\nthird"));
    emit w.App()->mappingChanged({});
    QCOMPARE(w.Ui().labelMappingStatus->text(), QString());
}

// bHelp starts as true to prove that ParseArguments clears it for arguments that do not ask for
// help.
void cMainWindowTest::QueuedLoadsRunInCommandLineOrder()
{
    Window w;
    bool bHelp = true;
    QVERIFY(w.oWindow.ParseArguments({"vorlan", "-d", "/nowhere/one.description", "/nowhere/a.map", "-d",
                                      "/nowhere/two.description"},
                                     bHelp));
    QVERIFY(!bHelp);
    QVERIFY(w.oPrompt.lstAsked.isEmpty());  // nothing runs before the event loop
    // Both descriptions are reported before the mapping, although the mapping is named between
    // them on the command line. Descriptions therefore load first, in their own order, and the
    // mapping last: one, two, then a.map.
    QCoreApplication::sendPostedEvents();
    QStringList lstTexts;
    for (const cScriptedPrompt::Asked& oAsked : w.oPrompt.lstAsked) {
        QCOMPARE(oAsked.strTitle, QString("Error"));
        lstTexts.append(oAsked.strText);
    }
    QCOMPARE(lstTexts, (QStringList{"DDL file could not be loaded: '/nowhere/one.description'!\n"
                                    "The file cannot be read: No such file or directory",
                                    "DDL file could not be loaded: '/nowhere/two.description'!\n"
                                    "The file cannot be read: No such file or directory",
                                    "Mapping could not be loaded'/nowhere/a.map'!"}));
    // A failed mapping load leaves no current file, so the title stays the bare program name.
    QCOMPARE(w.oWindow.GetCurrentFile(), QString());
    QCOMPARE(w.oWindow.windowTitle(), QString("vorlan"));
}

// "none" gives a JSON text with only an empty mapping_file. "two" adds a ddl_files object whose
// keys "1" and "2" follow the order of the files given.
void cMainWindowTest::LastFilesText_data()
{
    QTest::addColumn<QStringList>("lstDescriptions");
    QTest::addColumn<QString>("strExpected");
    QTest::newRow("none") << QStringList() << QString("json_result:{ \"mapping_file\":\"\"\n} :end");
    QTest::newRow("two") << QStringList{rich_description, empty_description}
                         << QString("json_result:{ \"mapping_file\":\"\",\n\"ddl_files\":{\n\"1\":\"%1\",\n"
                                    "\"2\":\"%2\"\n } \n} :end")
                                .arg(rich_description, empty_description);
}

// The JSON result is filled only when the window closes. Before close it holds just the empty
// mapping_file, even though the descriptions were already loaded.
void cMainWindowTest::LastFilesText()
{
    QFETCH(QStringList, lstDescriptions);
    QFETCH(QString, strExpected);
    Window w;
    QStringList lstArguments{"vorlan", "--lastfilestostdout"};
    // For the "two" row this passes four "-d" options, rich, empty, rich, empty, while the
    // expected text has only keys "1" and "2".
    for (const QString& strFile : lstDescriptions + lstDescriptions) {  // named twice, listed once
        lstArguments << "-d" << strFile;
    }
    bool bHelp = false;
    QVERIFY(w.oWindow.ParseArguments(lstArguments, bHelp));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(w.oWindow.GetJsonResult(), std::string("json_result:{ \"mapping_file\":\"\"\n} :end"));
    // Nothing was changed, so close succeeds without a question; the empty lstAsked checked next
    // confirms that.
    QVERIFY(w.oWindow.close());
    QVERIFY(w.oPrompt.lstAsked.isEmpty());
    QCOMPARE(QString::fromStdString(w.oWindow.GetJsonResult()), strExpected);
}

// The search matches element names without regard to case, so "SPE" finds "Car.speed". Return in
// the search bar runs it. Non-matching elements are hidden and marked not visible, while signal
// rows at the top level always stay.
void cMainWindowTest::SearchHidesRowsThatDoNotMatch()
{
    Window w;
    w.LoadRich();
    cSourceModel* pSources = w.App()->GetSourceModel();
    const Ui_MainWindow& ui = w.Ui();
    ui.searchbarSource->setText("SPE");
    QTest::keyClick(ui.searchbarSource, Qt::Key_Return);
    QCOMPARE(ShownElements(ui.treeViewSource, pSources), QStringList{"Car.speed"});
    auto* pSpeed = dynamic_cast<cElementItem*>(pSources->GetItem("Car.speed"));
    auto* pGear = dynamic_cast<cElementItem*>(pSources->GetItem("Car.gear"));
    QVERIFY(pSpeed->IsVisible());
    QVERIFY(!pGear->IsVisible());
    for (int nRow = 0; nRow < pSources->rowCount(); ++nRow) {
        QVERIFY(!ui.treeViewSource->isRowHidden(nRow, QModelIndex()));  // signals stay
    }
    // A matching element below a hidden parent is marked visible, but out of view.
    ui.searchbarSource->setText("x");
    // The search button runs the search just as Return does.
    ui.btnSearchSource->click();
    QVERIFY(dynamic_cast<cElementItem*>(pSources->GetItem("Car.pos.x"))->IsVisible());
    QVERIFY(!dynamic_cast<cElementItem*>(pSources->GetItem("Car.pos"))->IsVisible());
    ui.searchbarSource->clear();
    ui.btnSearchSource->click();
    // The empty search shows every element again: the item map's size minus the two source
    // signals, Car and Aux, which ShownElements skips.
    QCOMPARE(ShownElements(ui.treeViewSource, pSources).size(), pSources->GetItemMap().size() - 2);
}

// Choosing a target filter hides elements by status: "Constants" leaves Out.fixed, and "Functions"
// leaves the three function targets. A constant target does not count as unassigned.
void cMainWindowTest::FiltersShowRowsByStatus()
{
    Window w;
    w.LoadRich();
    const Ui_MainWindow& ui = w.Ui();
    cTargetModel* pTargets = w.App()->GetTargetModel();
    ui.comboTargetFilter->setCurrentText("Constants");
    QCOMPARE(ShownElements(ui.treeViewTarget, pTargets), QStringList{"Out.fixed"});
    ui.comboTargetFilter->setCurrentText("Functions");
    QCOMPARE(ShownElements(ui.treeViewTarget, pTargets), (QStringList{"Out.alive", "Out.counter", "Out.time"}));
    ui.comboTargetFilter->setCurrentText("Unassigned");
    const QStringList lstUnassigned = ShownElements(ui.treeViewTarget, pTargets);
    QVERIFY(!lstUnassigned.contains("Out.fixed"));
    // Any change of the mapping shows everything again.
    w.App()->onMappingChanged(true);
    QCOMPARE(ui.comboTargetFilter->currentIndex(), 0);
    // Every element is shown again: the item map's size minus the two target signals, Out and Pos.
    QCOMPARE(ShownElements(ui.treeViewTarget, pTargets).size(), int(pTargets->GetItemMap().size()) - 2);
}

void cMainWindowTest::ContextMenusPerSpot()
{
    Window w;
    w.LoadRich();
    const Ui_MainWindow& ui = w.Ui();
    // The window is shown and the source tree fully expanded so that visualRect returns real
    // geometry for element rows; a hidden or collapsed row has no rectangle to click.
    w.oWindow.show();
    ui.treeViewSource->expandAll();
    const QStringList lstBasic{"Expand All", "Collapse All", "Add"};
    const char* strSource = "onSourceContextMenuRequested";
    const char* strTarget = "onTargetContextMenuRequested";
    // Below the last row and on an element, only the three basic entries appear. On a signal row
    // Rename and Remove are added.
    QCOMPARE(w.ContextMenu(ui.treeViewSource, QModelIndex(), strSource), lstBasic);
    QCOMPARE(w.ContextMenu(ui.treeViewSource, w.SourceIndex("Car.speed"), strSource), lstBasic);
    QCOMPARE(w.ContextMenu(ui.treeViewSource, w.SourceIndex("Car"), strSource),
             (lstBasic + QStringList{"Rename", "Remove"}));

    QItemSelectionModel* pSelection = ui.treeViewTarget->selectionModel();
    // With one target signal selected the menu offers Rename and Remove. Once a second signal is
    // selected as well, only Remove is left, since one name cannot be given to two signals.
    pSelection->select(w.TargetIndex("Out"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(w.ContextMenu(ui.treeViewTarget, w.TargetIndex("Out"), strTarget),
             (lstBasic + QStringList{"Rename", "Remove"}));
    pSelection->select(w.TargetIndex("Pos"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(w.ContextMenu(ui.treeViewTarget, w.TargetIndex("Out"), strTarget), (lstBasic + QStringList{"Remove"}));

    // Remove on the target tree takes every selected target.
    for (QAction* pAction : w.oWindow.GetContextMenu()->actions()) {
        if (pAction->text() == "Remove") {
            pAction->trigger();
        }
    }
    QCOMPARE(w.App()->GetTargetNames(), QStringList());
}

// For each of new, open and close there are five answers to the unsaved-changes question; bGoesOn
// says whether the action then proceeds.
void cMainWindowTest::UnsavedChangesStopNewOpenAndClose_data()
{
    QTest::addColumn<QString>("strAction");
    QTest::addColumn<int>("nButton");
    // A save answer of "missing/folder/x" names a folder that does not exist inside the temporary
    // directory, so the save is refused.
    QTest::addColumn<QString>("strSaveName");  // the save dialog's answer; empty cancels it
    QTest::addColumn<bool>("bGoesOn");
    const int yes = QMessageBox::Yes;
    for (const char* strAction : {"new", "open", "close"}) {
        const QByteArray oAction(strAction);
        const QString strName(strAction);
        // Row names join the action and the answer, for example "open: yes, save refused", so a
        // failure names both.
        QTest::newRow(oAction + ": cancel") << strName << int(QMessageBox::Cancel) << QString() << false;
        QTest::newRow(oAction + ": no") << strName << int(QMessageBox::No) << QString() << true;
        QTest::newRow(oAction + ": yes, save dialog cancelled") << strName << yes << QString() << false;
        QTest::newRow(oAction + ": yes, save refused") << strName << yes << "missing/folder/x" << false;
        QTest::newRow(oAction + ": yes, saved") << strName << yes << "saved" << true;
    }
}

// Each row loads the rich sample, drops its file name and marks it modified. The queued button
// then answers the unsaved-changes question, and the queued file, if any, answers the save chooser
// that Yes opens.
void cMainWindowTest::UnsavedChangesStopNewOpenAndClose()
{
    QFETCH(QString, strAction);
    QFETCH(int, nButton);
    QFETCH(QString, strSaveName);
    QFETCH(bool, bGoesOn);
    QTemporaryDir oDir;
    Window w;
    w.LoadRich();
    w.oWindow.ResetCurrentFile();  // an unnamed mapping: Yes asks for a name
    emit w.App()->modifiedChanged(true);
    w.oPrompt.lstButtons.enqueue(QMessageBox::StandardButton(nButton));
    // No file is queued for "cancel", "no" or "yes, save dialog cancelled"; the empty file queue
    // answers the chooser as a cancel.
    if (!strSaveName.isEmpty()) {
        w.oPrompt.lstFiles.enqueue(oDir.filePath(strSaveName));
    }
    bool bClosed = false;
    if (strAction == "new") {
        w.Ui().actionNew->trigger();
    } else if (strAction == "open") {
        w.Ui().actionOpen->trigger();
    } else {
        // The window is shown before close, as in the other close cases here; close returns
        // whether the window agreed to close.
        w.oWindow.show();
        bClosed = w.oWindow.close();
    }
    // Whatever the answer, the first thing asked is the unsaved-changes question.
    QCOMPARE(w.oPrompt.lstAsked.first().strKind, QString("question"));
    const QStringList lstKinds = w.oPrompt.Kinds();
    // Each action shows that it went on in its own way: New leaves no source signals, Open goes on
    // to ask the open chooser, and close returns true.
    if (strAction == "new") {
        QCOMPARE(w.App()->GetSourceNames().isEmpty(), bGoesOn);
    } else if (strAction == "open") {
        QCOMPARE(lstKinds.contains("open"), bGoesOn);
    } else {
        QCOMPARE(bClosed, bGoesOn);
    }
    // Where a name was given, the file "<name>.map" exists only when the save succeeded. A refused
    // save shows a critical box instead and stops the action.
    if (!strSaveName.isEmpty()) {
        QCOMPARE(QFile::exists(oDir.filePath(strSaveName + ".map")), bGoesOn);
        QCOMPARE(lstKinds.contains("critical"), !bGoesOn);
    }
}

// "changed" types new text into the header dialog. "unchanged" only accepts it, which must not
// mark the mapping.
void cMainWindowTest::EditedHeaderDescriptionMarksModified_data()
{
    QTest::addColumn<QString>("strTyped");
    QTest::addColumn<bool>("bModified");
    QTest::newRow("changed") << "new words" << true;
    QTest::newRow("unchanged") << QString() << false;
}

void cMainWindowTest::EditedHeaderDescriptionMarksModified()
{
    QFETCH(QString, strTyped);
    QFETCH(bool, bModified);
    Window w;
    w.LoadRich();
    QVERIFY(!w.oWindow.IsModified());
    const std::string strBefore = w.App()->GetHeader().getDescription();
    // The queued callable receives the dialog the window runs and returns its result code. An
    // unexpected dialog type is rejected untouched, so it cannot be edited by mistake.
    w.oPrompt.lstDialogs.enqueue([&](QDialog* pDialog) {
        auto* pHeader = dynamic_cast<cDialogHeader*>(pDialog);
        if (pHeader != nullptr && !strTyped.isEmpty()) {
            pHeader->Form().editDescription->setText(strTyped);
        }
        return pHeader != nullptr ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    w.Ui().actionEditHeader->trigger();
    // Exactly one dialog run was asked for and no box followed it.
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"exec"});
    QCOMPARE(w.oWindow.IsModified(), bModified);
    QCOMPARE(w.oWindow.windowTitle().endsWith("*"), bModified);
    const std::string strAfter = w.App()->GetHeader().getDescription();
    // Accepted without typing, the description stays the loaded one; with typing it becomes the
    // typed text.
    QCOMPARE(QString::fromStdString(strAfter), bModified ? strTyped : QString::fromStdString(strBefore));
}

// Save As appends ".map" to a name that does not already end in it. The check is case-sensitive,
// so "copy.MAP" is saved as "copy.MAP.map" and becomes the current file shown in the title.
void cMainWindowTest::SaveAppendsTheExtension()
{
    QTemporaryDir oDir;
    Window w;
    w.LoadRich();
    w.oPrompt.lstFiles.enqueue(oDir.filePath("copy.MAP"));
    w.Ui().actionSaveAs->trigger();
    QVERIFY(QFile::exists(oDir.filePath("copy.MAP.map")));
    QCOMPARE(w.oWindow.GetCurrentFile(), oDir.filePath("copy.MAP.map"));
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + oDir.filePath("copy.MAP.map"));

    // A save that cannot be written is refused with the box, which names the
    // file and the system's reason, and the changes stay marked.
    emit w.App()->modifiedChanged(true);
    w.oPrompt.lstFiles.enqueue(oDir.filePath("missing/folder/x"));
    w.Ui().actionSaveAs->trigger();
    QCOMPARE(w.oPrompt.Kinds().last(), QString("critical"));
    // The text starts with the quoted path that includes the appended ".map" and ends with the
    // system's reason, here the missing folder.
    QVERIFY(w.oPrompt.lstAsked.last().strText.startsWith("'" + oDir.filePath("missing/folder/x.map") + "'"));
    QVERIFY(w.oPrompt.lstAsked.last().strText.endsWith("No such file or directory"));
    QVERIFY(w.oWindow.IsModified());
}

// askForOverride is a signal that returns a bool, so emit yields the connected slot's answer: the
// one queued Yes gives true.
void cMainWindowTest::OverrideQuestionAnswersTheApplication()
{
    Window w;
    w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);
    QVERIFY(emit w.App()->askForOverride());
    QVERIFY(!emit w.App()->askForOverride());  // the empty script cancels
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Double Assignment"));
    QCOMPARE(w.oPrompt.lstAsked[0].strText, QString("Do you want to override current Assignment?"));
    // The question offers Yes and Cancel only, with no No.
    QCOMPARE(w.oPrompt.lstAsked[0].oButtons, QMessageBox::Yes | QMessageBox::Cancel);
}

// The scripted run fills the add dialog with the name "Extra" and the type "tVec" and accepts it;
// the slot is invoked by name.
void cMainWindowTest::AddSignalDialogRunsThroughThePrompt()
{
    Window w;
    w.LoadRich();
    w.oPrompt.lstDialogs.enqueue([](QDialog* pDialog) {
        auto* pAdd = dynamic_cast<cDialogAddSignal*>(pDialog);
        pAdd->Form().editSignal->setText("Extra");
        pAdd->Form().comboType->setCurrentText("tVec");
        return int(QDialog::Accepted);
    });
    QMetaObject::invokeMethod(&w.oWindow, "onAddSourceSignal", Qt::DirectConnection);
    // The last ask is the dialog run itself, titled "Add Signal"; no box follows an accepted,
    // valid name.
    QCOMPARE(w.oPrompt.lstAsked.last().strTitle, QString("Add Signal"));
    QVERIFY(w.App()->GetSourceNames().contains("Extra"));
    QVERIFY(w.oWindow.IsModified());
}

// The assignment table lists the selected targets' elements. One selected element gives one row,
// selecting the signal adds all its elements without listing Pos.x twice, and an empty selection
// empties the table.
void cMainWindowTest::AssignmentTableFollowsTheTargetSelection()
{
    Window w;
    w.LoadRich();
    QStandardItemModel* pTable = qobject_cast<QStandardItemModel*>(
        w.oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget->model());
    QVERIFY(pTable != nullptr);
    QItemSelectionModel* pSelection = w.Ui().treeViewTarget->selectionModel();
    pSelection->select(w.TargetIndex("Pos.x"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(pTable->rowCount(), 1);
    pSelection->select(w.TargetIndex("Pos"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList lstTargets;
    for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
        // Column 3 of the table holds the target element's path.
        lstTargets.append(pTable->index(nRow, 3).data().toString());
    }
    QCOMPARE(lstTargets, (QStringList{"Pos.x", "Pos.y"}));
    pSelection->clearSelection();
    QCOMPARE(pTable->rowCount(), 0);
}

namespace {

/// The assignment table with every element of Out, and the index of the
/// cell of a target path and column.
struct OutTable {
    Window w;
    QAbstractItemModel* pTable = nullptr;
    OutTable()
    {
        w.LoadRich();
        w.Ui().treeViewTarget->selectionModel()->select(w.TargetIndex("Out"),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        pTable = w.oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget->model();
    }
    QModelIndex Cell(const QString& strTarget, int nColumn) const
    {
        for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
            if (pTable->index(nRow, 3).data().toString() == strTarget) {
                return pTable->index(nRow, nColumn);
            }
        }
        return QModelIndex();
    }
    // Calls the delegate's createEditor directly with a default style option, so the result is
    // whatever it builds for the cell, null included. The parent given owns the editor and deletes
    // it with itself.
    QWidget* Editor(const QModelIndex& oIndex, QWidget* pParent) const
    {
        return w.oWindow.GetAssignmentWidget()->GetDelegate()->createEditor(pParent, QStyleOptionViewItem(), oIndex);
    }
};

} // namespace

// The row names give the table's columns: 0 source, 1 type, 2 constant, 3 target, 4 transformation
// and 5 function.
void cMainWindowTest::TableEditorsFollowTheRow_data()
{
    QTest::addColumn<QString>("strTarget");
    QTest::addColumn<int>("nColumn");
    QTest::addColumn<QString>("strEditor");   // "none", "line" or the combo's entries joined with "|"
    QTest::addColumn<QString>("strCurrent");  // the combo's entry after setEditorData
    // For a target fed by the "received" function the source combo lists only signal names, not
    // elements.
    const QString strSources = "Car|Aux";
    QTest::newRow("received: source lists only signals") << "Out.alive" << 0 << strSources << "Car";
    QTest::newRow("received: no constant") << "Out.alive" << 2 << "none" << "";
    QTest::newRow("simulation time: no source") << "Out.time" << 0 << "none" << "";
    QTest::newRow("simulation time: no constant") << "Out.time" << 2 << "none" << "";
    QTest::newRow("trigger counter: no source") << "Out.counter" << 0 << "none" << "";
    QTest::newRow("constant: number field") << "Out.fixed" << 2 << "line" << "";
    // A leading "|" stands for the combo's empty first entry, so "|trigger_counter" is a blank
    // entry followed by one function.
    QTest::newRow("constant: function") << "Out.fixed" << 5 << "|trigger_counter" << "";
    // The element-sourced Out.light offers a blank entry, "scale" and "gears", and setEditorData
    // selects "gears", its current transformation.
    QTest::newRow("element source: transformation") << "Out.light" << 4 << "|scale|gears" << "gears";
    QTest::newRow("element source: no function") << "Out.light" << 5 << "none" << "";
    QTest::newRow("signal source: no transformation") << "Out.alive" << 4 << "none" << "";
    QTest::newRow("signal source: function") << "Out.alive" << 5 << "|received" << "received";
    QTest::newRow("type column") << "Out.light" << 1 << "none" << "";
    QTest::newRow("target column") << "Out.light" << 3 << "none" << "";
}

// "none" expects no editor and "line" a QLineEdit. Any other value is a combo whose entries,
// joined with "|", must match, and setEditorData must then select the row's current value.
void cMainWindowTest::TableEditorsFollowTheRow()
{
    QFETCH(QString, strTarget);
    QFETCH(int, nColumn);
    QFETCH(QString, strEditor);
    QFETCH(QString, strCurrent);
    OutTable oTable;
    const QModelIndex oCell = oTable.Cell(strTarget, nColumn);
    QVERIFY(oCell.isValid());
    QWidget oParent;
    QWidget* pEditor = oTable.Editor(oCell, &oParent);
    if (strEditor == "none") {
        QVERIFY(pEditor == nullptr);
        return;
    }
    QVERIFY(pEditor != nullptr);
    if (strEditor == "line") {
        QVERIFY(qobject_cast<QLineEdit*>(pEditor) != nullptr);
        return;
    }
    auto* pCombo = qobject_cast<QComboBox*>(pEditor);
    QVERIFY(pCombo != nullptr);
    QCOMPARE(ComboTexts(pCombo).join("|"), strEditor);
    oTable.w.oWindow.GetAssignmentWidget()->GetDelegate()->setEditorData(pCombo, oCell);
    QCOMPARE(pCombo->currentText(), strCurrent);
}

// Three table combos, for a source, a transformation and a function, go through the wheel check in
// turn. pOther gives the check a second widget on the same parent, and the label names the cell
// when it fails.
void cMainWindowTest::TableEditorsNeedTheFocusForTheWheel()
{
    OutTable oTable;
    QWidget oParent;
    auto* pOther = new QLineEdit(&oParent);
    const struct {
        const char* strTarget;
        int nColumn;
    } aCells[] = {{"Out.velocity", 0}, {"Out.light", 4}, {"Out.fixed", 5}};
    for (const auto& oCell : aCells) {
        const QModelIndex oIndex = oTable.Cell(oCell.strTarget, oCell.nColumn);
        auto* pCombo = qobject_cast<QComboBox*>(oTable.Editor(oIndex, &oParent));
        QVERIFY(pCombo != nullptr);
        oTable.w.oWindow.GetAssignmentWidget()->GetDelegate()->setEditorData(pCombo, oIndex);
        oParent.show();
        // The parent is shown and waited for on each round, so the new combo is on screen before
        // the check runs.
        QVERIFY(QTest::qWaitForWindowExposed(&oParent));
        wheel_check::CheckCombo(pCombo, pOther, QString("%1 column %2").arg(oCell.strTarget).arg(oCell.nColumn));
        // Each combo is deleted once checked, so only one editor exists on the parent at any time.
        delete pCombo;
    }
}

void cMainWindowTest::FilterCombosNeedTheFocusForTheWheel()
{
    Window w;
    w.LoadRich();
    w.oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.oWindow));
    // Each filter combo is checked with the search bar beside it as the other widget.
    wheel_check::CheckCombo(w.Ui().comboSourceFilter, w.Ui().searchbarSource, "source filter");
    wheel_check::CheckCombo(w.Ui().comboTargetFilter, w.Ui().searchbarTarget, "target filter");
}

// For an ordinary target, the source combo lists a blank entry, then signals, then elements of
// every source such as "Car.pos.x" and "Aux.y", and it opens on the row's current source,
// "Car.speed".
void cMainWindowTest::ChosenSourceIsAppliedAtOnce()
{
    OutTable oTable;
    const QModelIndex oCell = oTable.Cell("Out.velocity", 0);
    QWidget oParent;
    auto* pCombo = qobject_cast<QComboBox*>(oTable.Editor(oCell, &oParent));
    QVERIFY(pCombo != nullptr);
    QCOMPARE(ComboTexts(pCombo).mid(0, 2), (QStringList{"", "Car"}));
    QVERIFY(ComboTexts(pCombo).contains("Car.pos.x"));
    QVERIFY(ComboTexts(pCombo).contains("Aux.y"));
    cDetailedTargetDelegate* pDelegate = oTable.w.oWindow.GetAssignmentWidget()->GetDelegate();
    pDelegate->setEditorData(pCombo, oCell);
    QCOMPARE(pCombo->currentText(), QString("Car.speed"));
    // The delegate writes the choice to the table as soon as it is made.
    connect(pDelegate, &QAbstractItemDelegate::commitData, pDelegate,
            [&](QWidget* pEditor) { pDelegate->setModelData(pEditor, oTable.pTable, oCell); });
    oTable.w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // replace the old assignment
    // Out.velocity already has a source, so the change asks the Double Assignment question, which
    // the queued Yes answers.
    pCombo->setCurrentText("Car.pos.x");
    QCOMPARE(oTable.w.oPrompt.lstAsked.last().strTitle, QString("Double Assignment"));
    const auto* pTarget = oTable.w.App()->GetMappingConfiguration().getTarget("Out");
    bool bFound = false;
    for (const auto& oAssignment : pTarget->getAssignmentList()) {
        // Assignments name the element inside the target signal, "velocity", and the source
        // element without its signal, "pos.x".
        if (oAssignment.getTo() == "velocity") {
            QCOMPARE(QString::fromStdString(oAssignment.getFrom()), QString("pos.x"));
            bFound = true;
        }
    }
    QVERIFY(bFound);
}

// Examples: en_US reads "1,000" as 1000 and "2.5" as 2.5, but refuses "2,5". de_DE stores "2,5" as
// "2.5" and shows it as "2,5", while it refuses "2.5" and "0.125". A refused text leaves the old
// constant "42" in place.
void cMainWindowTest::TypedConstantMeansWhatTheLocaleMeans_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strConstant");  // in the mapping; "42", as before, when refused
    QTest::addColumn<QString>("strShown");     // in the constant's field when it is opened again
    QTest::newRow("en_US 1,000") << "en_US" << "1,000" << "1000" << "1000";
    QTest::newRow("en_US 1,000,000") << "en_US" << "1,000,000" << "1000000" << "1000000";
    QTest::newRow("de_DE 1.000.000") << "de_DE" << "1.000.000" << "1000000" << "1000000";
    QTest::newRow("en_US 2.5") << "en_US" << "2.5" << "2.5" << "2.5";
    QTest::newRow("en_US 2,5") << "en_US" << "2,5" << "42" << "42";
    QTest::newRow("de_DE 2,5") << "de_DE" << "2,5" << "2.5" << "2,5";
    QTest::newRow("de_DE 1.000") << "de_DE" << "1.000" << "1000" << "1000";
    QTest::newRow("de_DE 2.5") << "de_DE" << "2.5" << "42" << "42";
    QTest::newRow("C 1,000") << "C" << "1,000" << "1000" << "1000";
    QTest::newRow("en_US 0,125") << "en_US" << "0,125" << "42" << "42";
    QTest::newRow("de_DE 0.125") << "de_DE" << "0.125" << "42" << "42";
    QTest::newRow("de_DE 1.000,5") << "de_DE" << "1.000,5" << "1000.5" << "1000,5";
    QTest::newRow("fr_FR 12,5") << "fr_FR" << "12,5" << "12.5" << "12,5";
}

void cMainWindowTest::TypedConstantMeansWhatTheLocaleMeans()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(QString, strConstant);
    QFETCH(QString, strShown);
    // The locale object is held for the whole case, so every step below runs under the row's
    // locale.
    const cDefaultLocale oLocale(strLocale);
    OutTable oTable;
    const QModelIndex oCell = oTable.Cell("Out.fixed", 2);
    cDetailedTargetDelegate* pDelegate = oTable.w.oWindow.GetAssignmentWidget()->GetDelegate();
    // "42" is the sample's starting constant for Out.fixed, as the editor's first text confirms,
    // so an expected constant of "42" marks a refused entry.
    const bool bTaken = strConstant != "42";
    if (bTaken) {
        // Replacing a constant asks a question. The Yes is queued only when the text should be
        // taken, so that a refusal shows no ask at all.
        oTable.w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // replace the old constant
    }
    QWidget oParent;
    {
        auto* pEdit = qobject_cast<QLineEdit*>(oTable.Editor(oCell, &oParent));
        QVERIFY(pEdit != nullptr);
        pDelegate->setEditorData(pEdit, oCell);
        QCOMPARE(pEdit->text(), QString("42"));
        pEdit->setText(strText);
        // setModelData parses the text under the current locale. Only a parsed value reaches the
        // mapping, and only that marks the window modified.
        pDelegate->setModelData(pEdit, oTable.pTable, oCell);
        delete pEdit;
    }
    QCOMPARE(oTable.w.oPrompt.Kinds(), bTaken ? QStringList{"question"} : QStringList());
    QCOMPARE(oTable.w.oWindow.IsModified(), bTaken);
    const auto* pTarget = oTable.w.App()->GetMappingConfiguration().getTarget("Out");
    QString strInMapping;
    for (const auto& oAssignment : pTarget->getAssignmentList()) {
        if (oAssignment.getTo() == "fixed") {
            strInMapping = QString::fromStdString(oAssignment.getConstant());
        }
    }
    QCOMPARE(strInMapping, strConstant);
    // The cell shows the constant as its editor shows and takes it; it
    // holds the mapping's form.
    QCOMPARE(oTable.Cell("Out.fixed", 2).data().toString(), strShown);
    // EditRole yields the mapping's own text, for example "2.5", while the display role gives the
    // locale's form, "2,5" under de_DE.
    QCOMPARE(oTable.Cell("Out.fixed", 2).data(Qt::EditRole).toString(), strConstant);

    // Reopened, the editor shows the display form. Writing that text back unchanged keeps the
    // mapping's text and asks nothing more, so the ask count stays 1 or 0.
    auto* pEdit = qobject_cast<QLineEdit*>(oTable.Editor(oCell, &oParent));
    pDelegate->setEditorData(pEdit, oCell);
    QCOMPARE(pEdit->text(), strShown);
    // Left as shown, the constant stays as it is.
    pDelegate->setModelData(pEdit, oTable.pTable, oCell);
    QCOMPARE(oTable.Cell("Out.fixed", 2).data(Qt::EditRole).toString(), strConstant);
    QCOMPARE(oTable.w.oPrompt.lstAsked.size(), bTaken ? 1 : 0);
}

// The constant is set as "1.50" through the application and shown under de_DE as "1,5". Writing
// the untouched "1,5" back must keep "1.50" rather than store "1.5", and must emit no
// modifiedChanged.
void cMainWindowTest::ConstantLeftAsShownStaysAsWritten()
{
    const cDefaultLocale oLocale("de_DE");
    OutTable oTable;
    oTable.w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // replace the old constant
    // This SetConstant asks the replace question that the queued Yes answers; it is the only
    // question the case expects.
    QVERIFY(oTable.w.App()->SetConstant("Out.fixed", "1.50"));
    // The spy starts after SetConstant, so only changes made through the editor would be counted.
    QSignalSpy oModified(oTable.w.App(), &cApplication::modifiedChanged);
    const QModelIndex oCell = oTable.Cell("Out.fixed", 2);
    QCOMPARE(oCell.data(Qt::EditRole).toString(), QString("1.50"));
    QCOMPARE(oCell.data().toString(), QString("1,5"));
    cDetailedTargetDelegate* pDelegate = oTable.w.oWindow.GetAssignmentWidget()->GetDelegate();
    QWidget oParent;
    auto* pEdit = qobject_cast<QLineEdit*>(oTable.Editor(oCell, &oParent));
    QVERIFY(pEdit != nullptr);
    pDelegate->setEditorData(pEdit, oCell);
    QCOMPARE(pEdit->text(), QString("1,5"));
    pDelegate->setModelData(pEdit, oTable.pTable, oCell);
    QCOMPARE(oTable.Cell("Out.fixed", 2).data(Qt::EditRole).toString(), QString("1.50"));
    QCOMPARE(oTable.w.oPrompt.Kinds(), QStringList{"question"});
    QVERIFY(oModified.isEmpty());
}

/// A constant is kept in the file as its text: every digit typed reaches
/// the file and comes back from it, and the cell shows every one of them,
/// also where a double has none of them.
void cMainWindowTest::ConstantKeepsEveryDigitThroughSaveAndOpen()
{
    const cDefaultLocale oLocale("de_DE");
    QTemporaryDir oDir;
    const QString strPath = oDir.filePath("digits.map");
    {
        OutTable oTable;
        oTable.w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // replace the old constant
        const QModelIndex oCell = oTable.Cell("Out.fixed", 2);
        QWidget oParent;
        auto* pEdit = qobject_cast<QLineEdit*>(oTable.Editor(oCell, &oParent));
        QVERIFY(pEdit != nullptr);
        // The integer part has twenty digits, more than a double holds exactly, so converting the
        // value to a number and back would change it.
        pEdit->setText("18446744073709551615,25");
        oTable.w.oWindow.GetAssignmentWidget()->GetDelegate()->setModelData(pEdit, oTable.pTable, oCell);
        QVERIFY(oTable.w.App()->SaveMapping(strPath));
    }
    // The file keeps the text with the locale's decimal comma turned into a point and every digit
    // kept.
    QVERIFY(ReadAll(strPath).contains("constant=\"18446744073709551615.25\""));
    OutTable oTable;
    // The second fixture first loads the rich sample, then replaces it with the saved mapping.
    QVERIFY(oTable.w.App()->LoadMapping(strPath));
    const QModelIndex oCell = oTable.Cell("Out.fixed", 2);
    QCOMPARE(oCell.data(Qt::EditRole).toString(), QString("18446744073709551615.25"));
    QCOMPARE(oCell.data().toString(), QString("18446744073709551615,25"));
}

// After all table rows are selected, a click on the first row emits targetSelected once per
// selected row, two here. onClear then removes every assignment of Pos, while the table keeps both
// rows with empty sources.
void cMainWindowTest::ClearRemovesEverySelectedRow()
{
    Window w;
    w.LoadRich();
    cAssignmentWidget* pWidget = w.oWindow.GetAssignmentWidget();
    QTreeView* pView = pWidget->Form().listViewDetailedTarget;
    w.Ui().treeViewTarget->selectionModel()->select(w.TargetIndex("Pos"),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(pView->model()->rowCount(), 2);
    QCOMPARE(pView->model()->index(0, 0).data().toString(), QString("Car.pos.x"));
    pView->selectAll();
    QSignalSpy oSpy(pWidget, &cAssignmentWidget::targetSelected);
    // With no connection type given, invokeMethod uses an automatic connection, which calls at
    // once within the same thread.
    QMetaObject::invokeMethod(pWidget, "onDetailedTableClicked", Q_ARG(QModelIndex, pView->model()->index(0, 0)));
    QCOMPARE(oSpy.count(), 2);
    pWidget->onClear();
    ddl::mapping::MapConfiguration& oMapping = w.App()->GetMappingConfiguration();
    QVERIFY(oMapping.getTarget("Pos")->getAssignmentList().empty());
    // The rows stay because the targets remain; only their source column, column 0, is emptied.
    QCOMPARE(pView->model()->rowCount(), 2);
    QCOMPARE(pView->model()->index(0, 0).data().toString(), QString());
    QVERIFY(w.oWindow.IsModified());
}

namespace {

/// Each row of the assignment table as "target=source".
QStringList TableRows(const QAbstractItemModel* pTable)
{
    QStringList lstRows;
    for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
        lstRows.append(pTable->index(nRow, 3).data().toString() + "=" +
                       pTable->index(nRow, 0).data().toString());
    }
    return lstRows;
}

} // namespace

// Steps run in order on the selected target Pos. The expected rows show that the table follows the
// rename to P2 and that later edits reach P2, and that removal empties the table.
void cMainWindowTest::TableFollowsARenamedOrRemovedTarget_data()
{
    QTest::addColumn<QStringList>("lstSteps");
    QTest::addColumn<QStringList>("lstRows");  // the table afterwards, "target=source"
    QTest::newRow("rename") << QStringList{"rename"}
                            << QStringList{"P2.x=Car.pos.x", "P2.y=Car.wheels[2]"};
    QTest::newRow("rename, choose a source")
        << QStringList{"rename", "choose"} << QStringList{"P2.x=Aux.y", "P2.y=Car.wheels[2]"};
    QTest::newRow("rename, clear") << QStringList{"rename", "clear"}
                                   << QStringList{"P2.x=", "P2.y="};
    QTest::newRow("remove") << QStringList{"remove"} << QStringList{};
    QTest::newRow("rename, clear, remove")
        << QStringList{"rename", "clear", "remove"} << QStringList{};
}

/// The table shows the rows of the target as the document holds it, and
/// edits made there reach that target.
void cMainWindowTest::TableFollowsARenamedOrRemovedTarget()
{
    QFETCH(QStringList, lstSteps);
    QFETCH(QStringList, lstRows);
    Window w;
    w.LoadRich();
    QTreeView* pTree = w.Ui().treeViewTarget;
    pTree->selectionModel()->select(w.TargetIndex("Pos"), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QAbstractItemModel* pTable = w.oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget->model();
    QCOMPARE(TableRows(pTable), (QStringList{"Pos.x=Car.pos.x", "Pos.y=Car.wheels[2]"}));
    for (const QString& strStep : lstSteps) {
        if (strStep == "rename") {
            // setData on the signal's row in the target tree renames the signal; afterwards the
            // target names are Out and P2.
            QVERIFY(w.App()->GetTargetModel()->setData(w.TargetIndex("Pos"), "P2", Qt::EditRole));
            QCOMPARE(w.App()->GetTargetNames(), (QStringList{"Out", "P2"}));
        }
        else if (strStep == "choose") {
            w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // replace Car.pos.x
            // The table was kept as const for reading; writing through it needs the cast. Row 0 is
            // P2.x, and column 0 takes the new source.
            auto* pWritable = const_cast<QAbstractItemModel*>(pTable);
            QVERIFY(pWritable->setData(pTable->index(0, 0), "Aux.y", Qt::EditRole));
            QCOMPARE(w.oPrompt.Kinds(), QStringList{"question"});
            QCOMPARE(w.oPrompt.lstAsked.last().strTitle, QString("Double Assignment"));
            QStringList lstAssigned;
            // Each assignment is written as "to=source.from", so the chosen source appears as
            // "x=Aux.y".
            for (const auto& oAssignment :
                 w.App()->GetMappingConfiguration().getTarget("P2")->getAssignmentList()) {
                lstAssigned.append(QString::fromStdString(oAssignment.getTo() + "=" + oAssignment.getSource() +
                                                          "." + oAssignment.getFrom()));
            }
            QVERIFY2(lstAssigned.contains("x=Aux.y"), qPrintable(lstAssigned.join(", ")));
        }
        else if (strStep == "clear") {
            // The queued Yes answers the confirmation that clearing asks; the slot clears the
            // assignments of the selected target.
            w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);
            QMetaObject::invokeMethod(&w.oWindow, "onClearAssignmentsClicked", Qt::DirectConnection);
        }
        else if (strStep == "remove") {
            // Pos is still selected under its new name, so this removes P2 and leaves only Out.
            QMetaObject::invokeMethod(&w.oWindow, "onRemoveTargetSignal", Qt::DirectConnection);
            QCOMPARE(w.App()->GetTargetNames(), QStringList{"Out"});
        }
    }
    QCOMPARE(TableRows(pTable), lstRows);
    QVERIFY(w.oWindow.IsModified());
}

// A context menu request on Car marks it as the signal that the rename slot acts on; the menu is
// hidden again at once.
void cMainWindowTest::RenameRefusesNamesThatCannotBeReadBack()
{
    Window w;
    w.LoadRich();
    const Ui_MainWindow& ui = w.Ui();
    w.oWindow.show();
    QTreeView* pTree = ui.treeViewSource;
    const QPoint oCar = pTree->visualRect(w.SourceIndex("Car")).center();
    QMetaObject::invokeMethod(&w.oWindow, "onSourceContextMenuRequested", Qt::DirectConnection,
                              Q_ARG(QPoint, oCar));
    w.oWindow.GetContextMenu()->hide();
    QVERIFY(w.App()->GetErrors().isEmpty());

    // Cancelled: nothing is renamed and nothing is reported.
    QMetaObject::invokeMethod(&w.oWindow, "onRenameSourceSignal", Qt::DirectConnection);
    // The text queue is empty, so the question is answered as cancelled; nothing is renamed,
    // marked or reported.
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"text"});
    QCOMPARE(w.App()->GetSourceNames(), (QStringList{"Car", "Aux"}));
    QVERIFY(w.App()->GetErrors().isEmpty());
    QVERIFY(!w.oWindow.IsModified());

    w.oPrompt.lstTexts.enqueue("A.B");
    QMetaObject::invokeMethod(&w.oWindow, "onRenameSourceSignal", Qt::DirectConnection);
    QCOMPARE(w.App()->GetSourceNames(), (QStringList{"Car", "Aux"}));
    // A refused name leaves the names as they were and adds its reason to the error list, which
    // the status link then counts.
    QCOMPARE(w.App()->GetErrors(), QStringList{"'A.B' is not a valid signal name"});
    QVERIFY(ui.labelMappingStatus->text().contains("1 Mapping Errors"));
    QVERIFY(!w.oWindow.IsModified());
    // The box, then the question again, which is cancelled here; no box
    // follows later.
    QCoreApplication::sendPostedEvents();
    // Kinds in order: the cancelled first question, the refused "A.B", its critical box, and the
    // question asked again, which the empty queue cancels.
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"text", "text", "critical", "text"}));
    QCOMPARE(w.oPrompt.lstAsked[2].strTitle, QString("Rename Signal"));
    QCOMPARE(w.oPrompt.lstAsked[2].strText, QString("'A.B' is not a valid signal name"));
}

// "corrected": a control character is refused and "R" is then accepted. "cancelled": the only
// answer is refused and the repeated question is cancelled. "refused twice": an invalid name, then
// a taken name, then "AB".
void cMainWindowTest::RefusedRenameAsksAgainWithTheTypedText_data()
{
    QTest::addColumn<QStringList>("lstTyped");     // answers to the Rename Signal question, in order
    QTest::addColumn<QStringList>("lstReasons");   // the refusal of each answer that was refused
    QTest::addColumn<QStringList>("lstSources");  // after the last answer or the cancel that follows
    // The expected reason writes the control character as "<U+0001>", so it stays readable in the
    // box.
    QTest::newRow("corrected") << QStringList{"\x01R", "R"}
                               << QStringList{"'<U+0001>R' is not a valid signal name"}
                               << QStringList{"R", "Aux"};
    QTest::newRow("cancelled") << QStringList{"A.B"} << QStringList{"'A.B' is not a valid signal name"}
                               << QStringList{"Car", "Aux"};
    QTest::newRow("refused twice")
        << QStringList{"A.B", "Aux", "AB"}
        << QStringList{"'A.B' is not a valid signal name", "A signal with the name 'Aux' already exists"}
        << QStringList{"AB", "Aux"};
}

/// A refused name is said, and the question comes again with what was typed,
/// so that only the refused part needs correcting.
void cMainWindowTest::RefusedRenameAsksAgainWithTheTypedText()
{
    QFETCH(QStringList, lstTyped);
    QFETCH(QStringList, lstReasons);
    QFETCH(QStringList, lstSources);
    Window w;
    w.LoadRich();
    w.oWindow.show();
    const QPoint oCar = w.Ui().treeViewSource->visualRect(w.SourceIndex("Car")).center();
    QMetaObject::invokeMethod(&w.oWindow, "onSourceContextMenuRequested", Qt::DirectConnection,
                              Q_ARG(QPoint, oCar));
    w.oWindow.GetContextMenu()->hide();
    for (const QString& strTyped : lstTyped) {
        w.oPrompt.lstTexts.enqueue(strTyped);
    }

    QMetaObject::invokeMethod(&w.oWindow, "onRenameSourceSignal", Qt::DirectConnection);
    QCoreApplication::sendPostedEvents();

    QStringList lstKinds;
    QStringList lstPresets{"Car"};
    for (int n = 0; n < lstReasons.size(); ++n) {
        lstKinds << "text" << "critical";
        lstPresets << lstTyped[n];
    }
    lstKinds << "text";
    QCOMPARE(w.oPrompt.Kinds(), lstKinds);
    // Asks come in pairs, so n / 2 maps each one to its refusal. In "refused twice" the kinds are
    // text, critical, text, critical, text, and ask 4 has preset index 2, "Aux".
    for (int n = 0; n < lstKinds.size(); ++n) {
        const cScriptedPrompt::Asked& oAsked = w.oPrompt.lstAsked[n];
        QCOMPARE(oAsked.strTitle, QString("Rename Signal"));
        if (lstKinds[n] == "text") {
            // The scripted prompt records a text question as label and preset joined by "|", for
            // example "Signal Name|A.B".
            QCOMPARE(oAsked.strText, "Signal Name|" + lstPresets[n / 2]);
        } else {
            QCOMPARE(oAsked.strText, lstReasons[n / 2]);
        }
    }
    QCOMPARE(w.App()->GetSourceNames(), lstSources);
    // Only a rename away from Car marks the mapping.
    QCOMPARE(w.oWindow.IsModified(), lstSources.first() != "Car");
}

// Rows are grouped by reason: invalid names, a control character, names already used on either
// side, and an unchanged name, which is no refusal.
void cMainWindowTest::RefusedRenameSaysWhyAtOnce_data()
{
    QTest::addColumn<QString>("strSignal");
    QTest::addColumn<QString>("strNewName");
    QTest::addColumn<QString>("strReason");  // empty: no refusal
    QTest::newRow("point") << "Car" << "A.B" << "'A.B' is not a valid signal name";
    QTest::newRow("index") << "Out" << "x[1]" << "'x[1]' is not a valid signal name";
    QTest::newRow("empty") << "Car" << "" << "'' is not a valid signal name";
    QTest::newRow("control character") << "Out" << "O\x1but" << "'O<U+001B>ut' is not a valid signal name";
    QTest::newRow("name of a source") << "Out" << "Aux" << "A signal with the name 'Aux' already exists";
    QTest::newRow("name of a target") << "Aux" << "Pos" << "A signal with the name 'Pos' already exists";
    QTest::newRow("unchanged") << "Car" << "Car" << "";
}

/// The tree cell's editor writes the new name into the signal's row; the
/// reason of a refusal is shown once the edit has ended.
void cMainWindowTest::RefusedRenameSaysWhyAtOnce()
{
    QFETCH(QString, strSignal);
    QFETCH(QString, strNewName);
    QFETCH(QString, strReason);
    Window w;
    w.LoadRich();
    const QStringList lstSources = w.App()->GetSourceNames();
    const QStringList lstTargets = w.App()->GetTargetNames();
    // Both tree models share cSignalModel, so the cell is found the same way on either side.
    cSignalModel* pModel = lstSources.contains(strSignal)
                               ? static_cast<cSignalModel*>(w.App()->GetSourceModel())
                               : static_cast<cSignalModel*>(w.App()->GetTargetModel());
    const QModelIndex oCell = pModel->GetItem(strSignal)->index();
    QVERIFY(pModel->setData(oCell, strNewName, Qt::EditRole));
    QVERIFY(w.oPrompt.lstAsked.isEmpty());
    QCoreApplication::sendPostedEvents();

    QCOMPARE(w.App()->GetSourceNames(), lstSources);
    QCOMPARE(w.App()->GetTargetNames(), lstTargets);
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(!w.oWindow.windowTitle().endsWith("*"));
    if (strReason.isEmpty()) {
        QVERIFY(w.oPrompt.lstAsked.isEmpty());
        QVERIFY(w.App()->GetErrors().isEmpty());
        return;
    }
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
    QCOMPARE(w.oPrompt.lstAsked[0].strTitle, QString("Rename Signal"));
    QCOMPARE(w.oPrompt.lstAsked[0].strText, strReason);
    // The error link lists the reason as well.
    QCOMPARE(w.App()->GetErrors(), QStringList{strReason});
    QVERIFY(w.Ui().labelMappingStatus->text().contains("1 Mapping Errors"));
}

// The same names are tried as source and as target. An empty name is refused like the rest but is
// the only one not added to the error list.
void cMainWindowTest::RefusedAddSaysWhyAtOnce_data()
{
    QTest::addColumn<bool>("bSource");
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strReason");
    QTest::addColumn<bool>("bListed");  // also in the error link
    for (const bool bSource : {true, false}) {
        const QString strSide = bSource ? "source " : "target ";
        QTest::newRow(qPrintable(strSide + "point")) << bSource << "A.B" << "'A.B' is not a valid signal name" << true;
        QTest::newRow(qPrintable(strSide + "index")) << bSource << "x[1]" << "'x[1]' is not a valid signal name" << true;
        // Blanks at either end are refused, not trimmed away.
        QTest::newRow(qPrintable(strSide + "blanks at either end"))
            << bSource << " a " << "' a ' is not a valid signal name" << true;
        QTest::newRow(qPrintable(strSide + "control character"))
            << bSource << "\x01N" << "'<U+0001>N' is not a valid signal name" << true;
        QTest::newRow(qPrintable(strSide + "name of a source"))
            << bSource << "Car" << "A signal with the name 'Car' already exists" << true;
        QTest::newRow(qPrintable(strSide + "name of a target"))
            << bSource << "Out" << "A signal with the name 'Out' already exists" << true;
        QTest::newRow(qPrintable(strSide + "empty")) << bSource << "" << "'' is not a valid signal name" << false;
    }
}

/// A name the add dialog was given and the document refuses: the box says
/// why at once, nothing is added, and the mapping is not marked modified.
void cMainWindowTest::RefusedAddSaysWhyAtOnce()
{
    QFETCH(bool, bSource);
    QFETCH(QString, strName);
    QFETCH(QString, strReason);
    QFETCH(bool, bListed);
    Window w;
    w.LoadRich();
    const QStringList lstSources = w.App()->GetSourceNames();
    const QStringList lstTargets = w.App()->GetTargetNames();
    // strName is captured by value, so the queued callable holds its own copy of the row's name.
    w.oPrompt.lstDialogs.enqueue([strName](QDialog* pDialog) {
        auto* pAdd = dynamic_cast<cDialogAddSignal*>(pDialog);
        pAdd->Form().editSignal->setText(strName);
        pAdd->Form().comboType->setCurrentText("tVec");
        return int(QDialog::Accepted);
    });
    QMetaObject::invokeMethod(&w.oWindow, bSource ? "onAddSourceSignal" : "onAddTargetSignal",
                              Qt::DirectConnection);

    // The dialog run comes first, then one critical box titled "Add Signal" with the reason.
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"exec", "critical"}));
    QCOMPARE(w.oPrompt.lstAsked[1].strTitle, QString("Add Signal"));
    QCOMPARE(w.oPrompt.lstAsked[1].strText, strReason);
    QCOMPARE(w.App()->GetSourceNames(), lstSources);
    QCOMPARE(w.App()->GetTargetNames(), lstTargets);
    QVERIFY(!w.oWindow.IsModified());
    QVERIFY(!w.oWindow.windowTitle().endsWith("*"));
    QCOMPARE(w.App()->GetErrors(), bListed ? QStringList{strReason} : QStringList());
}

/// After a real change the mark stays set through a refusal.
void cMainWindowTest::RefusedAddKeepsTheModifiedMark()
{
    Window w;
    w.LoadRich();
    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"critical"});
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.oWindow.windowTitle().endsWith("*"));
}

namespace {

/// The rows of the triggers overview: their descriptions, in order.
QStringList TriggerRows(QTreeView* pView)
{
    QStringList lstRows;
    for (int nRow = 0; nRow < pView->model()->rowCount(); ++nRow) {
        lstRows.append(pView->model()->index(nRow, 2).data().toString());
    }
    return lstRows;
}

// A description that is not listed gives row -1 and an invalid index, so nothing is selected.
void SelectTriggerRow(QTreeView* pView, const QString& strDescription)
{
    const int nRow = TriggerRows(pView).indexOf(strDescription);
    const QModelIndex oIndex = pView->model()->index(nRow, 2);
    pView->selectionModel()->select(oIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The current index is set as well, without changing the selection, so the dialog's edit and
    // remove see the same row whether they read the selection or the current index.
    pView->selectionModel()->setCurrentIndex(oIndex, QItemSelectionModel::NoUpdate);
}

/// The two dates of a mapping's header, which every save may restamp.
QString MaskDates(QString strText)
{
    // Static, so the expression is compiled once for all calls.
    static const QRegularExpression oDates("<(date_creation|date_change)>[^<]*</");
    return strText.replace(oDates, "<\\1>MASKED</");
}

} // namespace

/// Data triggers whose values differ in the seventh decimal, through the
/// triggers overview: each is an entry of its own; editing one changes its
/// triggers on every target and no other, removing one takes only its own,
/// and a new value is a new entry.
void cMainWindowTest::TriggersOfCloseValuesAreEditedApart()
{
    // The values are typed and shown with a decimal point.
    const cDefaultLocale oLocale("en_US");
    // The mapping is copied with the rich description as its companion and opened through the
    // menu, so it becomes the current file that Save writes back.
    QTemporaryDir oDir;
    const QString strPath = CopyMapping(oDir, "close_values.map");
    Window w;
    w.oPrompt.lstFiles.enqueue(strPath);
    w.Ui().actionOpen->trigger();
    QCOMPARE(w.oWindow.GetCurrentFile(), strPath);
    cDialogTrigger* pDialog = w.oWindow.GetTriggerDialog();
    // The dialog's overview tree is found by its object name.
    auto* pView = pDialog->findChild<QTreeView*>("treeView");
    QCOMPARE(TriggerRows(pView), (QStringList{"Car.gear == 1.0000001", "Car.speed > 1.0000001",
                                              "Car.speed > 1.0000002"}));

    QString strShown;
    // The scripted edit records the value field's text before replacing it, proving the field
    // shows the stored "1.0000001" under en_US rather than a rounded value.
    w.oPrompt.lstDialogs.enqueue([&strShown](QDialog* pModify) {
        auto* pValue = pModify->findChild<QLineEdit*>("editValue");
        strShown = pValue->text();
        pValue->setText("2");
        return int(QDialog::Accepted);
    });
    SelectTriggerRow(pView, "Car.speed > 1.0000001");
    pDialog->onEditTrigger();
    QCOMPARE(strShown, QString("1.0000001"));
    // Only the speed trigger changed: the gear trigger with the same value stays "Car.gear ==
    // 1.0000001".
    QCOMPARE(TriggerRows(pView), (QStringList{"Car.gear == 1.0000001", "Car.speed > 1.0000002",
                                              "Car.speed > 2"}));

    SelectTriggerRow(pView, "Car.speed > 1.0000002");
    // Remove takes only the selected entry's trigger, leaving the one that differs from it in the
    // seventh decimal.
    pDialog->onRemoveClicked();
    QCOMPARE(TriggerRows(pView), (QStringList{"Car.gear == 1.0000001", "Car.speed > 2"}));

    w.oPrompt.lstDialogs.enqueue([](QDialog* pModify) {
        const auto fnChoose = [pModify](const char* strCombo, const QString& strText) {
            auto* pCombo = pModify->findChild<QComboBox*>(strCombo);
            // findText returns -1 for a missing entry, and setCurrentIndex(-1) leaves nothing
            // chosen, so the script needs every named entry to exist.
            pCombo->setCurrentIndex(pCombo->findText(strText));
        };
        fnChoose("comboType", "Data");
        fnChoose("comboDataSignal", "Car");
        fnChoose("comboElement", "gear");
        fnChoose("comboCompare", "==");
        pModify->findChild<QLineEdit*>("editValue")->setText("1.0000002");
        return int(QDialog::Accepted);
    });
    pDialog->onAddClicked();
    QCOMPARE(TriggerRows(pView), (QStringList{"Car.gear == 1.0000001", "Car.gear == 1.0000002",
                                              "Car.speed > 2"}));
    // One chooser and two dialog runs were asked for; removing a trigger asks nothing.
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"open", "exec", "exec"}));

    QVERIFY(w.oWindow.IsModified());
    w.Ui().actionSave->trigger();
    QVERIFY(!w.oWindow.IsModified());
    // The saved file must match the golden file exactly once both header dates are masked.
    QCOMPARE(MaskDates(QString::fromUtf8(ReadAll(strPath))),
             MaskDates(QString::fromUtf8(ReadAll(data_dir + "/mapping/close_values.golden.map"))));
}

void cMainWindowTest::TakenOverLoadBecomesTheSaveTarget()
{
    QTemporaryDir oDir;
    // Both copies share the rich description as their companion, each under its own base name.
    const QString strRich = CopyMapping(oDir, "rich.map");
    const QString strOverlap = CopyMapping(oDir, "overlap.map");
    const QByteArray aRich = ReadAll(strRich);
    Window w;
    w.oPrompt.lstFiles.enqueue(strRich);
    w.Ui().actionOpen->trigger();
    QCOMPARE(w.oWindow.GetCurrentFile(), strRich);

    // The check fails after the document took the file over: it is the
    // current file, shown and saved as such, without a failure box.
    w.oPrompt.lstFiles.enqueue(strOverlap);
    w.Ui().actionOpen->trigger();
    // Opening the overlapping file leaves errors but shows no failure box. That file becomes the
    // current file of both the window and the application, and its signals, only Car, replace the
    // earlier ones.
    QVERIFY(!w.oPrompt.Kinds().contains("critical"));
    QCOMPARE(w.oWindow.GetCurrentFile(), strOverlap);
    QCOMPARE(w.App()->GetCurrentFile(), strOverlap);
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + strOverlap);
    QCOMPARE(w.App()->GetSourceNames(), QStringList{"Car"});
    QVERIFY(!w.oWindow.GetApplication()->GetErrors().isEmpty());

    // Removing one assignment is a real change, so the title gains "*" and Save has something to
    // write.
    QVERIFY(w.App()->RemoveAssignment("Out.where.x"));
    QVERIFY(w.oWindow.windowTitle().endsWith("*"));
    w.Ui().actionSave->trigger();
    // Save writes the overlapping file that is current and leaves the first file byte for byte as
    // it was.
    QCOMPARE(ReadAll(strRich), aRich);
    const QByteArray aSaved = ReadAll(strOverlap);
    QVERIFY(aSaved.contains("to=\"where\""));
    QVERIFY(!aSaved.contains("where.x"));
    QVERIFY(!w.oWindow.IsModified());
}

void cMainWindowTest::RefusedLoadKeepsTheFileAndItsChanges()
{
    QTemporaryDir oDir;
    const QString strRich = CopyMapping(oDir, "rich.map");
    // The broken mapping is copied without a companion description.
    const QString strBroken = oDir.filePath("broken.map");
    QVERIFY(QFile::copy(data_dir + "/mapping/broken.map", strBroken));
    Window w;
    w.oPrompt.lstFiles.enqueue(strRich);
    w.Ui().actionOpen->trigger();
    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    QVERIFY(w.oWindow.IsModified());

    // The queued No answers the unsaved-changes question, so the open goes on without saving the
    // added signal.
    w.oPrompt.lstButtons.enqueue(QMessageBox::No);  // do not save first
    w.oPrompt.lstFiles.enqueue(strBroken);
    w.Ui().actionOpen->trigger();
    QCOMPARE(w.oPrompt.Kinds().last(), QString("critical"));
    // The refused open keeps the earlier file as current, with the added signal and the mark, and
    // "*" stays in the title.
    QCOMPARE(w.oPrompt.lstAsked.last().strText, "Mapping could not be loaded'" + strBroken + "'!");
    QCOMPARE(w.oWindow.GetCurrentFile(), strRich);
    QVERIFY(w.App()->GetSourceNames().contains("Extra"));
    QVERIFY(w.oWindow.IsModified());
    QCOMPARE(w.oWindow.windowTitle(), "vorlan - " + strRich + "*");
}

// Header edits and DDL list changes all set the one modified state that both the window and the
// application report.
void cMainWindowTest::EveryChangeMarksTheOneModifiedState()
{
    Window w;
    w.LoadRich();
    QVERIFY(!w.oWindow.IsModified());
    // The command line's description files did not mark it either.
    QVERIFY(!w.App()->IsModified());

    w.oPrompt.lstDialogs.enqueue([](QDialog* pDialog) {
        dynamic_cast<cDialogHeader*>(pDialog)->Form().editDescription->setText("edited");
        return int(QDialog::Accepted);
    });
    w.Ui().actionEditHeader->trigger();
    QVERIFY(w.App()->IsModified());

    // A description file added and removed again: still unsaved, and Close
    // asks.
    cDDLModel* pList = w.App()->GetDDLModel();
    pList->AddFile(extra_description);
    QVERIFY(w.oWindow.IsModified());
    // The file just added is the last row, so removing that row takes exactly it away.
    pList->removeRows(pList->rowCount() - 1, 1);
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.oWindow.windowTitle().endsWith("*"));
    w.oWindow.show();
    // With no button queued, the Close Editor question is cancelled, so close returns false and
    // the edited header stays.
    QVERIFY(!w.oWindow.close());
    QCOMPARE(w.oPrompt.lstAsked.last().strTitle, QString("Close Editor"));
    QCOMPARE(w.App()->GetHeader().getDescription(), std::string("edited"));
}

// A malformed description leaves the list and the mark untouched; only a successful import marks
// the mapping.
void cMainWindowTest::DescriptionChangesMarkAndFailedImportsDoNot()
{
    Window w;
    w.LoadRich();
    cDDLModel* pList = w.App()->GetDDLModel();
    // A failed import leaves the list as it was: nothing changed.
    pList->AddFile(data_dir + "/description/malformed.description");
    QVERIFY(!w.oWindow.IsModified());
    pList->AddFile(extra_description);
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.App()->IsModified());
}

// Each case names the start of the critical text, with %1 as the mapping's path, and whether the
// mapping file itself was rewritten.
void cMainWindowTest::SaveFailuresNameTheirCause_data()
{
    QTest::addColumn<QString>("strCase");
    QTest::addColumn<QString>("strText");       // %1 is the mapping's path
    QTest::addColumn<bool>("bMappingWritten");
    QTest::newRow("read-only mapping") << "mapping" << "'%1' is read-only." << false;
    QTest::newRow("read-only companion") << "companion" << "'%1.description' is read-only." << false;
    // A companion that cannot be written still lets the mapping be saved; only the description
    // part of the save fails.
    QTest::newRow("companion cannot be written")
        << "folder" << "The mapping was saved, but its description file '%1.description' could not be saved: "
        << true;
    QTest::newRow("invalid mapping") << "invalid" << "Mapping configuration is invalid, can't save configuration."
                                     << false;
}

// The mapping is opened from the temporary folder. A header change gives Save something to write,
// and each case then blocks a different part of the save.
void cMainWindowTest::SaveFailuresNameTheirCause()
{
    QFETCH(QString, strCase);
    QFETCH(QString, strText);
    QFETCH(bool, bMappingWritten);
    QTemporaryDir oDir;
    const QString strMap = oDir.filePath("rich.map");
    QVERIFY(QFile::copy(data_dir + "/mapping/rich.map", strMap));
    // The "invalid" case leaves out the companion description, so the mapping lacks its types.
    if (strCase != "invalid") {
        // Without its types the mapping does not pass the checks.
        QVERIFY(QFile::copy(rich_description, oDir.filePath("rich.description")));
    }
    Window w;
    w.oPrompt.lstFiles.enqueue(strMap);
    w.Ui().actionOpen->trigger();
    QVERIFY(w.App()->SetHeaderDescription("changed"));
    QVERIFY(w.oWindow.IsModified());
    // The companion the save writes is the mapping path with ".description" appended,
    // "rich.map.description", unlike the base-name companion "rich.description" that the load
    // reads.
    const QString strCompanion = strMap + ".description";
    if (strCase == "mapping") {
        // Owner and group may read but not write, so the mapping cannot be saved over.
        QVERIFY(QFile::setPermissions(strMap, QFile::ReadOwner | QFile::ReadGroup));
    } else if (strCase == "companion") {
        QVERIFY(QFile::copy(rich_description, strCompanion));
        QVERIFY(QFile::setPermissions(strCompanion, QFile::ReadOwner | QFile::ReadGroup));
    } else if (strCase == "folder") {
        // A folder at the companion's path makes writing that file fail, while the mapping beside
        // it can still be written.
        QVERIFY(QDir(oDir.path()).mkdir("rich.map.description"));
    }
    // The contents before the save show afterwards whether the mapping was rewritten.
    const QByteArray aBefore = ReadAll(strMap);

    w.Ui().actionSave->trigger();

    QCOMPARE(w.oPrompt.Kinds().last(), QString("critical"));
    QVERIFY2(w.oPrompt.lstAsked.last().strText.startsWith(strText.arg(strMap)),
             qPrintable(w.oPrompt.lstAsked.last().strText));
    QCOMPARE(ReadAll(strMap) != aBefore, bMappingWritten);
    // When the mapping itself is read-only, no companion is created either.
    if (strCase == "mapping") {
        QVERIFY(!QFile::exists(strCompanion));
    }
    // Every failure keeps the changes marked in both the window and the application.
    QVERIFY(w.oWindow.IsModified());
    QVERIFY(w.App()->IsModified());
}

// With 1000 errors the box lists the first ten and ends with a count of the rest, 1000 - 10 = 990;
// the full list goes to the details.
void cMainWindowTest::LongErrorListGoesToTheDetails()
{
    Window w;
    QStringList lstErrors;
    for (int nError = 1; nError <= 1000; ++nError) {
        lstErrors.append(QString("error %1").arg(nError));
    }
    emit w.App()->mappingChanged(lstErrors);
    QVERIFY(w.Ui().labelMappingStatus->text().contains("1000 Mapping Errors"));
    emit w.Ui().labelMappingStatus->linkActivated("status");
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"information"});
    const cScriptedPrompt::Asked& oAsked = w.oPrompt.lstAsked[0];
    QCOMPARE(oAsked.strTitle, QString("Error Information"));
    QCOMPARE(oAsked.strText.split("\n").mid(0, 10), lstErrors.mid(0, 10));
    // "error 11" would also match "error 110" through "error 119" and "error 1100"-style texts, so
    // this one check rules out every error after the tenth that starts with those digits.
    QVERIFY(!oAsked.strText.contains("error 11"));
    QVERIFY(oAsked.strText.endsWith("... and 990 more; the details list all 1000."));
    QCOMPARE(w.oPrompt.lstDetails, QStringList{lstErrors.join("\n")});
}

namespace {

/// Paths of the selected rows of a tree, sorted.
QStringList SelectedPaths(QTreeView* pTree, cSignalModel* pModel)
{
    QStringList lstPaths;
    for (const QModelIndex& oIndex : pTree->selectionModel()->selectedRows()) {
        lstPaths.append(pModel->GetPath(pModel->itemFromIndex(oIndex)));
    }
    lstPaths.sort();
    return lstPaths;
}

bool IsExpanded(QTreeView* pTree, cSignalModel* pModel, const QString& strPath)
{
    return pTree->isExpanded(pModel->GetItem(strPath)->index());
}

} // namespace

// Adding a source rebuilds both trees. Afterwards, expanded rows, the selection on each side, the
// scroll value and the top visible row must be as before, and new rows stay collapsed.
void cMainWindowTest::RebuildKeepsExpansionSelectionAndScrolling()
{
    Window w;
    w.LoadRich();
    const Ui_MainWindow& ui = w.Ui();
    QTreeView* pSources = ui.treeViewSource;
    QTreeView* pTargets = ui.treeViewTarget;
    cSourceModel* pSourceModel = w.App()->GetSourceModel();
    cTargetModel* pTargetModel = w.App()->GetTargetModel();
    // A height of 120 leaves room for only a few rows, so the expanded source tree has a scroll
    // range.
    pSources->setFixedHeight(120);  // a few rows: the expanded tree scrolls
    w.oWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w.oWindow));

    for (const char* strPath : {"Car", "Car.pos", "Car.wheels"}) {
        pSources->expand(w.SourceIndex(strPath));
    }
    for (const char* strPath : {"Out", "Out.where"}) {
        pTargets->expand(w.TargetIndex(strPath));
    }
    pSources->selectionModel()->select(w.SourceIndex("Car.pos.x"),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Not the targets connected to Car.pos.x: the user's own choice.
    pTargets->selectionModel()->clearSelection();
    for (const char* strPath : {"Out.where.y", "Out.velocity"}) {
        pTargets->selectionModel()->select(w.TargetIndex(strPath),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QScrollBar* pScroll = pSources->verticalScrollBar();
    // The range must exceed 2; otherwise setValue would clamp and the scroll check would prove
    // nothing.
    QVERIFY(pScroll->maximum() > 2);
    pScroll->setValue(2);
    // Point (0, 0) in viewport coordinates hits the top visible row, whose path identifies the
    // scroll position independently of the bar's value.
    const QModelIndex oTopBefore = pSources->indexAt(QPoint(0, 0));
    const QString strTop = pSourceModel->GetPath(pSourceModel->itemFromIndex(oTopBefore));

    // An edit: both trees are built anew.
    QVERIFY(w.App()->AddSource("Extra", "tVec"));
    // Three top-level sources now: Car, Aux and the new Extra.
    QCOMPARE(pSourceModel->rowCount(), 3);

    for (const char* strPath : {"Car", "Car.pos", "Car.wheels"}) {
        QVERIFY2(IsExpanded(pSources, pSourceModel, strPath), strPath);
    }
    QVERIFY(!IsExpanded(pSources, pSourceModel, "Aux"));
    QVERIFY(!IsExpanded(pSources, pSourceModel, "Extra"));
    for (const char* strPath : {"Out", "Out.where"}) {
        QVERIFY2(IsExpanded(pTargets, pTargetModel, strPath), strPath);
    }
    QVERIFY(!IsExpanded(pTargets, pTargetModel, "Pos"));
    QCOMPARE(SelectedPaths(pSources, pSourceModel), QStringList{"Car.pos.x"});
    QCOMPARE(SelectedPaths(pTargets, pTargetModel), (QStringList{"Out.velocity", "Out.where.y"}));
    QCOMPARE(pScroll->value(), 2);
    QCOMPARE(pSourceModel->GetPath(pSourceModel->itemFromIndex(pSources->indexAt(QPoint(0, 0)))), strTop);

    // A path that is gone is skipped; the rest stays.
    QVERIFY(w.App()->RemoveTarget("Pos"));
    QVERIFY(IsExpanded(pTargets, pTargetModel, "Out.where"));
    QCOMPARE(SelectedPaths(pTargets, pTargetModel), (QStringList{"Out.velocity", "Out.where.y"}));
}
