#include "assignment_state.h"

#include "application.h"
#include "detailed_target_model.h"
#include "signal_tree_colors.h"
#include "signal_tree_model.h"

#include <ddl/mapping/map_target.h>

#include <algorithm>


namespace {

// Texts are built once: a recolouring sets them on many rows.
QString MissingElementText()
{
    return QStringLiteral("Assigned element does not exists in DDL");
}

enum eRowClass { RowUnassigned, RowBad, RowAssigned };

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
        return QStringLiteral("Bad assignment");
    }
    switch (m_nKind) {
    case KindSource: return QStringLiteral("Connected to source");
    case KindConstant: return QStringLiteral("Constant assigned");
    case KindFunction: return QStringLiteral("Function assigned");
    default: return QStringLiteral("Unknown assignment type");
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
    const auto& lstTargets = m_pApplication->GetMappingConfiguration().getTargetList();
    const int nTargets = static_cast<int>(lstTargets.size());
    // The views hear once, at the end, of the rows whose status changed.
    m_pSourceModel->BeginStatusBatch();
    m_pTargetModel->BeginStatusBatch();
    // Items of an earlier tree are gone; targets that came or went moved
    // the others' places in the document order.
    m_bRestarted = false;
    if (m_bRecomputeAll || m_nSourceGeneration != m_pSourceModel->GetGeneration() ||
        m_nTargetGeneration != m_pTargetModel->GetGeneration() ||
        static_cast<int>(m_vecTargets.size()) != nTargets) {
        Restart();
        m_vecTargets.resize(static_cast<std::size_t>(nTargets));
    }
    for (int nTarget = 0; nTarget < nTargets; ++nTarget) {
        const ddl::mapping::MapTarget& oTarget = lstTargets[static_cast<std::size_t>(nTarget)];
        if (!IsUnchanged(m_vecTargets[static_cast<std::size_t>(nTarget)], oTarget)) {
            Retract(nTarget);
            Apply(nTarget, oTarget);
        }
    }
    // The links of changed targets left their source signals out of date.
    QSet<QString> setSources;
    setSources.swap(m_setDirtySources);
    for (const QString& strSource : setSources) {
        if (!RecomputeSource(strSource)) {
            m_setDirtySources.insert(strSource);
        }
    }
    m_pSourceModel->EndStatusBatch();
    m_pTargetModel->EndStatusBatch();
    if (cDetailedTargetModel* pDetailed = m_pApplication->GetDetailedTargetModel()) {
        pDetailed->Refresh();
    }
}

void cAssignmentModel::SetRecomputeAll(bool bRecomputeAll)
{
    m_bRecomputeAll = bRecomputeAll;
}

void cAssignmentModel::Restart()
{
    m_mapConnections.clear();
    m_mapStatus.clear();
    m_vecTargets.clear();
    m_mapLinks.clear();
    m_setDirtySources.clear();
    // A rebuilt tree is white already.
    if (m_bRecomputeAll || m_nSourceGeneration == m_pSourceModel->GetGeneration()) {
        m_pSourceModel->ResetAssignmentState();
    }
    if (m_bRecomputeAll || m_nTargetGeneration == m_pTargetModel->GetGeneration()) {
        m_pTargetModel->ResetAssignmentState();
    }
    // Every row is white now: no parent has an assigned or a bad child.
    m_mapCounts.clear();
    m_bRestarted = true;
    m_nSourceGeneration = m_pSourceModel->GetGeneration();
    m_nTargetGeneration = m_pTargetModel->GetGeneration();
}

bool cAssignmentModel::IsUnchanged(const tTargetState& oState,
                                   const ddl::mapping::MapTarget& oTarget) const
{
    const auto& lstAssignments = oTarget.getAssignmentList();
    if (!oState.bApplied || oState.bAddedPlaceholder || oState.strName != oTarget.getName() ||
        oState.vecAssignments.size() != lstAssignments.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lstAssignments.size(); ++i) {
        if (!(oState.vecAssignments[i] == lstAssignments[i]) ||
            oState.vecValid[i] != lstAssignments[i].isValid()) {
            return false;
        }
    }
    return true;
}

