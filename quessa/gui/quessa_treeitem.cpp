/*
 * Builds and keeps the tree of description nodes. Each node owns its children and, once asked for,
 * its attribute table; it shares its parent's file node and sends console messages to the tree
 * model. A node links itself into its parent while it is constructed, through the tree model when
 * that is a cQuessaTreeModel and directly otherwise, and marks itself listed. The removal methods
 * clear that mark before deleting, so a destructor only detaches a node that is still listed. Row
 * numbers come from a cached hint, and the list is searched again only when the hint is stale.
 */
#include "quessa_treeitem.h"

#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"

namespace {

// Every node gets this many columns, all starting as empty strings. Data on columns 1 to 3 of a
// node that never fills them gives an empty text, not an invalid value.
constexpr int nColumnCount = 4;

} // namespace

cQuessaTreeItem::cQuessaTreeItem(const int& nType,
                                 QString strName,
                                 QAbstractItemModel* pTreeModel,
                                 cQuessaTreeItem* pParent,
                                 int nPosition,
                                 QObject* pFileItem)
    : QObject(pParent),
      m_pParentItem(pParent),
      m_pAttributeModel(nullptr),
      m_vecColumnValues(nColumnCount, QVariant(QString())),
      m_pFileItem(pFileItem),
      m_nType(nType),
      m_pTreeModel(pTreeModel)
{
    m_vecColumnValues[0] = QVariant(strName);
    if (m_nType == ItemRoot) {
        // The header: column 1 holds the in-memory size in bytes, column 3
        // the serialized size in bits.
        m_vecColumnValues[1] = QVariant(QStringLiteral("Size (deser)"));
        m_vecColumnValues[2] = QVariant(QStringLiteral("Alignment"));
        m_vecColumnValues[3] = QVariant(QStringLiteral("Bits (ser)"));
    }

    // Every node makes these two connections. They name their functions
    // rather than signature texts: parsing the texts again for each node took
    // a fifth of the open of a large file. The slots are virtual, so each
    // node kind's own runs.
    auto* pQuessaModel = qobject_cast<cQuessaTreeModel*>(pTreeModel);
    if (pQuessaModel != nullptr) {
        connect(this, &cQuessaTreeItem::SetMessageToConsole, pQuessaModel, &cQuessaTreeModel::onSetMessageToConsole);
    }

    if (m_pParentItem != nullptr) {
        // Only a node given no file item takes its parent's and listens to its Resize. A node
        // given one keeps it and makes no Resize connection.
        if (m_pFileItem == nullptr) {
            m_pFileItem = m_pParentItem->m_pFileItem;
            if (auto* pFileItem = qobject_cast<cQuessaFileTreeItem*>(m_pFileItem)) {
                connect(pFileItem, &cQuessaFileTreeItem::Resize, this, &cQuessaTreeItem::onResetAttributes);
            }
        }
        // Insertion is the last step, so the node already has its columns and connections when it
        // appears in the parent's list.
        if (pQuessaModel != nullptr) {
            pQuessaModel->InsertItem(this, nPosition);
        } else {
            m_pParentItem->InsertChild(this, nPosition);
        }
    }
}

cQuessaTreeItem::~cQuessaTreeItem()
{
    // The table is created without a QObject parent in GetAttributeModel, so this is the only
    // place it is deleted.
    delete m_pAttributeModel;
    m_pAttributeModel = nullptr;
    // Each child leaves with its listed mark cleared, so no child tries to detach itself from this
    // node.
    DeleteChildren();
    m_vecColumnValues.clear();

    // Normally the tree model takes a node out before deleting it. A node
    // whose own constructor failed after it was linked in is still listed:
    // take it out so that no dangling pointer stays in the tree.
    if (m_pParentItem != nullptr && m_bListed) {
        auto* pQuessaModel = qobject_cast<cQuessaTreeModel*>(m_pTreeModel);
        if (pQuessaModel != nullptr) {
            pQuessaModel->DetachItem(this);
        } else {
            m_pParentItem->m_lstChildren.removeAll(this);
        }
    }
}

void cQuessaTreeItem::DeleteChildren()
{
    // First to last: each child also leaves this node's list of Qt children,
    // which Qt searches from the front, so a category of many thousand
    // entries is deleted in linear time rather than quadratic.
    while (!m_lstChildren.isEmpty()) {
        cQuessaTreeItem* pChild = m_lstChildren.takeFirst();
        // Clearing the mark first keeps the child's destructor from looking for itself in a list
        // it has already left.
        pChild->m_bListed = false;
        delete pChild;
    }
}

void cQuessaTreeItem::InsertChild(cQuessaTreeItem* pChild, int nPosition)
{
    // A negative or too large position appends: with 3 children, positions -1 and 7 both insert at
    // row 3.
    if (nPosition < 0 || nPosition > m_lstChildren.size()) {
        nPosition = m_lstChildren.size();
    }
    m_lstChildren.insert(nPosition, pChild);
    // Only the inserted child's hint is set. The siblings behind it now stand one row later, and
    // Row() corrects their hints when it is next asked.
    pChild->m_nRowHint = nPosition;
    pChild->m_bListed = true;
}

void cQuessaTreeItem::RemoveChild(int nRow)
{
    if (nRow < 0 || nRow >= m_lstChildren.size()) {
        return;
    }
    cQuessaTreeItem* pChild = m_lstChildren.takeAt(nRow);
    pChild->m_bListed = false;
    delete pChild;
}

void cQuessaTreeItem::TakeChild(cQuessaTreeItem* pChild)
{
    // The node keeps its parent pointer and stays a Qt child of this node; only the list entry
    // goes.
    m_lstChildren.removeAll(pChild);
    pChild->m_bListed = false;
}

