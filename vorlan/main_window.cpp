/*
 * Runs the main editor window: two tree views over the application's source and target models, an
 * assignment widget between them, and menu, button and context-menu actions that hand edits to
 * cApplication. The constructor builds the form, views, delegates and dialogs, then creates the
 * actions and connects the signals. SetPrompt comes last because it passes the prompt to those
 * dialogs and delegates. File actions first commit an open cell edit, then ask about unsaved
 * changes, then reset, load or save through the application, which owns the current file. The
 * title and the Save action follow modifiedChanged, and search and filters hide element rows in
 * place.
 */
#include "main_window.h"

#include "add_signal_dialog.h"
#include "application.h"
#include "assignment_state.h"
#include "assignment_widget.h"
#include "cell_edit.h"
#include "command_line.h"
#include "ddl_files_dialog.h"
#include "ddl_model.h"
#include "detailed_target_delegate.h"
#include "header_dialog.h"
#include "prompt.h"
#include "signal_tree_colors.h"
#include "signal_tree_delegate.h"
#include "signal_tree_model.h"
#include "transformation_dialog.h"
#include "tree_view_state.h"
#include "trigger_dialog.h"
#include "wheel_guard.h"

#include <ddl/mapping/map_configuration.h>
#include <tessil/filesystem/filesystem.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSet>

namespace {

// Marked for translation only; tr() translates it where each file dialog is opened.
const char* const map_filter = QT_TRANSLATE_NOOP("MainWindow", "MAP file (*.map)");
// Appended by AskForMappingFileName to names that lack it; endsWith compares it case-sensitively.
const char* const map_extension = ".map";
// Errors shown in the error box itself; more go to its detail area.
constexpr int errors_in_box = 10;

// Positions of the filter combos' entries; the source combo has the first four.
enum FilterIndex { filter_all, filter_assigned, filter_unassigned, filter_errors,
                    filter_source_connected, filter_constants, filter_functions };

// The question asked when a '.map' ending had to be appended; the path is shown as it will be
// written.
QString ReplaceQuestion(const QString& strFile)
{
    return "The file '" + strFile + "' already exists.\nDo you want to replace it?";
}

/// Whether an element whose row has this colour stays visible under the filter.
bool PassesFilter(int nFilter, const QString& strColor)
{
    using namespace vorlan::colors;
    // Partly assigned rows pass the unassigned, source, constant and function filters, and the
    // assigned filter as well because they are not white.
    const QString strPartly = PartlyAssigned().name();
    // Colours are compared by their #rrggbb names, so alpha never counts: a white background with
    // any alpha matches Qt::white.
    switch (nFilter) {
    case filter_all: return true;
    // Any colour but white counts as assigned, the error colours included.
    case filter_assigned: return strColor != QColor(Qt::white).name();
    case filter_unassigned: return strColor == QColor(Qt::white).name() || strColor == strPartly;
    case filter_errors:
        return strColor == BadAssignment().name() || strColor == BadChildren().name() ||
               strColor == Error().name();
    case filter_source_connected: return strColor == Source().name() || strColor == strPartly;
    case filter_constants: return strColor == Constant().name() || strColor == strPartly;
    case filter_functions: return strColor == Function().name() || strColor == strPartly;
    // Unknown indices show everything; FilterTree already stops them before this point.
    default: return true;
    }
}

/// The element items of every signal of the model, in signal order and,
/// within a signal, in the order of its element paths.
template <typename tVisit>
void ForEachElement(QStandardItemModel* pModel, tVisit fnVisit)
{
    // Only a cSignalModel knows element paths; any other model is left untouched.
    auto* pSignalModel = qobject_cast<cSignalModel*>(pModel);
    if (pSignalModel == nullptr) {
        return;
    }
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        // Top-level rows are signals, and their column-0 text is the prefix of each element's
        // lookup key.
        const QString strSignal = pModel->index(nRow, 0).data(Qt::DisplayRole).toString();
        for (const QString& strPath : pSignalModel->GetElementPaths(strSignal)) {
            // Items are looked up as 'signal.path'; a path that finds nothing, or finds an item
            // that is not a cElementItem, is skipped.
            if (auto* pElement = dynamic_cast<cElementItem*>(pSignalModel->GetItem(strSignal + "." + strPath))) {
                fnVisit(pElement);
            }
        }
    }
}

} // namespace

