#ifndef VORLAN_DDL_FILES_DIALOG_H
#define VORLAN_DDL_FILES_DIALOG_H

#include "ui_ddl_files_dialog.h"

#include <QDialog>
#include <QStringList>

class cDDLModel;
class cPrompt;

/// The non-modal window listing the loaded description files: Add merges
/// chosen files through the list model, Remove takes the current one out,
/// and a failed import is shown in a message box that does not block.
class cDialogDDL : public QDialog {
    Q_OBJECT

public:
    cDialogDDL(cDDLModel* pModel, QWidget* pParent);

    /// Where the file dialog is asked; the default shows it.
    void SetPrompt(cPrompt* pPrompt);

    const Ui_SelectDDLDialog& Form() const { return m_oUi; }

private slots:
    void onAddClicked();
    void onRemoveClicked();
    void onCloseClicked();
    void onDdlimportfailed(const QStringList& error);

private:
    Ui_SelectDDLDialog m_oUi;
    cDDLModel* m_pModel;
    cPrompt* m_pPrompt;
};

#endif // VORLAN_DDL_FILES_DIALOG_H
