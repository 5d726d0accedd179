#ifndef VORLAN_TRANSFORMATION_DIALOG_H
#define VORLAN_TRANSFORMATION_DIALOG_H

#include "ui_transformation_dialog.h"

#include <QDialog>
#include <QModelIndex>
#include <QStringList>

class cApplication;
class cDialogModifyTransformation;
class cPrompt;

/// The non-modal list of the mapping's transformations with Add, Remove
/// and OK; a double click edits a transformation. Every change is announced
/// with transformationChanged, which refreshes the application's models.
class cDialogTransformation : public QDialog {
    Q_OBJECT

public:
    cDialogTransformation(cApplication* pApplication, QWidget* pParent);

    /// Where the modify dialogs are run; the default shows them.
    void SetPrompt(cPrompt* pPrompt);

    const Ui_SelectTransformationDialog& Form() const { return m_oUi; }

signals:
    void transformationChanged();

private slots:
    void onAddClicked();
    void onRemoveClicked();
    void onCloseClicked();
    void OnDoubleClick(const QModelIndex& oIndex);

private:
    /// OK of the modify dialog: false, after a box that says why, when the
    /// entries are refused; the mapping stays as it was.
    bool TakeNewTransformation(cDialogModifyTransformation& oDialog);
    bool TakeModifiedTransformation(cDialogModifyTransformation& oDialog);
    /// Says at once why the document refused, with its own messages: those
    /// lstAfter holds beyond lstBefore (the list before the refused call).
    void Refuse(QWidget* pParent,
                const QString& strTitle,
                const QStringList& lstBefore,
                const QStringList& lstAfter);

    Ui_SelectTransformationDialog m_oUi;
    cApplication* m_pApplication;
    cPrompt* m_pPrompt;
};

#endif // VORLAN_TRANSFORMATION_DIALOG_H
