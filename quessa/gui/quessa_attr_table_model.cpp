/*
 * Implements a one-column Qt table over a tree of cQuessaAttribute objects whose root never gets
 * an index and whose children are the rows. Each index carries its row attribute as the internal
 * pointer, so index, parent, data and flags all resolve straight to that attribute. An edit goes
 * through setData, which stores the text and emits attributeChanged. A slot run during that emit
 * may call RefuseWrite, and whoever committed the edit then reads IsWriteRefused. Both headers
 * read from the root: its value is the column heading and its children's names label the rows.
 */
#include "quessa_attr_table_model.h"

#include <QFont>

cQuessaAttrTableModel::cQuessaAttrTableModel(QObject* pParent)
    : QAbstractTableModel(pParent),
      m_pRootAttribute(new cQuessaAttribute(cQuessaAttribute::AttributeText, QString(),
                                            QVariant(QStringLiteral("Attributes")), true, false))
{
}

cQuessaAttrTableModel::~cQuessaAttrTableModel()
{
    delete m_pRootAttribute;
}

cQuessaAttribute* cQuessaAttrTableModel::GetRootAttribute() const
{
    return m_pRootAttribute;
}

cQuessaAttribute* cQuessaAttrTableModel::GetAttribute(const QModelIndex& oIndex) const
{
    if (!oIndex.isValid()) {
        return nullptr;
    }
    return static_cast<cQuessaAttribute*>(oIndex.internalPointer());
}

QModelIndex cQuessaAttrTableModel::index(int nRow, int nColumn, const QModelIndex& oParent) const
{
    if (!hasIndex(nRow, nColumn, oParent)) {
        return QModelIndex();
    }
    // An invalid parent means a top-level row, so the lookup starts at the root; hasIndex has
    // already checked the row against rowCount of that parent.
    const cQuessaAttribute* pParent = oParent.isValid() ? GetAttribute(oParent) : m_pRootAttribute;
    cQuessaAttribute* pChild = pParent->Child(nRow);
    return pChild != nullptr ? createIndex(nRow, nColumn, pChild) : QModelIndex();
}

QModelIndex cQuessaAttrTableModel::parent(const QModelIndex& oIndex) const
{
    const cQuessaAttribute* pAttribute = GetAttribute(oIndex);
    if (pAttribute == nullptr) {
        return QModelIndex();
    }
    cQuessaAttribute* pParent = pAttribute->GetParent();
    // Rows directly under the root are top-level and get the invalid index as parent; a deeper
    // attribute gets a column-0 index at its place among its siblings.
    if (pParent == nullptr || pParent == m_pRootAttribute) {
        return QModelIndex();
    }
    return createIndex(pParent->Row(), 0, pParent);
}

int cQuessaAttrTableModel::rowCount(const QModelIndex& oParent) const
{
    // Following the Qt convention, only column-0 items have children, so a cell in any other
    // column reports none.
    if (oParent.column() > 0) {
        return 0;
    }
    const cQuessaAttribute* pParent = oParent.isValid() ? GetAttribute(oParent) : m_pRootAttribute;
    return pParent->ChildCount();
}

int cQuessaAttrTableModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant cQuessaAttrTableModel::data(const QModelIndex& oIndex, int nRole) const
{
    const cQuessaAttribute* pAttribute = GetAttribute(oIndex);
    if (pAttribute == nullptr || (nRole != Qt::DisplayRole && nRole != Qt::EditRole)) {
        return QVariant();
    }
    // GetValue gives an invalid QVariant for any column but 0, so such cells stay empty.
    const QVariant vValue = pAttribute->GetValue(oIndex.column());
    // A cell shows the text its editor opens with: a number held as a
    // number would be painted in the user's locale, rounded to six digits,
    // and could not be typed back.
    return nRole == Qt::DisplayRole && vValue.isValid() ? QVariant(vValue.toString()) : vValue;
}

bool cQuessaAttrTableModel::setData(const QModelIndex& oIndex, const QVariant& vValue, int)
{
    cQuessaAttribute* pAttribute = GetAttribute(oIndex);
    if (pAttribute == nullptr) {
        return false;
    }
    // The role is ignored. Clearing the flag before the emit means a RefuseWrite made by a slot
    // during the emit applies to this commit only.
    pAttribute->SetValue(oIndex.column(), vValue.toString());
    m_bWriteRefused = false;
    emit attributeChanged(pAttribute);
    return true;
}

QVariant cQuessaAttrTableModel::headerData(int nSection, Qt::Orientation eOrientation, int nRole) const
{
    if (eOrientation == Qt::Horizontal) {
        // Only section 0 has a heading, because the root's GetValue is invalid for every other
        // column.
        return nRole == Qt::DisplayRole ? m_pRootAttribute->GetValue(nSection) : QVariant();
    }
    // The vertical section is the row number; Child gives null for a section out of range, and
    // that header stays empty.
    const cQuessaAttribute* pRow = m_pRootAttribute->Child(nSection);
    if (pRow == nullptr) {
        return QVariant();
    }
    if (nRole == Qt::DisplayRole) {
        return pRow->GetName();
    }
    if (nRole == Qt::FontRole) {
        QFont oFont;
        oFont.setItalic(!pRow->IsMandatory());
        return oFont;
    }
    return QVariant();
}

Qt::ItemFlags cQuessaAttrTableModel::flags(const QModelIndex& oIndex) const
{
    const cQuessaAttribute* pAttribute = GetAttribute(oIndex);
    if (pAttribute == nullptr) {
        return Qt::NoItemFlags;
    }
    // A read-only row is selectable but not enabled, so no editor opens on it.
    if (pAttribute->IsEditable()) {
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    }
    return Qt::ItemIsSelectable;
}

void cQuessaAttrTableModel::RefuseValue(const QString& strMessage)
{
    emit valueRefused(strMessage);
}

void cQuessaAttrTableModel::RefuseWrite()
{
    // The flag stays set until the next setData clears it.
    m_bWriteRefused = true;
}

bool cQuessaAttrTableModel::IsWriteRefused() const
{
    return m_bWriteRefused;
}