// m_pPrompt starts at the default prompt; SetPrompt at the end of the constructor hands it to the
// dialogs and delegates created here.
cMainWindow::cMainWindow() : QMainWindow(nullptr), m_strTitleBase("vorlan"), m_pPrompt(cPrompt::Default())
{
    // Keeps the menu bar inside the window on platforms that have a native one; it is set before
    // setupUi builds the menu bar.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Created with the window as parent, before setupUi, because the views below take their models
    // from it.
    m_pApplication = new cApplication(this);
    m_oUi.setupUi(this);
    // The status filters: scrolling past one must not change what the
    // trees show.
    cWheelGuard::Install(m_oUi.comboSourceFilter);
    cWheelGuard::Install(m_oUi.comboTargetFilter);

    // Created without a parent; inserting it into the layout at position 1 reparents it to the
    // window.
    m_pAssignmentWidget = new cAssignmentWidget(m_pApplication, nullptr);
    m_oUi.verticalLayout->insertWidget(1, m_pAssignmentWidget);
    for (QWidget* pButton : {static_cast<QWidget*>(m_oUi.btnConnect), static_cast<QWidget*>(m_oUi.btnUnconnect),
                             static_cast<QWidget*>(m_oUi.btnSearchAnchor)}) {
        // With an alignment set, the three buttons keep their size in their grid cells instead of
        // filling them.
        m_oUi.gridLayout_2->setAlignment(pButton, Qt::AlignCenter);
    }

    m_oUi.treeViewSource->setModel(m_pApplication->GetSourceModel());
    m_oUi.treeViewTarget->setModel(m_pApplication->GetTargetModel());
    // Pixel widths for the first column only; the other columns keep Qt's defaults.
    m_oUi.treeViewSource->setColumnWidth(0, 300);
    m_oUi.treeViewTarget->setColumnWidth(0, 200);
    m_oUi.treeViewSource->setContextMenuPolicy(Qt::CustomContextMenu);
    // Each tree gets its own delegate, and SetPrompt reaches both of them.
    m_pSourceDelegate = new cSignalDelegate(m_pApplication, this);
    m_oUi.treeViewSource->setItemDelegate(m_pSourceDelegate);
    m_oUi.treeViewTarget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTargetDelegate = new cSignalDelegate(m_pApplication, this);
    m_oUi.treeViewTarget->setItemDelegate(m_pTargetDelegate);
    // Every row is one line of text: with uniform heights the views place a
    // row without asking every row above it for its size, which keeps
    // selecting and scrolling in trees of many thousand rows cheap.
    m_oUi.treeViewSource->setUniformRowHeights(true);
    m_oUi.treeViewTarget->setUniformRowHeights(true);
    // Every edit rebuilds both trees: the user keeps the place.
    m_pSourceState = new cTreeViewState(m_oUi.treeViewSource, m_pApplication->GetSourceModel());
    m_pTargetState = new cTreeViewState(m_oUi.treeViewTarget, m_pApplication->GetTargetModel());

    // Needs m_pApplication. It sets an empty file and the bare base title.
    ResetCurrentFile();

    // The three dialogs live as long as the window, and each show reuses the same instance.
    m_pDialogDDL = new cDialogDDL(m_pApplication->GetDDLModel(), this);
    m_pDialogTrigger = new cDialogTrigger(m_pApplication, this, nullptr);
    m_pDialogTransformation = new cDialogTransformation(m_pApplication, this);

    // The actions must exist before ConnectSignals connects them.
    CreateContextActions();
    ConnectSignals();
    // nullptr selects cPrompt::Default(), which now reaches every dialog and delegate because all
    // of them exist.
    SetPrompt(nullptr);
}

cMainWindow::~cMainWindow()
{
    // Closing the window moves the focus once more, when only its QWidget
    // part is left.
    disconnect(m_oFocusConnection);
}

void cMainWindow::CreateContextActions()
{
    // One menu serves both trees; ShowContextMenu clears it and fills it again on each request.
    m_pContextMenu = new QMenu(this);
    // Source and target get separate actions, so that each can be connected to its own slot.
    m_pActionExpandSources = new QAction("Expand All", this);
    m_pActionCollapseSources = new QAction("Collapse All", this);
    m_pActionAddSource = new QAction("Add", this);
    m_pActionRenameSource = new QAction("Rename", this);
    m_pActionRemoveSource = new QAction("Remove", this);
    m_pActionExpandTargets = new QAction("Expand All", this);
    m_pActionCollapseTargets = new QAction("Collapse All", this);
    m_pActionAddTarget = new QAction("Add", this);
    m_pActionRenameTarget = new QAction("Rename", this);
    m_pActionRemoveTarget = new QAction("Remove", this);
}

void cMainWindow::ConnectSignals()
{
    const Ui_MainWindow& ui = m_oUi;
    connect(ui.actionNew, &QAction::triggered, this, &cMainWindow::onNewClicked);
    connect(ui.actionOpen, &QAction::triggered, this, &cMainWindow::onOpenClicked);
    connect(ui.actionSave, &QAction::triggered, this, &cMainWindow::onSaveClicked);
    connect(ui.actionExit, &QAction::triggered, this, &cMainWindow::onExitClicked);
    connect(ui.actionSaveAs, &QAction::triggered, this, &cMainWindow::onSaveAsClicked);
    connect(ui.actionLoadDDL, &QAction::triggered, this, &cMainWindow::onLoadDDLClicked);
    connect(ui.actionEditHeader, &QAction::triggered, this, &cMainWindow::onEditHeaderClicked);
    connect(ui.actionEditTrigger, &QAction::triggered, this, &cMainWindow::onEditTriggerClicked);
    connect(ui.actionAuto_Connect, &QAction::triggered, this, &cMainWindow::onAutoConnectClicked);
    connect(ui.actionClearAssignments, &QAction::triggered, this, &cMainWindow::onClearAssignmentsClicked);
    connect(ui.btnConnect, &QPushButton::clicked, this, &cMainWindow::onConnectClicked);
    connect(ui.btnUnconnect, &QPushButton::clicked, this, &cMainWindow::onDisconnectClicked);
    connect(ui.btnSearchSource, &QPushButton::clicked, this, &cMainWindow::onSearchSourceClicked);
    connect(ui.searchbarSource, &QLineEdit::returnPressed, this, &cMainWindow::onSearchSourceClicked);
    // toggled rather than clicked: it also fires when the anchor's checked state is set from code.
    connect(ui.btnSearchAnchor, &QPushButton::toggled, this, &cMainWindow::onAnchorButtonClicked);
    // While anchored, each keystroke in the source bar is copied into the target bar; the search
    // itself waits for Return or the button.
    connect(ui.searchbarSource, &QLineEdit::textChanged, this, &cMainWindow::onSourceSearchBarChanged);
    connect(ui.btnSearchTarget, &QPushButton::clicked, this, &cMainWindow::onSearchTargetClicked);
    connect(ui.searchbarTarget, &QLineEdit::returnPressed, this, &cMainWindow::onSearchTargetClicked);
    connect(ui.actionEditTransformation, &QAction::triggered, this, &cMainWindow::onEditTransformationClicked);
    connect(ui.labelMappingStatus, &QLabel::linkActivated, this, &cMainWindow::onMappingStatusClicked);
    // QOverload picks the int overload of currentIndexChanged.
    connect(ui.comboSourceFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cMainWindow::onSourceFilterChanged);
    connect(ui.comboTargetFilter, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &cMainWindow::onTargetFilterChanged);
    // mappingChanged carries the error list that resets the filters and the status label.
    connect(m_pApplication, &cApplication::mappingChanged, this, &cMainWindow::onMappingChanged);
    // The lambda calls the two-parameter slot with the default for its second parameter.
    connect(m_pApplication, &cApplication::modifiedChanged, this,
            [this](bool bModified) { onModifiedChanged(bModified); });
    // Direct: the application waits for the answer.
    connect(m_pApplication, &cApplication::askForOverride, this, &cMainWindow::onAskForOverride,
            Qt::DirectConnection);
    connect(m_pApplication, &cApplication::addRefused, this, &cMainWindow::onAddRefused);
    connect(m_pApplication, &cApplication::assignmentRefused, this, &cMainWindow::onAssignmentRefused);
    // Queued: a rename in a tree cell is refused while the cell's editor
    // commits its text, and a modal box then would take the focus from the
    // editor that is being closed.
    connect(m_pApplication, &cApplication::renameRefused, this, &cMainWindow::onRenameRefused,
            Qt::QueuedConnection);
    connect(ui.treeViewSource, &QTreeView::customContextMenuRequested, this,
            &cMainWindow::onSourceContextMenuRequested);
    connect(ui.treeViewTarget, &QTreeView::customContextMenuRequested, this,
            &cMainWindow::onTargetContextMenuRequested);
    // Source selection drives the target selection here; target selection goes straight to the
    // assignment widget.
    connect(ui.treeViewSource->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &cMainWindow::onSourceSelectionChanged);
    connect(ui.treeViewTarget->selectionModel(), &QItemSelectionModel::selectionChanged, m_pAssignmentWidget,
            &cAssignmentWidget::onTargetSelectionChanged);
    connect(m_pActionExpandSources, &QAction::triggered, this, &cMainWindow::onExpandSourceSignals);
    connect(m_pActionCollapseSources, &QAction::triggered, this, &cMainWindow::onCollapseSourceSignals);
    connect(m_pActionAddSource, &QAction::triggered, this, &cMainWindow::onAddSourceSignal);
    connect(m_pActionRenameSource, &QAction::triggered, this, &cMainWindow::onRenameSourceSignal);
    connect(m_pActionRemoveSource, &QAction::triggered, this, &cMainWindow::onRemoveSourceSignal);
    connect(m_pActionExpandTargets, &QAction::triggered, this, &cMainWindow::onExpandTargetSignals);
    connect(m_pActionCollapseTargets, &QAction::triggered, this, &cMainWindow::onCollapseTargetSignals);
    connect(m_pActionAddTarget, &QAction::triggered, this, &cMainWindow::onAddTargetSignal);
    connect(m_pActionRenameTarget, &QAction::triggered, this, &cMainWindow::onRenameTargetSignal);
    connect(m_pActionRemoveTarget, &QAction::triggered, this, &cMainWindow::onRemoveTargetSignal);
    // A target picked in the assignment widget brings it, and the source assigned to it, into
    // view.
    connect(m_pAssignmentWidget, &cAssignmentWidget::targetSelected, this, &cMainWindow::onDetailedTargetSelected);
    // A cell editor gains or loses the focus: Save follows.
    if (auto* pApplication = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Kept so that the destructor can disconnect it.
        m_oFocusConnection =
            connect(pApplication, &QApplication::focusChanged, this, &cMainWindow::UpdateSaveAction);
    }
}

