#ifndef VORLAN_DETAILED_TARGET_DELEGATE_H
#define VORLAN_DETAILED_TARGET_DELEGATE_H

#include <QComboBox>
#include <QItemDelegate>
#include <QPointer>

class cApplication;
class cDetailedTargetModel;

/// The in-place editors of the assignment table: a number field for the
/// constant and choice lists for source, transformation and function, each
/// offered only where the row's other cells allow it. A choice is written
/// to the table at once.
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

public slots:
    void OnEdit(int nIndex);

private:
    /// The entries of the cell's choice list; none when the cell offers no
    /// editor. The constant cell answers with bLineEdit set.
    bool EditorEntries(const QModelIndex& oIndex, QStringList& lstEntries, bool& bLineEdit) const;
    QComboBox* CreateCombo(QWidget* pParent, const QStringList& lstEntries) const;

    cApplication* m_pApplication;
    cDetailedTargetModel* m_pModel;
    /// The last combo box handed out; only OnEdit reads it while it is open.
    mutable QPointer<QComboBox> m_pCurrentCombo;
};

#endif // VORLAN_DETAILED_TARGET_DELEGATE_H
