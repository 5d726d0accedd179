/*
 * The main window of the description editor. The constructor builds the widgets and wires signals:
 * the application and tree model report to the console, and the tree's selection drives the title,
 * the action states, the attribute table and its delegate. File commands run through
 * RunFileCommand. It first commits any open cell editor, then runs the command inside RunCommand,
 * which turns every exception into a console error. Every question goes through the replaceable
 * m_pPrompt. Closing runs UnloadAll, which asks about each modified file, and m_bCloseConfirmed
 * stops closeEvent from asking a second time after Quit.
 */
#include "quessa_main_widget.h"

#include "quessa_application.h"
#include "quessa_attribute_delegate.h"
#include "quessa_command_line.h"
#include "quessa_file_treeitem.h"
#include "quessa_prompt.h"
#include "quessa_tree_model.h"
#include "quessa_treeitem.h"

#include <quessa/library/brantor/castxml.h>
#include <quessa/library/brantor/settings.h>
#include <tessil/filesystem/filesystem.h>
#include <tessil/strings/strings.h>

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QTextCursor>

#include <sys/stat.h>

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace lorrat {
namespace oo {
namespace {
// The result code through which OnClose tells closeEvent that the user cancelled a question.
TESSIL_RESULT_DECLARE_ERROR(ERR_CANCELLED)
} // namespace
} // namespace oo
} // namespace lorrat

using lorrat::oo::ERR_CANCELLED;

namespace
{

const char* const s_strTitle = "Quessa";
const char* const s_strFileFilter = "DDL File (*.description);;All Files (*.*)";
const char* const s_strHeaderFilter = "Header (*.h)";
const char* const s_strSettingsFile = "quessa.settings";
// Written in front of every console entry, so entries stay apart however many lines each one has.
const char* const s_strConsoleSeparator =
    "\n---------------------------------------------------------------------------------";

// Local copies of the item kinds, compared against GetType() below.
constexpr int nItemUnitsGroup = cQuessaTreeItem::ItemUnitsGroup;
constexpr int nItemUnit = cQuessaTreeItem::ItemUnit;
constexpr int nItemStructType = cQuessaTreeItem::ItemStructType;
constexpr int nItemStream = cQuessaTreeItem::ItemStream;
constexpr int nItemEnumType = cQuessaTreeItem::ItemEnumType;
constexpr int nItemStreamMetaType = cQuessaTreeItem::ItemStreamMetaType;
constexpr int nItemFile = cQuessaTreeItem::ItemFile;

QString ToQString(const std::string& strText)
{
    return QString::fromStdString(strText);
}

QString ToQString(const tessil::filesystem::Path& strPath)
{
    return QString::fromStdString(strPath.toString());
}

tessil::filesystem::Path ToPath(const QString& strText)
{
    return tessil::filesystem::Path(strText.toStdString());
}

/// The folder of a file as a dialog's starting point; empty without a file.
QString ParentFolder(const tessil::filesystem::Path& strFile)
{
    // An empty path gives an empty start folder rather than the parent of an empty path.
    return strFile.isEmpty() ? QString() : ToQString(strFile.getParent());
}

// A file counts as read-only when its owner may not write it; making it
// writable again gives the owner the write permission.
bool IsReadOnlyFile(const tessil::filesystem::Path& strPath)
{
    // A failing stat, or anything that is not a regular file such as a folder, never counts as
    // read-only. Example: mode 0444 lacks S_IWUSR, so it is read-only.
    struct stat oStat;
    return ::stat(strPath.toString().c_str(), &oStat) == 0 && S_ISREG(oStat.st_mode) &&
           (oStat.st_mode & S_IWUSR) == 0;
}

bool ClearReadOnly(const tessil::filesystem::Path& strPath)
{
    struct stat oStat;
    const std::string strText = strPath.toString();
    // Keeps the permission and special bits and adds only the owner's write bit: 0444 becomes
    // 0644. The result is false when either call fails.
    return ::stat(strText.c_str(), &oStat) == 0 &&
           ::chmod(strText.c_str(), (oStat.st_mode & 07777) | S_IWUSR) == 0;
}

/// A file name of the working folder as the user finds it on disk.
std::string AbsoluteText(const std::string& strFile)
{
    std::error_code oError;
    // The error_code overload does not throw; on failure the name is returned as it was given.
    // Example: "quessa.settings" in /work becomes "/work/quessa.settings", and lexically_normal
    // drops "." and "..".
    const std::filesystem::path oPath = std::filesystem::absolute(strFile, oError);
    return oError ? strFile : oPath.lexically_normal().string();
}

std::string ReplaceQuestion(const tessil::filesystem::Path& strFile)
{
    return "The file '" + strFile.toString() + "' already exists.\nDo you want to replace it?";
}

std::string FolderRefusal(const tessil::filesystem::Path& strFolder)
{
    return "'" + strFolder.toString() + "' is a folder, not a file. Choose another name; nothing was written.";
}

// The kinds that Remove may delete beyond leaf kinds; SetCurrentSelectedFile combines this with
// IsLeafKind.
bool IsRemovableType(int nType)
{
    return nType == nItemStructType || nType == nItemStream || nType == nItemStreamMetaType ||
           nType == nItemEnumType || nType == nItemUnit;
}

} // namespace

