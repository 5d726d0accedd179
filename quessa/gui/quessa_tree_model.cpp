/*
 * The item model that Qt views read to show the description tree: each model index carries its
 * cQuessaTreeItem node as the internal pointer, and the root node, which is never indexed,
 * supplies the header texts and the top-level rows. AddFile builds file nodes from documents the
 * application already holds. InsertItem, RemoveItem and DetachItem wrap a parent's child-list
 * change in Qt's begin/end notifications. Drags carry persistent indexes in cQuessaMimeData under
 * one private MIME type. Console lines and modified flags raised by nodes are passed on as model
 * signals, tagged with the path of the node's file.
 */
#include "quessa_tree_model.h"

#include "quessa_application.h"
#include "quessa_file_treeitem.h"
#include "quessa_treeitem.h"

#include <quessa/library/quessa_core.h>
#include <tessil/strings/strings.h>

#include <exception>
#include <vector>

namespace lorrat {
namespace oo {
namespace {
// Declared in an anonymous namespace, so the error belongs to this translation unit alone; the
// using declaration below brings it into scope for AddFile and RemoveFile.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
} // namespace
} // namespace oo
} // namespace lorrat

using lorrat::oo::ERR_INVALID_FILE;

// mimeTypes offers this same text and hasFormat matches it, so a drop only recognises drags that
// came from a model of this kind.
const char* const QUESSA_MIME_TYPE = "TESSILS_NS/quessa";

cQuessaMimeData::cQuessaMimeData(const QModelIndexList& lstIndexes)
{
    m_lstIndexes.reserve(lstIndexes.size());
    for (const QModelIndex& oIndex : lstIndexes) {
        // A persistent index follows its node when rows shift and turns invalid once the node's
        // row is removed.
        m_lstIndexes.append(QPersistentModelIndex(oIndex));
    }
}

bool cQuessaMimeData::hasFormat(const QString& strMimeType) const
{
    // The comparison is exact, so any other type, including one that differs only in letter case,
    // is reported as absent.
    return strMimeType == QLatin1String(QUESSA_MIME_TYPE);
}

QModelIndexList cQuessaMimeData::GetIndexes() const
{
    // The list is rebuilt on every call, so a node removed since the drag began comes back as an
    // invalid index.
    QModelIndexList lstIndexes;
    lstIndexes.reserve(m_lstIndexes.size());
    for (const QPersistentModelIndex& oIndex : m_lstIndexes) {
        lstIndexes.append(oIndex);
    }
    return lstIndexes;
}

cQuessaTreeModel::cQuessaTreeModel(cApplication* pApplication)
    : QAbstractItemModel(nullptr), m_pApplication(pApplication), m_pRootItem(nullptr)
{
    // The root has no parent and position -1; headerData reads the header labels from its Data,
    // one per column.
    m_pRootItem = new cQuessaTreeItem(cQuessaTreeItem::ItemRoot, QStringLiteral("Description Files"),
                                      this, nullptr, -1, nullptr);
}

cQuessaTreeModel::~cQuessaTreeModel()
{
    delete m_pRootItem;
}

QVariant cQuessaTreeModel::data(const QModelIndex& oIndex, int nRole) const
{
    const cQuessaTreeItem* pItem = GetItem(oIndex);
    // Only the display and edit roles carry data, and both return the same column text.
    if (pItem == nullptr || (nRole != Qt::DisplayRole && nRole != Qt::EditRole)) {
        return QVariant();
    }
    return pItem->Data(oIndex.column());
}

bool cQuessaTreeModel::setData(const QModelIndex& oIndex, const QVariant& vValue, int)
{
    cQuessaTreeItem* pItem = GetItem(oIndex);
    if (pItem == nullptr) {
        return false;
    }
    // The role is not checked: any role writes the value's text into the column, and true is
    // returned whenever the index has a node.
    pItem->SetData(oIndex.column(), vValue.toString());
    return true;
}

