/*
 * Items of the source and target trees, built on QStandardItem. The items are signal rows, the
 * element rows a signal's struct type expands into, their type cells, and a target's trigger cell.
 * Name, type text, flags and status colours are answered from fields or asked of cApplication on
 * each read, instead of being stored as item data. A type cell reads the status of the row it
 * belongs to through a pointer. cSignalItem builds its subtree while it is not yet in a model,
 * sizing each parent's rows before filling them and entering every element's path into a
 * cItemIndex. Renames and type changes go to cApplication; onMappingChanged then rebuilds the
 * trees, deleting these items.
 */
#include "signal_tree_items.h"

#include "application.h"
#include "signal_tree_colors.h"
#include "trigger_model.h"

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_target.h>
#include <ddl/mapping/map_trigger.h>

#include <QBrush>

#include <algorithm>

namespace vorlan {
namespace oo {
namespace {
// Compared only: a type change that failed just the description check is done.
TESSIL_RESULT_DEFINE_ERROR(ERR_INVALID_TYPE, -42)
} // namespace
} // namespace oo
} // namespace vorlan

namespace {

// Display and Edit are treated alike, so the text an editor opens with is the text shown.
bool IsNameRole(int nRole)
{
    return nRole == Qt::DisplayRole || nRole == Qt::EditRole;
}

// Element rows answer their flags from data(), where QStandardItem reads
// them: storing them would cost one allocation per row of a large tree.
constexpr int g_nFlagsRole = Qt::UserRole - 1;
// Without ItemIsEditable, neither element rows nor their type cells open an editor; drag and drop
// stay enabled.
const int g_nReadOnlyFlags =
    static_cast<int>(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled |
                     Qt::ItemIsDropEnabled);
// The leaf flags add ItemNeverHasChildren, so a view can lay out the row without asking for its
// children.
const int g_nLeafFlags = g_nReadOnlyFlags | static_cast<int>(Qt::ItemNeverHasChildren);

/// The three texts in one allocation: a tree builds a path per row.
QString JoinPath(QStringView strFirst, QStringView strSecond, QStringView strThird)
{
    // Reserving the sum first means one allocation; for example "Sig", "." and "a" give "Sig.a".
    QString strPath;
    strPath.reserve(strFirst.size() + strSecond.size() + strThird.size());
    strPath.append(strFirst.data(), strFirst.size());
    strPath.append(strSecond.data(), strSecond.size());
    strPath.append(strThird.data(), strThird.size());
    return strPath;
}

QVariant ColorValue(const QColor& oColor)
{
    // Colours are handed out as brushes, the form the background and foreground roles carry.
    return QBrush(oColor);
}

QColor ToColor(const QVariant& oValue)
{
    // Takes a brush's colour, or anything QVariant converts to QColor; any other value gives an
    // invalid colour.
    if (oValue.userType() == QMetaType::QBrush) {
        return oValue.value<QBrush>().color();
    }
    return oValue.value<QColor>();
}

} // namespace

// ---------------------------------------------------------------------------
// cElementTextScope

namespace {
// The innermost live scope. Scopes nest as a stack: each constructor pushes itself and each
// destructor restores the outer one, so scopes must end in the reverse order they began.
cElementTextScope* g_pTextScope = nullptr;
} // namespace

cElementTextScope::cElementTextScope() : m_pOuter(g_pTextScope)
{
    g_pTextScope = this;
}

cElementTextScope::~cElementTextScope()
{
    g_pTextScope = m_pOuter;
}

