#include "signal_tree_model.h"

#include "application.h"
#include "signal_tree_colors.h"

// ---------------------------------------------------------------------------
// cSignalModel

cSignalModel::cSignalModel(QObject* pParent) : QStandardItemModel(pParent)
{
}

QStandardItem* cSignalModel::GetItem(const QString& strPath) const
{
    return m_mapItems.value(strPath, nullptr);
}

QString cSignalModel::GetPath(QStandardItem* pItem) const
{
    return m_mapPaths.value(pItem);
}

template <typename tFunction>
void cSignalModel::ForEachElementOf(const QString& strSignal, tFunction fnVisit) const
{
    // Every element path of the signal starts with its name and a point, so
    // they form one range of the ordered index.
    const QString strPrefix = strSignal + ".";
    for (auto it = m_mapItems.lowerBound(strPrefix);
         it != m_mapItems.end() && it.key().startsWith(strPrefix); ++it) {
        auto* pElement = dynamic_cast<cElementItem*>(it.value());
        if (pElement != nullptr && pElement->GetSignalName() == strSignal) {
            fnVisit(it.key(), pElement);
        }
    }
}

QStringList cSignalModel::GetElementPaths(const QString& strSignal) const
{
    QStringList lstPaths;
    const int nSkip = strSignal.size() + 1;
    ForEachElementOf(strSignal, [&](const QString& strPath, cElementItem*) {
        lstPaths.append(strPath.mid(nSkip));
    });
    return lstPaths;
}

QList<cElementItem*> cSignalModel::GetElementItems(const QString& strSignal) const
{
    QList<cElementItem*> lstItems;
    ForEachElementOf(strSignal, [&](const QString&, cElementItem* pItem) { lstItems.append(pItem); });
    return lstItems;
}

const tItemMap& cSignalModel::GetItemMap() const
{
    return m_mapItems;
}

void cSignalModel::RegisterItem(cElementItem* pItem)
{
    Insert(pItem->GetPath(), pItem);
}

void cSignalModel::ResetAssignmentState()
{
    const QColor oWhite(Qt::white);
    const QString strText = "No Assignment";
    for (QStandardItem* pItem : m_mapItems) {
        if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
            pElement->SetStatus(oWhite, strText);
        }
        else if (auto* pSignal = dynamic_cast<cSignalItem*>(pItem)) {
            pSignal->SetStatus(oWhite, strText);
        }
    }
}

void cSignalModel::Clear()
{
    removeRows(0, rowCount());
    m_mapItems.clear();
    m_mapPaths.clear();
}

void cSignalModel::RegisterSignal(cSignalItem* pItem)
{
    Insert(pItem->GetName(), pItem);
}

void cSignalModel::IndexNewItems(const tItemMap& mapNew)
{
    for (auto it = mapNew.begin(); it != mapNew.end(); ++it) {
        Insert(it.key(), it.value());
    }
}

void cSignalModel::Insert(const QString& strPath, QStandardItem* pItem)
{
    auto itOld = m_mapItems.find(strPath);
    if (itOld != m_mapItems.end()) {
        auto itPath = m_mapPaths.find(itOld.value());
        if (itPath != m_mapPaths.end() && itPath.value() == strPath) {
            m_mapPaths.erase(itPath);
        }
        itOld.value() = pItem;
    }
    else {
        m_mapItems.insert(strPath, pItem);
    }
    // An item keeps the first path in index order it was registered under.
    auto itPath = m_mapPaths.find(pItem);
    if (itPath == m_mapPaths.end() || strPath < itPath.value()) {
        m_mapPaths.insert(pItem, strPath);
    }
}

// ---------------------------------------------------------------------------
// cSourceModel

cSourceModel::cSourceModel(QObject* pParent) : cSignalModel(pParent)
{
    setHorizontalHeaderLabels({"Source", "Type"});
}

void cSourceModel::Update(cApplication* pApplication)
{
    Clear();
    for (const QString& strName : pApplication->GetSourceNames()) {
        tItemMap mapNew;
        auto* pItem = new cSignalItem(pApplication, mapNew, strName);
        IndexNewItems(mapNew);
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
    Clear();
    for (const QString& strName : pApplication->GetTargetNames()) {
        tItemMap mapNew;
        auto* pItem = new cTargetItem(pApplication, mapNew, strName);
        IndexNewItems(mapNew);
        RegisterSignal(pItem);
        cTargetTriggerItem* pTriggerItem = pItem->GetTriggerItem();
        pTriggerItem->setToolTip(pItem->GetTriggerTexts().join(", "));
        appendRow({pItem, pItem->GetTypeItem(), pTriggerItem});
    }
}

void cTargetModel::RemoveTrigger(const QString& strDescription)
{
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        if (auto* pTarget = dynamic_cast<cTargetItem*>(item(nRow))) {
            pTarget->RemoveTrigger(strDescription);
        }
    }
}