Qt::ItemFlags cQuessaTreeModel::flags(const QModelIndex& oIndex) const
{
    const cQuessaTreeItem* pItem = GetItem(oIndex);
    if (pItem == nullptr) {
        return Qt::NoItemFlags;
    }
    // Entry nodes can be dragged and can take drops, category nodes can only take drops, and any
    // other type is just selectable. No group gets Qt::ItemIsEditable.
    const Qt::ItemFlags eSelectable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (pItem->GetType()) {
    case cQuessaTreeItem::ItemBaseUnit:
    case cQuessaTreeItem::ItemPrefix:
    case cQuessaTreeItem::ItemUnit:
    case cQuessaTreeItem::ItemRefUnit:
    case cQuessaTreeItem::ItemDataType:
    case cQuessaTreeItem::ItemStructType:
    case cQuessaTreeItem::ItemStructElement:
    case cQuessaTreeItem::ItemStream:
    case cQuessaTreeItem::ItemStreamStruct:
    case cQuessaTreeItem::ItemEnumType:
    case cQuessaTreeItem::ItemEnumValue:
    case cQuessaTreeItem::ItemStreamMetaType:
    case cQuessaTreeItem::ItemStreamMetaTypeProperty:
        return eSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    case cQuessaTreeItem::ItemBaseUnits:
    case cQuessaTreeItem::ItemPrefixes:
    case cQuessaTreeItem::ItemUnits:
    case cQuessaTreeItem::ItemDataTypes:
    case cQuessaTreeItem::ItemStructTypes:
    case cQuessaTreeItem::ItemStreams:
    case cQuessaTreeItem::ItemEnumTypes:
    case cQuessaTreeItem::ItemStreamMetaTypes:
        return eSelectable | Qt::ItemIsDropEnabled;
    default:
        return eSelectable;
    }
}

QVariant cQuessaTreeModel::headerData(int nSection, Qt::Orientation eOrientation, int nRole) const
{
    if (eOrientation == Qt::Horizontal && nRole == Qt::DisplayRole) {
        return m_pRootItem->Data(nSection);
    }
    return QVariant();
}

QModelIndex cQuessaTreeModel::index(int nRow, int nColumn, const QModelIndex& oParent) const
{
    if (!hasIndex(nRow, nColumn, oParent)) {
        return QModelIndex();
    }
    // An invalid parent stands for the root, which has no index of its own.
    const cQuessaTreeItem* pParent = oParent.isValid() ? GetItem(oParent) : m_pRootItem;
    cQuessaTreeItem* pChild = pParent->Child(nRow);
    // A missing child yields an invalid index rather than an index that holds a null pointer.
    return pChild != nullptr ? createIndex(nRow, nColumn, pChild) : QModelIndex();
}

QModelIndex cQuessaTreeModel::parent(const QModelIndex& oIndex) const
{
    const cQuessaTreeItem* pItem = GetItem(oIndex);
    if (pItem == nullptr) {
        return QModelIndex();
    }
    // IndexOfItem answers invalid for the root, so top-level file nodes report no parent, as Qt
    // expects.
    return IndexOfItem(pItem->GetParentItem());
}

int cQuessaTreeModel::rowCount(const QModelIndex& oParent) const
{
    // Only column 0 has children; otherwise views would hang the same subtree under every column.
    if (oParent.column() > 0) {
        return 0;
    }
    const cQuessaTreeItem* pParent = oParent.isValid() ? GetItem(oParent) : m_pRootItem;
    return pParent->ChildCount();
}

int cQuessaTreeModel::columnCount(const QModelIndex& oParent) const
{
    const cQuessaTreeItem* pParent = oParent.isValid() ? GetItem(oParent) : m_pRootItem;
    return pParent->ColumnCount();
}

Qt::DropActions cQuessaTreeModel::supportedDropActions() const
{
    return Qt::CopyAction;
}

QStringList cQuessaTreeModel::mimeTypes() const
{
    return QStringList(QString::fromLatin1(QUESSA_MIME_TYPE));
}

