#include "assignment_state.h"

#include "application.h"
#include "detailed_target_model.h"
#include "signal_tree_colors.h"
#include "signal_tree_model.h"

#include <ddl/mapping/map_target.h>


namespace {

const char* const g_strMissingElement = "Assigned element does not exists in DDL";

enum eRowClass { RowUnassigned, RowBad, RowAssigned };

/// The status of a signal or element row; null for any other item.
const tRowStatus* RowStatus(const QStandardItem* pItem)
{
    if (auto* pElement = dynamic_cast<const cElementItem*>(pItem)) {
        return &pElement->GetRowStatus();
    }
    if (auto* pSignal = dynamic_cast<const cSignalItem*>(pItem)) {
        return &pSignal->GetRowStatus();
    }
    return nullptr;
}

/// How a row of that background counts for its parent's summary.
eRowClass ClassOf(const QColor& oBackground)
{
    // Compared by RGB value, as the filters compare the RGB names.
    const QRgb nRgb = oBackground.rgb();
    namespace colors = vorlan::colors;
    if (nRgb == colors::None().rgb() || nRgb == colors::PartlyAssigned().rgb()) {
        return RowUnassigned;
    }
    if (nRgb == colors::Error().rgb() || nRgb == colors::BadAssignment().rgb() ||
        nRgb == colors::BadChildren().rgb()) {
        return RowBad;
    }
    return RowAssigned;
}

QString FromStd(const std::string& strText)
{
    return QString::fromStdString(strText);
}

} // namespace

// ---------------------------------------------------------------------------
// cAssignmentStatus

cAssignmentStatus::cAssignmentStatus(ddl::mapping::MapAssignment* pAssignment)
    : m_pAssignment(pAssignment), m_strTargetElement(FromStd(pAssignment->getTo()))
{
    if (!pAssignment->getFunction().empty()) {
        m_nKind = KindFunction;
    }
    else if (!pAssignment->getConstant().empty()) {
        m_nKind = KindConstant;
    }
    else if (!pAssignment->getSource().empty()) {
        m_nKind = KindSource;
    }
}

int cAssignmentStatus::GetKind() const
{
    return m_nKind;
}

const QString& cAssignmentStatus::GetTargetElement() const
{
    return m_strTargetElement;
}

QString cAssignmentStatus::GetSource() const
{
    QString strSource = FromStd(m_pAssignment->getSource());
    if (!m_pAssignment->getFrom().empty()) {
        strSource += "." + FromStd(m_pAssignment->getFrom());
    }
    return strSource;
}

QString cAssignmentStatus::GetConstant() const
{
    return FromStd(m_nKind == KindFunction ? m_pAssignment->getModulo()
                                           : m_pAssignment->getConstant());
}

QString cAssignmentStatus::GetFunction() const
{
    return FromStd(m_pAssignment->getFunction());
}

QString cAssignmentStatus::GetTransformation() const
{
    return FromStd(m_pAssignment->getTransformation());
}

QColor cAssignmentStatus::GetColor() const
{
    if (!m_pAssignment->isValid()) {
        return vorlan::colors::BadAssignment();
    }
    switch (m_nKind) {
    case KindSource: return vorlan::colors::Source();
    case KindConstant: return vorlan::colors::Constant();
    case KindFunction: return vorlan::colors::Function();
    default: return vorlan::colors::None();
    }
}

QString cAssignmentStatus::GetStatusText() const
{
    if (!m_pAssignment->isValid()) {
        return "Bad assignment";
    }
    switch (m_nKind) {
    case KindSource: return "Connected to source";
    case KindConstant: return "Constant assigned";
    case KindFunction: return "Function assigned";
    default: return "Unknown assignment type";
    }
}

ddl::mapping::MapAssignment* cAssignmentStatus::GetAssignment() const
{
    return m_pAssignment.get();
}

// ---------------------------------------------------------------------------
// cAssignmentModel

cAssignmentModel::cAssignmentModel(cApplication* pApplication,
                                   cSourceModel* pSources,
                                   cTargetModel* pTargets)
    : m_pApplication(pApplication), m_pSourceModel(pSources), m_pTargetModel(pTargets)
{
}

cAssignmentModel::~cAssignmentModel() = default;

void cAssignmentModel::Update()
{
    m_mapConnections.clear();
    m_mapStatus.clear();
    m_pSourceModel->ResetAssignmentState();
    m_pTargetModel->ResetAssignmentState();
    // Every row is white now: no parent has an assigned or a bad child.
    m_mapCounts.clear();

    for (const ddl::mapping::MapTarget& oTarget :
         m_pApplication->GetMappingConfiguration().getTargetList()) {
        const QString strTarget = FromStd(oTarget.getName());
        for (const ddl::mapping::MapAssignment& oAssignment : oTarget.getAssignmentList()) {
            if (!oAssignment.getTo().empty()) {
                ApplyAssignment(strTarget, oAssignment);
            }
        }
    }
    if (cDetailedTargetModel* pDetailed = m_pApplication->GetDetailedTargetModel()) {
        pDetailed->Refresh();
    }
}

void cAssignmentModel::ApplyAssignment(const QString& strTarget,
                                       const ddl::mapping::MapAssignment& oAssignment)
{
    auto pStatus =
        std::make_unique<cAssignmentStatus>(new ddl::mapping::MapAssignment(oAssignment));
    const QString strPath = strTarget + "." + pStatus->GetTargetElement();
    cElementItem* pElement = nullptr;
    if (QStandardItem* pFound = m_pTargetModel->GetItem(strPath)) {
        pElement = dynamic_cast<cElementItem*>(pFound);
        if (pElement != nullptr) {
            SetItemStatus(pElement, *pStatus);
        }
        ConnectSource(pElement, *pStatus);
    }
    else {
        pElement = FindOrCreateItem(pStatus->GetTargetElement(), strTarget, m_pTargetModel);
    }
    if (pElement != nullptr) {
        m_mapStatus[pElement] = std::move(pStatus);
    }
}

