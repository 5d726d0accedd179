#include "signal_tree_model.h"

#include "application.h"
#include "signal_tree_colors.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

/// More runs of changed rows than this are announced as one layout change:
/// each notification may make a view search all the rows it shows for the
/// run (when its parent is collapsed), while a layout change costs one pass.
constexpr std::size_t g_nMaxStatusRuns = 64;
/// Beyond this many rows changed in a batch, the rows are not recorded any
/// more: they make more runs than the limit above in all but odd trees, and
/// a layout change covers them all.
constexpr int g_nMaxRecordedRows = 4096;

/// A parent with more rows than this is not searched row by row.
constexpr int g_nMaxWalkedRows = 32;

/// The child row of that name, or null.
cElementItem* ChildNamed(const QStandardItem* pParent, QStringView strName)
{
    if (pParent->rowCount() > g_nMaxWalkedRows) {
        return nullptr;
    }
    for (int nRow = 0; nRow < pParent->rowCount(); ++nRow) {
        auto* pChild = AsElementItem(pParent->child(nRow));
        if (pChild != nullptr && QStringView(pChild->GetName()) == strName) {
            return pChild;
        }
    }
    return nullptr;
}

/// The element row below the signal row that the path in the signal
/// names, walking one name (or array entry) at a time; null when a step
/// finds nothing.
cElementItem* WalkPath(const QStandardItem* pSignal, QStringView strPath)
{
    const QStandardItem* pParent = pSignal;
    cElementItem* pItem = nullptr;
    int nStart = 0;
    while (nStart < strPath.size()) {
        int nEnd = nStart;
        while (nEnd < strPath.size() && strPath[nEnd] != '.' && strPath[nEnd] != '[') {
            ++nEnd;
        }
        pItem = ChildNamed(pParent, strPath.mid(nStart, nEnd - nStart));
        if (pItem != nullptr && nEnd < strPath.size() && strPath[nEnd] == '[') {
            // An array entry is a row of its own below the array, named
            // with the element's name and the index.
            const int nClose = strPath.indexOf(QLatin1Char(']'), nEnd);
            pItem = nClose < 0 ? nullptr
                               : ChildNamed(pItem, strPath.mid(nStart, nClose + 1 - nStart));
            nEnd = nClose + 1;
        }
        if (pItem == nullptr) {
            return nullptr;
        }
        if (nEnd >= strPath.size()) {
            return pItem;
        }
        if (strPath[nEnd] != '.') {
            return nullptr;
        }
        pParent = pItem;
        nStart = nEnd + 1;
    }
    return nullptr;
}

/// Rows from the top down to the item, which orders items as an expanded
/// view shows them; empty for the invisible root.
std::vector<int> ViewOrderKey(const QStandardItem* pItem)
{
    std::vector<int> vecRows;
    for (; pItem != nullptr && pItem->model() != nullptr && pItem->index().isValid();
         pItem = pItem->parent()) {
        vecRows.push_back(pItem->row());
    }
    std::reverse(vecRows.begin(), vecRows.end());
    return vecRows;
}

} // namespace

// ---------------------------------------------------------------------------
// cSignalModel

cSignalModel::cSignalModel(QObject* pParent) : QStandardItemModel(pParent)
{
}

QStandardItem* cSignalModel::GetItem(const QString& strPath) const
{
    return m_oIndex.Find(strPath);
}

QStandardItem* cSignalModel::GetItem(const QString& strSignal,
                                     const QString& strPathInSignal) const
{
    return GetItem(GetItem(strSignal), strSignal, strPathInSignal);
}

QStandardItem* cSignalModel::GetItem(QStandardItem* pSignal,
                                     const QString& strSignal,
                                     const QString& strPathInSignal) const
{
    if (pSignal == nullptr || strPathInSignal.isEmpty()) {
        return strPathInSignal.isEmpty() ? pSignal : GetItem(strSignal + "." + strPathInSignal);
    }
    // The row found by names must be the one indexed under the full path;
    // names with points or brackets in them (placeholders) are looked up in
    // the index.
    const cElementItem* pFound = WalkPath(pSignal, strPathInSignal);
    if (pFound != nullptr) {
        const QString& strPath = pFound->GetPath();
        if (strPath.size() == strSignal.size() + 1 + strPathInSignal.size() &&
            strPath.startsWith(strSignal) && strPath[strSignal.size()] == '.' &&
            strPath.endsWith(strPathInSignal)) {
            return const_cast<cElementItem*>(pFound);
        }
    }
    return GetItem(strSignal + "." + strPathInSignal);
}

