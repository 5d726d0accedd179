#ifndef VORLAN_TRIGGER_DIALOG_H
#define VORLAN_TRIGGER_DIALOG_H

#include <QDialog>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace ddl {
namespace mapping {
class MapTriggerBase;
} // namespace mapping
} // namespace ddl

class QCheckBox;
class Ui_SelectTriggerDialog;
class cApplication;
class cTargetTriggerItem;
class cTriggerModel;

/// How the trigger dialogs run a nested dialog and ask a question. Unset
/// parts show the real Qt dialogs; the main window routes both to the
/// program's prompt interface, tests answer from a script.
struct cTriggerPrompt {
    /// Runs the dialog modally; QDialog::Accepted or QDialog::Rejected.
    std::function<int(QDialog* pDialog)> fnExec;
    /// A question box with the given buttons; the button chosen.
    std::function<QMessageBox::StandardButton(QWidget* pParent,
                                              const QString& strTitle,
                                              const QString& strText,
                                              QMessageBox::StandardButtons oButtons)>
        fnQuestion;

    int Exec(QDialog* pDialog) const;
    QMessageBox::StandardButton Question(QWidget* pParent,
                                         const QString& strTitle,
                                         const QString& strText,
                                         QMessageBox::StandardButtons oButtons) const;
};

/// "Triggers Overview": the distinct triggers of the mapping, with Add,
/// Remove and Edit. In selection mode (opened for one target by the target
/// tree's trigger cell) each row has a check box, the target's triggers
/// start checked, and OK hands the checked descriptions back.
class cDialogTrigger : public QDialog {
    Q_OBJECT

public:
    /// Selection mode for the target of the trigger item, overview mode
    /// without one. Changes are reported to the application object.
    cDialogTrigger(cApplication* pApplication, QWidget* pParent, cTargetTriggerItem* pTarget);
    /// Over the given model; in selection mode the target's trigger objects
    /// start checked. triggerChanged is left for the caller to connect.
    cDialogTrigger(cTriggerModel* pModel,
                   QWidget* pParent,
                   bool bSelectionMode,
                   const std::vector<ddl::mapping::MapTriggerBase*>& lstTargetTriggers = {});
    ~cDialogTrigger() override;

    /// The checked descriptions in row order; empty unless the selection
    /// was confirmed.
    QStringList GetSelectedTriggers() const;
    void SetPrompt(const cTriggerPrompt& oPrompt);

signals:
    void triggerChanged();

public slots:
    void onAddClicked();
    void onRemoveClicked();
    void onCloseClicked();
    void onEditTrigger();
    void onClick();
    void onModelChanged();
    void onSelectionChanged(int nState);

private:
    void Setup(const std::vector<ddl::mapping::MapTriggerBase*>& lstTargetTriggers);
    void CheckTargetTriggers(const std::vector<ddl::mapping::MapTriggerBase*>& lstTargetTriggers);
    void RecordCheckStates();
    QString RowDescription(int nRow) const;

    cApplication* m_pApplication = nullptr;
    cTriggerModel* m_pTriggerModel = nullptr;
    bool m_bSelectionMode = false;
    std::unique_ptr<Ui_SelectTriggerDialog> m_pUi;
    /// One per row; the view may delete a box with its row.
    QList<QPointer<QCheckBox>> m_lstCheckBoxes;
    /// Checked state by description, kept across rebuilds of the rows.
    QMap<QString, bool> m_mapCheckStates;
    QStringList m_lstSelected;
    /// Only read while the dialog is built: the tree that holds the item is
    /// rebuilt by every change.
    cTargetTriggerItem* m_pTarget = nullptr;
    cTriggerPrompt m_oPrompt;
};

#endif // VORLAN_TRIGGER_DIALOG_H
