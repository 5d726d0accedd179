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
    // An item is registered only under its own path (a signal under its
    // name), unless another item took that path over.
    QString strPath;
    if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
        strPath = pElement->GetPath();
    }
    else if (auto* pSignal = dynamic_cast<cSignalItem*>(pItem)) {
        strPath = pSignal->GetName();
    }
    return m_mapItems.value(strPath, nullptr) == pItem && pItem != nullptr ? strPath : QString();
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
    const QString strText = vorlan::colors::NoAssignmentText();
    // Rows are built with this status: only rows coloured since need a reset.
    const auto fnReset = [&](auto* pRow) {
        const tRowStatus& oStatus = pRow->GetRowStatus();
        if (oStatus.oBackground != oWhite || oStatus.oForeground != QColor(Qt::black) ||
            oStatus.strToolTip != strText) {
            pRow->SetStatus(oWhite, strText);
        }
    };
    for (QStandardItem* pItem : m_mapItems) {
        if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
            fnReset(pElement);
        }
        else if (auto* pSignal = dynamic_cast<cSignalItem*>(pItem)) {
            fnReset(pSignal);
        }
    }
}

void cSignalModel::Clear()
{
    removeRows(0, rowCount());
    m_mapItems.clear();
}

cSignalModel::tRebuild::tRebuild(cSignalModel* pModel) : m_pModel(pModel)
{
    emit m_pModel->rebuildStarting();
}

cSignalModel::tRebuild::~tRebuild()
{
    emit m_pModel->rebuildFinished();
}

tItemMap& cSignalModel::ItemMap()
{
    return m_mapItems;
}

void cSignalModel::RegisterSignal(cSignalItem* pItem)
{
    Insert(pItem->GetName(), pItem);
}

void cSignalModel::Insert(const QString& strPath, QStandardItem* pItem)
{
    m_mapItems.insert(strPath, pItem);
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
    for (const QString& strName : pApplication->GetSourceNames()) {
        auto* pItem = new cSignalItem(pApplication, ItemMap(), strName);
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
    for (const QString& strName : pApplication->GetTargetNames()) {
        auto* pItem = new cTargetItem(pApplication, ItemMap(), strName);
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