// Cached by the element's address for the life of the innermost scope, so an element met again
// during one build costs no string conversion.
const tElementTexts& cElementTextScope::TextsOf(
    const ddl::dd::datamodel::StructType::Element& oElement)
{
    // Used only when no scope is live. Each such call overwrites it, so the returned reference
    // holds only until the next call made outside a scope.
    static tElementTexts oLoose;
    cElementTextScope* pScope = g_pTextScope;
    if (pScope != nullptr) {
        const auto it = pScope->m_mapTexts.constFind(&oElement);
        if (it != pScope->m_mapTexts.constEnd()) {
            return *it;
        }
    }
    tElementTexts oTexts;
    oTexts.strName = QString::fromStdString(oElement.getName());
    oTexts.strType = QString::fromStdString(oElement.getTypeName());
    // A size of 0 or 1 is no array and leaves strArrayType empty; a type "tInt" of size 4 gives
    // "tInt[4]".
    const std::size_t nSize = oElement.getArraySize().getArraySizeValue();
    if (nSize >= 2) {
        oTexts.strArrayType =
            QString("%1[%2]").arg(oTexts.strType).arg(static_cast<qlonglong>(nSize));
    }
    if (pScope == nullptr) {
        oLoose = oTexts;
        return oLoose;
    }
    return *pScope->m_mapTexts.insert(&oElement, oTexts);
}

// ---------------------------------------------------------------------------
// tRowStatus

void tRowStatus::Set(const QColor& oColor, const QString& strText)
{
    // Only the error colour gets white text; the comparison is by RGB, matching how the filters
    // compare colours.
    oForeground = vorlan::colors::IsErrorColor(oColor) ? QColor(Qt::white) : QColor(Qt::black);
    oBackground = oColor;
    strToolTip = strText;
}

// With bToolTip false, as the type cells call it, the tooltip stays on the name cell alone; roles
// not handled here answer invalid, which callers take as "ask QStandardItem".
QVariant tRowStatus::Data(int nRole, bool bToolTip) const
{
    switch (nRole) {
    case Qt::BackgroundRole: return ColorValue(oBackground);
    case Qt::ForegroundRole: return ColorValue(oForeground);
    case Qt::ToolTipRole: return bToolTip ? QVariant(strToolTip) : QVariant();
    default: return QVariant();
    }
}

// True when the role was taken here. A tooltip is taken only with bToolTip; otherwise false, and
// the caller falls back to QStandardItem's own storage.
bool tRowStatus::SetData(const QVariant& oValue, int nRole, bool bToolTip)
{
    switch (nRole) {
    case Qt::BackgroundRole: oBackground = ToColor(oValue); return true;
    case Qt::ForegroundRole: oForeground = ToColor(oValue); return true;
    case Qt::ToolTipRole:
        if (bToolTip) {
            strToolTip = oValue.toString();
        }
        return bToolTip;
    default: return false;
    }
}

bool tRowStatus::operator==(const tRowStatus& oOther) const
{
    return oBackground == oOther.oBackground && oForeground == oOther.oForeground &&
           strToolTip == oOther.strToolTip;
}

bool tRowStatus::operator!=(const tRowStatus& oOther) const
{
    return !(*this == oOther);
}

// Null for items that keep no row status: type cells, trigger cells and plain items.
const tRowStatus* RowStatusOf(const QStandardItem* pItem)
{
    if (const cElementItem* pElement = AsElementItem(pItem)) {
        return &pElement->GetRowStatus();
    }
    if (const cSignalItem* pSignal = AsSignalItem(pItem)) {
        return &pSignal->GetRowStatus();
    }
    return nullptr;
}

cElementItem* AsElementItem(QStandardItem* pItem)
{
    // The cast is chosen by type(), not dynamic_cast, and matches only items that report
    // cElementItem::ItemType.
    return pItem != nullptr && pItem->type() == cElementItem::ItemType ? static_cast<cElementItem*>(pItem)
                                                                       : nullptr;
}

const cElementItem* AsElementItem(const QStandardItem* pItem)
{
    // The const overloads share the mutable version and hand the result back as const.
    return AsElementItem(const_cast<QStandardItem*>(pItem));
}