QString cSignalModel::GetPath(QStandardItem* pItem) const
{
    // An item is registered only under its own path (a signal under its
    // name), unless another item took that path over.
    QString strPath;
    if (auto* pElement = AsElementItem(pItem)) {
        strPath = pElement->GetPath();
    }
    else if (auto* pSignal = AsSignalItem(pItem)) {
        strPath = pSignal->GetName();
    }
    return m_oIndex.Find(strPath) == pItem && pItem != nullptr ? strPath : QString();
}

QList<cElementItem*> cSignalModel::ElementsOf(const QString& strSignal) const
{
    // The element rows of a signal are the rows below its own row; a row
    // counts when the index still names it under its path.
    QList<cElementItem*> lstItems;
    auto* pSignal = AsSignalItem(m_oIndex.Find(strSignal));
    if (pSignal == nullptr) {
        return lstItems;
    }
    std::vector<QStandardItem*> vecRows{pSignal};
    while (!vecRows.empty()) {
        QStandardItem* pRow = vecRows.back();
        vecRows.pop_back();
        for (int nRow = 0; nRow < pRow->rowCount(); ++nRow) {
            auto* pElement = AsElementItem(pRow->child(nRow));
            if (pElement == nullptr) {
                continue;
            }
            vecRows.push_back(pElement);
            if (pElement->GetSignalName() == strSignal &&
                m_oIndex.Find(pElement->GetPath()) == pElement) {
                lstItems.append(pElement);
            }
        }
    }
    std::sort(lstItems.begin(), lstItems.end(), [](const cElementItem* pLeft, const cElementItem* pRight) {
        return pLeft->GetPath() < pRight->GetPath();
    });
    return lstItems;
}

QStringList cSignalModel::GetElementPaths(const QString& strSignal) const
{
    QStringList lstPaths;
    const int nSkip = strSignal.size() + 1;
    for (const cElementItem* pElement : ElementsOf(strSignal)) {
        lstPaths.append(pElement->GetPath().mid(nSkip));
    }
    return lstPaths;
}

QList<cElementItem*> cSignalModel::GetElementItems(const QString& strSignal) const
{
    return ElementsOf(strSignal);
}

const tItemMap& cSignalModel::GetItemMap() const
{
    if (!m_bOrdered) {
        m_mapOrdered.clear();
        m_oIndex.ForEach([this](const QString& strPath, QStandardItem* pItem) {
            m_mapOrdered.insert(strPath, pItem);
        });
        m_bOrdered = true;
    }
    return m_mapOrdered;
}

void cSignalModel::RegisterItem(cElementItem* pItem)
{
    Insert(pItem->GetPath(), pItem);
}

bool cSignalModel::RenameSignal(const QString& strOldName, const QString& strNewName)
{
    auto* pSignal = AsSignalItem(m_oIndex.Find(strOldName));
    if (pSignal == nullptr) {
        return false;
    }
    const QList<cElementItem*> lstElements = ElementsOf(strOldName);
    m_bOrdered = false;
    for (cElementItem* pElement : lstElements) {
        m_oIndex.Remove(pElement->GetPath());
    }
    m_oIndex.Remove(strOldName);
    for (cElementItem* pElement : lstElements) {
        pElement->SetSignalName(strNewName);
        Insert(pElement->GetPath(), pElement);
    }
    Insert(strNewName, pSignal);
    const QModelIndex oRow = pSignal->index();
    emit dataChanged(oRow, oRow.siblingAtColumn(1));
    return true;
}

void cSignalModel::ResetAssignmentState()
{
    const QColor oWhite(Qt::white);
    const QString strText = vorlan::colors::NoAssignmentText();
    const tRowStatus oReset;
    m_oIndex.ForEach([&](const QString&, QStandardItem* pItem) {
        // Rows are built with this status: only rows coloured since need a
        // reset.
        const tRowStatus* pStatus = RowStatusOf(pItem);
        if (pStatus != nullptr && *pStatus != oReset) {
            SetRowStatus(pItem, oWhite, strText);
        }
    });
}