cQuessaTreeItem* cQuessaTreeItem::Child(int nRow) const
{
    return m_lstChildren.value(nRow, nullptr);
}

QList<cQuessaTreeItem*> cQuessaTreeItem::Children() const
{
    // Returns a copy of the list, so a caller can loop over it while children are inserted or
    // removed.
    return m_lstChildren;
}

std::set<std::string> cQuessaTreeItem::ChildNames() const
{
    std::set<std::string> setNames;
    // Children with equal names give one entry, and the set is sorted by name, not by row.
    for (const cQuessaTreeItem* pChild : m_lstChildren) {
        setNames.insert(pChild->GetName());
    }
    return setNames;
}

int cQuessaTreeItem::ChildCount() const
{
    return m_lstChildren.size();
}

int cQuessaTreeItem::Row() const
{
    if (m_pParentItem == nullptr) {
        return 0;
    }
    const QList<cQuessaTreeItem*>& lstSiblings = m_pParentItem->m_lstChildren;
    // Example: a node inserted at row 3 keeps hint 3. After the sibling at row 1 is removed, row 3
    // holds another node, so the list is searched once and the hint becomes 2. A node that is not
    // found gives -1, which is reported as row 0.
    if (m_nRowHint < 0 || m_nRowHint >= lstSiblings.size() || lstSiblings.at(m_nRowHint) != this) {
        m_nRowHint = lstSiblings.indexOf(const_cast<cQuessaTreeItem*>(this));
    }
    return qMax(0, m_nRowHint);
}

int cQuessaTreeItem::ColumnCount() const
{
    return m_vecColumnValues.size();
}

QVariant cQuessaTreeItem::Data(int nColumn) const
{
    if (nColumn < 0 || nColumn >= m_vecColumnValues.size()) {
        return QVariant();
    }
    return m_vecColumnValues[nColumn];
}

void cQuessaTreeItem::SetData(int nColumn, const QString& strValue)
{
    if (nColumn < 0 || nColumn >= m_vecColumnValues.size()) {
        return;
    }
    m_vecColumnValues[nColumn] = QVariant(strValue);
}

std::string cQuessaTreeItem::GetName() const
{
    return Data(0).toString().toStdString();
}

cQuessaTreeItem* cQuessaTreeItem::GetParentItem() const
{
    return m_pParentItem;
}

cQuessaAttrTableModel* cQuessaTreeItem::GetAttributeModel() const
{
    // Created on the first call, even through this const method. The attributeChanged connection
    // goes by signature text to a virtual slot, so the node kind's own onAttributeModified runs. A
    // refused value goes to the console as an error. The rows are created only after both
    // connections exist.
    if (m_pAttributeModel == nullptr) {
        auto* pThis = const_cast<cQuessaTreeItem*>(this);
        m_pAttributeModel = new cQuessaAttrTableModel(nullptr);
        connect(m_pAttributeModel, SIGNAL(attributeChanged(cQuessaAttribute*)),
                pThis, SLOT(onAttributeModified(cQuessaAttribute*)));
        connect(m_pAttributeModel, &cQuessaAttrTableModel::valueRefused, pThis,
                [pThis](const QString& strMessage) { emit pThis->SetMessageToConsole(strMessage.toStdString(), true); });
        pThis->CreateAttributes(m_pAttributeModel->GetRootAttribute());
    }
    return m_pAttributeModel;
}

bool cQuessaTreeItem::HasAttributeRows() const
{
    // It turns true as soon as the table exists, which is before CreateAttributes has filled it.
    return m_pAttributeModel != nullptr;
}

void cQuessaTreeItem::CreateAttributes(cQuessaAttribute*)
{
}

void cQuessaTreeItem::ShowRowValue(cQuessaAttribute* pRow, const QString& strValue)
{
    // Writing only changed texts keeps a refresh from reporting every row of every node. Example:
    // a row showing "8 bytes" refreshed with "8 bytes" emits nothing.
    if (pRow == nullptr || pRow->GetValue(0).toString() == strValue) {
        return;
    }
    pRow->SetValue(0, strValue);
    if (m_pAttributeModel != nullptr) {
        const QModelIndex oIndex = m_pAttributeModel->index(pRow->Row(), 0);
        emit m_pAttributeModel->dataChanged(oIndex, oIndex);
    }
}

int cQuessaTreeItem::GetType() const
{
    return m_nType;
}

QObject* cQuessaTreeItem::GetFileItem() const
{
    return m_pFileItem;
}

QAbstractItemModel* cQuessaTreeItem::GetTreeModel() const
{
    return m_pTreeModel;
}

bool cQuessaTreeItem::IsLeafKind() const
{
    switch (m_nType) {
    case ItemBaseUnit:
    case ItemPrefix:
    case ItemRefUnit:
    case ItemDataType:
    case ItemStructElement:
    case ItemStreamStruct:
    case ItemEnumValue:
    case ItemStreamMetaTypeProperty:
        return true;
    default:
        return false;
    }
}

QString cQuessaTreeItem::BytesText(size_t nCount)
{
    // The cast selects one QString::number overload for size_t on every platform. Example: 2 gives
    // "2 bytes".
    return QString::number(static_cast<qulonglong>(nCount))
           + (nCount == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

QString cQuessaTreeItem::BitsText(size_t nCount)
{
    return QString::number(static_cast<qulonglong>(nCount))
           + (nCount == 1 ? QStringLiteral(" bit") : QStringLiteral(" bits"));
}

void cQuessaTreeItem::onAttributeModified(cQuessaAttribute*)
{
    // A node without a file node, such as the root, marks nothing.
    if (auto* pFileItem = qobject_cast<cQuessaFileTreeItem*>(m_pFileItem)) {
        pFileItem->SetModified(true);
    }
}

void cQuessaTreeItem::onResetAttributes()
{
}
