#include "quessa_attribute_delegate.h"

#include "quessa_attr_table_model.h"
#include "quessa_attribute.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QValidator>

#include <limits>

namespace {

bool IsLineEditType(int nType)
{
    return nType == cQuessaAttribute::AttributeText || nType == cQuessaAttribute::AttributeInteger
           || nType == cQuessaAttribute::AttributeFloat;
}

bool IsComboBoxType(int nType)
{
    return nType == cQuessaAttribute::AttributeBool || nType == cQuessaAttribute::AttributeList;
}

/// What one row takes, told while the user types: Acceptable for a text the
/// row takes, Intermediate for any other, which may still be unfinished and
/// which a commit refuses aloud. It never calls a text Invalid, so no
/// keystroke is dropped, and never rewrites it (no fixup, also when the line
/// edit loses the focus): the cell shows exactly what the user typed.
class cRowValidator : public QValidator {
public:
    cRowValidator(const cQuessaAttribute& oRow, QObject* pParent) : QValidator(pParent), m_pRow(&oRow) {}

    State validate(QString& strText, int&) const override
    {
        return m_pRow.isNull() || m_pRow->Takes(strText) ? Acceptable : Intermediate;
    }

    void fixup(QString&) const override {}

    /// The console line that refuses the text; empty when the row takes it.
    QString RefusalOf(const QString& strText) const
    {
        return m_pRow.isNull() ? QString() : m_pRow->RefusalOf(strText);
    }

private:
    // The row belongs to the table model, which may go before the editor.
    QPointer<const cQuessaAttribute> m_pRow;
};

/// A line edit cuts what it is given to 32767 characters unless told
/// otherwise; a description may be longer, and confirming it unchanged must
/// not cut it. Set before the text is.
void TakeAnyLength(QLineEdit* pLineEdit)
{
    pLineEdit->setMaxLength(std::numeric_limits<int>::max());
}

/// The line edit in which the user types into the editor, or null.
QLineEdit* LineEditOf(QWidget* pEditor)
{
    if (auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor)) {
        return pLineEdit;
    }
    auto* pComboBox = qobject_cast<QComboBox*>(pEditor);
    return pComboBox != nullptr ? pComboBox->lineEdit() : nullptr;
}

const cRowValidator* RowValidatorOf(QWidget* pEditor)
{
    const QLineEdit* pLineEdit = LineEditOf(pEditor);
    return pLineEdit != nullptr ? dynamic_cast<const cRowValidator*>(pLineEdit->validator()) : nullptr;
}

/// The text the editor commits; false when it commits none: a list that
/// does not offer the row's value opens with no entry, and left without a
/// choice the row keeps what it holds.
bool CommitTextOf(QWidget* pEditor, QString& strText)
{
    if (auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor)) {
        strText = pLineEdit->text();
        return true;
    }
    if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor)) {
        strText = pComboBox->currentText();
        return pComboBox->isEditable() || pComboBox->currentIndex() >= 0;
    }
    return false;
}

/// The focus went to another widget of the editor's window: the user left
/// the cell. Focus that moves inside the editor, to a popup or to another
/// window (a dialog, another program) does not leave it.
bool IsLeaving(QWidget* pEditor)
{
    QWidget* pFocus = QApplication::focusWidget();
    if (pFocus == nullptr || pFocus->window() != pEditor->window() || QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    return pFocus != pEditor && !pEditor->isAncestorOf(pFocus);
}

} // namespace

cQuessaAttributeDelegate::cQuessaAttributeDelegate(cQuessaAttrTableModel* pModel, QObject* pParent)
    : QItemDelegate(pParent), m_pModel(pModel)
{
}

QWidget* cQuessaAttributeDelegate::createEditor(QWidget* pParent,
                                                const QStyleOptionViewItem&,
                                                const QModelIndex& oIndex) const
{
    const cQuessaAttribute* pAttribute = m_pModel != nullptr ? m_pModel->GetAttribute(oIndex) : nullptr;
    if (pAttribute == nullptr) {
        return nullptr;
    }
    WatchClicks(pParent);
    switch (pAttribute->GetType()) {
    case cQuessaAttribute::AttributeText:
    case cQuessaAttribute::AttributeInteger:
    case cQuessaAttribute::AttributeFloat: {
        auto* pLineEdit = new QLineEdit(pParent);
        TakeAnyLength(pLineEdit);
        pLineEdit->setValidator(new cRowValidator(*pAttribute, pParent));
        return pLineEdit;
    }
    case cQuessaAttribute::AttributeBool: {
        auto* pComboBox = new QComboBox(pParent);
        pComboBox->clear();
        pComboBox->addItem(QStringLiteral("true"));
        pComboBox->addItem(QStringLiteral("false"));
        m_pCurrentComboBox = pComboBox;
        return pComboBox;
    }
    case cQuessaAttribute::AttributeList: {
        auto* pComboBox = new QComboBox(pParent);
        pComboBox->clear();
        if (!pAttribute->IsMandatory()) {
            pComboBox->addItem(QString());
        }
        pComboBox->addItems(pAttribute->GetListValues());
        if (pAttribute->IsTypedChoice()) {
            pComboBox->setEditable(true);
            TakeAnyLength(pComboBox->lineEdit());
            pComboBox->setInsertPolicy(QComboBox::NoInsert);
            // Names differ by case; completing "Park" to "park" would change what was typed.
            pComboBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
            pComboBox->setValidator(new cRowValidator(*pAttribute, pParent));
        }
        m_pCurrentComboBox = pComboBox;
        return pComboBox;
    }
    default:
        return nullptr;
    }
}