void cMainWindow::SetPrompt(cPrompt* pPrompt)
{
    // nullptr falls back to cPrompt::Default(), and every dialog and delegate then uses the same
    // prompt as the window.
    m_pPrompt = pPrompt != nullptr ? pPrompt : cPrompt::Default();
    m_pDialogDDL->SetPrompt(m_pPrompt);
    m_pDialogTransformation->SetPrompt(m_pPrompt);
    m_pSourceDelegate->SetPrompt(m_pPrompt);
    m_pTargetDelegate->SetPrompt(m_pPrompt);
    m_pAssignmentWidget->GetDelegate()->SetPrompt(m_pPrompt);
    m_pDialogTrigger->SetPrompt(m_pPrompt);
}

// Command line ---------------------------------------------------------------

bool cMainWindow::ParseArguments(bool& bHelp)
{
    return ParseArguments(QCoreApplication::arguments(), bHelp);
}

bool cMainWindow::ParseArguments(const QStringList& lstArguments, bool& bHelp)
{
    bHelp = false;
    // Only the program name: there is nothing to load, and the window opens empty.
    if (lstArguments.size() <= 1) {
        return true;
    }
    QString strMappingFile;
    QStringList lstDescriptionFiles;
    bool bCreateNew = false;
    // m_bLastFilesToStdout is set here directly; GetJsonResult reads it after the event loop has
    // ended.
    if (!ParseOptions(lstArguments, strMappingFile, lstDescriptionFiles, bCreateNew, m_bLastFilesToStdout,
                      bHelp)) {
        return false;
    }
    if (bHelp) {
        return true;
    }
    // Queued, so that the files load once exec() runs, after the window is shown. Description
    // files are posted first, so they are in place when the mapping loads. The calls go by name
    // through invokeMethod, so both slots must stay invokable with exactly these parameter types.
    for (const QString& strFile : lstDescriptionFiles) {
        QMetaObject::invokeMethod(this, "onPreloadDDLFile", Qt::QueuedConnection, Q_ARG(QString, strFile));
    }
    if (!strMappingFile.isEmpty()) {
        // bCreateNew only matters when the mapping file does not exist; see onLoadMapping.
        QMetaObject::invokeMethod(this, "onLoadMapping", Qt::QueuedConnection, Q_ARG(QString, strMappingFile),
                                  Q_ARG(bool, bCreateNew));
    }
    return true;
}

bool cMainWindow::ParseOptions(const QStringList& lstArguments,
                               QString& strMappingFile,
                               QStringList& lstDescriptionFiles,
                               bool& bCreateNew,
                               bool& bLastFilesToStdout,
                               bool& bHelp)
{
    return vorlan::command_line::ParseOptions(lstArguments, strMappingFile, lstDescriptionFiles, bCreateNew,
                                              bLastFilesToStdout, bHelp);
}

std::string cMainWindow::GetUsage() const
{
    return vorlan::command_line::GetUsage();
}

std::string cMainWindow::GetJsonResult() const
{
    // Empty unless the stdout option was given; main then prints nothing.
    if (!m_bLastFilesToStdout) {
        return std::string();
    }
    // m_lstDescriptionFiles is filled in closeEvent, so the result lists the DDL files that were
    // loaded when the window closed.
    return vorlan::command_line::GetJsonResult(GetCurrentFile(), m_lstDescriptionFiles);
}