void cAssignmentModel::ConnectSource(cElementItem* pTargetItem, const cAssignmentStatus& oStatus)
{
    const ddl::mapping::MapAssignment& oAssignment = *oStatus.GetAssignment();
    if (oAssignment.getSource().empty()) {
        return;
    }
    const QString strSource = oStatus.GetSource();
    QStandardItem* pSource = m_pSourceModel->GetItem(strSource);
    if (auto* pElement = dynamic_cast<cElementItem*>(pSource)) {
        SetItemStatus(pElement, oStatus);
    }
    else if (dynamic_cast<cSignalItem*>(pSource) != nullptr) {
        SetRowStatus(pSource, oStatus.GetColor(), oStatus.GetStatusText());
    }
    else {
        FindOrCreateItem(FromStd(oAssignment.getFrom()), FromStd(oAssignment.getSource()),
                         m_pSourceModel);
    }
    m_mapConnections[pTargetItem] = pSource;
}

cAssignmentStatus* cAssignmentModel::GetStatus(QStandardItem* pTargetItem) const
{
    const auto it = m_mapStatus.find(pTargetItem);
    return it == m_mapStatus.end() ? nullptr : it->second.get();
}

ddl::mapping::MapAssignment* cAssignmentModel::GetAssignment(QStandardItem* pTargetItem) const
{
    const cAssignmentStatus* pStatus = GetStatus(pTargetItem);
    return pStatus == nullptr ? nullptr : pStatus->GetAssignment();
}

std::vector<cElementItem*> cAssignmentModel::GetConnectedTargets(const QString& strSource) const
{
    std::vector<cElementItem*> vecTargets;
    for (const auto& oEntry : m_mapConnections) {
        bool bMatch = false;
        if (auto* pElement = dynamic_cast<cElementItem*>(oEntry.second)) {
            bMatch = pElement->GetPath() == strSource;
        }
        else if (auto* pSignal = dynamic_cast<cSignalItem*>(oEntry.second)) {
            bMatch = pSignal->GetName() == strSource;
        }
        auto* pTarget = dynamic_cast<cElementItem*>(oEntry.first);
        if (bMatch && pTarget != nullptr) {
            vecTargets.push_back(pTarget);
        }
    }
    return vecTargets;
}

void cAssignmentModel::SetItemStatus(cElementItem* pItem, const cAssignmentStatus& oStatus)
{
    if (pItem->IsDefined()) {
        SetRowStatus(pItem, oStatus.GetColor(), oStatus.GetStatusText());
    }
    else {
        SetRowStatus(pItem, vorlan::colors::Error(), g_strMissingElement);
    }
    UpdateParentStatus(pItem);
}

void cAssignmentModel::UpdateParentStatus(QStandardItem* pItem)
{
    for (QStandardItem* pParent = pItem->parent(); pParent != nullptr;
         pParent = pParent->parent()) {
        const tCounts oCounts = m_mapCounts.value(pParent);
        QColor oColor = vorlan::colors::PartlyAssigned();
        QString strText = "Some elements assigned";
        if (oCounts.nBad > 0) {
            oColor = vorlan::colors::BadChildren();
            strText = "Contains bad assignments";
        }
        else if (oCounts.nAssigned == pParent->rowCount()) {
            oColor = vorlan::colors::AllAssigned();
            strText = "All elements assigned";
        }
        // An unchanged summary leaves every ancestor as it was computed
        // before.
        const tRowStatus* pOld = RowStatus(pParent);
        if (pOld == nullptr ||
            (pOld->oBackground.rgb() == oColor.rgb() && pOld->strToolTip == strText)) {
            return;
        }
        SetRowStatus(pParent, oColor, strText);
    }
}

void cAssignmentModel::SetRowStatus(QStandardItem* pItem, const QColor& oColor,
                                    const QString& strText)
{
    const tRowStatus* pOld = RowStatus(pItem);
    if (pOld == nullptr) {
        return;
    }
    const eRowClass eOld = ClassOf(pOld->oBackground);
    if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
        pElement->SetStatus(oColor, strText);
    }
    else if (auto* pSignal = dynamic_cast<cSignalItem*>(pItem)) {
        pSignal->SetStatus(oColor, strText);
    }
    const eRowClass eNew = ClassOf(oColor);
    QStandardItem* pParent = pItem->parent();
    if (pParent == nullptr || eOld == eNew) {
        return;
    }
    tCounts& oCounts = m_mapCounts[pParent];
    oCounts.nBad += (eNew == RowBad) - (eOld == RowBad);
    oCounts.nAssigned += (eNew == RowAssigned) - (eOld == RowAssigned);
}

cElementItem* cAssignmentModel::FindOrCreateItem(const QString& strElementPath,
                                                 const QString& strSignalName,
                                                 cSignalModel* pModel)
{
    auto* pSignal = dynamic_cast<cSignalItem*>(pModel->GetItem(strSignalName));
    if (pSignal == nullptr || strElementPath.isEmpty()) {
        return nullptr;
    }
    auto* pItem = new cElementItem(strElementPath, pSignal);
    pModel->RegisterItem(pItem);
    pItem->setEditable(false);
    pSignal->appendRow({pItem, pItem->GetTypeItem()});
    SetRowStatus(pItem, vorlan::colors::Error(), g_strMissingElement);
    return pItem;
}