void cQuessaAttributeDelegate::setEditorData(QWidget* pEditor, const QModelIndex& oIndex) const
{
    const cQuessaAttribute* pAttribute = m_pModel != nullptr ? m_pModel->GetAttribute(oIndex) : nullptr;
    if (pAttribute == nullptr || pEditor == nullptr) {
        return;
    }
    const QString strText = oIndex.model()->data(oIndex, Qt::EditRole).toString();
    if (IsLineEditType(pAttribute->GetType())) {
        if (auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor)) {
            pLineEdit->setText(strText);
        }
    } else if (IsComboBoxType(pAttribute->GetType())) {
        if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor)) {
            pComboBox->show();
            pComboBox->setCurrentIndex(pComboBox->findText(strText));
            if (pComboBox->isEditable()) {
                pComboBox->setEditText(strText);
            }
        }
    }
}

void cQuessaAttributeDelegate::setModelData(QWidget* pEditor,
                                            QAbstractItemModel* pModel,
                                            const QModelIndex& oIndex) const
{
    const cQuessaAttribute* pAttribute = m_pModel != nullptr ? m_pModel->GetAttribute(oIndex) : nullptr;
    if (pAttribute == nullptr || pModel == nullptr) {
        return;
    }
    if (!Accepts(pEditor)) {
        ReportRefused(pEditor);
        return;
    }
    QString strText;
    if ((IsLineEditType(pAttribute->GetType()) || IsComboBoxType(pAttribute->GetType()))
        && !CommitTextOf(pEditor, strText)) {
        return;
    }
    // The text the row shows again is no edit: it must not mark the file.
    if (strText == pAttribute->GetValue(0).toString()) {
        return;
    }
    pModel->setData(oIndex, QVariant(strText), Qt::EditRole);
    if (m_pModel->IsWriteRefused()) {
        // The item has said why and shows the row's value again; the editor
        // keeps the text for the user to correct or to drop with Escape.
        m_bWriteRefused = true;
        m_pRefusedEditor = pEditor;
        m_strRefusedText = strText;
        if (m_bHoldClose) {
            const_cast<cQuessaAttributeDelegate*>(this)->blockSignals(true);
        }
    }
}

void cQuessaAttributeDelegate::updateEditorGeometry(QWidget* pEditor,
                                                    const QStyleOptionViewItem& oOption,
                                                    const QModelIndex&) const
{
    if (pEditor != nullptr) {
        pEditor->setGeometry(oOption.rect);
    }
}

void cQuessaAttributeDelegate::OnEdit(int)
{
    if (m_pCurrentComboBox.isNull()) {
        return;
    }
    QComboBox* pComboBox = m_pCurrentComboBox.data();
    if (!Accepts(pComboBox)) {
        ReportRefused(pComboBox);
        return;
    }
    if (Commit(pComboBox)) {
        emit closeEditor(pComboBox, QAbstractItemDelegate::NoHint);
    }
}

bool cQuessaAttributeDelegate::CommitOpenEditor(QAbstractItemView* pView)
{
    QWidget* pEditor = OpenEditor(pView);
    if (pEditor == nullptr) {
        return true;
    }
    if (!Accepts(pEditor)) {
        // The text stays in its cell for the user to correct or to drop
        // with Escape.
        ReportRefused(pEditor);
        pEditor->setFocus();
        return false;
    }
    if (!Commit(pEditor)) {
        pEditor->setFocus();
        return false;
    }
    emit closeEditor(pEditor, QAbstractItemDelegate::NoHint);
    return true;
}

QWidget* cQuessaAttributeDelegate::OpenEditor(const QAbstractItemView* pView)
{
    const QAbstractItemModel* pModel = pView != nullptr ? pView->model() : nullptr;
    if (pModel == nullptr) {
        return nullptr;
    }
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        if (QWidget* pEditor = pView->indexWidget(pModel->index(nRow, 0))) {
            return pEditor;
        }
    }
    return nullptr;
}

bool cQuessaAttributeDelegate::KeepRefusedEdit(const QAbstractItemView* pView)
{
    QWidget* pEditor = OpenEditor(pView);
    if (pEditor == nullptr) {
        return false;
    }
    const auto* pDelegate = qobject_cast<const cQuessaAttributeDelegate*>(pView->itemDelegate());
    if (Accepts(pEditor) && (pDelegate == nullptr || !pDelegate->HoldsRefusedWrite(pEditor))) {
        return false;
    }
    pEditor->setFocus();
    return true;
}

