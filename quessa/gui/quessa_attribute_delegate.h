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
/// No editor drops or changes a keystroke: the cell shows what was typed.
/// A text the row does not take (cQuessaAttribute::Takes) is never
/// committed: whenever it would end the edit (Enter, Tab, leaving the cell,
/// a command that commits first), the table's valueRefused says why, and
/// the editor stays open with the text, for the user to correct it or to
/// drop it with Escape. A text the row takes but the description refuses
/// when the item writes it (a name that is taken) is committed, said by the
/// item, and keeps its editor open in the same way.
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

    /// Ends an edit in progress in the view as leaving its cell would:
    /// commits the editor's text and closes the editor; true, also when no
    /// editor is open. A text the row does not take is not committed, and
    /// one the description refuses is not kept: the refusal is said, the
    /// editor stays open with the text and gets the focus, and the result
    /// is false.
    bool CommitOpenEditor(QAbstractItemView* pView);
    /// The editor open in the view, or null.
    static QWidget* OpenEditor(const QAbstractItemView* pView);
    /// True when the view's open editor holds a text its row does not take,
    /// or the text whose commit the description has just refused; that
    /// editor then gets the focus back. A click that would end the edit
    /// without a commit (another cell, another node's table) is dropped
    /// while this holds, so the text stays for the user to correct.
    static bool KeepRefusedEdit(const QAbstractItemView* pView);

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

public slots:
    /// Commits and closes the combo box created last (nothing when it is gone).
    void OnEdit(int nIndex);

private:
    /// True when the row takes the editor's text.
    static bool Accepts(QWidget* pEditor);
    /// Commits the editor's text (the view calls setModelData); false when
    /// the description refused it. The editor is not closed here.
    bool Commit(QWidget* pEditor);
    /// True when the editor holds the text whose write was refused last.
    bool HoldsRefusedWrite(QWidget* pEditor) const;
    /// Watches the clicks into the view of an editor's parent widget.
    void WatchClicks(QWidget* pViewport) const;
    /// Writes why the editor's text cannot be committed.
    void ReportRefused(QWidget* pEditor) const;

    cQuessaAttrTableModel* m_pModel;
    // Editors belong to the view, which deletes them when editing ends.
    mutable QPointer<QComboBox> m_pCurrentComboBox;
    // The widgets of the view whose clicks end an edit: its viewport, in
    // which it puts the editors, and its headers'.
    mutable QList<QPointer<QWidget>> m_lstWatched;
    // Whether the description refused the write of the last commit, and the
    // editor and text of the last refused write.
    mutable bool m_bWriteRefused = false;
    mutable QPointer<QWidget> m_pRefusedEditor;
    mutable QString m_strRefusedText;
    // While the item delegate's own filter ends an edit on a focus-out: a
    // refused write stops the close that it sends after the commit.
    bool m_bHoldClose = false;
};

#endif // QUESSA_GUI_QUESSA_ATTRIBUTE_DELEGATE_H