void cMainWindow::onPreloadDDLFile(QString strPath)
{
    // Part of opening the editor, not a change of the mapping.
    const cApplication::tKeepModified oKeep(m_pApplication);
    if (m_pApplication->AddDDL(strPath)) {
        // The DDL dialog's list gets the path only after the application has accepted the file.
        m_pApplication->GetDDLModel()->AddFile(strPath);
        m_pApplication->ApplyDDL();
    } else {
        // Why, in the system's words where the file could not be read.
        const QStringList& lstErrors = m_pApplication->GetImportErrors();
        // Only the last import error becomes the reason; an empty list leaves the message without
        // one.
        const QString strReason = lstErrors.isEmpty() ? QString() : cApplication::ImportFailureReason(lstErrors.last());
        m_pPrompt->Critical(this, "Error",
                            "DDL file could not be loaded: '" + strPath + "'!" +
                                (strReason.isEmpty() ? QString() : "\n" + strReason));
    }
}

void cMainWindow::onLoadMapping(QString strPath, bool create_new)
{
    // Create-new applies only to a path that does not exist yet; an existing file is loaded as
    // usual.
    if (create_new && !tessil::filesystem::exists(tessil::filesystem::Path(strPath.toStdString()))) {
        // The empty mapping is saved right away under the given name: onSaveClicked finds a
        // current file and writes to it without asking.
        m_pApplication->ResetMapping();
        ResetCurrentFile();
        SetCurrentFile(strPath);
        onSaveClicked();
        return;
    }
    // The application makes the path current exactly when the document
    // takes the file over (then the title follows its modifiedChanged);
    // otherwise the previous document keeps its file and its state.
    const tessil::result::Result oResult = m_pApplication->LoadMapping(QDir::toNativeSeparators(strPath));
    // Only results that CountsAsLoaded rejects are reported, and nothing tells the caller about
    // the outcome.
    if (!cApplication::CountsAsLoaded(oResult)) {
        m_pPrompt->Critical(this, "Error", "Mapping could not be loaded'" + strPath + "'!");
    }
}

// Current file and title ----------------------------------------------------

const QString& cMainWindow::GetCurrentFile() const
{
    // The application owns the path; the window keeps no copy of it.
    return m_pApplication->GetCurrentFile();
}

void cMainWindow::SetCurrentFile(const QString& strPath)
{
    m_pApplication->SetCurrentFile(strPath);
}

void cMainWindow::ResetCurrentFile()
{
    SetCurrentFile(QString());
    // With bClear true the title is the bare base title whatever m_bModified holds, while the Save
    // action still follows m_bModified.
    onModifiedChanged(m_bModified, true);
}

void cMainWindow::onModifiedChanged(bool bModified, bool bClear)
{
    // Kept for UpdateSaveAction, MaySkipUnsavedChanges and onSaveClicked, which read it instead of
    // asking the application.
    m_bModified = bModified;
    QString strTitle = m_strTitleBase;
    if (!bClear) {
        if (bModified) {
            // Examples: modified without a file gives 'vorlan - unnamed.map*', modified with
            // 'a.map' gives 'vorlan - a.map*', and unmodified without a file gives just 'vorlan'.
            strTitle += GetCurrentFile().isEmpty() ? " - unnamed.map*" : " - " + GetCurrentFile() + "*";
        } else if (!GetCurrentFile().isEmpty()) {
            strTitle += " - " + GetCurrentFile();
        }
    }
    setWindowTitle(strTitle);
    UpdateSaveAction();
}

void cMainWindow::UpdateSaveAction()
{
    // Also while the user types into a cell: Save commits the edit first,
    // and what it changes is saved.
    m_oUi.actionSave->setEnabled(m_bModified || cCellEdit::InProgress(this));
}

// File actions ---------------------------------------------------------------