void cSignalModel::Clear()
{
    ++m_nGeneration;
    m_mapStatusBefore.clear();
    removeRows(0, rowCount());
    m_oIndex.Clear();
    m_bOrdered = false;
    m_mapOrdered.clear();
}

cSignalModel::tRebuild::tRebuild(cSignalModel* pModel) : m_pModel(pModel)
{
    emit m_pModel->rebuildStarting();
}

cSignalModel::tRebuild::~tRebuild()
{
    emit m_pModel->rebuildFinished();
}

int cSignalModel::GetGeneration() const
{
    return m_nGeneration;
}

void cSignalModel::SetRowStatus(QStandardItem* pRow, const QColor& oColor, const QString& strText)
{
    auto* pElement = AsElementItem(pRow);
    auto* pSignal = pElement == nullptr ? AsSignalItem(pRow) : nullptr;
    if (pElement == nullptr && pSignal == nullptr) {
        return;
    }
    if (!m_bStatusBatch) {
        pElement != nullptr ? pElement->SetStatus(oColor, strText)
                            : pSignal->SetStatus(oColor, strText);
        return;
    }
    if (!m_bStatusOverflow && !m_mapStatusBefore.contains(pRow)) {
        if (m_mapStatusBefore.size() < g_nMaxRecordedRows) {
            m_mapStatusBefore.insert(pRow, *RowStatusOf(pRow));
        }
        else {
            m_bStatusOverflow = true;
            m_mapStatusBefore.clear();
        }
    }
    pElement != nullptr ? pElement->SetStatusQuietly(oColor, strText)
                        : pSignal->SetStatusQuietly(oColor, strText);
}

void cSignalModel::BeginStatusBatch()
{
    m_bStatusBatch = true;
    m_bStatusOverflow = false;
    m_mapStatusBefore.clear();
}

void cSignalModel::ExpectStatusChanges(std::size_t nSignals)
{
    // A signal whose rows change is at least one run of its own; a signal
    // whose rows come out the same is covered by the layout change too.
    if (m_bStatusBatch && nSignals > g_nMaxStatusRuns) {
        m_bStatusOverflow = true;
        m_mapStatusBefore.clear();
    }
}