cQuessaMainWidget::cQuessaMainWidget(QWidget* pParent)
    : QMainWindow(pParent, Qt::WindowFlags()),
      m_pApplication(nullptr),
      m_bLastFilesToStdout(false),
      m_pPrompt(new cQuessaDialogPrompt),
      m_bCloseConfirmed(false)
{
    // Keeps the menu bar inside the window on every platform.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar, true);
    m_oUi.setupUi(this);
    // The application owns the tree model used below; the destructor deletes it once the views
    // have let go of the models.
    m_pApplication = new cApplication(this);

    cQuessaTreeModel* pModel = m_pApplication->GetTreeModel();
    // String-based connections: a mismatch in signature only shows at run time, as a failed
    // connect.
    connect(pModel, SIGNAL(CurrentFileModified(bool)), this, SLOT(SetModified(bool)));
    connect(pModel, SIGNAL(SetMessageToConsole(const std::string&, bool, const tessil::filesystem::Path&)), this,
            SLOT(SetFileMessageToConsole(const std::string&, bool, const tessil::filesystem::Path&)));
    connect(m_pApplication,
            SIGNAL(ErrorDetected(const tessil::filesystem::Path&, const std::vector<ddl::dd::Problem>&)),
            this,
            SLOT(SetErrorListToConsole(const tessil::filesystem::Path&, const std::vector<ddl::dd::Problem>&)));
    connect(m_pApplication, SIGNAL(MessageForConsole(const std::string&, bool, const tessil::filesystem::Path&)),
            this, SLOT(SetFileMessageToConsole(const std::string&, bool, const tessil::filesystem::Path&)));
    connect(pModel, SIGNAL(SetWarningToConsole(const std::string&, const tessil::filesystem::Path&)), this,
            SLOT(SetFileWarningToConsole(const std::string&, const tessil::filesystem::Path&)));

    // A drop among siblings asks whether to copy or move: that question
    // goes through the prompt like every other.
    pModel->SetCopyOrMoveQuestion(
        [this](const QString& strTitle, const QString& strText, const QStringList& lstButtons) {
            return m_pPrompt->ButtonQuestion(this, strTitle, strText, lstButtons);
        });

    // The model is set before the selection model is connected, because setModel gives the view a
    // new selection model.
    m_oUi.treeView->setModel(pModel);
    m_oUi.treeView->setAutoScroll(true);
    m_oUi.treeView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_oUi.treeView->header()->setDefaultSectionSize(60);
    // The size columns start wide enough for their titles.
    for (int nSection = 1; nSection < m_oUi.treeView->header()->count(); ++nSection)
    {
        // Each size column gets at least the 60-pixel default, or its title's width if that is
        // wider.
        m_oUi.treeView->header()->resizeSection(
            nSection, qMax(60, m_oUi.treeView->header()->sectionSizeHint(nSection)));
    }
    connect(m_oUi.treeView->selectionModel(),
            SIGNAL(selectionChanged(const QItemSelection&, const QItemSelection&)), this,
            SLOT(SetCurrentSelectedFile(const QItemSelection&, const QItemSelection&)));
    // Mouse presses on the tree's viewport go through eventFilter first, which can hold on to a
    // refused edit.
    m_oUi.treeView->viewport()->installEventFilter(this);

    // Fixed actions come first, then a separator; SetCurrentSelectedFile adds the actions that
    // depend on the selection after it.
    m_oUi.treeView->addAction(m_oUi.actionLoad);
    m_oUi.treeView->addAction(m_oUi.actionSave_All);
    m_oUi.treeView->addAction(m_oUi.actionClose_All);
    m_oUi.treeView->addAction(m_oUi.actionCheck_All);
    QAction* pSeparator = new QAction(m_oUi.treeView);
    pSeparator->setSeparator(true);
    m_oUi.treeView->addAction(pSeparator);

    m_oUi.TableConsole->hide();

    connect(m_oUi.actionClear_console, SIGNAL(triggered()), this, SLOT(OnClear()));
    m_oUi.m_pTextEditConsole->addAction(m_oUi.actionClear_console);

    connect(m_oUi.actionNew, SIGNAL(triggered()), this, SLOT(NewFile()));
    connect(m_oUi.actionNew_from_Header, SIGNAL(triggered()), this, SLOT(NewFileFromHeader()));
    connect(m_oUi.actionLoad, SIGNAL(triggered()), this, SLOT(Load()));
    connect(m_oUi.actionSave, SIGNAL(triggered()), this, SLOT(SaveSelectedFile()));
    connect(m_oUi.actionSave_As, SIGNAL(triggered()), this, SLOT(SaveSelectedFileAs()));
    connect(m_oUi.actionSave_As_Header, SIGNAL(triggered()), this, SLOT(SaveSelectedFileAsHeader()));
    connect(m_oUi.actionSave_All, SIGNAL(triggered()), this, SLOT(SaveAll()));
    connect(m_oUi.actionClose, SIGNAL(triggered()), this, SLOT(UnloadSelectedFile()));
    connect(m_oUi.actionClose_All, SIGNAL(triggered()), this, SLOT(UnloadAll()));
    connect(m_oUi.actionQuit, SIGNAL(triggered()), this, SLOT(OnClose()));
    connect(m_oUi.actionAdd, SIGNAL(triggered()), this, SLOT(Add()));
    connect(m_oUi.actionRemove, SIGNAL(triggered()), this, SLOT(Remove()));
    connect(m_oUi.actionSet_byte_positions, SIGNAL(triggered()), this, SLOT(SetBytePos()));
    connect(m_oUi.actionCheck, SIGNAL(triggered()), this, SLOT(CheckSelectedFile()));
    connect(m_oUi.actionCheck_All, SIGNAL(triggered()), this, SLOT(CheckAll()));
    connect(m_oUi.actionCheck_and_correct, SIGNAL(triggered()), this, SLOT(CheckAndCorrect()));
    connect(m_oUi.addButton, SIGNAL(clicked()), this, SLOT(Add()));
    connect(m_oUi.removeButton, SIGNAL(clicked()), this, SLOT(Remove()));

    // Save is offered while a cell is being edited, also in an unmodified
    // file: the edit it commits first may be what there is to save. Focus
    // moves whenever a cell editor opens or closes.
    m_oFocusConnection = connect(qApp, &QApplication::focusChanged, this, &cQuessaMainWidget::UpdateSaveAction);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Starts with nothing selected: selection actions disabled and the plain title.
    ResetSelection();
}

template <typename Command>
bool cQuessaMainWidget::RunCommand(Command fnCommand)
{
    // Every exception is caught and sent to the console as an error with the selected file's
    // heading, so a command never leaves its slot by throwing. The result tells whether it ran to
    // the end.
    try
    {
        fnCommand();
        return true;
    }
    catch (const std::exception& oError)
    {
        SetMessageToConsole(oError.what(), true);
    }
    catch (...)
    {
        SetMessageToConsole("unknown error", true);
    }
    return false;
}

template <typename Command>
bool cQuessaMainWidget::RunFileCommand(Command fnCommand)
{
    // Example: an editor that holds a refused text fails the commit, so the command does not run
    // at all and false is returned.
    return CommitAttributeEdit() && RunCommand(fnCommand);
}

cQuessaMainWidget::~cQuessaMainWidget()
{
    // Focus moves while the widgets go; the window must not hear of it then.
    disconnect(m_oFocusConnection);
    // The views must let go of the models before the application object
    // deletes them.
    m_oUi.attributeTableView->setModel(nullptr);
    m_oUi.treeView->setModel(nullptr);
    // Deleting the application also deletes the tree model, which the tree view no longer holds by
    // this point.
    delete m_pApplication;
    m_pApplication = nullptr;
}

void cQuessaMainWidget::SetPrompt(std::unique_ptr<cQuessaPrompt> pPrompt)
{
    // A null prompt is ignored and the current one stays.
    if (pPrompt)
    {
        m_pPrompt = std::move(pPrompt);
    }
}

// ---------------------------------------------------------------------------
// Start-up

bool cQuessaMainWidget::ParseCommandLine(bool& bHelp)
{
    return ParseCommandLine(QCoreApplication::arguments(), bHelp);
}

