#ifndef VORLAN_MAIN_WINDOW_H
#define VORLAN_MAIN_WINDOW_H

#include "ui_main_window.h"

#include <QItemSelection>
#include <QMainWindow>
#include <QMessageBox>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <string>

class QAction;
class QMenu;
class QStandardItemModel;
class QTreeView;
class cApplication;
class cAssignmentWidget;
class cDialogDDL;
class cDialogTransformation;
class cDialogTrigger;
class cPrompt;
class cSignalDelegate;
class cTreeViewState;

/// The one main window of the mapping editor: the two signal trees with
/// search and filters, the assignment view, the file and mapping actions,
/// and the command line read at start-up. Every change of the mapping goes
/// through the application object; the window asks the user (through its
/// prompt), calls it and shows what it reports.
class cMainWindow : public QMainWindow {
    Q_OBJECT

public:
    cMainWindow();
    ~cMainWindow() override;

    /// Reads QCoreApplication::arguments(); see the overload.
    bool ParseArguments(bool& bHelp);
    /// False for an invalid command line; help sets bHelp and queues
    /// nothing. A valid line queues the loads of the named files, which run
    /// once the event loop runs: description files first, then the mapping.
    bool ParseArguments(const QStringList& lstArguments, bool& bHelp);
    bool ParseOptions(const QStringList& lstArguments,
                      QString& strMappingFile,
                      QStringList& lstDescriptionFiles,
                      bool& bCreateNew,
                      bool& bLastFilesToStdout,
                      bool& bHelp);
    std::string GetUsage() const;
    /// Empty unless "--lastfilestostdout" was given.
    std::string GetJsonResult() const;

    void ResetCurrentFile();
    void SetCurrentFile(const QString& strPath);
    void UpdateMappingStatus();
    void SearchTree(const QString& strText, QTreeView* pTree, QStandardItemModel* pModel);
    void FilterTree(int nFilter, QTreeView* pTree, QStandardItemModel* pModel);

    /// Every question, message and file dialog of the window and of the
    /// dialogs it owns goes through this prompt (not owned); null restores
    /// the real dialogs.
    void SetPrompt(cPrompt* pPrompt);

