#include "quessa_attribute_delegate.h"

#include "quessa_attr_table_model.h"
#include "quessa_attribute.h"

#include "quessa_number_text.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleValidator>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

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

/// What one row takes, checked while the user types. It never rewrites the
/// text (no fixup): what the user typed is what is committed.
class cRowValidator : public QValidator {
public:
    cRowValidator(const cQuessaAttribute& oRow, QObject* pParent)
        : QValidator(pParent),
          m_strRowName(oRow.GetName().toString()),
          m_strShown(oRow.GetValue(0).toString()),
          m_nType(oRow.GetType()),
          m_bMandatory(oRow.IsMandatory()),
          m_nMinimum(oRow.GetIntegerMinimum()),
          m_nMaximum(oRow.GetIntegerMaximum()),
          m_lstChoices(oRow.GetListValues())
    {
        m_oFloat.setLocale(NumberLocale());
    }

    State validate(QString& strText, int& nPos) const override
    {
        // The text the row holds may always stay: committing it changes nothing.
        if (strText == m_strShown || (strText.isEmpty() && !m_bMandatory)) {
            return Acceptable;
        }
        switch (m_nType) {
        case cQuessaAttribute::AttributeInteger:
            return CheckIntegerText(strText, m_nMinimum, m_nMaximum);
        case cQuessaAttribute::AttributeFloat:
            return m_oFloat.validate(strText, nPos);
        case cQuessaAttribute::AttributeList:
            if (m_lstChoices.contains(strText)) {
                return Acceptable;
            }
            for (const QString& strChoice : m_lstChoices) {
                if (strChoice.startsWith(strText)) {
                    return Intermediate;
                }
            }
            return Invalid;
        default:
            return Acceptable;
        }
    }

    void fixup(QString&) const override {}

    /// "Can not modify 'Maximum': '-' is not a whole number from 0 to 255".
    QString RefusalText(const QString& strText) const
    {
        QString strExpected;
        switch (m_nType) {
        case cQuessaAttribute::AttributeInteger:
            strExpected = QStringLiteral("a whole number from %1 to %2")
                              .arg(QString::number(static_cast<qlonglong>(m_nMinimum)),
                                   QString::number(static_cast<qulonglong>(m_nMaximum)));
            break;
        case cQuessaAttribute::AttributeFloat:
            strExpected = QStringLiteral("a number");
            break;
        default:
            strExpected = QStringLiteral("one of ") + m_lstChoices.join(QStringLiteral(", "));
            break;
        }
        return QStringLiteral("Can not modify '%1': '%2' is not %3").arg(m_strRowName, strText, strExpected);
    }

private:
    QString m_strRowName;
    QString m_strShown;
    int m_nType;
    bool m_bMandatory;
    qint64 m_nMinimum;
    quint64 m_nMaximum;
    QStringList m_lstChoices;
    QDoubleValidator m_oFloat;
};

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

/// The same test as the view's own: the focus went to a widget outside
/// the editor, so the view closes it.
bool IsLeaving(QWidget* pEditor)
{
    if (pEditor->isActiveWindow() && QApplication::focusWidget() == pEditor) {
        return false;
    }
    for (QWidget* pWidget = QApplication::focusWidget(); pWidget != nullptr; pWidget = pWidget->parentWidget()) {
        if (pWidget == pEditor) {
            return false;
        }
    }
    return true;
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
    switch (pAttribute->GetType()) {
    case cQuessaAttribute::AttributeText:
        return new QLineEdit(pParent);
    case cQuessaAttribute::AttributeInteger:
    case cQuessaAttribute::AttributeFloat: {
        auto* pLineEdit = new QLineEdit(pParent);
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
    if (IsLineEditType(pAttribute->GetType())) {
        if (auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor)) {
            strText = pLineEdit->text();
        }
    } else if (IsComboBoxType(pAttribute->GetType())) {
        if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor)) {
            // A list that does not offer the row's value opens with no
            // entry; left without a choice, the row keeps what it holds.
            if (!pComboBox->isEditable() && pComboBox->currentIndex() < 0) {
                return;
            }
            strText = pComboBox->currentText();
        }
    }
    // The text the row shows again is no edit: it must not mark the file.
    if (strText == pAttribute->GetValue(0).toString()) {
        return;
    }
    pModel->setData(oIndex, QVariant(strText), Qt::EditRole);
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
    emit commitData(pComboBox);
    emit closeEditor(pComboBox, QAbstractItemDelegate::NoHint);
}

void cQuessaAttributeDelegate::CommitOpenEditor(QAbstractItemView* pView)
{
    const QAbstractItemModel* pModel = pView != nullptr ? pView->model() : nullptr;
    if (pModel == nullptr) {
        return;
    }
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
        if (QWidget* pEditor = pView->indexWidget(pModel->index(nRow, 0))) {
            emit commitData(pEditor);
            emit closeEditor(pEditor, QAbstractItemDelegate::NoHint);
            return;
        }
    }
}

bool cQuessaAttributeDelegate::eventFilter(QObject* pObject, QEvent* pEvent)
{
    auto* pEditor = qobject_cast<QWidget*>(pObject);
    if (pEditor != nullptr && (pEvent->type() == QEvent::KeyPress || pEvent->type() == QEvent::FocusOut)
        && !Accepts(pEditor)) {
        if (pEvent->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(pEvent)->key()) {
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Nothing is committed: say why, and let the user go on.
                ReportRefused(pEditor);
                return true;
            default:
                break;
            }
        } else if (qobject_cast<QLineEdit*>(pEditor) != nullptr && IsLeaving(pEditor)) {
            // The view closes a line edit whose text it cannot take without
            // a commit; a combo box comes to setModelData, which says it.
            ReportRefused(pEditor);
        }
    }
    return QItemDelegate::eventFilter(pObject, pEvent);
}

bool cQuessaAttributeDelegate::Accepts(QWidget* pEditor) const
{
    const cRowValidator* pValidator = RowValidatorOf(pEditor);
    if (pValidator == nullptr) {
        return true;
    }
    QString strText = LineEditOf(pEditor)->text();
    int nPos = strText.size();
    return pValidator->validate(strText, nPos) == QValidator::Acceptable;
}

void cQuessaAttributeDelegate::ReportRefused(QWidget* pEditor) const
{
    const cRowValidator* pValidator = RowValidatorOf(pEditor);
    if (pValidator != nullptr && m_pModel != nullptr) {
        m_pModel->RefuseValue(pValidator->RefusalText(LineEditOf(pEditor)->text()));
    }
}