bool cQuessaMainWidget::ParseCommandLine(const QStringList& lstArguments, bool& bHelp)
{
    bHelp = false;
    // Only the program name was given: nothing to parse, and that counts as valid.
    if (lstArguments.size() < 2)
    {
        return true;
    }
    bool bCreate = false;
    // Fills m_lstFiles and the create and stdout flags from the arguments.
    const bool bValid = ParseArguments(lstArguments, m_lstFiles, bCreate, m_bLastFilesToStdout, bHelp);
    // For help or invalid arguments nothing is loaded; the caller tells the two apart by bHelp.
    if (bHelp || !bValid)
    {
        return bValid;
    }
    if (!m_lstFiles.isEmpty())
    {
        LoadFiles(bCreate);
    }
    return true;
}

std::string cQuessaMainWidget::GetUsage() const
{
    return GetUsageText();
}

void cQuessaMainWidget::LoadFiles(bool bCreate)
{
    // Works on a copy of the list taken at entry.
    const QStringList lstFiles = m_lstFiles;
    if (lstFiles.isEmpty())
    {
        return;
    }
    // The node of the last file named that is open now, newly or already.
    QPersistentModelIndex oLastOpen;
    for (const QString& strEntry : lstFiles)
    {
        cQuessaTreeModel* pModel = m_pApplication->GetTreeModel();
        // A new document keeps the path without "." and "..": a later save
        // must not depend on a folder named on the way. What is said about
        // the file quotes the name as it was given.
        const tessil::filesystem::Path strNamed = ToPath(strEntry);
        // A name that is already open is kept as it was given, so the lookup after loading finds
        // that node. Any other name is resolved first.
        const tessil::filesystem::Path strPath =
            pModel->GetFileItemByPath(strNamed) != nullptr ? strNamed : tessil::filesystem::getResolvedPath(strNamed);
        bool bOpen = false;
        // With the create flag, only names that do not exist yet are created; existing files are
        // still loaded.
        if (!bCreate || tessil::filesystem::exists(strPath))
        {
            // Each failure is reported and the loop goes on with the next name.
            bOpen = tessil::result::isOk(m_pApplication->LoadFile(strPath));
            if (!bOpen)
            {
                SetFileMessageToConsole(tessil::strings::format("File '%s' cannot be loaded",
                                                                strNamed.toString().c_str()),
                                        true, strPath);
            }
        }
        else
        {
            bOpen = tessil::result::isOk(m_pApplication->NewFile(strPath));
            if (!bOpen)
            {
                SetFileMessageToConsole(tessil::strings::format("File '%s' cannot be created",
                                                                strNamed.toString().c_str()),
                                        true, strPath);
            }
        }
        // Only files that actually opened count; after the loop, oLastOpen holds the last one of
        // them.
        if (const cQuessaFileTreeItem* pFileItem = bOpen ? pModel->GetFileItemByPath(strPath) : nullptr)
        {
            oLastOpen = pModel->IndexOfItem(pFileItem);
            WarnOfContentLeftOut(pFileItem);
        }
    }
    // If none of the names opened, the last top-level row is selected instead.
    if (oLastOpen.isValid())
    {
        // A file that was open already is shown as a new one would be.
        QItemSelectionModel* pSelection = m_oUi.treeView->selectionModel();
        pSelection->clear();
        pSelection->select(oLastOpen, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    else
    {
        SelectLastFile();
    }
    // The check result shown is the selected file's, taken from GetCheckProblems.
    if (cQuessaFileTreeItem* pFileItem = GetSelectedFileItem())
    {
        // As the check lists it: a file that a save would change is no file
        // without problems.
        SetErrorListToConsole(pFileItem->GetFilePath(), pFileItem->GetCheckProblems());
    }
}

std::string cQuessaMainWidget::GetLastFilesMessage() const
{
    // Without the stdout flag there is no message, and the caller gets an empty string.
    if (!m_bLastFilesToStdout)
    {
        return std::string();
    }
    return FormatLastFilesMessage(m_lstFiles);
}

// ---------------------------------------------------------------------------
// Selection and title

cQuessaTreeItem* cQuessaMainWidget::GetSelectedItem() const
{
    // With several rows selected, only the first one counts.
    const QModelIndexList lstRows = m_oUi.treeView->selectionModel()->selectedRows();
    if (lstRows.isEmpty())
    {
        return nullptr;
    }
    return m_pApplication->GetTreeModel()->GetItem(lstRows.first());
}

cQuessaFileTreeItem* cQuessaMainWidget::GetSelectedFileItem() const
{
    cQuessaTreeItem* pItem = GetSelectedItem();
    // qobject_cast yields null when the node's file item is not a cQuessaFileTreeItem.
    return pItem ? qobject_cast<cQuessaFileTreeItem*>(pItem->GetFileItem()) : nullptr;
}

std::vector<cQuessaFileTreeItem*> cQuessaMainWidget::GetFileItems() const
{
    std::vector<cQuessaFileTreeItem*> lstFileItems;
    // Only top-level nodes are visited, and those whose file item is not a cQuessaFileTreeItem are
    // skipped.
    for (cQuessaTreeItem* pChild : m_pApplication->GetTreeModel()->GetRootItem()->Children())
    {
        if (cQuessaFileTreeItem* pFileItem = qobject_cast<cQuessaFileTreeItem*>(pChild->GetFileItem()))
        {
            lstFileItems.push_back(pFileItem);
        }
    }
    return lstFileItems;
}

void cQuessaMainWidget::SetCurrentSelectedFile(const QItemSelection&, const QItemSelection&)
{
    cQuessaTreeItem* pItem = GetSelectedItem();
    cQuessaFileTreeItem* pFileItem =
        pItem ? qobject_cast<cQuessaFileTreeItem*>(pItem->GetFileItem()) : nullptr;
    // A selection without a file, or an empty one, goes back to the state after start-up.
    if (!pFileItem)
    {
        ResetSelection();
        return;
    }

    m_strCurrentFilePath = pFileItem->GetFilePath();
    UpdateWindowTitle(pFileItem->IsModified());

    cQuessaAttrTableModel* pAttributes = pItem->GetAttributeModel();
    m_oUi.attributeTableView->setModel(pAttributes);
    // Each selection gets a fresh delegate bound to its own attribute model; the old one is
    // deleted only after control returns to the event loop, not inside this slot.
    QAbstractItemDelegate* pDelegate = new cQuessaAttributeDelegate(pAttributes, this);
    m_oUi.attributeTableView->setItemDelegate(pDelegate);
    if (m_pDelegate)
    {
        m_pDelegate->deleteLater();
    }
    m_pDelegate = pDelegate;

    const int nType = pItem->GetType();
    m_oUi.actionClose->setEnabled(true);
    m_oUi.actionSave_As->setEnabled(true);
    m_oUi.actionSave_As_Header->setEnabled(true);
    m_oUi.actionCheck->setEnabled(true);
    m_oUi.actionCheck_and_correct->setEnabled(true);
    m_oUi.actionSave->setEnabled(pFileItem->IsModified());
    // File nodes and the units group take no Add.
    const bool bCanAdd = nType != nItemFile && nType != nItemUnitsGroup;
    m_oUi.actionAdd->setEnabled(bCanAdd);
    m_oUi.addButton->setEnabled(bCanAdd);
    const bool bCanRemove = pItem->IsLeafKind() || IsRemovableType(nType);
    m_oUi.actionRemove->setEnabled(bCanRemove);
    m_oUi.removeButton->setEnabled(bCanRemove);

    // The selection's actions are added to the tree view's own actions on every change of
    // selection.
    for (QAction* pAction : {m_oUi.actionSave, m_oUi.actionSave_As, m_oUi.actionSave_As_Header,
                             m_oUi.actionClose, m_oUi.actionCheck, m_oUi.actionCheck_and_correct,
                             m_oUi.actionAdd, m_oUi.actionRemove})
    {
        m_oUi.treeView->addAction(pAction);
    }
    // Set byte positions is offered only on struct type nodes, both as enabled state and in the
    // tree view's actions.
    const bool bStruct = nType == nItemStructType;
    m_oUi.actionSet_byte_positions->setEnabled(bStruct);
    if (bStruct)
    {
        m_oUi.treeView->addAction(m_oUi.actionSet_byte_positions);
    }
    else
    {
        m_oUi.treeView->removeAction(m_oUi.actionSet_byte_positions);
    }
}

void cQuessaMainWidget::ResetSelection()
{
    // An empty path makes UpdateWindowTitle show the plain title and UpdateSaveAction leave Save
    // untouched.
    m_strCurrentFilePath.clear();
    for (QAction* pAction : {m_oUi.actionClose, m_oUi.actionSave, m_oUi.actionSave_As,
                             m_oUi.actionSave_As_Header, m_oUi.actionCheck,
                             m_oUi.actionCheck_and_correct, m_oUi.actionSet_byte_positions,
                             m_oUi.actionAdd, m_oUi.actionRemove})
    {
        pAction->setEnabled(false);
    }
    m_oUi.addButton->setEnabled(false);
    m_oUi.removeButton->setEnabled(false);
    UpdateWindowTitle(false);
    RemoveSelectionActions();
}

void cQuessaMainWidget::RemoveSelectionActions()
{
    for (QAction* pAction : {m_oUi.actionSave, m_oUi.actionSave_As, m_oUi.actionSave_As_Header,
                             m_oUi.actionClose, m_oUi.actionCheck, m_oUi.actionCheck_and_correct,
                             m_oUi.actionAdd, m_oUi.actionRemove, m_oUi.actionSet_byte_positions})
    {
        m_oUi.treeView->removeAction(pAction);
    }
}

void cQuessaMainWidget::SelectLastFile()
{
    cQuessaTreeModel* pModel = m_pApplication->GetTreeModel();
    // The last top-level row, which is where a new or just loaded file is selected from.
    const int nRow = pModel->GetRootItem()->ChildCount() - 1;
    const QModelIndex oIndex = pModel->index(nRow, 0, QModelIndex());
    QItemSelectionModel* pSelection = m_oUi.treeView->selectionModel();
    pSelection->clear();
    pSelection->select(oIndex, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void cQuessaMainWidget::UpdateWindowTitle(bool bModified)
{
    // Without a file only the title changes; Save All and Close All keep the state they had.
    if (m_strCurrentFilePath.isEmpty())
    {
        setWindowTitle(QString::fromLatin1(s_strTitle));
        return;
    }
    // Qt replaces "[*]" with the modified mark whenever setWindowModified(true) is in effect.
    setWindowTitle(QString::fromLatin1(s_strTitle) + " - " + ToQString(m_strCurrentFilePath) + "[*]");
    m_oUi.actionSave_All->setEnabled(true);
    m_oUi.actionClose_All->setEnabled(true);
    setWindowModified(bModified);
    // Save stays available while an editor is open, since committing that edit may be the change
    // to save.
    m_oUi.actionSave->setEnabled(bModified || IsEditingAttribute());
}

bool cQuessaMainWidget::IsEditingAttribute() const
{
    // A refused text keeps its editor open also when the focus has gone.
    return cQuessaAttributeDelegate::OpenEditor(m_oUi.attributeTableView) != nullptr;
}

bool cQuessaMainWidget::IsSelectedFileModified() const
{
    const cQuessaFileTreeItem* pFileItem = GetSelectedFileItem();
    return pFileItem != nullptr && pFileItem->IsModified();
}

void cQuessaMainWidget::ShowSelectedFileMark()
{
    UpdateWindowTitle(IsSelectedFileModified());
}

void cQuessaMainWidget::UpdateSaveAction()
{
    // Without a selected file Save stays disabled.
    if (!m_strCurrentFilePath.isEmpty())
    {
        // Runs on every focus change, which happens whenever a cell editor opens or closes.
        m_oUi.actionSave->setEnabled(IsSelectedFileModified() || IsEditingAttribute());
    }
}

void cQuessaMainWidget::SetModified(bool)
{
    // The flag is that of whichever file changed (a copy into another file,
    // each file of Save All): the title shows the selected file's own mark.
    ShowSelectedFileMark();
}

// ---------------------------------------------------------------------------
// Console

void cQuessaMainWidget::AppendToConsole(const QString& strText)
{
    // Appending keeps the cost of a write independent of what is there.
    QTextCursor oCursor(m_oUi.m_pTextEditConsole->document());
    // A cursor of its own on the document, so the console's visible cursor and selection are only
    // moved by ScrollConsoleToEnd.
    oCursor.movePosition(QTextCursor::End);
    oCursor.insertText(strText);
}

void cQuessaMainWidget::SetMessageToConsole(const std::string& desc, bool bIsError)
{
    // The heading is the selected file, or none when nothing is selected.
    SetFileMessageToConsole(desc, bIsError, m_strCurrentFilePath);
}

void cQuessaMainWidget::SetFileMessageToConsole(const std::string& desc, bool bIsError,
                                                const tessil::filesystem::Path& strFilePath)
{
    AppendConsoleEntry(bIsError ? "Error: " : "Info: ", desc, strFilePath);
}

void cQuessaMainWidget::SetFileWarningToConsole(const std::string& desc, const tessil::filesystem::Path& strFilePath)
{
    AppendConsoleEntry("Warning: ", desc, strFilePath);
}

void cQuessaMainWidget::AppendConsoleEntry(const char* strLabel, const std::string& desc,
                                           const tessil::filesystem::Path& strFilePath)
{
    // Headed with the file the line is about, which need not be the selected one.
    const tessil::filesystem::Path& strHeading = strFilePath.isEmpty() ? m_strCurrentFilePath : strFilePath;
    QString strText = QString::fromLatin1(s_strConsoleSeparator);
    strText += strHeading.isEmpty() ? QString("\n") : "\n" + ToQString(strHeading) + ":\n";
    strText += QString::fromLatin1(strLabel);
    strText += ToQString(desc);
    AppendToConsole(strText);
    ScrollConsoleToEnd();
}

void cQuessaMainWidget::WarnOfContentLeftOut(const cQuessaFileTreeItem* pFileItem)
{
    // A null item or an empty text writes nothing.
    const std::string strLeftOut = pFileItem != nullptr ? pFileItem->GetContentLeftOutText() : std::string();
    if (!strLeftOut.empty())
    {
        SetFileWarningToConsole(strLeftOut, pFileItem->GetFilePath());
    }
}

void cQuessaMainWidget::SetErrorListToConsole(const tessil::filesystem::Path& strFilePath,
                                              const std::vector<ddl::dd::Problem>& lstError)
{
    // The whole list is one write: no events are processed meanwhile, so no
    // command can close the file or change the list while it is shown.
    QString strText = QString::fromLatin1(s_strConsoleSeparator);
    if (!strFilePath.isEmpty())
    {
        strText += "\n" + ToQString(strFilePath) + ":";
    }
    // An empty list still gets its line, so every check leaves a visible result.
    if (lstError.empty())
    {
        strText += "\nNo warnings or errors detected.";
    }
    for (const ddl::dd::Problem& oProblem : lstError)
    {
        // Example: a problem with item_name "tS" and message "bad size" shows as "Error for tS :
        // bad size".
        strText += "\nError for " + ToQString(oProblem.item_name) + " : " + ToQString(oProblem.message);
    }
    AppendToConsole(strText);
    ScrollConsoleToEnd();
}

void cQuessaMainWidget::ScrollConsoleToEnd()
{
    QTextCursor oCursor = m_oUi.m_pTextEditConsole->textCursor();
    oCursor.movePosition(QTextCursor::End);
    m_oUi.m_pTextEditConsole->setTextCursor(oCursor);
}

void cQuessaMainWidget::OnClear()
{
    m_oUi.m_pTextEditConsole->clear();
}

// ---------------------------------------------------------------------------
// Questions

int cQuessaMainWidget::AskQuestion(const std::string& strTitle, const std::string& strText)
{
    // Callers treat Yes and No as answers and any other result, Cancel included, as a cancel.
    return m_pPrompt->Question(this, ToQString(strTitle), ToQString(strText),
                               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

void cQuessaMainWidget::ShowCritical(const std::string& strTitle, const std::string& strText)
{
    // An empty text shows no dialog at all.
    if (!strText.empty())
    {
        m_pPrompt->Critical(this, ToQString(strTitle), ToQString(strText));
    }
}

cQuessaMainWidget::FileNameRequest cQuessaMainWidget::SaveFileNameRequest(const tessil::filesystem::Path& strOwnFile)
{
    // Caption, start, filter, extension to complete and a refusal check; the file being saved is
    // passed to RefuseOpenTarget as its own.
    return {"Save", ToQString(m_strCurrentFilePath), s_strFileFilter, ".description",
            [this, strOwnFile](const tessil::filesystem::Path& strTarget) {
                return m_pApplication->RefuseOpenTarget(strTarget, strOwnFile);
            }};
}

tessil::filesystem::Path cQuessaMainWidget::AskSaveFileName()
{
    // An empty own-file path: the name is for a new file.
    return AskFileName(SaveFileNameRequest(tessil::filesystem::Path()));
}

tessil::filesystem::Path cQuessaMainWidget::AskFileName(const FileNameRequest& oRequest)
{
    const tessil::filesystem::Path strChosen =
        ToPath(m_pPrompt->GetSaveFileName(nullptr, oRequest.strCaption, oRequest.strStart, oRequest.strFilter));
    // A cancelled dialog gives an empty path, which is passed on unchanged.
    if (strChosen.isEmpty())
    {
        return strChosen;
    }
    // Example: "data" becomes "data.description", while "data.txt" is kept as it is.
    const bool bCompleted = strChosen.getExtension().empty();
    const tessil::filesystem::Path strPath =
        bCompleted ? tessil::filesystem::Path(strChosen.toString() + oRequest.strExtension) : strChosen;
    // Refusals come before any question: the user is never asked whether
    // to replace what cannot be replaced.
    if (tessil::filesystem::isDirectory(strPath))
    {
        SetFileMessageToConsole(FolderRefusal(strPath), true, strPath);
        return tessil::filesystem::Path();
    }
    // The refusal check writes its own message; here the name is simply dropped.
    if (oRequest.fnRefuse && oRequest.fnRefuse(strPath))
    {
        return tessil::filesystem::Path();
    }
    // The file dialog asks before it gives a name that is there, but it
    // never saw the completed one. Return keeps the file, as in the dialog.
    if (bCompleted && tessil::filesystem::exists(strPath) &&
        m_pPrompt->QuestionWithDefault(this, s_strTitle, ToQString(ReplaceQuestion(strPath)),
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                       QMessageBox::No) != QMessageBox::Yes)
    {
        return tessil::filesystem::Path();
    }
    return strPath;
}

bool cQuessaMainWidget::HandleReadOnlyFile(tessil::filesystem::Path& strTarget, const FileNameRequest* pOtherName)
{
    // Returns true to give up. Returns false to go on with strTarget, which may by then hold
    // another name.
    const int nAnswer = AskQuestion(s_strTitle, "The file is read-only. Do you want to overwrite it?");
    if (nAnswer == QMessageBox::Yes)
    {
        if (ClearReadOnly(strTarget))
        {
            // Owner write was added, so the same name can be written.
            return false;
        }
        ShowCritical(s_strTitle, "Cannot remove the read-only attribute!");
    }
    else if (nAnswer != QMessageBox::No)
    {
        return true;
    }
    // Both after No and after a failed clear, another name is asked for, but only if the caller
    // supplied a request for one.
    if (pOtherName == nullptr)
    {
        return true;
    }
    const tessil::filesystem::Path strOther = AskFileName(*pOtherName);
    if (strOther.isEmpty())
    {
        return true;
    }
    // The new name is not checked here; the callers loop and check it again.
    strTarget = strOther;
    return false;
}

// ---------------------------------------------------------------------------
// Files

void cQuessaMainWidget::NewFile()
{
    RunFileCommand([this] {
        // A refusal quotes the name as the user gave it; the document keeps
        // the path without "." and "..", so that a later save does not
        // depend on a folder named on the way.
        const tessil::filesystem::Path strPath = AskSaveFileName();
        if (!strPath.isEmpty())
        {
            // Stored under the resolved path, while any refusal has already quoted the name as the
            // user typed it.
            m_pApplication->NewFile(tessil::filesystem::getResolvedPath(strPath));
        }
        // Runs even when the dialog was cancelled.
        SelectLastFile();
    });
}

void cQuessaMainWidget::Load()
{
    RunFileCommand([this] {
        // A cancelled dialog gives an empty list, and LoadFiles then does nothing.
        m_lstFiles = m_pPrompt->GetOpenFileNames(this, "Open DDL File", ToQString(m_strCurrentFilePath),
                                                 s_strFileFilter);
        LoadFiles(false);
    });
}

bool cQuessaMainWidget::SaveFile(cQuessaFileTreeItem* pFileItem)
{
    // Validated before writing, so the console can list the problems the saved file holds.
    pFileItem->Validate();
    const std::vector<ddl::dd::Problem> lstProblems = pFileItem->GetProblems();
    const tessil::filesystem::Path strPath = pFileItem->GetFilePath();
    // A failed write keeps the modified mark and reports nothing here.
    if (!m_pApplication->SaveFile(strPath))
    {
        return false;
    }
    if (lstProblems.empty())
    {
        SetFileMessageToConsole("Description saved in file " + strPath.toString() + "\n", false, strPath);
    }
    else
    {
        SetFileMessageToConsole("Description saved in file " + strPath.toString() + " with problems!\n", true,
                                strPath);
        SetErrorListToConsole(strPath, lstProblems);
    }
    WarnOfContentLeftOut(pFileItem);
    // Only a successful write clears the mark.
    pFileItem->SetModified(false);
    // The saved file need not be the selected one (Save All).
    ShowSelectedFileMark();
    return true;
}

void cQuessaMainWidget::SaveSelectedFile()
{
    RunFileCommand([this] {
        // Save is offered while a cell is being edited; when committing that
        // edit changed nothing, there is nothing to save.
        cQuessaFileTreeItem* pFileItem = GetSelectedFileItem();
        if (pFileItem && pFileItem->IsModified())
        {
            // An unmodified file is skipped, even though Save was enabled for an open editor.
            SaveFile(pFileItem);
        }
    });
}

void cQuessaMainWidget::SaveAll()
{
    RunFileCommand([this] {
        for (cQuessaFileTreeItem* pFileItem : GetFileItems())
        {
            // Each file is saved in turn; a failed write does not stop the files after it.
            SaveFile(pFileItem);
        }
    });
}

void cQuessaMainWidget::SaveSelectedFileAs()
{
    RunFileCommand([this] {
        cQuessaFileTreeItem* pFileItem = GetSelectedFileItem();
        if (!pFileItem)
        {
            return;
        }
        const tessil::filesystem::Path strOwnFile = pFileItem->GetFilePath();
        const FileNameRequest oRequest = SaveFileNameRequest(strOwnFile);
        tessil::filesystem::Path strTarget = AskFileName(oRequest);
        if (strTarget.isEmpty())
        {
            return;
        }
        // Every name the user gives has passed the refusals before anything
        // (a read-only attribute included) is changed.
        for (;;)
        {
            // Checked again on every pass, since HandleReadOnlyFile can swap in another name.
            if (cApplication::IsSameFile(strTarget, strOwnFile))
            {
                // Its own file under any spelling: a Save, and the document
                // keeps the name it has.
                SaveFile(pFileItem);
                return;
            }
            // A name that does not exist, or one that is writable, ends the loop.
            if (!tessil::filesystem::exists(strTarget) || !IsReadOnlyFile(strTarget))
            {
                break;
            }
            if (HandleReadOnlyFile(strTarget, &oRequest))
            {
                return;
            }
        }
        // The document keeps this path: a later save must not depend on a
        // folder named on the way.
        strTarget = tessil::filesystem::getResolvedPath(strTarget);
        QItemSelectionModel* pSelection = m_oUi.treeView->selectionModel();
        // Kept as a persistent index because the row is deselected around the save and selected
        // again below.
        const QPersistentModelIndex oSelected(pSelection->selectedRows().value(0));
        // Deselecting and selecting again makes SetCurrentSelectedFile run anew and read the new
        // path into the title.
        pSelection->clear();
        // If the save fails, the node keeps its old path and its modified mark.
        if (m_pApplication->SaveFileAs(strOwnFile, strTarget))
        {
            pFileItem->SetFilePath(strTarget);
            pFileItem->UpdateChangeDate();
            // The document is saved as it is: not modified. This also makes
            // the views re-read the node, which shows the new name now.
            pFileItem->SetModified(false);
            WarnOfContentLeftOut(pFileItem);
        }
        // The same row again: the title names the file as it is now.
        if (oSelected.isValid())
        {
            pSelection->select(oSelected, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    });
}

// ---------------------------------------------------------------------------
// Closing

bool cQuessaMainWidget::UnloadFile(cQuessaFileTreeItem* pFileItem)
{
    // Returns true when the user cancelled or the save failed; the file then stays open.
    if (pFileItem->IsModified())
    {
        const int nAnswer = AskQuestion(s_strTitle, "Do you want to save your changes?");
        if (nAnswer == QMessageBox::Yes)
        {
            // A failed save keeps the file open: closing it would lose the edits.
            if (!SaveFile(pFileItem))
            {
                return true;
            }
        }
        else if (nAnswer != QMessageBox::No)
        {
            return true;
        }
    }
    const tessil::filesystem::Path strPath = pFileItem->GetFilePath();
    // The views drop the selection and the attribute table before the node they show is removed.
    m_oUi.treeView->selectionModel()->clear();
    m_oUi.attributeTableView->setModel(nullptr);
    m_pApplication->RemoveFile(strPath);
    return false;
}

void cQuessaMainWidget::UnloadSelectedFile()
{
    RunFileCommand([this] {
        if (cQuessaFileTreeItem* pFileItem = GetSelectedFileItem())
        {
            UnloadFile(pFileItem);
        }
    });
}

uint8_t cQuessaMainWidget::UnloadAll()
{
    // 1 means stop: a cancel, a failed save, an exception, or an edit that could not be committed.
    uint8_t nCancelled = 0;
    const bool bDone = RunFileCommand([this, &nCancelled] {
        m_lstFiles.clear();
        // Work from the paths: each step looks its file up again, so a
        // file closed in the meantime is skipped instead of touched.
        std::vector<tessil::filesystem::Path> lstPaths;
        for (cQuessaFileTreeItem* pFileItem : GetFileItems())
        {
            lstPaths.push_back(pFileItem->GetFilePath());
        }
        for (const tessil::filesystem::Path& strPath : lstPaths)
        {
            cQuessaFileTreeItem* pFileItem = m_pApplication->GetTreeModel()->GetFileItemByPath(strPath);
            if (!pFileItem)
            {
                continue;
            }
            // Appended before its question, so a file whose close was cancelled is also in the
            // list.
            m_lstFiles.append(ToQString(strPath));
            if (UnloadFile(pFileItem))
            {
                nCancelled = 1;
                return;
            }
        }
    });
    // A command that did not run to the end counts as cancelled.
    return bDone ? nCancelled : 1;
}

tessil::result::Result cQuessaMainWidget::OnClose()
{
    if (UnloadAll() != 0)
    {
        return ERR_CANCELLED;
    }
    // Lets the closeEvent caused by close() go through without a second pass.
    m_bCloseConfirmed = true;
    close();
    return tessil::result::SUCCESS;
}

void cQuessaMainWidget::closeEvent(QCloseEvent* pEvent)
{
    // Quit has asked its questions already; the close it causes must not
    // run the unload pass again.
    if (m_bCloseConfirmed)
    {
        // Reset right away so that a later close asks again.
        m_bCloseConfirmed = false;
        pEvent->accept();
        return;
    }
    // Example: the title bar's close calls OnClose, which sets the flag and calls close(); the
    // nested closeEvent accepts and clears the flag, and then this outer call accepts as well.
    const tessil::result::Result oResult = OnClose();
    m_bCloseConfirmed = false;
    if (oResult.getErrorCode() == ERR_CANCELLED.getCode())
    {
        pEvent->ignore();
    }
    else
    {
        pEvent->accept();
    }
}

bool cQuessaMainWidget::eventFilter(QObject* pObject, QEvent* pEvent)
{
    // Another node's table would drop the open editor with what the user
    // typed: a text its row refuses stays until corrected or dropped with
    // Escape, and the click gives the cell its focus back.
    if (pObject == m_oUi.treeView->viewport() &&
        (pEvent->type() == QEvent::MouseButtonPress || pEvent->type() == QEvent::MouseButtonDblClick) &&
        cQuessaAttributeDelegate::KeepRefusedEdit(m_oUi.attributeTableView))
    {
        // Swallowing the press keeps the tree selection, and with it the attribute table and its
        // open editor.
        return true;
    }
    return QMainWindow::eventFilter(pObject, pEvent);
}

bool cQuessaMainWidget::CommitAttributeEdit()
{
    // Another delegate type, or none at all, means no editor of ours is open, so there is nothing
    // to commit.
    auto* pDelegate = qobject_cast<cQuessaAttributeDelegate*>(m_oUi.attributeTableView->itemDelegate());
    if (!pDelegate)
    {
        return true;
    }
    bool bCommitted = false;
    // Succeeds only when the commit ran without throwing and reported success.
    return RunCommand([&] { bCommitted = pDelegate->CommitOpenEditor(m_oUi.attributeTableView); }) && bCommitted;
}

// ---------------------------------------------------------------------------
// Checks and edits

void cQuessaMainWidget::CheckSelectedFile()
{
    // The checks run through RunCommand alone, so an open editor is not committed first.
    RunCommand([this] {
        if (cQuessaFileTreeItem* pFileItem = GetSelectedFileItem())
        {
            pFileItem->Validate();
            // Validate comes first so that GetCheckProblems lists the file as it is now.
            SetErrorListToConsole(pFileItem->GetFilePath(), pFileItem->GetCheckProblems());
        }
    });
}

void cQuessaMainWidget::CheckAll()
{
    RunCommand([this] {
        for (cQuessaFileTreeItem* pFileItem : GetFileItems())
        {
            pFileItem->Validate();
            SetErrorListToConsole(pFileItem->GetFilePath(), pFileItem->GetCheckProblems());
        }
    });
}

void cQuessaMainWidget::CheckAndCorrect()
{
    RunCommand([this] {
        if (cQuessaFileTreeItem* pFileItem = GetSelectedFileItem())
        {
            pFileItem->CheckAndCorrect();
            SetErrorListToConsole(pFileItem->GetFilePath(), pFileItem->GetCheckProblems());
        }
    });
}

void cQuessaMainWidget::SetBytePos()
{
    RunCommand([this] {
        cQuessaTreeItem* pItem = GetSelectedItem();
        cQuessaFileTreeItem* pFileItem = GetSelectedFileItem();
        // Only on a struct type node inside a file.
        if (pItem && pFileItem && pItem->GetType() == nItemStructType)
        {
            pFileItem->SetBytePos(pItem);
        }
    });
}

void cQuessaMainWidget::Add()
{
    RunCommand([this] {
        const QModelIndexList lstRows = m_oUi.treeView->selectionModel()->selectedRows();
        if (lstRows.isEmpty())
        {
            return;
        }
        cQuessaTreeModel* pModel = m_pApplication->GetTreeModel();
        QModelIndex oIndex = lstRows.first();
        cQuessaTreeItem* pTarget = pModel->GetItem(oIndex);
        if (!pTarget)
        {
            return;
        }
        // A leaf node gets its new sibling: the target becomes its parent, in both the item and
        // the index.
        if (pTarget->IsLeafKind())
        {
            pTarget = pTarget->GetParentItem();
            oIndex = oIndex.parent();
        }
        // Expanded first so that the new child can be shown and scrolled to.
        m_oUi.treeView->expand(oIndex);
        if (!pModel->AddNewNode(pTarget))
        {
            return;
        }
        QItemSelectionModel* pSelection = m_oUi.treeView->selectionModel();
        pSelection->clearSelection();
        // The new node is taken to be the target's last child.
        const QModelIndex oNew = pModel->index(pTarget->ChildCount() - 1, 0, oIndex);
        pSelection->select(oNew, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_oUi.treeView->scrollTo(oNew, QAbstractItemView::EnsureVisible);
    });
}

void cQuessaMainWidget::Remove()
{
    RunCommand([this] {
        if (cQuessaTreeItem* pItem = GetSelectedItem())
        {
            m_pApplication->GetTreeModel()->RemoveNode(pItem);
        }
    });
}

// ---------------------------------------------------------------------------
// Header import and export

void cQuessaMainWidget::NewFileFromHeader()
{
    RunFileCommand([this] {
        const QString strStart = ParentFolder(m_strCurrentFilePath);
        std::vector<std::string> lstHeaders;
        for (;;)
        {
            // One header per dialog, in the order chosen; Cancel ends the list.
            const QString strHeader = m_pPrompt->GetOpenFileName(
                nullptr, "Open header file(s) (Cancel to quit)", strStart, s_strHeaderFilter);
            if (strHeader.isEmpty())
            {
                break;
            }
            lstHeaders.push_back(strHeader.toStdString());
        }
        // No header chosen: the import is dropped.
        if (lstHeaders.empty())
        {
            SelectLastFile();
            return;
        }

        tessil::filesystem::Path strProposal(lstHeaders.front());
        // Example: "/src/can.h" proposes "/src/can.description".
        strProposal.replaceExtension("description");
        // A description that is open is refused before the remaining
        // questions: the import would replace it under its document.
        tessil::filesystem::Path strDescription =
            AskFileName({"Save description file", ToQString(strProposal), s_strFileFilter, ".description",
                         [this](const tessil::filesystem::Path& strTarget) {
                             return !m_pApplication->CanImportInto(strTarget);
                         }});
        // With no other name to ask for, a read-only description goes on only if its write bit
        // could be set.
        if (strDescription.isEmpty() ||
            (IsReadOnlyFile(strDescription) && HandleReadOnlyFile(strDescription, nullptr)))
        {
            SelectLastFile();
            return;
        }
        // The document keeps the path without "." and "..", as New gives it.
        strDescription = tessil::filesystem::getResolvedPath(strDescription);

        std::vector<std::string> lstIncludeDirs;
        for (;;)
        {
            // Any number of include folders, one per dialog; Cancel ends the list, which may stay
            // empty.
            const QString strFolder = m_pPrompt->GetExistingDirectory(
                nullptr, "Optional include directory (Cancel to quit)", strStart);
            if (strFolder.isEmpty())
            {
                break;
            }
            lstIncludeDirs.push_back(strFolder.toStdString());
        }

        brantor::Settings oSettings;
        // Read from the working folder; the absolute form is only used in messages.
        oSettings.load(s_strSettingsFile);
        const std::string strSettingsPath = AbsoluteText(s_strSettingsFile);
        // Each line is headed with the file it is about: the settings file,
        // or the description being imported, never the selected one.
        if (!oSettings.getLoadProblem().empty())
        {
            SetFileMessageToConsole("The settings file '" + strSettingsPath + "' cannot be read (" +
                                        oSettings.getLoadProblem() + "); the default settings are used.",
                                    true, ToPath(ToQString(strSettingsPath)));
        }
        // Saves the settings and reports where an unreadable settings file was kept, if one was.
        const auto SaveSettings = [&]() {
            oSettings.save(s_strSettingsFile);
            if (!oSettings.getKeptCopy().empty())
            {
                SetFileMessageToConsole("The settings file that could not be read was kept as '" +
                                            AbsoluteText(oSettings.getKeptCopy()) + "'.",
                                        false, ToPath(ToQString(strSettingsPath)));
            }
        };
        // A castxml path is asked for only when the settings lack a valid one; a cancel stops the
        // import.
        if (!oSettings.isValid({"castxml_executable"}))
        {
            const QString strCastXml =
                m_pPrompt->GetOpenFileName(nullptr, "Executable of castxml", "/usr/bin", QString());
            if (strCastXml.isEmpty())
            {
                SetFileMessageToConsole("No location for castxml specified", true, strDescription);
                return;
            }
            oSettings.setValue("castxml_executable", strCastXml.toStdString());
            SaveSettings();
        }
        // All three compiler values are filled in together by RetrieveCompilerInfo, and saved only
        // when it returns true.
        if (!oSettings.isValid({"compiler_executable", "compiler_includedirs", "compiler_host"}))
        {
            if (!RetrieveCompilerInfo(oSettings, strDescription))
            {
                return;
            }
            SaveSettings();
        }

        m_pApplication->NewFileFromHeaders(lstHeaders, strDescription, oSettings, lstIncludeDirs);
        SelectLastFile();
    });
}

bool cQuessaMainWidget::RetrieveCompilerInfo(brantor::Settings& oSettings,
                                             const tessil::filesystem::Path& strDescription)
{
    // The compiler is asked directly for its include folders.
    const QString strCompiler = m_pPrompt->GetOpenFileName(
        nullptr, "C++ compiler (Please give path to the compiler, usually /usr/bin/g++)",
        "/usr/bin/g++", QString());
    // A cancelled dialog returns false, so the caller stops the import.
    if (strCompiler.isEmpty())
    {
        SetFileMessageToConsole("No location for the C++ compiler specified", true, strDescription);
        return false;
    }
    const std::string strPath = strCompiler.toStdString();
    SetFileMessageToConsole("Retrieve compiler information from " + strPath, false, strDescription);
    std::string strError;
    // A non-zero result is reported together with the text detectCompilerSettings wrote into
    // strError.
    if (brantor::detectCompilerSettings(strPath, oSettings, strError) != 0)
    {
        SetFileMessageToConsole("Can not get system info by calling " + strPath + "\n " + strError, true,
                                strDescription);
    }
    SetFileMessageToConsole("Choosen compiler is: \n" + oSettings.getRawValue("compiler_executable"), false,
                            strDescription);
    return true;
}

void cQuessaMainWidget::SaveSelectedFileAsHeader()
{
    RunFileCommand([this] {
        cQuessaFileTreeItem* pFileItem = GetSelectedFileItem();
        if (!pFileItem)
        {
            return;
        }
        const tessil::filesystem::Path strDescription = pFileItem->GetFilePath();
        tessil::filesystem::Path strProposal = strDescription;
        // Example: "x.description" proposes "x.h".
        strProposal.replaceExtension("h");
        // A header written over an open description (its own included)
        // would destroy the file under its document. Another name is asked
        // as the first one was: never a description's.
        const FileNameRequest oRequest{"Save", ToQString(strProposal), s_strHeaderFilter, ".h",
                                       [this](const tessil::filesystem::Path& strTarget) {
                                           return m_pApplication->RefuseOpenTarget(strTarget);
                                       }};
        tessil::filesystem::Path strHeader = AskFileName(oRequest);
        if (strHeader.isEmpty())
        {
            return;
        }
        // Repeats until the name is writable: HandleReadOnlyFile either clears the bit or swaps in
        // a name that is checked again.
        while (IsReadOnlyFile(strHeader))
        {
            if (HandleReadOnlyFile(strHeader, &oRequest))
            {
                return;
            }
        }
        // velkan reads the file on disk, not the document the window shows.
        const bool bUnsaved = pFileItem->IsModified();
        std::string strWarnings;
        const tessil::result::Result oResult = m_pApplication->SaveAsHeader(strDescription, strHeader, &strWarnings);
        if (!oResult)
        {
            // velkan's own message says why.
            const std::string strReason = cApplication::FailureReason(oResult);
            SetMessageToConsole("Header file '" + strHeader.toString() + "' cannot be written." +
                                    (strReason.empty() ? "" : "\n" + strReason),
                                true);
        }
        else
        {
            // What the header cannot give as the description lays it out.
            tessil::strings::trim(strWarnings);
            SetMessageToConsole("Header file '" + strHeader.toString() + "' was successfully written." +
                                    (strWarnings.empty() ? "" : "\n" + strWarnings),
                                false);
            if (bUnsaved)
            {
                SetFileWarningToConsole("The header '" + strHeader.toString() +
                                            "' was made from the file as saved: it does not hold the changes "
                                            "that are not saved yet.",
                                        strDescription);
            }
        }
    });
}