void cAssignmentModel::Retract(int nTarget)
{
    tTargetState& oState = m_vecTargets[static_cast<std::size_t>(nTarget)];
    if (oState.pSignalItem != nullptr) {
        ResetSignalRows(oState.pSignalItem, true);
    }
    for (const QString& strSource : oState.vecSources) {
        tLinks& vecLinks = m_mapLinks[strSource];
        const auto itFirst = LinksOf(vecLinks, nTarget);
        vecLinks.erase(itFirst, LinksOf(vecLinks, nTarget + 1));
        m_setDirtySources.insert(strSource);
    }
    oState = tTargetState();
}

void cAssignmentModel::Apply(int nTarget, const ddl::mapping::MapTarget& oTarget)
{
    tTargetState& oState = m_vecTargets[static_cast<std::size_t>(nTarget)];
    oState.bApplied = true;
    oState.strName = oTarget.getName();
    const QString strTarget = FromStd(oState.strName);
    oState.pSignalItem = dynamic_cast<cSignalItem*>(m_pTargetModel->GetItem(strTarget));
    const auto& lstAssignments = oTarget.getAssignmentList();
    oState.vecAssignments = lstAssignments;
    oState.vecValid.reserve(lstAssignments.size());
    QHash<QString, tLinks> mapNewLinks;
    for (std::size_t i = 0; i < lstAssignments.size(); ++i) {
        oState.vecValid.push_back(lstAssignments[i].isValid());
        if (!lstAssignments[i].getTo().empty()) {
            ApplyAssignment(nTarget, static_cast<int>(i), strTarget, lstAssignments[i],
                            mapNewLinks);
        }
    }
    // The target's links go in one piece between those of the targets
    // before and after it.
    for (auto it = mapNewLinks.cbegin(); it != mapNewLinks.cend(); ++it) {
        tLinks& vecLinks = m_mapLinks[it.key()];
        vecLinks.insert(LinksOf(vecLinks, nTarget), it.value().begin(), it.value().end());
        m_setDirtySources.insert(it.key());
        oState.vecSources.push_back(it.key());
    }
}

cAssignmentModel::tLinks::iterator cAssignmentModel::LinksOf(tLinks& vecLinks, int nTarget)
{
    return std::lower_bound(
        vecLinks.begin(), vecLinks.end(), nTarget,
        [](const tSourceLink& oLink, int nValue) { return oLink.nTarget < nValue; });
}

void cAssignmentModel::ApplyAssignment(int nTarget,
                                       int nAssignment,
                                       const QString& strTarget,
                                       const ddl::mapping::MapAssignment& oAssignment,
                                       QHash<QString, tLinks>& mapNewLinks)
{
    tTargetState& oState = m_vecTargets[static_cast<std::size_t>(nTarget)];
    auto pStatus =
        std::make_unique<cAssignmentStatus>(new ddl::mapping::MapAssignment(oAssignment));
    QStandardItem* pFound =
        m_pTargetModel->GetItem(oState.pSignalItem, strTarget, pStatus->GetTargetElement());
    if (pFound == nullptr) {
        cElementItem* pPlaceholder =
            FindOrCreateItem(pStatus->GetTargetElement(), strTarget, m_pTargetModel);
        oState.bAddedPlaceholder = oState.bAddedPlaceholder || pPlaceholder != nullptr;
        if (pPlaceholder != nullptr) {
            m_mapStatus[pPlaceholder] = std::move(pStatus);
        }
        return;
    }
    auto* pElement = dynamic_cast<cElementItem*>(pFound);
    if (pElement != nullptr) {
        SetItemStatus(pElement, *pStatus);
    }
    // The source side shows the connection once every changed target is
    // applied, in document order.
    if (!oAssignment.getSource().empty()) {
        mapNewLinks[FromStd(oAssignment.getSource())].push_back(
            {nTarget, nAssignment, pStatus.get(), pElement});
    }
    // A status that a link points to lives as long as the target's state.
    if (pElement == nullptr) {
        oState.vecUnplaced.push_back(std::move(pStatus));
        return;
    }
    std::unique_ptr<cAssignmentStatus>& pKept = m_mapStatus[pElement];
    if (pKept != nullptr) {
        oState.vecUnplaced.push_back(std::move(pKept));
    }
    pKept = std::move(pStatus);
}

