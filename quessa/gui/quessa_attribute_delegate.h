#ifndef QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H
#define QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H

#include <QItemDelegate>
#include <QPointer>

class QAbstractItemView;
class QComboBox;
class cQuessaAttrTableModel;

/// The item delegate of the attribute view: one editor per row, chosen by the
/// row's attribute type. Floating-point rows read numbers with a point as
/// decimal separator whatever the system locale.
///
/// Number rows and typed choices check the text while it is typed: keys
/// that cannot lead to a value the row takes are refused, and a text the
/// row cannot take is never committed. Whenever such a text would end the
/// edit (Enter, Tab, leaving the cell, a commit), the table's valueRefused
/// says so; Enter and Tab then leave the editor open.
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
    /// Commits the editor's text when it differs from what the row shows.
    /// A list left with no entry (its row holds a value the list does not
    /// offer) commits nothing.
    void setModelData(QWidget* pEditor, QAbstractItemModel* pModel, const QModelIndex& oIndex) const override;
    void updateEditorGeometry(QWidget* pEditor,
                              const QStyleOptionViewItem& oOption,
                              const QModelIndex& oIndex) const override;

    /// Ends an edit in progress in the view exactly as leaving its cell
    /// would: commits the editor's text (or says why it cannot) and closes
    /// the editor. Nothing when no editor is open.
    void CommitOpenEditor(QAbstractItemView* pView);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

public slots:
    /// Commits and closes the combo box created last (nothing when it is gone).
    void OnEdit(int nIndex);

private:
    /// True when the editor's text may be committed.
    bool Accepts(QWidget* pEditor) const;
    /// Writes why the editor's text cannot be committed.
    void ReportRefused(QWidget* pEditor) const;

    cQuessaAttrTableModel* m_pModel;
    // Editors belong to the view, which deletes them when editing ends.
    mutable QPointer<QComboBox> m_pCurrentComboBox;
};

#endif // QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H
