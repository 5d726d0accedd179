#ifndef VORLAN_TRIGGER_DIALOG_H
#define VORLAN_TRIGGER_DIALOG_H

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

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
class cDialogModifyTrigger;
class cPrompt;
class cTargetTriggerItem;
class cTriggerModel;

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
    /// Where the nested modify dialogs run and the question is asked; not
    /// owned. The default shows the real dialogs.
    void SetPrompt(cPrompt* pPrompt);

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
    /// Edit while exactly one entry is selected, Remove while any is.
    void UpdateButtons();
    QString RowDescription(int nRow) const;
    /// OK of the modify dialog: false, after a box that says why, when the
    /// entries are refused; the mapping stays as it was.
    bool TakeNewTrigger(cDialogModifyTrigger& oModify);
    bool TakeEditedTrigger(cDialogModifyTrigger& oModify, const QString& strDescription);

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
    cPrompt* m_pPrompt = nullptr;
};

#endif // VORLAN_TRIGGER_DIALOG_H