void cQuessaAttributeDelegate::WatchClicks(QWidget* pViewport) const
{
    auto* pView = pViewport != nullptr ? qobject_cast<QAbstractItemView*>(pViewport->parentWidget()) : nullptr;
    if (pView == nullptr || pView->viewport() != pViewport) {
        return;
    }
    QList<QWidget*> lstWidgets{pViewport};
    if (auto* pTable = qobject_cast<QTableView*>(pView)) {
        lstWidgets << pTable->horizontalHeader()->viewport() << pTable->verticalHeader()->viewport();
    }
    for (QWidget* pWidget : lstWidgets) {
        if (!m_lstWatched.contains(pWidget)) {
            m_lstWatched.append(pWidget);
            pWidget->installEventFilter(const_cast<cQuessaAttributeDelegate*>(this));
        }
    }
}

bool cQuessaAttributeDelegate::eventFilter(QObject* pObject, QEvent* pEvent)
{
    auto* pWatched = qobject_cast<QWidget*>(pObject);
    if (pWatched != nullptr && m_lstWatched.contains(pWatched)) {
        // A click into another cell or a header ends the edit whatever its
        // commit says: while the text is refused the click is not taken.
        const QEvent::Type eType = pEvent->type();
        if (eType != QEvent::MouseButtonPress && eType != QEvent::MouseButtonDblClick) {
            return false;
        }
        // The view of a viewport is its parent; a header stands between.
        QWidget* pView = pWatched->parentWidget();
        if (qobject_cast<QHeaderView*>(pView) != nullptr) {
            pView = pView->parentWidget();
        }
        return KeepRefusedEdit(qobject_cast<QAbstractItemView*>(pView));
    }
    auto* pEditor = qobject_cast<QWidget*>(pObject);
    if (pEditor == nullptr) {
        return QItemDelegate::eventFilter(pObject, pEvent);
    }
    if (pEvent->type() == QEvent::KeyPress) {
        QAbstractItemDelegate::EndEditHint eHint = QAbstractItemDelegate::NoHint;
        switch (static_cast<QKeyEvent*>(pEvent)->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
            eHint = QAbstractItemDelegate::SubmitModelCache;
            break;
        case Qt::Key_Tab:
            eHint = QAbstractItemDelegate::EditNextItem;
            break;
        case Qt::Key_Backtab:
            eHint = QAbstractItemDelegate::EditPreviousItem;
            break;
        default:
            return QItemDelegate::eventFilter(pObject, pEvent);
        }
        if (!Accepts(pEditor)) {
            // Nothing is committed: say why, and let the user go on.
            ReportRefused(pEditor);
            return true;
        }
        // Committed here, not by the item delegate's own filter, which
        // would close the editor also when the description refuses the text.
        if (Commit(pEditor)) {
            emit closeEditor(pEditor, eHint);
        }
        return true;
    }
    if (pEvent->type() == QEvent::FocusOut) {
        if (!Accepts(pEditor)) {
            // Leaving the cell commits nothing and closes nothing: the
            // editor keeps the text (and gets its own focus-out, which
            // changes no text), and the console says why.
            if (IsLeaving(pEditor)) {
                ReportRefused(pEditor);
            }
            return false;
        }
        // The item delegate's own filter commits and closes the editor when
        // the focus leaves it; a write the description refuses keeps it open.
        m_bWriteRefused = false;
        m_bHoldClose = true;
        const bool bFiltered = QItemDelegate::eventFilter(pObject, pEvent);
        m_bHoldClose = false;
        if (m_bWriteRefused) {
            blockSignals(false);
            // The filter hands the focus to the view when the window goes
            // inactive; the open editor keeps it.
            if (static_cast<QFocusEvent*>(pEvent)->reason() == Qt::ActiveWindowFocusReason) {
                pEditor->setFocus();
            }
        }
        return bFiltered;
    }
    return QItemDelegate::eventFilter(pObject, pEvent);
}

bool cQuessaAttributeDelegate::Commit(QWidget* pEditor)
{
    m_bWriteRefused = false;
    emit commitData(pEditor);
    return !m_bWriteRefused;
}

bool cQuessaAttributeDelegate::HoldsRefusedWrite(QWidget* pEditor) const
{
    QString strText;
    return pEditor != nullptr && pEditor == m_pRefusedEditor && CommitTextOf(pEditor, strText)
           && strText == m_strRefusedText;
}

bool cQuessaAttributeDelegate::Accepts(QWidget* pEditor)
{
    const cRowValidator* pValidator = RowValidatorOf(pEditor);
    if (pValidator == nullptr) {
        return true;
    }
    return pValidator->RefusalOf(LineEditOf(pEditor)->text()).isEmpty();
}

void cQuessaAttributeDelegate::ReportRefused(QWidget* pEditor) const
{
    const cRowValidator* pValidator = RowValidatorOf(pEditor);
    if (pValidator != nullptr && m_pModel != nullptr) {
        const QString strRefusal = pValidator->RefusalOf(LineEditOf(pEditor)->text());
        if (!strRefusal.isEmpty()) {
            m_pModel->RefuseValue(strRefusal);
        }
    }
}