QMimeData* cQuessaTreeModel::mimeData(const QModelIndexList& lstIndexes) const
{
    if (lstIndexes.isEmpty()) {
        return nullptr;
    }
    return new cQuessaMimeData(lstIndexes);
}

// dropMimeData, with the copy-or-move question, is in quessa_tree_model_drop.cpp.

cQuessaTreeItem* cQuessaTreeModel::GetItem(const QModelIndex& oIndex) const
{
    if (!oIndex.isValid()) {
        return nullptr;
    }
    // The pointer was stored by createIndex in index or IndexOfItem.
    return static_cast<cQuessaTreeItem*>(oIndex.internalPointer());
}

cQuessaTreeItem* cQuessaTreeModel::GetRootItem() const
{
    return m_pRootItem;
}

QModelIndex cQuessaTreeModel::IndexOfItem(const cQuessaTreeItem* pItem, int nColumn) const
{
    // A node that has no parent gets an invalid index, just as the root does.
    if (pItem == nullptr || pItem == m_pRootItem || pItem->GetParentItem() == nullptr) {
        return QModelIndex();
    }
    // The row is the node's current position in its parent's child list.
    return createIndex(pItem->Row(), nColumn, const_cast<cQuessaTreeItem*>(pItem));
}

cQuessaFileTreeItem* cQuessaTreeModel::GetFileItemByPath(const tessil::filesystem::Path& strFilePath) const
{
    // An empty path never matches a node, so it never reaches the identity lookup.
    if (strFilePath.isEmpty()) {
        return nullptr;
    }
    std::vector<cQuessaFileTreeItem*> vecFileItems;
    // First pass: exact path equality. It collects the file nodes so that the second pass skips
    // non-file children.
    for (cQuessaTreeItem* pChild : m_pRootItem->Children()) {
        auto* pFileItem = qobject_cast<cQuessaFileTreeItem*>(pChild);
        // The node's own spelling needs no look at the file system.
        if (pFileItem != nullptr && pFileItem->GetFilePath() == strFilePath) {
            return pFileItem;
        }
        if (pFileItem != nullptr) {
            vecFileItems.push_back(pFileItem);
        }
    }
    // Another spelling of the same file finds the same node.
    const std::string strIdentity = QuessaCore::getFileIdentity(strFilePath);
    for (cQuessaFileTreeItem* pFileItem : vecFileItems) {
        if (QuessaCore::getFileIdentity(pFileItem->GetFilePath()) == strIdentity) {
            return pFileItem;
        }
    }
    return nullptr;
}

tessil::result::Result cQuessaTreeModel::AddFile(const tessil::filesystem::Path& strFilePath, bool bModified)
{
    std::shared_ptr<ddl::dd::datamodel::DataDefinition> pModel;
    if (m_pApplication != nullptr) {
        // Without an application the document stays null, and the file is refused below.
        pModel = m_pApplication->GetFileData(strFilePath);
    }
    if (!pModel || GetFileItemByPath(strFilePath) != nullptr) {
        // A node without a document behind it could never be saved; a
        // second node of one file would be a second view of it.
        return ERR_INVALID_FILE;
    }
    try {
        // Any signal the constructor emits comes before these connections are made, so it is not
        // forwarded.
        auto* pFileItem = new cQuessaFileTreeItem(strFilePath, pModel, this, m_pRootItem, -1);
        connect(pFileItem, SIGNAL(FileModified(bool)), this, SLOT(onFileModified(bool)));
        connect(pFileItem, SIGNAL(SetWarningToConsole(const std::string&)), this,
                SLOT(onSetWarningToConsole(const std::string&)));
        // A file whose byte positions were laid out anew is modified already.
        pFileItem->SetModified(bModified || pFileItem->IsModified());
    } catch (const std::exception& oError) {
        // A node that throws while it is built is reported as an error line tagged with the file's
        // path, and no success is returned.
        emit SetMessageToConsole(
            tessil::strings::format("Description '%s' cannot be shown: %s",
                                    strFilePath.toString().c_str(), oError.what()),
            true, strFilePath);
        return ERR_INVALID_FILE;
    }
    return tessil::result::SUCCESS;
}