void cSignalModel::EndStatusBatch()
{
    m_bStatusBatch = false;
    if (m_bStatusOverflow) {
        m_bStatusOverflow = false;
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    QHash<QStandardItem*, tRowStatus> mapBefore;
    mapBefore.swap(m_mapStatusBefore);

    // The changed rows by parent. Each parent is at least one run: with
    // too many parents the rows are not ordered at all.
    std::vector<std::pair<QStandardItem*, int>> vecChanged;
    vecChanged.reserve(static_cast<std::size_t>(mapBefore.size()));
    for (auto it = mapBefore.cbegin(); it != mapBefore.cend(); ++it) {
        QStandardItem* pRow = it.key();
        if (*RowStatusOf(pRow) == it.value() || pRow->model() != this) {
            continue;
        }
        QStandardItem* pParent = pRow->parent() != nullptr ? pRow->parent() : invisibleRootItem();
        vecChanged.emplace_back(pParent, pRow->row());
    }
    std::sort(vecChanged.begin(), vecChanged.end(),
              [](const std::pair<QStandardItem*, int>& oLeft, const std::pair<QStandardItem*, int>& oRight) {
                  return std::less<QStandardItem*>()(oLeft.first, oRight.first) ||
                         (oLeft.first == oRight.first && oLeft.second < oRight.second);
              });
    std::size_t nParents = 0;
    for (std::size_t i = 0; i < vecChanged.size(); ++i) {
        nParents += i == 0 || vecChanged[i].first != vecChanged[i - 1].first ? 1 : 0;
    }
    if (nParents > g_nMaxStatusRuns) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    // The parents in view order, each with its changed rows.
    std::map<std::vector<int>, std::pair<QStandardItem*, std::vector<int>>> mapParents;
    for (std::size_t i = 0; i < vecChanged.size();) {
        auto& oEntry = mapParents[ViewOrderKey(vecChanged[i].first)];
        oEntry.first = vecChanged[i].first;
        for (const QStandardItem* pParent = vecChanged[i].first;
             i < vecChanged.size() && vecChanged[i].first == pParent; ++i) {
            oEntry.second.push_back(vecChanged[i].second);
        }
    }

    struct tRun {
        QStandardItem* pParent;
        int nFirst;
        int nLast;
    };
    std::vector<tRun> vecRuns;
    for (auto& oEntry : mapParents) {
        const std::vector<int>& vecRows = oEntry.second.second;
        for (std::size_t i = 0; i < vecRows.size(); ++i) {
            if (vecRuns.empty() || vecRuns.back().pParent != oEntry.second.first ||
                vecRuns.back().nLast + 1 != vecRows[i]) {
                vecRuns.push_back({oEntry.second.first, vecRows[i], vecRows[i]});
            }
            else {
                vecRuns.back().nLast = vecRows[i];
            }
        }
    }
    if (vecRuns.size() > g_nMaxStatusRuns) {
        emit layoutAboutToBeChanged();
        emit layoutChanged();
        return;
    }
    for (const tRun& oRun : vecRuns) {
        const QModelIndex oParent = oRun.pParent->index();
        // The name and the type cell show the status.
        emit dataChanged(index(oRun.nFirst, 0, oParent), index(oRun.nLast, 1, oParent));
    }
}

cItemIndex& cSignalModel::Index()
{
    m_bOrdered = false;
    return m_oIndex;
}

void cSignalModel::RegisterSignal(cSignalItem* pItem)
{
    Insert(pItem->GetName(), pItem);
}

void cSignalModel::Insert(const QString& strPath, QStandardItem* pItem)
{
    m_bOrdered = false;
    m_oIndex.Insert(strPath, pItem);
}

// ---------------------------------------------------------------------------
// cSourceModel

cSourceModel::cSourceModel(QObject* pParent) : cSignalModel(pParent)
{
    setHorizontalHeaderLabels({"Source", "Type"});
}

void cSourceModel::Update(cApplication* pApplication)
{
    const tRebuild oRebuild(this);
    Clear();
    const cElementTextScope oTexts;
    for (const QString& strName : pApplication->GetSourceNames()) {
        auto* pItem = new cSignalItem(pApplication, Index(), strName);
        RegisterSignal(pItem);
        appendRow({pItem, pItem->GetTypeItem()});
    }
}

// ---------------------------------------------------------------------------
// cTargetModel

cTargetModel::cTargetModel(QObject* pParent) : cSignalModel(pParent)
{
    setHorizontalHeaderLabels({"Target", "Type", "Trigger"});
}

void cTargetModel::Update(cApplication* pApplication)
{
    const tRebuild oRebuild(this);
    Clear();
    const cElementTextScope oTexts;
    for (const QString& strName : pApplication->GetTargetNames()) {
        auto* pItem = new cTargetItem(pApplication, Index(), strName);
        RegisterSignal(pItem);
        cTargetTriggerItem* pTriggerItem = pItem->GetTriggerItem();
        pTriggerItem->setToolTip(pItem->GetTriggerTexts().join(", "));
        appendRow({pItem, pItem->GetTypeItem(), pTriggerItem});
    }
}

void cTargetModel::RefreshTriggerTexts(const QString& strSource)
{
    // The cell reads its text from the document; its tooltip is stored.
    // The views hear of changed cells in one layout change: a notice for a
    // cell far below the visible rows of an expanded tree makes a view
    // measure every row in between.
    QList<QPair<cTargetTriggerItem*, QString>> lstChanged;
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        auto* pTarget = dynamic_cast<cTargetItem*>(item(nRow));
        if (pTarget != nullptr && pTarget->HasTriggerOn(strSource)) {
            QString strTexts = pTarget->GetTriggerTexts().join(", ");
            cTargetTriggerItem* pCell = pTarget->GetTriggerItem();
            if (pCell->toolTip() != strTexts) {
                lstChanged.append({pCell, std::move(strTexts)});
            }
        }
    }
    if (lstChanged.isEmpty()) {
        return;
    }
    emit layoutAboutToBeChanged();
    {
        const QSignalBlocker oQuiet(this);
        for (const auto& oChange : qAsConst(lstChanged)) {
            oChange.first->setToolTip(oChange.second);
        }
    }
    emit layoutChanged();
}

void cTargetModel::RemoveTrigger(const QString& strDescription)
{
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        if (auto* pTarget = dynamic_cast<cTargetItem*>(item(nRow))) {
            pTarget->RemoveTrigger(strDescription);
        }
    }
}