    // For the program's tests.
    const Ui_MainWindow& Form() const { return m_oUi; }
    cApplication* GetApplication() const { return m_pApplication; }
    cAssignmentWidget* GetAssignmentWidget() const { return m_pAssignmentWidget; }
    cDialogDDL* GetDDLDialog() const { return m_pDialogDDL; }
    cDialogTransformation* GetTransformationDialog() const { return m_pDialogTransformation; }
    cDialogTrigger* GetTriggerDialog() const { return m_pDialogTrigger; }
    QMenu* GetContextMenu() const { return m_pContextMenu; }
    /// The application's current file.
    const QString& GetCurrentFile() const;
    bool IsModified() const { return m_bModified; }

public slots:
    bool onAskForOverride();

protected:
    void closeEvent(QCloseEvent* pEvent) override;

private slots:
    void onPreloadDDLFile(QString strPath);
    void onLoadMapping(QString strPath, bool create_new);
    void onMappingChanged(QStringList lstErrors);
    void onModifiedChanged(bool bModified, bool bClear = false);
    void onMappingStatusClicked();
    void onNewClicked();
    void onOpenClicked();
    void onSaveClicked();
    void onExitClicked();
    void onSaveAsClicked();
    void onAutoConnectClicked();
    void onConnectClicked();
    void onDisconnectClicked();
    void onSearchSourceClicked();
    void onSearchTargetClicked();
    void onAnchorButtonClicked(bool bIsToogled);
    void onSourceSearchBarChanged(const QString& strSourceUserInput);
    void onSourceFilterChanged(int idx);
    void onTargetFilterChanged(int idx);
    void onExpandSourceSignals();
    void onExpandTargetSignals();
    void onCollapseSourceSignals();
    void onCollapseTargetSignals();
    void onAddSourceSignal();
    void onAddTargetSignal();
    void onRenameSourceSignal();
    void onRenameTargetSignal();
    /// The reason a signal was not added or kept its name, in a box.
    void onAddRefused(const QString& strReason);
    void onRenameRefused(const QString& strReason);
    /// The reason an assignment of the detail table was refused, in a box.
    void onAssignmentRefused(const QString& strReason);
    void onRemoveSourceSignal();
    void onRemoveTargetSignal();
    void onLoadDDLClicked();
    void onClearAssignmentsClicked();
    void onEditTriggerClicked();
    void onEditTransformationClicked();
    void onEditHeaderClicked();
    void onSourceContextMenuRequested(const QPoint& oPosition);
    void onTargetContextMenuRequested(const QPoint& oPosition);
    void onSourceSelectionChanged(const QItemSelection& selectedItems, const QItemSelection& deselectedItems);
    void onDetailedTargetSelected(const QString& strTargetElementPath);

private:
    void CreateContextActions();
    void ConnectSignals();
    /// Saves to the current file, asking for a name when there is none.
    /// True only when the mapping was written.
    bool SaveMapping();
    bool SaveMappingAs();
    /// True only when the mapping was written; only then is the file current.
    bool SaveMappingTo(const QString& strFile);
    /// Asks whether to save unsaved changes; true when the caller may go on
    /// (saved, or the user chose not to save).
    bool MaySkipUnsavedChanges(const QString& strTitle,
                               const QString& strText,
                               QMessageBox::StandardButtons oButtons);
    QString AskForMappingFileName();
    /// Save is enabled for unsaved changes and while a cell edit is in
    /// progress.
    void UpdateSaveAction();
    void AddSignal(bool bSource);
    /// Asks for the new name of the signal at the context position until
    /// the rename is taken or the question cancelled.
    void RenameSignal(QTreeView* pTree, QStandardItemModel* pModel);
    /// Renames the signal through its row; the document's reason when it
    /// kept the old name, else empty.
    QString RenameSignalTo(QStandardItemModel* pModel, const QString& strSignal, const QString& strName);
    void ShowContextMenu(QTreeView* pTree, const QPoint& oPosition, bool bSource);
    void ScrollTo(QTreeView* pTree, QStandardItemModel* pModel, const QString& strPath);

    Ui_MainWindow m_oUi;
    cApplication* m_pApplication = nullptr;
    cAssignmentWidget* m_pAssignmentWidget = nullptr;
    cDialogDDL* m_pDialogDDL = nullptr;
    cDialogTrigger* m_pDialogTrigger = nullptr;
    cDialogTransformation* m_pDialogTransformation = nullptr;
    cSignalDelegate* m_pSourceDelegate = nullptr;
    cSignalDelegate* m_pTargetDelegate = nullptr;
    cTreeViewState* m_pSourceState = nullptr;
    cTreeViewState* m_pTargetState = nullptr;
    QString m_strTitleBase;
    QStringList m_lstErrors;
    bool m_bModified = false;
    bool m_bLastFilesToStdout = false;
    QStringList m_lstDescriptionFiles;
    QMenu* m_pContextMenu = nullptr;
    QAction* m_pActionExpandSources = nullptr;
    QAction* m_pActionCollapseSources = nullptr;
    QAction* m_pActionAddSource = nullptr;
    QAction* m_pActionRenameSource = nullptr;
    QAction* m_pActionRemoveSource = nullptr;
    QAction* m_pActionExpandTargets = nullptr;
    QAction* m_pActionCollapseTargets = nullptr;
    QAction* m_pActionAddTarget = nullptr;
    QAction* m_pActionRenameTarget = nullptr;
    QAction* m_pActionRemoveTarget = nullptr;
    QPoint m_oContextPosition;
    cPrompt* m_pPrompt = nullptr;
    QMetaObject::Connection m_oFocusConnection;
};

#endif // VORLAN_MAIN_WINDOW_H