tessil::result::Result cQuessaTreeModel::RemoveFile(const tessil::filesystem::Path& strFilePath)
{
    cQuessaFileTreeItem* pFileItem = GetFileItemByPath(strFilePath);
    if (pFileItem == nullptr) {
        return ERR_INVALID_FILE;
    }
    // Goes through RemoveItem so that views are notified before the row disappears.
    RemoveItem(pFileItem);
    return tessil::result::SUCCESS;
}

bool cQuessaTreeModel::InsertItem(cQuessaTreeItem* pItem, int nPosition)
{
    cQuessaTreeItem* pParent = pItem != nullptr ? pItem->GetParentItem() : nullptr;
    if (pParent == nullptr) {
        return false;
    }
    const int nCount = pParent->ChildCount();
    // Example: with 3 children, position 7 or -1 becomes 3, which appends the node.
    if (nPosition < 0 || nPosition > nCount) {
        nPosition = nCount;
    }
    // beginInsertRows runs before the list changes and endInsertRows after it, the order Qt needs
    // to re-map rows and persistent indexes.
    beginInsertRows(IndexOfItem(pParent), nPosition, nPosition);
    pParent->InsertChild(pItem, nPosition);
    endInsertRows();
    return true;
}

bool cQuessaTreeModel::RemoveItem(cQuessaTreeItem* pItem)
{
    cQuessaTreeItem* pParent = pItem != nullptr ? pItem->GetParentItem() : nullptr;
    if (pParent == nullptr) {
        return false;
    }
    // The row is read before the removal, since the node has no row once it is out of the list.
    const int nRow = pItem->Row();
    beginRemoveRows(IndexOfItem(pParent), nRow, nRow);
    pParent->RemoveChild(nRow);
    endRemoveRows();
    return true;
}

void cQuessaTreeModel::DetachItem(cQuessaTreeItem* pItem)
{
    cQuessaTreeItem* pParent = pItem != nullptr ? pItem->GetParentItem() : nullptr;
    // A node whose parent pointer is set but which is not in the parent's list is left alone, so
    // views never hear of a row that does not exist.
    if (pParent == nullptr || !pParent->Children().contains(pItem)) {
        return;
    }
    const int nRow = pItem->Row();
    beginRemoveRows(IndexOfItem(pParent), nRow, nRow);
    pParent->TakeChild(pItem);
    endRemoveRows();
}

void cQuessaTreeModel::onSetMessageToConsole(const std::string& desc, bool bIsError)
{
    // A node speaks of its own file, which need not be the selected one (a
    // file being opened, each file of Save All).
    tessil::filesystem::Path strFilePath;
    // When the slot is called directly or by a non-node, the path stays empty, which means no file
    // in particular.
    if (auto* pItem = qobject_cast<cQuessaTreeItem*>(sender())) {
        if (auto* pFileItem = qobject_cast<cQuessaFileTreeItem*>(pItem->GetFileItem())) {
            strFilePath = pFileItem->GetFilePath();
        }
    }
    emit SetMessageToConsole(desc, bIsError, strFilePath);
}

void cQuessaTreeModel::onSetWarningToConsole(const std::string& desc)
{
    // Warnings from senders other than file nodes are dropped.
    if (auto* pFileItem = qobject_cast<cQuessaFileTreeItem*>(sender())) {
        emit SetWarningToConsole(desc, pFileItem->GetFilePath());
    }
}

void cQuessaTreeModel::onFileModified(bool bIsModified)
{
    emit CurrentFileModified(bIsModified);
    // layoutChanged makes every view re-read all rows after a file's modified state changes.
    emit layoutChanged();
}
