#ifndef VORLAN_SIGNAL_TREE_DELEGATE_H
#define VORLAN_SIGNAL_TREE_DELEGATE_H

#include <QItemDelegate>

class cApplication;
class cPrompt;
class cTargetTriggerItem;

/// The in-place editor of the source and target trees: a line edit for a
/// signal's name, a choice of struct types for its type, and for a target's
/// trigger cell the trigger dialog in its selection mode, whose confirmed
/// choice replaces the target's triggers.
///
/// A name the mapping refuses keeps its editor open with the text, to be
/// corrected or cancelled with Escape; the application says why.
class cSignalDelegate : public QItemDelegate {
    Q_OBJECT

public:
    cSignalDelegate(cApplication* pApplication, QObject* pParent);

    /// Column 0: a line edit; column 1: a combo box of the struct type
    /// names; column 2: none, the trigger selection runs inside this call.
    QWidget* createEditor(QWidget* pParent,
                          const QStyleOptionViewItem& oOption,
                          const QModelIndex& oIndex) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& oIndex) const override;
    void setModelData(QWidget* pEditor,
                      QAbstractItemModel* pModel,
                      const QModelIndex& oIndex) const override;
    void updateEditorGeometry(QWidget* pEditor,
                              const QStyleOptionViewItem& oOption,
                              const QModelIndex& oIndex) const override;

    /// Where the trigger dialog runs and asks; not owned. The default shows
    /// the real dialogs.
    void SetPrompt(cPrompt* pPrompt);

protected:
    /// Enter, Tab and leaving the name field commit it, or keep it open
    /// when the name is refused.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    cTargetTriggerItem* TriggerItemAt(const QModelIndex& oIndex) const;
    void SelectTriggers(QWidget* pParent, cTargetTriggerItem* pItem) const;

    cApplication* m_pApplication;
    cPrompt* m_pPrompt;
    /// The name field's last commit was refused: the signal kept its name.
    mutable bool m_bRefused = false;
};

#endif // VORLAN_SIGNAL_TREE_DELEGATE_H