cSignalItem* AsSignalItem(QStandardItem* pItem)
{
    return pItem != nullptr && pItem->type() == cSignalItem::ItemType ? static_cast<cSignalItem*>(pItem)
                                                                      : nullptr;
}

const cSignalItem* AsSignalItem(const QStandardItem* pItem)
{
    return AsSignalItem(const_cast<QStandardItem*>(pItem));
}

tAssignmentSlot* AssignmentSlotOf(QStandardItem* pItem)
{
    if (cElementItem* pElement = AsElementItem(pItem)) {
        return &pElement->AssignmentSlot();
    }
    if (cSignalItem* pSignal = AsSignalItem(pItem)) {
        return &pSignal->AssignmentSlot();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// cElementTypeItem

cElementTypeItem::cElementTypeItem(const QString& strType, const tRowStatus* pStatus)
    : m_strType(strType), m_pStatus(pStatus)
{
}

// The type text and read-only flags come from fields. Colours come from the owning element's
// status, read through the pointer given at construction, without its tooltip.
QVariant cElementTypeItem::data(int nRole) const
{
    if (nRole == Qt::DisplayRole || nRole == Qt::EditRole) {
        return m_strType;
    }
    if (nRole == g_nFlagsRole) {
        return g_nReadOnlyFlags;
    }
    const QVariant oStatus = m_pStatus->Data(nRole, false);
    return oStatus.isValid() ? oStatus : QStandardItem::data(nRole);
}

void cElementTypeItem::StatusChanged()
{
    // The owning element calls this when its status changes, so views repaint this cell too.
    emitDataChanged();
}

// ---------------------------------------------------------------------------
// cElementItem

cElementItem::cElementItem(
    const std::shared_ptr<const ddl::dd::datamodel::StructType::Element>& pElement,
    bool bArrayElement,
    std::size_t nIndex,
    QStandardItem* pParentItem)
    : m_pParentItem(pParentItem),
      m_pTypeItem(nullptr),
      m_bArrayElement(bArrayElement),
      m_bDefined(true)
{
    // Texts come from the live scope's cache when one exists, saving the std::string to QString
    // conversions.
    const tElementTexts& oTexts = cElementTextScope::TextsOf(*pElement);
    const std::size_t nSize = pElement->getArraySize().getArraySizeValue();
    QString strTypeText = oTexts.strType;
    // An entry takes the array's name with its index, "data[2]" for entry 2 of "data", and keeps
    // the plain element type.
    if (bArrayElement) {
        m_strName = QString("%1[%2]").arg(oTexts.strName).arg(static_cast<qulonglong>(nIndex));
    }
    else {
        m_strName = oTexts.strName;
        // The array row itself shows the array type, "tInt[4]".
        if (nSize >= 2) {
            strTypeText = oTexts.strArrayType;
        }
    }
    // Both the array row and each of its entries record the array's size.
    if (bArrayElement || nSize >= 2) {
        m_nArraySize = static_cast<std::int64_t>(nSize);
    }
    // The type cell points at this item's m_oStatus, so it always reads the current status.
    m_pTypeItem = new cElementTypeItem(strTypeText, &m_oStatus);
    // SetPlace reads the parent's path, so a parent must be placed before its children are made.
    SetPlace();
}

cElementItem::cElementItem(const QString& strName, QStandardItem* pParentItem)
    : m_pParentItem(pParentItem),
      m_pTypeItem(new cElementTypeItem("unknown", &m_oStatus)),
      m_strName(strName)
{
    SetPlace();
}

// Derives signal name and path from the parent. Under element "Sig.v", entry "v[2]" gets
// "Sig.v[2]" and a plain element "a" gets "Sig.v.a"; under a signal row "Sig", element "a" gets
// "Sig.a". With a null parent both stay empty.
void cElementItem::SetPlace()
{
    if (cElementItem* pParentElement = AsElementItem(m_pParentItem)) {
        // An element that is not defined, under an element parent, keeps neither signal name nor
        // path.
        if (!m_bDefined) {
            return;
        }
        m_strSignalName = pParentElement->GetSignalName();
        if (m_bArrayElement) {
            // The entry's name already carries the index after the array's name.
            const int nBracket = m_strName.lastIndexOf('[');
            m_strPath = JoinPath(pParentElement->GetPath(), QStringView(), QStringView(m_strName).mid(nBracket));
        }
        else {
            m_strPath = JoinPath(pParentElement->GetPath(), u".", m_strName);
        }
    }
    else if (m_pParentItem != nullptr) {
        // A non-element parent is taken as the signal row, and its shown text is the signal name.
        m_strSignalName = m_pParentItem->data(Qt::DisplayRole).toString();
        m_strPath = JoinPath(m_strSignalName, u".", m_strName);
    }
}

QVariant cElementItem::data(int nRole) const
{
    if (nRole == Qt::DisplayRole) {
        return m_strName;
    }
    // Once flags were set through setData, the stored value answers instead of the derived one.
    if (nRole == g_nFlagsRole && !m_bFlagsSet) {
        // A view lays out a leaf without asking for its children or
        // whether it is expanded: on an expanded tree that is most rows.
        return m_bLeaf ? g_nLeafFlags : g_nReadOnlyFlags;
    }
    // The status is answered with its tooltip; roles it leaves invalid fall back to QStandardItem.
    const QVariant oStatus = m_oStatus.Data(nRole, true);
    return oStatus.isValid() ? oStatus : QStandardItem::data(nRole);
}

void cElementItem::setData(const QVariant& oValue, int nRole)
{
    // Remembers an explicit flags value, which data() then reads from QStandardItem.
    m_bFlagsSet = m_bFlagsSet || nRole == g_nFlagsRole;
    // Status roles live in m_oStatus, and both cells of the row are told.
    if (m_oStatus.SetData(oValue, nRole, true)) {
        emitDataChanged();
        m_pTypeItem->StatusChanged();
        return;
    }
    QStandardItem::setData(oValue, nRole);
}

int cElementItem::type() const
{
    return ItemType;
}

void cElementItem::SetStatus(const QColor& oColor, const QString& strText)
{
    // The quiet form only stores; views see the change on their next read or notice.
    SetStatusQuietly(oColor, strText);
    emitDataChanged();
    m_pTypeItem->StatusChanged();
}

void cElementItem::SetStatusQuietly(const QColor& oColor, const QString& strText)
{
    m_oStatus.Set(oColor, strText);
}

const tRowStatus& cElementItem::GetRowStatus() const
{
    return m_oStatus;
}

tAssignmentSlot& cElementItem::AssignmentSlot()
{
    return m_oSlot;
}

const QString& cElementItem::GetName() const
{
    return m_strName;
}

QString cElementItem::GetType() const
{
    // The type cell's text, so an array row answers "tInt[4]".
    return m_pTypeItem->data(Qt::DisplayRole).toString();
}

QStandardItem* cElementItem::GetTypeItem() const
{
    return m_pTypeItem;
}

const QString& cElementItem::GetSignalName() const
{
    return m_strSignalName;
}

const QString& cElementItem::GetPath() const
{
    return m_strPath;
}

QString cElementItem::GetPathInSignal() const
{
    // Cuts at the first dot: "Sig.a.b" gives "a.b", and a path without a dot is returned whole.
    const int nDot = m_strPath.indexOf('.');
    return nDot < 0 ? m_strPath : m_strPath.mid(nDot + 1);
}

void cElementItem::SetSignalName(const QString& strSignal)
{
    if (!m_strPath.isEmpty()) {
        // Swaps the prefix the length of the old name, so this must run before m_strSignalName
        // changes; "Sig.a" with new name "Out" becomes "Out.a". An empty path stays empty.
        m_strPath = strSignal + m_strPath.mid(m_strSignalName.size());
    }
    m_strSignalName = strSignal;
}

std::int64_t cElementItem::GetArraySize() const
{
    return m_nArraySize;
}

bool cElementItem::IsArrayElement() const
{
    return m_bArrayElement;
}

bool cElementItem::IsDefined() const
{
    return m_bDefined;
}

bool cElementItem::IsLeaf() const
{
    return m_bLeaf;
}

void cElementItem::SetLeaf(bool bLeaf)
{
    // Decides which flags data() answers while none are stored.
    m_bLeaf = bLeaf;
}

void cElementItem::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
}

bool cElementItem::IsVisible() const
{
    return m_bVisible;
}

QModelIndex cElementItem::GetIndex(const QString& strPath) const
{
    // Only this item's own path matches; any other answers an invalid index.
    return strPath == m_strPath ? index() : QModelIndex();
}

// ---------------------------------------------------------------------------
// cSignalItem

cSignalItem::cSignalItem(cApplication* pApplication, cItemIndex& oIndex, const QString& strName)
    : m_pApplication(pApplication), m_strName(strName), m_pTypeItem(new cSignalTypeItem(this))
{
    // Built in the constructor, before the row is in a model, so placing children sends no
    // notices.
    BuildElements(oIndex);
}

QVariant cSignalItem::data(int nRole) const
{
    if (IsNameRole(nRole)) {
        return m_strName;
    }
    // An invalid signal shows the error colours whatever its stored status; IsValid asks the
    // application on each read.
    if (nRole == Qt::BackgroundRole && !IsValid()) {
        return ColorValue(vorlan::colors::Error());
    }
    if (nRole == Qt::ForegroundRole && !IsValid()) {
        return ColorValue(Qt::white);
    }
    const QVariant oStatus = m_oStatus.Data(nRole, true);
    return oStatus.isValid() ? oStatus : QStandardItem::data(nRole);
}

void cSignalItem::setData(const QVariant& oValue, int nRole)
{
    // Status roles come first, as for element rows; other roles apart from the name are stored
    // plainly.
    if (m_oStatus.SetData(oValue, nRole, true)) {
        emitDataChanged();
        m_pTypeItem->StatusChanged();
        return;
    }
    if (!IsNameRole(nRole)) {
        QStandardItem::setData(oValue, nRole);
        return;
    }
    const QString strNewName = oValue.toString();
    // An editor left without a change is no rename: the document would
    // refuse the name as taken (by this very signal).
    if (strNewName == m_strName) {
        return;
    }
    // When the application refuses the name, m_strName keeps the old one; the delegate takes the
    // old name still being present as a refusal.
    if (!m_pApplication->RenameSignal(m_strName, strNewName)) {
        return;
    }
    const QString strOldName = m_strName;
    // Set before the notice, so the models read the new name from this row.
    m_strName = strNewName;
    // The name roles answer m_strName, so no stored value is needed; the
    // model announces the renamed row with its type cell in one notice,
    // which a view takes without measuring its way to the row. The rows
    // stay and take the new name: every other model refreshes, as after any
    // change, but the trees are not rebuilt for it.
    m_pApplication->onSignalRenamed(strOldName, strNewName);
}

int cSignalItem::type() const
{
    return ItemType;
}

cSignalTypeItem* cSignalItem::GetTypeItem() const
{
    return m_pTypeItem;
}

QString cSignalItem::GetType() const
{
    return m_pTypeItem->data(Qt::DisplayRole).toString();
}

const QString& cSignalItem::GetName() const
{
    return m_strName;
}

void cSignalItem::SetStatus(const QColor& oColor, const QString& strText)
{
    SetStatusQuietly(oColor, strText);
    emitDataChanged();
    m_pTypeItem->StatusChanged();
}

void cSignalItem::SetStatusQuietly(const QColor& oColor, const QString& strText)
{
    m_oStatus.Set(oColor, strText);
}

const tRowStatus& cSignalItem::GetRowStatus() const
{
    return m_oStatus;
}

tAssignmentSlot& cSignalItem::AssignmentSlot()
{
    return m_oSlot;
}

cApplication* cSignalItem::GetApplication() const
{
    return m_pApplication;
}

bool cSignalItem::IsValid() const
{
    return m_pApplication->IsSignalValid(m_strName);
}

void cSignalItem::BuildElements(cItemIndex& oIndex)
{
    // Clearing first makes a repeated build replace the old rows rather than add to them.
    removeRows(0, rowCount());
    const auto pStruct = m_pApplication->GetStruct(m_pApplication->GetSignalType(m_strName));
    // A type that is not a struct of the definition leaves the signal without element rows.
    if (!pStruct) {
        return;
    }
    // The chain of structs being expanded, seeded with the signal's own struct, so an element of
    // that type stops as a leaf.
    m_vecExpanding.assign(1, pStruct.get());
    AddElementItems(this, oIndex, pStruct->getElements(), m_pApplication->GetDataDefinition(), 0,
                    false);
    m_vecExpanding.clear();
}

void cSignalItem::AddElementItems(QStandardItem* pParent,
                                  cItemIndex& oIndex,
                                  const ddl::dd::datamodel::StructType::Elements& lstElements,
                                  const ddl::dd::DataDefinition& oDefinition,
                                  std::size_t nIndex,
                                  bool bArrayElement)
{
    // MakeRows returns the first new row, and the elements fill the rows from there in order.
    int nRow = MakeRows(pParent, static_cast<int>(lstElements.getSize()));
    for (const auto& pElement : lstElements) {
        AddElementItem(pParent, nRow++, oIndex, pElement, oDefinition, nIndex, bArrayElement);
    }
}

int cSignalItem::MakeRows(QStandardItem* pParent, int nCount)
{
    // The rows of a parent are made in one step, before any item: the
    // parent is not in a model yet, so the items then take their places
    // without a notice, and its list of children is sized once.
    const int nFirst = pParent->rowCount();
    // Two columns: the name and the type.
    if (pParent->columnCount() < 2) {
        pParent->setColumnCount(2);
    }
    pParent->setRowCount(nFirst + nCount);
    return nFirst;
}

void cSignalItem::AddElementItem(
    QStandardItem* pParent,
    int nRow,
    cItemIndex& oIndex,
    const std::shared_ptr<ddl::dd::datamodel::StructType::Element>& pElement,
    const ddl::dd::DataDefinition& oDefinition,
    std::size_t nIndex,
    bool bArrayElement)
{
    auto* pItem = new cElementItem(pElement, bArrayElement, nIndex, pParent);
    // Entered under its path before it is placed, so every row of the tree can be found by path.
    oIndex.Insert(pItem->GetPath(), pItem);
    pParent->setChild(nRow, 0, pItem);
    pParent->setChild(nRow, 1, pItem->GetTypeItem());

    const std::size_t nSize = pElement->getArraySize().getArraySizeValue();
    // An array row gets one child per entry, made from the same element with bArrayElement true,
    // so entries are not split again; a size of 3 gives "v[0]" to "v[2]". The array row itself
    // does not expand the struct; each entry does.
    if (!bArrayElement && nSize >= 2) {
        // One row per entry, each expanded like a single element.
        int nEntryRow = MakeRows(pItem, static_cast<int>(nSize));
        for (std::size_t i = 0; i < nSize; ++i) {
            AddElementItem(pItem, nEntryRow++, oIndex, pElement, oDefinition, i, true);
        }
        return;
    }
    const auto pStruct = oDefinition.getStructTypes().get(pElement->getTypeName());
    // A struct already on the chain would recurse without end, so an element of struct A inside A
    // shows as a leaf.
    const bool bCycle = pStruct && std::find(m_vecExpanding.begin(), m_vecExpanding.end(),
                                             pStruct.get()) != m_vecExpanding.end();
    if (!pStruct || bCycle) {
        // Elements of types that are not structs, and cycles, end the recursion here.
        pItem->SetLeaf(true);
        return;
    }
    // The chain is pushed and popped around the recursion, so it always holds exactly the structs
    // above the current row.
    m_vecExpanding.push_back(pStruct.get());
    AddElementItems(pItem, oIndex, pStruct->getElements(), oDefinition, 0, false);
    m_vecExpanding.pop_back();
}

// ---------------------------------------------------------------------------
// cSignalTypeItem

cSignalTypeItem::cSignalTypeItem(cSignalItem* pSignalItem) : m_pSignalItem(pSignalItem)
{
}

QVariant cSignalTypeItem::data(int nRole) const
{
    cApplication* pApplication = m_pSignalItem->GetApplication();
    if (IsNameRole(nRole)) {
        // The type text is asked of the application on each read rather than stored.
        return pApplication->GetSignalType(m_pSignalItem->GetName());
    }
    if (nRole == Qt::BackgroundRole || nRole == Qt::ForegroundRole) {
        if (!m_pSignalItem->IsValid()) {
            return ColorValue(nRole == Qt::BackgroundRole ? vorlan::colors::Error()
                                                          : QColor(Qt::white));
        }
        // Otherwise the signal row's colours are used, without its tooltip.
        return m_pSignalItem->GetRowStatus().Data(nRole, false);
    }
    return QStandardItem::data(nRole);
}

void cSignalTypeItem::setData(const QVariant& oValue, int nRole)
{
    if (!IsNameRole(nRole)) {
        QStandardItem::setData(oValue, nRole);
        return;
    }
    cApplication* pApplication = m_pSignalItem->GetApplication();
    const tessil::result::Result oResult =
        pApplication->SetSignalType(m_pSignalItem->GetName(), oValue.toString());
    // Any other failure leaves the type, the trees and the modified mark as they were.
    if (!oResult && oResult != vorlan::oo::ERR_INVALID_TYPE) {
        return;
    }
    // The value is stored before the rebuild, which is the last step of this method.
    QStandardItem::setData(oValue, nRole);
    // Deletes this item: return at once.
    pApplication->onMappingChanged(true);
}

cSignalItem* cSignalTypeItem::GetSignalItem() const
{
    return m_pSignalItem;
}

void cSignalTypeItem::StatusChanged()
{
    emitDataChanged();
}

// ---------------------------------------------------------------------------
// cTargetItem

cTargetItem::cTargetItem(cApplication* pApplication, cItemIndex& oIndex, const QString& strName)
    : cSignalItem(pApplication, oIndex, strName), m_pTriggerItem(new cTargetTriggerItem(this))
{
}

cTargetTriggerItem* cTargetItem::GetTriggerItem() const
{
    return m_pTriggerItem;
}

const QString& cTargetItem::GetName() const
{
    return cSignalItem::GetName();
}

ddl::mapping::MapTarget* cTargetItem::FindTarget() const
{
    // Looks the target up by name in the mapping; null when the mapping has no such target.
    return GetApplication()->GetMappingConfiguration().getTarget(GetName().toStdString());
}

bool cTargetItem::HasTriggerOn(const QString& strSource) const
{
    const ddl::mapping::MapTarget* pTarget = FindTarget();
    if (pTarget == nullptr) {
        return false;
    }
    const std::string strDependency = strSource.toStdString();
    const auto& lstTriggers = pTarget->getTriggerList();
    return std::any_of(lstTriggers.begin(), lstTriggers.end(),
                       [&strDependency](const ddl::mapping::MapTriggerBase* pTrigger) {
                           // True when any of the target's triggers depends on a source of exactly
                           // this name.
                           return pTrigger->getSourceDependency() == strDependency;
                       });
}

QStringList cTargetItem::GetTriggerTexts() const
{
    QStringList lstTexts;
    const ddl::mapping::MapTarget* pTarget = FindTarget();
    if (pTarget == nullptr) {
        return lstTexts;
    }
    for (ddl::mapping::MapTriggerBase* pTrigger : pTarget->getTriggerList()) {
        const cTrigger oEntry(pTrigger);
        QString strPrefix;
        // Trigger types 0, 1 and 2 are shown as periodic, signal and data triggers, giving
        // "Periodic(<description>)"; any other type as unknown.
        switch (oEntry.GetType()) {
        case 0: strPrefix = "Periodic("; break;
        case 1: strPrefix = "Signal("; break;
        case 2: strPrefix = "Data("; break;
        default: strPrefix = "Unknown("; break;
        }
        lstTexts.append(strPrefix + oEntry.GetDescription() + ")");
    }
    return lstTexts;
}

void cTargetItem::RemoveTrigger(const QString& strDescription)
{
    ddl::mapping::MapTarget* pTarget = FindTarget();
    cTriggerModel* pTriggerModel = GetApplication()->GetTriggerModel();
    if (pTarget == nullptr || pTriggerModel == nullptr) {
        return;
    }
    // A description the trigger model does not know removes nothing.
    const cTrigger* pEntry = pTriggerModel->GetTrigger(strDescription);
    if (pEntry == nullptr) {
        return;
    }
    // The loop runs over a copy of the list, so removing triggers from the target does not disturb
    // it.
    const ddl::mapping::MapTarget::TriggerList lstTriggers = pTarget->getTriggerList();
    for (ddl::mapping::MapTriggerBase* pTrigger : lstTriggers) {
        const cTrigger oEntry(pTrigger);
        if (oEntry.GetDescription() == pEntry->GetDescription()) {
            // Every trigger with the same description goes, not only the first one found.
            pTarget->removeTrigger(*pTrigger);
        }
    }
}

// ---------------------------------------------------------------------------
// cTargetTriggerItem

cTargetTriggerItem::cTargetTriggerItem(cTargetItem* pTargetItem) : m_pTargetItem(pTargetItem)
{
}

QVariant cTargetTriggerItem::data(int nRole) const
{
    if (nRole == Qt::DisplayRole) {
        // The target's triggers shown in one cell, for example "Periodic(…), Signal(…)".
        return m_pTargetItem->GetTriggerTexts().join(", ");
    }
    const bool bValid = m_pTargetItem->IsValid();
    if (nRole == Qt::BackgroundRole) {
        // The cell keeps no status of its own: white on black for a valid target, error colours
        // otherwise.
        return ColorValue(bValid ? QColor(Qt::white) : vorlan::colors::Error());
    }
    if (nRole == Qt::ForegroundRole) {
        return ColorValue(bValid ? QColor(Qt::black) : QColor(Qt::white));
    }
    return QStandardItem::data(nRole);
}

void cTargetTriggerItem::setData(const QVariant& oValue, int nRole)
{
    if (IsNameRole(nRole)) {
        QStandardItem::setData(oValue, nRole);
        // Deletes this item: return at once.
        m_pTargetItem->GetApplication()->onMappingChanged(true);
        return;
    }
    // Only tooltips are stored; any other role is dropped.
    if (nRole == Qt::ToolTipRole) {
        QStandardItem::setData(oValue, nRole);
    }
}

std::vector<ddl::mapping::MapTriggerBase*> cTargetTriggerItem::GetTriggers() const
{
    const ddl::mapping::MapTarget* pTarget =
        m_pTargetItem->GetApplication()->GetMappingConfiguration().getTarget(
            m_pTargetItem->GetName().toStdString());
    if (pTarget == nullptr) {
        // An empty list when the mapping has no target of this name.
        return {};
    }
    return pTarget->getTriggerList();
}

QString cTargetTriggerItem::GetTargetName() const
{
    return m_pTargetItem->GetName();
}
