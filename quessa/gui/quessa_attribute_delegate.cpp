#include "quessa_attribute_delegate.h"

#include "quessa_attr_table_model.h"
#include "quessa_attribute.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>

namespace {

/// Numbers in attribute rows are written with a point, whatever the user's
/// locale: the description stores them that way.
QLocale FloatLocale()
{
    return QLocale(QLocale::English, QLocale::AnyCountry);
}

bool IsLineEditType(int nType)
{
    return nType == cQuessaAttribute::AttributeText || nType == cQuessaAttribute::AttributeInteger
           || nType == cQuessaAttribute::AttributeFloat;
}

bool IsComboBoxType(int nType)
{
    return nType == cQuessaAttribute::AttributeBool || nType == cQuessaAttribute::AttributeList;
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
    case cQuessaAttribute::AttributeInteger: {
        auto* pLineEdit = new QLineEdit(pParent);
        pLineEdit->setValidator(new QIntValidator(pParent));
        return pLineEdit;
    }
    case cQuessaAttribute::AttributeFloat: {
        auto* pLineEdit = new QLineEdit(pParent);
        auto* pValidator = new QDoubleValidator(pParent);
        pValidator->setLocale(FloatLocale());
        pLineEdit->setValidator(pValidator);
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
    QString strText;
    if (IsLineEditType(pAttribute->GetType())) {
        if (auto* pLineEdit = qobject_cast<QLineEdit*>(pEditor)) {
            strText = pLineEdit->text();
        }
    } else if (IsComboBoxType(pAttribute->GetType())) {
        if (auto* pComboBox = qobject_cast<QComboBox*>(pEditor)) {
            strText = pComboBox->currentText();
        }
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
