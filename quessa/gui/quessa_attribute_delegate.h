#ifndef QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H
#define QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H

#include <QItemDelegate>
#include <QPointer>

class QComboBox;
class cQuessaAttrTableModel;

/// The item delegate of the attribute view: one editor per row, chosen by the
/// row's attribute type. Floating-point rows read numbers with a point as
/// decimal separator whatever the system locale.
class cQuessaAttributeDelegate : public QItemDelegate {
    Q_OBJECT

public:
    /// The model is not owned; it must be the model of the indexes edited.
    explicit cQuessaAttributeDelegate(cQuessaAttrTableModel* pModel, QObject* pParent = nullptr);

    /// Null for a row without an editor (type 0 or unknown).
    QWidget* createEditor(QWidget* pParent,
                          const QStyleOptionViewItem& oOption,
                          const QModelIndex& oIndex) const override;
    void setEditorData(QWidget* pEditor, const QModelIndex& oIndex) const override;
    /// Commits the editor's text in every case, also when it did not change.
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& oIndex) const override;
    void updateEditorGeometry(QWidget* pEditor,
                              const QStyleOptionViewItem& oOption,
                              const QModelIndex& oIndex) const override;

public slots:
    /// Commits and closes the combo box created last (nothing when it is gone).
    void OnEdit(int nIndex);

private:
    cQuessaAttrTableModel* m_pModel;
    // Editors belong to the view, which deletes them when editing ends.
    mutable QPointer<QComboBox> m_pCurrentComboBox;
};

#endif // QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H
