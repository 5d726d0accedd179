#ifndef VORLAN_TRIGGER_MODIFY_DIALOG_H
#define VORLAN_TRIGGER_MODIFY_DIALOG_H

#include <ddl/mapping/map_configuration.h>

#include "dialog_take.h"

#include <tessil/result/result.h>

#include <QDialog>
#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class Ui_ModifyTriggerDialog;
class cTrigger;
class cTriggerModel;

/// "Modify Trigger": the kind of a trigger and, on a page per kind, its
/// period and unit, its signal, or its signal, element, comparator and
/// value. Opened for a new trigger (kind free) or for an existing entry
/// (kind fixed).
class cDialogModifyTrigger : public cTakingDialog {
    Q_OBJECT

public:
    /// The description names the entry to edit; an empty text, or one that
    /// names no entry, defines a new trigger.
    cDialogModifyTrigger(const QString& strDescription, cTriggerModel* pModel, QWidget* pParent);
    ~cDialogModifyTrigger() override;

    /// Writes the values into the entry, by the entry's own kind; the
    /// entry's setter's result. A null entry is success; a number field
    /// that holds no number changes nothing and fails.
    tessil::result::Result Apply(cTrigger* pTrigger);
    /// Apply to the edited entry.
    tessil::result::Result Apply();
    /// Whether Apply would be taken: every number field holds a number in
    /// its locale and the document accepts the values for a trigger of the
    /// entry's kind (or the chosen kind for a new one); a trigger that fails
    /// only its type check is taken. Otherwise the reasons, the document's
    /// own texts where it refused, and nothing has changed.
    bool Check(QStringList& lstReasons);
    /// Whether Apply would change the edited entry: the values make another
    /// description than the entry's (descriptions tell triggers apart by
    /// everything the file holds of them). True for a new trigger and for a
    /// number field that holds no number.
    bool Changes();
    /// "Periodic", "Signal" or "Data".
    QString GetType() const;
    /// The edited entry's current description; empty for a new trigger.
    QString GetDescription() const;
    /// The edited entry, null for a new trigger.
    cTrigger* GetTrigger() const;

public slots:
    void onTypeChanged(int nIndex);
    void onDataSignalChanged(int nIndex);

private:
    void ShowEntry();
    void ShowSignalEntry();
    void ShowDataEntry();
    /// Makes the text current, adding it with the red marker when the combo
    /// box does not hold it.
    void ChooseOrMark(QComboBox* pCombo, const QString& strText);

    std::unique_ptr<Ui_ModifyTriggerDialog> m_pUi;
    cTriggerModel* m_pModel = nullptr;
    cTrigger* m_pTrigger = nullptr;
    ddl::mapping::MapConfiguration::SourceList m_lstSources;
    /// Source name to its 1-based position in the two signal combo boxes.
    QMap<QString, int> m_mapSignalPositions;
    /// Marks names that are not among the choices.
    QIcon m_oMissingMarker;
};

#endif // VORLAN_TRIGGER_MODIFY_DIALOG_H