bool cAssignmentModel::RecomputeSource(const QString& strSource)
{
    const auto itLinks = m_mapLinks.find(strSource);
    QStandardItem* pRow = m_pSourceModel->GetItem(strSource);
    // After a restart every row is white, and each source is coloured once.
    if (!m_bRestarted && dynamic_cast<cSignalItem*>(pRow) != nullptr) {
        ResetSignalRows(pRow, false);
    }
    if (itLinks == m_mapLinks.end()) {
        return true;
    }
    if (itLinks->empty()) {
        m_mapLinks.erase(itLinks);
        return true;
    }
    bool bFound = true;
    for (const tSourceLink& oLink : *itLinks) {
        bFound = ConnectSource(oLink, pRow, strSource) && bFound;
    }
    return bFound;
}

bool cAssignmentModel::ConnectSource(const tSourceLink& oLink,
                                     QStandardItem* pSignal,
                                     const QString& strSource)
{
    const QString strFrom = FromStd(oLink.pStatus->GetAssignment()->getFrom());
    QStandardItem* pSource = m_pSourceModel->GetItem(pSignal, strSource, strFrom);
    bool bFound = true;
    if (auto* pElement = dynamic_cast<cElementItem*>(pSource)) {
        SetItemStatus(pElement, *oLink.pStatus);
    }
    else if (dynamic_cast<cSignalItem*>(pSource) != nullptr) {
        SetRowStatus(pSource, oLink.pStatus->GetColor(), oLink.pStatus->GetStatusText());
    }
    else {
        bFound = FindOrCreateItem(strFrom, strSource, m_pSourceModel) == nullptr;
    }
    m_mapConnections[oLink.pTargetItem] = pSource;
    return bFound;
}

void cAssignmentModel::ResetSignalRows(QStandardItem* pSignal, bool bTarget)
{
    const QColor oWhite = vorlan::colors::None();
    const QString strText = vorlan::colors::NoAssignmentText();
    const tRowStatus oReset;
    std::vector<QStandardItem*> vecRows{pSignal};
    while (!vecRows.empty()) {
        QStandardItem* pRow = vecRows.back();
        vecRows.pop_back();
        for (int nRow = 0; nRow < pRow->rowCount(); ++nRow) {
            vecRows.push_back(pRow->child(nRow));
        }
        const tRowStatus* pStatus = RowStatusOf(pRow);
        if (pStatus != nullptr && *pStatus != oReset) {
            SetRowStatus(pRow, oWhite, strText);
        }
        if (bTarget) {
            m_mapStatus.erase(pRow);
            m_mapConnections.erase(pRow);
        }
    }
}

bool cAssignmentModel::IsStale() const
{
    return m_nSourceGeneration != m_pSourceModel->GetGeneration() ||
           m_nTargetGeneration != m_pTargetModel->GetGeneration();
}

cAssignmentStatus* cAssignmentModel::GetStatus(QStandardItem* pTargetItem) const
{
    if (IsStale()) {
        return nullptr;
    }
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
    if (IsStale()) {
        return vecTargets;
    }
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
        SetRowStatus(pItem, vorlan::colors::Error(), MissingElementText());
    }
    UpdateParentStatus(pItem);
}

void cAssignmentModel::UpdateParentStatus(QStandardItem* pItem)
{
    for (QStandardItem* pParent = pItem->parent(); pParent != nullptr;
         pParent = pParent->parent()) {
        const tCounts oCounts = m_mapCounts.value(pParent);
        QColor oColor = vorlan::colors::PartlyAssigned();
        QString strText = QStringLiteral("Some elements assigned");
        if (oCounts.nBad > 0) {
            oColor = vorlan::colors::BadChildren();
            strText = QStringLiteral("Contains bad assignments");
        }
        else if (oCounts.nAssigned == pParent->rowCount()) {
            oColor = vorlan::colors::AllAssigned();
            strText = QStringLiteral("All elements assigned");
        }
        // An unchanged summary leaves every ancestor as it was computed
        // before.
        const tRowStatus* pOld = RowStatusOf(pParent);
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
    const tRowStatus* pOld = RowStatusOf(pItem);
    if (pOld == nullptr) {
        return;
    }
    const eRowClass eOld = ClassOf(pOld->oBackground);
    if (auto* pModel = dynamic_cast<cSignalModel*>(pItem->model())) {
        pModel->SetRowStatus(pItem, oColor, strText);
    }
    else if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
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
    SetRowStatus(pItem, vorlan::colors::Error(), MissingElementText());
    return pItem;
}
