#ifndef VORLAN_DETAILED_TARGET_DELEGATE_H
#define VORLAN_DETAILED_TARGET_DELEGATE_H

#include <QComboBox>
#include <QItemDelegate>
#include <QPointer>

class cApplication;
class cDetailedTargetModel;
class cPrompt;
class QLineEdit;

/// The in-place editors of the assignment table: a number field for the
/// constant and choice lists for source, transformation and function, each
/// offered only where the row's other cells allow it. A choice is written
/// to the table at once.
///
/// The constant field refuses a text that is no number, the empty text
/// included, with a box that names the field and the text; its editor then
/// stays open with the text, to be corrected or cancelled with Escape.
class cDetailedTargetDelegate : public QItemDelegate {
    Q_OBJECT

public:
    cDetailedTargetDelegate(cApplication* pApplication, cDetailedTargetModel* pModel, QObject* pParent);

    QWidget* createEditor(QWidget* pParent,
                          const QStyleOptionViewItem& oOption,
                          const QModelIndex& oIndex) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& oIndex) const override;
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& oIndex) const override;
    void updateEditorGeometry(QWidget* pEditor,
                              const QStyleOptionViewItem& oOption,
                              const QModelIndex& oIndex) const override;

    /// Where a refused constant is reported; not owned. The default shows
    /// the real box.
    void SetPrompt(cPrompt* pPrompt);

protected:
    /// Enter, Tab and leaving the constant field commit it, or keep it open
    /// when its text is refused.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

public slots:
    void OnEdit(int nIndex);

private:
    /// The entries of the cell's choice list; none when the cell offers no
    /// editor. The constant cell answers with bLineEdit set.
    bool EditorEntries(const QModelIndex& oIndex, QStringList& lstEntries, bool& bLineEdit) const;
    QComboBox* CreateCombo(QWidget* pParent, const QStringList& lstEntries) const;
    /// Commits the constant field; false when the cell refused its text,
    /// after a box has said why if bAsk is set.
    bool CommitConstant(QLineEdit* pEdit, bool bAsk);

    cApplication* m_pApplication;
    cDetailedTargetModel* m_pModel;
    /// The last combo box handed out; only OnEdit reads it while it is open.
    mutable QPointer<QComboBox> m_pCurrentCombo;
    cPrompt* m_pPrompt;
    /// Why the constant field's last commit was refused; empty when its
    /// text was taken.
    mutable QString m_strRefusal;
};

#endif // VORLAN_DETAILED_TARGET_DELEGATE_H