bool cMainWindow::MaySkipUnsavedChanges(const QString& strTitle,
                                        const QString& strText,
                                        QMessageBox::StandardButtons oButtons)
{
    // With nothing unsaved, the caller goes on without a question.
    if (!m_bModified) {
        return true;
    }
    // Any answer but Yes or No, Cancel and closing the box included, stops the caller.
    switch (m_pPrompt->Question(this, strTitle, strText, oButtons)) {
    case QMessageBox::Yes:
        // A cancelled or refused save must not lose the changes.
        return SaveMapping();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void cMainWindow::onNewClicked()
{
    // When Commit fails, New stops and the cell keeps its text.
    if (!cCellEdit::Commit(this)) {
        return;
    }
    if (!MaySkipUnsavedChanges("Create New File", "Do you want to save?",
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        return;
    }
    // The reset comes only after the save question, so answering No drops the changes.
    m_pApplication->ResetMapping();
    ResetCurrentFile();
}

void cMainWindow::onOpenClicked()
{
    if (!cCellEdit::Commit(this)) {
        return;
    }
    // The same question and title as New; the order of the button flags makes no difference to how
    // the answers are handled.
    if (!MaySkipUnsavedChanges("Create New File", "Do you want to save?",
                               QMessageBox::Cancel | QMessageBox::No | QMessageBox::Yes)) {
        return;
    }
    const QString strFile =
        m_pPrompt->GetOpenFileName(this, "Load mapping configuration", QString(), tr(map_filter));
    if (!strFile.isEmpty()) {
        // create_new is false here, so a missing file is an error and not a new mapping.
        onLoadMapping(strFile, false);
    }
}

QString cMainWindow::AskForMappingFileName()
{
    const QString strTitle = "Save mapping configuration";
    // 'unnamed' is only the suggested name, and the dialog may still return a name without '.map'.
    QString strFile = m_pPrompt->GetSaveFileName(this, strTitle, "unnamed", tr(map_filter));
    // An empty name means cancelled and is passed on as it is; SaveMappingTo then does nothing.
    if (strFile.endsWith(map_extension) || strFile.isEmpty()) {
        return strFile;
    }
    // Example: 'out' becomes 'out.map', and 'out.txt' becomes 'out.txt.map', since only a missing
    // '.map' ending is checked.
    strFile += map_extension;
    // The file dialog asked before it gave a name that is there; the name
    // it gave had no extension, so it did not ask for this one. Return
    // keeps the file, as in the dialog.
    if (QFileInfo::exists(strFile) &&
        m_pPrompt->QuestionWithDefault(this, strTitle, ReplaceQuestion(strFile), QMessageBox::Yes | QMessageBox::No,
                                       QMessageBox::No) != QMessageBox::Yes) {
        // No, or closing the box, cancels the whole save instead of asking for another name.
        return QString();
    }
    return strFile;
}

bool cMainWindow::SaveMapping()
{
    // A mapping without a file is saved as the user names it, as Save As does.
    return SaveMappingTo(GetCurrentFile().isEmpty() ? AskForMappingFileName() : GetCurrentFile());
}

bool cMainWindow::SaveMappingAs()
{
    // Always asks for a name, even when there is a current file.
    return SaveMappingTo(AskForMappingFileName());
}

bool cMainWindow::SaveMappingTo(const QString& strFile)
{
    // A cancelled name dialog ends up here and counts as not saved.
    if (strFile.isEmpty()) {
        return false;
    }
    // The application makes the file current only once it was saved: after
    // a failure the window, its title and the next Save stay with the file
    // that was open.
    const tessil::result::Result oResult = m_pApplication->SaveMapping(strFile);
    if (!oResult) {
        // A file that could not be written carries its reason; only a
        // mapping that fails its checks is invalid.
        const QString strReason = QString::fromUtf8(oResult.getDescription());
        m_pPrompt->Critical(this, "Error",
                            strReason.isEmpty() ? "Mapping configuration is invalid, can't save configuration."
                                                : strReason);
        // False lets MaySkipUnsavedChanges keep the window open and the changes in place.
        return false;
    }
    return true;
}

void cMainWindow::onSaveClicked()
{
    // Read before Commit, because whether an edit was open decides the check below.
    const bool bEditing = cCellEdit::InProgress(this);
    if (!cCellEdit::Commit(this)) {
        return;
    }
    // Offered for the edit alone, which changed nothing: nothing to save,
    // as after leaving the cell.
    if (bEditing && !m_bModified) {
        return;
    }
    // The result is not needed here: a failed save has already shown its message.
    SaveMapping();
}

void cMainWindow::onSaveAsClicked()
{
    if (!cCellEdit::Commit(this)) {
        return;
    }
    SaveMappingAs();
}

void cMainWindow::onExitClicked()
{
    // close() goes through closeEvent, which asks about unsaved changes.
    close();
}

void cMainWindow::closeEvent(QCloseEvent* pEvent)
{
    // Exit and the window's close button: the question sees the last edit.
    // A refused one keeps the window, with the text in its cell.
    if (!cCellEdit::Commit(this)) {
        // ignore() keeps the window open.
        pEvent->ignore();
        return;
    }
    if (!MaySkipUnsavedChanges("Close Editor", "There is unsaved progress, do you want to save before closing?",
                               QMessageBox::Cancel | QMessageBox::No | QMessageBox::Yes)) {
        pEvent->ignore();
        return;
    }
    // Recorded only when the close goes ahead, with the DDL list's empty entries left out;
    // GetJsonResult reports this list after exec() returns.
    m_lstDescriptionFiles.clear();
    for (const QString& strFile : m_pApplication->GetDDLModel()->stringList()) {
        if (!strFile.isEmpty()) {
            m_lstDescriptionFiles.append(strFile);
        }
    }
    pEvent->accept();
}

// Mapping errors ---------------------------------------------------------------

void cMainWindow::onMappingChanged(QStringList lstErrors)
{
    // Both filters go back to filter_all. currentIndexChanged fires only when an index was not
    // already 0, so a filter already at 0 is not applied again.
    m_oUi.comboSourceFilter->setCurrentIndex(0);
    m_oUi.comboTargetFilter->setCurrentIndex(0);
    // Kept for the status link and the error box.
    m_lstErrors = lstErrors;
    UpdateMappingStatus();
}

void cMainWindow::UpdateMappingStatus()
{
    if (m_lstErrors.isEmpty()) {
        m_oUi.labelMappingStatus->setText(QString());
        return;
    }
    // The link target 'status' is not read: any click on the link calls onMappingStatusClicked.
    m_oUi.labelMappingStatus->setText(
        QString("<a href=\"status\"><span style=\" text-decoration: underline; color:#0000ff;\">"
                "%1 Mapping Errors</span></a>")
            .arg(m_lstErrors.size()));
}

void cMainWindow::onMappingStatusClicked()
{
    const QString strAll = m_lstErrors.join("\n");
    // Example: with 25 errors the box lists the first 10 and says '... and 15 more; the details
    // list all 25.', and the details hold all 25 errors.
    if (m_lstErrors.size() <= errors_in_box) {
        m_pPrompt->Information(this, "Error Information", strAll);
        return;
    }
    // A long list would make the box taller than the screen: its first lines,
    // and all of it in the scrollable details.
    const QString strFirst = QStringList(m_lstErrors.mid(0, errors_in_box)).join("\n");
    m_pPrompt->InformationWithDetails(
        this, "Error Information",
        QString("%1\n\n... and %2 more; the details list all %3.")
            .arg(strFirst)
            .arg(m_lstErrors.size() - errors_in_box)
            .arg(m_lstErrors.size()),
        strAll);
}

// Search and filters -----------------------------------------------------------

void cMainWindow::SearchTree(const QString& strText, QTreeView* pTree, QStandardItemModel* pModel)
{
    // Empty text ends the search, and every element row becomes visible again.
    QSet<QStandardItem*> setMatches;
    if (!strText.isEmpty()) {
        // Only column 0 is searched, at every depth. The matches go into a set first, so that each
        // element is checked against them in constant time.
        for (QStandardItem* pItem : pModel->findItems(strText, Qt::MatchContains | Qt::MatchRecursive)) {
            setMatches.insert(pItem);
        }
    }
    ForEachElement(pModel, [&](cElementItem* pElement) {
        // Only element items are shown or hidden. A match on a row that is no element item makes
        // nothing visible by itself.
        const bool bVisible = strText.isEmpty() || setMatches.contains(pElement);
        const QModelIndex oIndex = pElement->index();
        pTree->setRowHidden(oIndex.row(), oIndex.parent(), !bVisible);
        // The item's own visibility is set as well as the view's hidden row.
        pElement->SetVisible(bVisible);
    });
}

// Search and filter set the same hidden rows, so the later one decides: a filter change shows rows
// that a search had hidden, and a search shows rows that a filter had hidden.
void cMainWindow::FilterTree(int nFilter, QTreeView* pTree, QStandardItemModel* pModel)
{
    // Indices outside the enum, such as -1 from an emptied combo, change nothing.
    if (nFilter < filter_all || nFilter > filter_functions) {
        return;
    }
    ForEachElement(pModel, [&](cElementItem* pElement) {
        // The filter reads the row's background colour, so it follows whatever colours the model
        // set last.
        const QString strColor = pElement->data(Qt::BackgroundRole).value<QColor>().name();
        const bool bVisible = PassesFilter(nFilter, strColor);
        const QModelIndex oIndex = pElement->index();
        pTree->setRowHidden(oIndex.row(), oIndex.parent(), !bVisible);
        pElement->SetVisible(bVisible);
    });
}

void cMainWindow::onSearchSourceClicked()
{
    SearchTree(m_oUi.searchbarSource->text(), m_oUi.treeViewSource, m_pApplication->GetSourceModel());
    // While anchored the target bar already holds the source text, so the target tree is searched
    // with it too.
    if (m_oUi.btnSearchAnchor->isChecked()) {
        onSearchTargetClicked();
    }
}

void cMainWindow::onSearchTargetClicked()
{
    SearchTree(m_oUi.searchbarTarget->text(), m_oUi.treeViewTarget, m_pApplication->GetTargetModel());
}

void cMainWindow::onAnchorButtonClicked(bool bIsToogled)
{
    // Checking the anchor copies the source text and searches the target tree at once; unchecking
    // it leaves the target bar's text and the hidden rows as they are.
    if (bIsToogled) {
        m_oUi.searchbarTarget->setPlaceholderText("Connected...");
        m_oUi.searchbarTarget->setText(m_oUi.searchbarSource->text());
        onSearchTargetClicked();
    } else {
        m_oUi.searchbarTarget->setPlaceholderText("Search...");
    }
}

void cMainWindow::onSourceSearchBarChanged(const QString& strSourceUserInput)
{
    if (m_oUi.btnSearchAnchor->isChecked()) {
        // This only copies the text; the target tree is searched on Return or through the search
        // button.
        m_oUi.searchbarTarget->setText(strSourceUserInput);
    }
}

void cMainWindow::onSourceFilterChanged(int idx)
{
    FilterTree(idx, m_oUi.treeViewSource, m_pApplication->GetSourceModel());
}

void cMainWindow::onTargetFilterChanged(int idx)
{
    FilterTree(idx, m_oUi.treeViewTarget, m_pApplication->GetTargetModel());
}

void cMainWindow::onExpandSourceSignals()
{
    m_oUi.treeViewSource->expandAll();
}

void cMainWindow::onExpandTargetSignals()
{
    m_oUi.treeViewTarget->expandAll();
}

void cMainWindow::onCollapseSourceSignals()
{
    m_oUi.treeViewSource->collapseAll();
}

void cMainWindow::onCollapseTargetSignals()
{
    m_oUi.treeViewTarget->collapseAll();
}

// Context menus and signal actions ---------------------------------------------

void cMainWindow::ShowContextMenu(QTreeView* pTree, const QPoint& oPosition, bool bSource)
{
    // An empty spot gives an invalid index, and the menu then holds only the actions for the whole
    // tree.
    const QModelIndex oIndex = pTree->indexAt(oPosition);
    // clear() takes the actions out of the menu; the window owns them, so they are not deleted.
    m_pContextMenu->clear();
    if (bSource) {
        m_pContextMenu->addActions({m_pActionExpandSources, m_pActionCollapseSources, m_pActionAddSource});
    } else {
        m_pContextMenu->addActions({m_pActionExpandTargets, m_pActionCollapseTargets, m_pActionAddTarget});
    }
    if (oIndex.isValid()) {
        // Both tree models derive from QStandardItemModel, so the static cast holds for these two
        // views.
        auto* pModel = static_cast<QStandardItemModel*>(pTree->model());
        QStandardItem* pItem = pModel->itemFromIndex(oIndex);
        // Rename and Remove appear only on a source signal row; element rows get only the actions
        // for the whole tree.
        if (bSource && dynamic_cast<cSignalItem*>(pItem) != nullptr) {
            m_pContextMenu->addActions({m_pActionRenameSource, m_pActionRemoveSource});
        } else if (!bSource && dynamic_cast<cTargetItem*>(pItem) != nullptr) {
            // Rename needs exactly one selected row because it renames the row under the cursor,
            // while Remove acts on the whole target selection.
            if (pTree->selectionModel()->selectedRows().size() == 1) {
                m_pContextMenu->addAction(m_pActionRenameTarget);
            }
            m_pContextMenu->addAction(m_pActionRemoveTarget);
        }
    }
    m_pContextMenu->popup(pTree->viewport()->mapToGlobal(oPosition));
    // Stored for Rename and Remove, which run after the menu closes and look up the row at this
    // point again.
    m_oContextPosition = oPosition;
}

void cMainWindow::onSourceContextMenuRequested(const QPoint& oPosition)
{
    ShowContextMenu(m_oUi.treeViewSource, oPosition, true);
}

void cMainWindow::onTargetContextMenuRequested(const QPoint& oPosition)
{
    ShowContextMenu(m_oUi.treeViewTarget, oPosition, false);
}

void cMainWindow::AddSignal(bool bSource)
{
    // The dialog lives on the stack, and the take lambda holds a reference to it, which is valid
    // only while AddSignal runs.
    cDialogAddSignal oDialog(m_pApplication->GetStructTypeNames(), this);
    // A refused signal is said by addRefused while the dialog stays open
    // with the name and type for the user to correct.
    oDialog.SetTake([this, &oDialog, bSource] {
        bool bRefused = false;
        // A temporary extra connection to addRefused records a refusal, and onAddRefused still
        // shows the message. Both sides are on the GUI thread, so the signal arrives during the
        // Add call, before bRefused is checked.
        const QMetaObject::Connection oRefusal =
            connect(m_pApplication, &cApplication::addRefused, this, [&bRefused] { bRefused = true; });
        if (bSource) {
            m_pApplication->AddSource(oDialog.GetSignalName(), oDialog.GetSignalType());
        } else {
            m_pApplication->AddTarget(oDialog.GetSignalName(), oDialog.GetSignalType());
        }
        disconnect(oRefusal);
        // The lambda's result tells the dialog whether the add went through.
        return !bRefused;
    });
    if (m_pPrompt->Exec(&oDialog) == QDialog::Accepted) {
        oDialog.Take();
    }
}

void cMainWindow::onAddRefused(const QString& strReason)
{
    m_pPrompt->Critical(this, "Add Signal", strReason);
}

void cMainWindow::onAssignmentRefused(const QString& strReason)
{
    m_pPrompt->Critical(this, "Assignment", strReason);
}

void cMainWindow::onRenameRefused(const QString& strReason)
{
    m_pPrompt->Critical(this, "Rename Signal", strReason);
}

void cMainWindow::onAddSourceSignal()
{
    AddSignal(true);
}

void cMainWindow::onAddTargetSignal()
{
    AddSignal(false);
}

void cMainWindow::RenameSignal(QTreeView* pTree, QStandardItemModel* pModel)
{
    // The row under the stored menu position, which may differ from the selected rows.
    QStandardItem* pItem = pModel->itemFromIndex(pTree->indexAt(m_oContextPosition));
    if (pItem == nullptr) {
        return;
    }
    // The old name: every retry renames this signal, not the text typed before.
    const QString strSignal = pItem->data(Qt::DisplayRole).toString();
    QString strText = strSignal;
    // Repeats until the rename succeeds or the user cancels.
    for (;;) {
        bool bOk = false;
        const QString strName =
            m_pPrompt->GetText(this, "Rename Signal", "Signal Name", QLineEdit::Normal, strText, &bOk);
        // A cancelled dialog renames nothing; an empty name would be refused
        // with a message the user did not ask for.
        if (!bOk) {
            return;
        }
        const QString strRefusal = RenameSignalTo(pModel, strSignal, strName);
        if (strRefusal.isEmpty()) {
            return;
        }
        // Asked again with what was typed, so that only the refused part
        // needs correcting.
        onRenameRefused(strRefusal);
        strText = strName;
    }
}

QString cMainWindow::RenameSignalTo(QStandardItemModel* pModel, const QString& strSignal, const QString& strName)
{
    // The refusal is said by the caller before it asks again: the queued
    // box that follows a refused cell edit is not wanted here.
    QString strRefusal;
    // The queued window slot is swapped for a direct lambda, so the refusal comes back before
    // setData returns. The connection made afterwards must stay queued, to match ConnectSignals.
    disconnect(m_pApplication, &cApplication::renameRefused, this, &cMainWindow::onRenameRefused);
    const QMetaObject::Connection oRefusal =
        connect(m_pApplication, &cApplication::renameRefused, this,
                [&strRefusal](const QString& strReason) { strRefusal = strReason; });
    // The signal's row renames the signal through the application.
    auto* pSignalModel = qobject_cast<cSignalModel*>(pModel);
    // A name that finds no item leaves strRefusal empty, so RenameSignal takes the rename as done.
    if (QStandardItem* pSignal = pSignalModel != nullptr ? pSignalModel->GetItem(strSignal) : nullptr) {
        // Setting the display text of the signal row starts the rename; a refusal arrives through
        // renameRefused during this call.
        pSignal->setData(strName, Qt::DisplayRole);
    }
    disconnect(oRefusal);
    connect(m_pApplication, &cApplication::renameRefused, this, &cMainWindow::onRenameRefused,
            Qt::QueuedConnection);
    return strRefusal;
}

void cMainWindow::onRenameSourceSignal()
{
    RenameSignal(m_oUi.treeViewSource, m_pApplication->GetSourceModel());
}

void cMainWindow::onRenameTargetSignal()
{
    RenameSignal(m_oUi.treeViewTarget, m_pApplication->GetTargetModel());
}

void cMainWindow::onRemoveSourceSignal()
{
    // Acts on the clicked row, not on the selection; a click in any column maps to the name in
    // column 0.
    const QModelIndex oIndex = m_oUi.treeViewSource->indexAt(m_oContextPosition);
    if (!oIndex.isValid()) {
        return;
    }
    m_pApplication->RemoveSource(oIndex.siblingAtColumn(0).data(Qt::EditRole).toString());
}

void cMainWindow::onRemoveTargetSignal()
{
    QStringList lstNames;
    cTargetModel* pModel = m_pApplication->GetTargetModel();
    // The names are collected first, because each RemoveTarget rebuilds the tree and would
    // invalidate the selected indexes.
    for (const QModelIndex& oIndex : m_oUi.treeViewTarget->selectionModel()->selectedRows()) {
        // Only target signal rows count; selected element rows are skipped.
        if (auto* pTarget = dynamic_cast<cTargetItem*>(pModel->itemFromIndex(oIndex))) {
            lstNames.append(pTarget->GetName());
        }
    }
    for (const QString& strName : lstNames) {
        m_pApplication->RemoveTarget(strName);
    }
}

// Assignments ------------------------------------------------------------------

void cMainWindow::onConnectClicked()
{
    cSourceModel* pSourceModel = m_pApplication->GetSourceModel();
    cTargetModel* pTargetModel = m_pApplication->GetTargetModel();
    // Paths first: each connect refreshes the trees.
    QStringList lstSources;
    for (const QModelIndex& oIndex : m_oUi.treeViewSource->selectionModel()->selectedRows()) {
        if (oIndex.isValid()) {
            lstSources.append(pSourceModel->GetPath(pSourceModel->itemFromIndex(oIndex)));
        }
    }
    QStringList lstTargets;
    for (const QModelIndex& oIndex : m_oUi.treeViewTarget->selectionModel()->selectedRows()) {
        if (oIndex.isValid()) {
            lstTargets.append(pTargetModel->GetPath(pTargetModel->itemFromIndex(oIndex)));
        }
    }
    // Every selected source is connected to every selected target, in source order: 2 sources and
    // 3 targets make 6 Connect calls, and any of them may ask the override question.
    for (const QString& strSource : lstSources) {
        for (const QString& strTarget : lstTargets) {
            m_pApplication->Connect(strTarget, strSource, QString());
        }
    }
}

void cMainWindow::onDisconnectClicked()
{
    cTargetModel* pTargetModel = m_pApplication->GetTargetModel();
    QStringList lstTargets;
    for (const QModelIndex& oIndex : m_oUi.treeViewTarget->selectionModel()->selectedRows()) {
        if (oIndex.isValid()) {
            lstTargets.append(pTargetModel->GetPath(pTargetModel->itemFromIndex(oIndex)));
        }
    }
    // All selected targets go in one call; an empty selection passes an empty list.
    m_pApplication->Disconnect(lstTargets);
}

void cMainWindow::onAutoConnectClicked()
{
    m_pApplication->AutoConnect();
}

void cMainWindow::onClearAssignmentsClicked()
{
    if (m_pPrompt->Question(this, "Clear Assignments", "Are you sure you want to delete all Assignments?",
                            QMessageBox::Cancel | QMessageBox::Yes) == QMessageBox::Yes) {
        m_pApplication->ClearAssignments();
    }
}

bool cMainWindow::onAskForOverride()
{
    // Called directly from inside the application, which takes the return value as the answer:
    // true only for Yes.
    return m_pPrompt->Question(this, "Double Assignment", "Do you want to override current Assignment?",
                               QMessageBox::Yes | QMessageBox::Cancel) == QMessageBox::Yes;
}

// Selection between the views ------------------------------------------------------

void cMainWindow::onSourceSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    // A selection put back after a rebuild is no choice of the user's: the
    // target tree keeps its own.
    if (m_pSourceState->IsRestoring()) {
        return;
    }
    QItemSelectionModel* pTargetSelection = m_oUi.treeViewTarget->selectionModel();
    // Each source row with connections replaces the target selection, so with several such rows
    // the targets of the last one stay selected.
    for (const QModelIndex& oIndex : m_oUi.treeViewSource->selectionModel()->selectedRows()) {
        const std::vector<cElementItem*> vecTargets = m_pAssignmentWidget->GetConnectedTargets(oIndex);
        // A row without connections leaves the target selection as it is.
        if (vecTargets.empty()) {
            continue;
        }
        pTargetSelection->clearSelection();
        for (cElementItem* pTarget : vecTargets) {
            pTargetSelection->select(pTarget->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    // Repaints the target tree's viewport.
    m_oUi.treeViewTarget->viewport()->update();
}

void cMainWindow::ScrollTo(QTreeView* pTree, QStandardItemModel* pModel, const QString& strPath)
{
    // A path that finds nothing, or a model that is not a cSignalModel, scrolls nothing.
    auto* pSignalModel = qobject_cast<cSignalModel*>(pModel);
    if (QStandardItem* pItem = pSignalModel != nullptr ? pSignalModel->GetItem(strPath) : nullptr) {
        pTree->scrollTo(pItem->index(), QAbstractItemView::EnsureVisible);
    }
}

void cMainWindow::onDetailedTargetSelected(const QString& strTargetElementPath)
{
    cTargetModel* pTargetModel = m_pApplication->GetTargetModel();
    QStandardItem* pItem = pTargetModel->GetItem(strTargetElementPath);
    if (pItem == nullptr) {
        return;
    }
    m_oUi.treeViewTarget->scrollTo(pItem->index(), QAbstractItemView::EnsureVisible);
    // Only element items have an assignment status; for other rows only the target tree scrolls.
    auto* pElement = dynamic_cast<cElementItem*>(pItem);
    const cAssignmentStatus* pStatus =
        pElement != nullptr ? m_pApplication->GetAssignmentModel()->GetStatus(pElement) : nullptr;
    if (pStatus != nullptr) {
        // The source tree follows to the source path of the assignment.
        ScrollTo(m_oUi.treeViewSource, m_pApplication->GetSourceModel(), pStatus->GetSource());
    }
}

// Dialogs ------------------------------------------------------------------------------

void cMainWindow::onLoadDDLClicked()
{
    // Shown without blocking; each call shows the same dialog instance again.
    m_pDialogDDL->show();
}

void cMainWindow::onEditTriggerClicked()
{
    m_pDialogTrigger->show();
}

void cMainWindow::onEditTransformationClicked()
{
    m_pDialogTransformation->show();
}

void cMainWindow::onEditHeaderClicked()
{
    // The description as it was before the dialog, compared after OK to tell a real edit from
    // none.
    const QString strShown = QString::fromStdString(m_pApplication->GetHeader().getDescription());
    cDialogHeader oDialog(m_pApplication->GetHeader(), this);
    // A description the file could not carry is refused while the dialog
    // stays open with it.
    oDialog.SetTake([this, &oDialog] {
        const QString strRefusal = oDialog.DescriptionRefusal();
        if (!strRefusal.isEmpty()) {
            // The message box has the dialog as parent, so it appears above it.
            m_pPrompt->Critical(&oDialog, oDialog.windowTitle(), strRefusal);
        }
        return strRefusal.isEmpty();
    });
    // A cancelled dialog, or a take that refused, changes nothing.
    if (m_pPrompt->Exec(&oDialog) != QDialog::Accepted || !oDialog.Take()) {
        return;
    }
    // OK without an edit changes nothing, also for bytes that are no UTF-8
    // and come back from the field as replacement characters.
    if (oDialog.GetDescription() == strShown) {
        return;
    }
    // Through the application, which keeps the one unsaved-changes state: a
    // changed description is part of the file.
    m_pApplication->SetHeaderDescription(oDialog.GetDescription());
}
