#ifndef QUESSA_GUI_QUESSA_MAIN_WIDGET_H
#define QUESSA_GUI_QUESSA_MAIN_WIDGET_H

#include "ui_mainwindow.h"

#include <ddl/dd/problem.h>
#include <tessil/filesystem/path.h>
#include <tessil/result/result.h>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemDelegate;
class QCloseEvent;
class QItemSelection;
class cApplication;
class cQuessaFileTreeItem;
class cQuessaPrompt;
class cQuessaTreeItem;

namespace brantor {
class Settings;
}

/// The one window of quessa: the tree of open description files, the
/// attribute table of the selected entry, the console pane and every menu
/// command. Questions and file dialogs go through a cQuessaPrompt.
class cQuessaMainWidget : public QMainWindow
{
    Q_OBJECT

public:
    explicit cQuessaMainWidget(QWidget* pParent = nullptr);
    ~cQuessaMainWidget() override;

    /// Reads QCoreApplication::arguments() and loads (or creates) the files
    /// named there; false for an invalid command line.
    bool ParseCommandLine(bool& bHelp);
    /// As above with the given arguments (the first is the program path).
    bool ParseCommandLine(const QStringList& lstArguments, bool& bHelp);
    std::string GetUsage() const;
    /// Loads every file of m_lstFiles; with bCreate a missing file is created.
    void LoadFiles(bool bCreate);
    /// The last-files text for standard output, or empty.
    std::string GetLastFilesMessage() const;

    /// Replaces the dialogs, e.g. by a script in a test. Never null.
    void SetPrompt(std::unique_ptr<cQuessaPrompt> pPrompt);
    cApplication* GetApplication() const { return m_pApplication; }

private slots:
    void NewFile();
    void NewFileFromHeader();
    void Load();
    void SaveAll();
    void SaveSelectedFile();
    void SaveSelectedFileAs();
    void SaveSelectedFileAsHeader();
    uint8_t UnloadAll();
    void UnloadSelectedFile();
    void CheckAll();
    void CheckSelectedFile();
    void CheckAndCorrect();
    void SetBytePos();
    void SetModified(bool bModified);
    void Add();
    void Remove();
    tessil::result::Result OnClose();
    void OnClear();
    void SetMessageToConsole(const std::string& desc, bool bIsError);
    /// A line about the file, headed with its path (an empty path: with the
    /// selected file's, as SetMessageToConsole).
    void SetFileMessageToConsole(const std::string& desc, bool bIsError,
                                 const tessil::filesystem::Path& strFilePath);
    /// A warning about the file, headed with its path as SetFileMessageToConsole.
    void SetFileWarningToConsole(const std::string& desc, const tessil::filesystem::Path& strFilePath);
    void SetCurrentSelectedFile(const QItemSelection& selected, const QItemSelection& deselected);
    void SetErrorListToConsole(const tessil::filesystem::Path& strFilePath,
                               const std::vector<ddl::dd::Problem>& lstError);

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    /// Keeps a click into the tree from showing another node's table while
    /// a cell edit holds a text its row refuses.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    void UpdateWindowTitle(bool bModified);
    /// The modified mark of the selected file itself; false without one.
    bool IsSelectedFileModified() const;
    /// The title with the selected file's own modified mark.
    void ShowSelectedFileMark();
    /// How a command asks for the name of the file it writes: its save
    /// dialog, the extension a name typed without one gets, and its own
    /// refusal of a name (said by it; true when refused).
    struct FileNameRequest
    {
        QString strCaption;
        QString strStart;
        QString strFilter;
        const char* strExtension;
        std::function<bool(const tessil::filesystem::Path&)> fnRefuse;
    };
    /// The name chosen in the command's dialog, with the extension added
    /// when it has none. A folder is refused, then what the command itself
    /// refuses, before the file under a completed name is replaced only
    /// after the user agreed. Empty when the dialog was cancelled, a name
    /// was refused or the user did not want the file replaced.
    tessil::filesystem::Path AskFileName(const FileNameRequest& oRequest);
    /// The name of a new description file, as AskFileName.
    tessil::filesystem::Path AskSaveFileName();
    /// How New and Save As ask for a description file's name; strOwnFile is
    /// the document saved as, which may be chosen again.
    FileNameRequest SaveFileNameRequest(const tessil::filesystem::Path& strOwnFile);
    void ResetSelection();
    void SelectLastFile();
    bool UnloadFile(cQuessaFileTreeItem* pFileItem);
    bool SaveFile(cQuessaFileTreeItem* pFileItem);
    int AskQuestion(const std::string& strTitle, const std::string& strText);
    void ShowCritical(const std::string& strTitle, const std::string& strText);
    void ScrollConsoleToEnd();
    /// One console entry about the file: the separator, the path heading,
    /// the label ("Error: ", "Warning: ", "Info: ") and the text.
    void AppendConsoleEntry(const char* strLabel, const std::string& desc,
                            const tessil::filesystem::Path& strFilePath);
    /// Says what a save of the file leaves out, when it leaves out anything.
    void WarnOfContentLeftOut(const cQuessaFileTreeItem* pFileItem);
    /// The read-only question for the target. Another name the user wants
    /// is asked with pOtherName, the command's own request; without one
    /// the answer No ends the command. True means stop.
    bool HandleReadOnlyFile(tessil::filesystem::Path& strTarget, const FileNameRequest* pOtherName);
    /// Console lines go to the description being imported.
    bool RetrieveCompilerInfo(brantor::Settings& oSettings, const tessil::filesystem::Path& strDescription);

    /// The item of the first selected row, or null.
    cQuessaTreeItem* GetSelectedItem() const;
    cQuessaFileTreeItem* GetSelectedFileItem() const;
    /// The file items in tree order.
    std::vector<cQuessaFileTreeItem*> GetFileItems() const;
    void AppendToConsole(const QString& strText);
    /// Runs a command of the window; an exception that gets this far goes to
    /// the console instead of ending the program. False after an exception.
    template <typename Command>
    bool RunCommand(Command fnCommand);
    /// Runs a command that saves, opens, creates, closes or quits: what the
    /// user is typing into the attribute table is part of the document it
    /// acts on, so a cell edit in progress is committed first. When that
    /// commit is refused the command does not run at all (the refusal is
    /// said, the cell keeps the text). False when it did not run or ended in
    /// an exception.
    template <typename Command>
    bool RunFileCommand(Command fnCommand);
    void RemoveSelectionActions();
    /// Commits a cell edit in progress in the attribute table, as leaving
    /// the cell would. True when nothing was open or the text was committed;
    /// false when the row refused the text (said on the console; the editor
    /// stays open with it).
    bool CommitAttributeEdit();
    /// True while a cell editor of the attribute table is open.
    bool IsEditingAttribute() const;
    /// Save: enabled while the selected file is modified or a cell is being
    /// edited.
    void UpdateSaveAction();

    Ui_MainWindow m_oUi;
    tessil::filesystem::Path m_strCurrentFilePath;
    cApplication* m_pApplication;
    bool m_bLastFilesToStdout;
    QStringList m_lstFiles;

    std::unique_ptr<cQuessaPrompt> m_pPrompt;
    QPointer<QAbstractItemDelegate> m_pDelegate;
    /// Set once the unload pass of a close has run and the user did not
    /// cancel, so that the close event it causes does not ask again.
    bool m_bCloseConfirmed;
    QMetaObject::Connection m_oFocusConnection;
};

#endif // QUESSA_GUI_QUESSA_MAIN_WIDGET_H
