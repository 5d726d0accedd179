/*
 * Paints the source and target signal trees with the assignment state of the mapping
 * configuration, row by row. cAssignmentStatus wraps one assignment copy, sorts it into function,
 * constant or source kind, and gives its colour and tool tip. cAssignmentModel::Update compares
 * each target with the state it applied last time, retracts and reapplies the changed ones, and
 * collects the source signals whose links moved as dirty. It recolours those sources only after
 * every target is applied. Row colours all pass through SetRowStatus, which keeps each parent's
 * counts of bad and assigned children; UpdateParentStatus turns those counts into summary colours
 * up the tree.
 */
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
    // Used for element rows the description does not define and for the placeholder rows
    // FindOrCreateItem adds.
    return QStringLiteral("Assigned element does not exists in DDL");
}

// The three classes SetRowStatus counts in a parent's counters.
enum eRowClass { RowUnassigned, RowBad, RowAssigned };

/// How a row of that background counts for its parent's summary.
eRowClass ClassOf(const QColor& oBackground)
{
    // Compared by RGB value, as the filters compare the RGB names.
    const QRgb nRgb = oBackground.rgb();
    namespace colors = vorlan::colors;
    // White and partly assigned rows do not count as assigned, so a parent with a partly assigned
    // group below it never reaches the all-assigned colour.
    if (nRgb == colors::None().rgb() || nRgb == colors::PartlyAssigned().rgb()) {
        return RowUnassigned;
    }
    if (nRgb == colors::Error().rgb() || nRgb == colors::BadAssignment().rgb() ||
        nRgb == colors::BadChildren().rgb()) {
        // A BadChildren row counts as bad, so a bad grandchild reaches every ancestor as a chain
        // of bad counts.
        return RowBad;
    }
    // Source, Constant, Function, AllAssigned and any other colour count as assigned.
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
    : cAssignmentStatus(*pAssignment)
{
    // The delegating constructor has already pointed m_pAssignment at *pAssignment, so the pointer
    // must not be null; the status now deletes it.
    m_pOwned.reset(pAssignment);
}

cAssignmentStatus::cAssignmentStatus(ddl::mapping::MapAssignment& oAssignment)
    : m_pAssignment(&oAssignment), m_strTargetElement(FromStd(oAssignment.getTo()))
{
    const ddl::mapping::MapAssignment* pAssignment = &oAssignment;
    // Function wins over constant, constant over source; an assignment with none of the three
    // stays KindNone.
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
    // For example source "sig" with from "a" gives "sig.a"; an empty from gives just "sig".
    QString strSource = FromStd(m_pAssignment->getSource());
    if (!m_pAssignment->getFrom().empty()) {
        strSource += "." + FromStd(m_pAssignment->getFrom());
    }
    return strSource;
}

QString cAssignmentStatus::GetConstant() const
{
    // A function has no constant of its own, so its modulo field is shown in that place.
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
    // Validity is checked before the kind, so an invalid assignment of any kind shows as a bad
    // assignment.
    if (!m_pAssignment->isValid()) {
        return vorlan::colors::BadAssignment();
    }
    switch (m_nKind) {
    case KindSource: return vorlan::colors::Source();
    case KindConstant: return vorlan::colors::Constant();
    case KindFunction: return vorlan::colors::Function();
    // KindNone gets the white of unassigned rows, and ClassOf then counts it as unassigned.
    default: return vorlan::colors::None();
    }
}

QString cAssignmentStatus::GetStatusText() const
{
    if (!m_pAssignment->isValid()) {
        // These texts follow GetColor branch by branch, so colour and tool tip always agree.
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
    return m_pAssignment;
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
    // Targets are known by their position in this list; m_vecTargets is indexed the same way.
    const auto& lstTargets = m_pApplication->GetMappingConfiguration().getTargetList();
    const int nTargets = static_cast<int>(lstTargets.size());
    // The views hear once, at the end, of the rows whose status changed.
    m_pSourceModel->BeginStatusBatch();
    // Both batches end together after all rows are painted.
    m_pTargetModel->BeginStatusBatch();
    // Items of an earlier tree are gone; targets that came or went moved
    // the others' places in the document order.
    m_bRestarted = false;
    // A rebuilt tree, a changed target count (an insertion shifts every later position) or the
    // check mode throws away all per-target state.
    if (m_bRecomputeAll || m_nSourceGeneration != m_pSourceModel->GetGeneration() ||
        m_nTargetGeneration != m_pTargetModel->GetGeneration() ||
        static_cast<int>(m_vecTargets.size()) != nTargets) {
        Restart();
        // New states have bApplied false, so every target counts as changed below.
        m_vecTargets.resize(static_cast<std::size_t>(nTargets));
    }
    // The member vector is reused so each update keeps its capacity.
    std::vector<int>& vecChanged = m_vecChanged;
    vecChanged.clear();
    std::size_t nAssignments = 0;
    for (int nTarget = 0; nTarget < nTargets; ++nTarget) {
        const ddl::mapping::MapTarget& oTarget = lstTargets[static_cast<std::size_t>(nTarget)];
        // The total over all targets decides below whether the whole source side can be cleared at
        // once.
        nAssignments += oTarget.getAssignmentList().size();
        if (!IsUnchanged(m_vecTargets[static_cast<std::size_t>(nTarget)], oTarget)) {
            vecChanged.push_back(nTarget);
        }
    }
    // The target model learns how many targets will report row changes in this batch.
    m_pTargetModel->ExpectStatusChanges(vecChanged.size());
    // After a restart the trees are white already, so the one-pass clear is needed only when the
    // assignments went away from a state that had them.
    if (nAssignments == 0 && !m_bRestarted) {
        RetractAll();
    }
    // Retract runs first so the rows stop pointing at the old statuses before Apply replaces them.
    for (const int nTarget : vecChanged) {
        Retract(nTarget);
        Apply(nTarget, lstTargets[static_cast<std::size_t>(nTarget)]);
    }
    // The links of changed targets left their source signals out of date.
    std::vector<QString> vecSources;
    vecSources.swap(m_vecDirtySources);
    m_pSourceModel->ExpectStatusChanges(vecSources.size());
    for (const QString& strSource : vecSources) {
        const auto it = m_mapSources.find(strSource);
        // Flags are cleared first so MarkDirty below can list a source again.
        if (it != m_mapSources.end()) {
            it->bDirty = false;
        }
    }
    for (const QString& strSource : vecSources) {
        // A source that needed a placeholder is coloured again next update, when the placeholder
        // is an ordinary row and is summarised like the others.
        if (!RecomputeSource(strSource)) {
            MarkDirty(strSource);
        }
    }
    m_pSourceModel->EndStatusBatch();
    m_pTargetModel->EndStatusBatch();
    // The detailed view refreshes only after both batches have ended.
    if (cDetailedTargetModel* pDetailed = m_pApplication->GetDetailedTargetModel()) {
        pDetailed->Refresh();
    }
}

void cAssignmentModel::SetRecomputeAll(bool bRecomputeAll)
{
    m_bRecomputeAll = bRecomputeAll;
}

namespace {

/// Every row of the tree that carries an assignment slot.
void ClearSlots(cSignalModel* pModel)
{
    // Depth-first walk with an explicit stack from the invisible root; each slot is reset to its
    // default, dropping status and source pointers and child counters.
    std::vector<QStandardItem*> vecRows{pModel->invisibleRootItem()};
    while (!vecRows.empty()) {
        QStandardItem* pRow = vecRows.back();
        vecRows.pop_back();
        if (tAssignmentSlot* pSlot = AssignmentSlotOf(pRow)) {
            *pSlot = tAssignmentSlot();
        }
        for (int nRow = 0; nRow < pRow->rowCount(); ++nRow) {
            if (QStandardItem* pChild = pRow->child(nRow)) {
                vecRows.push_back(pChild);
            }
        }
    }
}

} // namespace

void cAssignmentModel::Restart()
{
    // A rebuilt tree is white already and its rows know nothing yet; the
    // rows of a tree that stays forget what they knew before the statuses
    // they point to go.
    if (m_bRecomputeAll || m_nSourceGeneration == m_pSourceModel->GetGeneration()) {
        // Only a tree with an unchanged generation still has painted rows; its slots must be
        // cleared before m_vecTargets.clear() destroys the statuses they point at.
        m_pSourceModel->ResetAssignmentState();
        ClearSlots(m_pSourceModel);
    }
    if (m_bRecomputeAll || m_nTargetGeneration == m_pTargetModel->GetGeneration()) {
        m_pTargetModel->ResetAssignmentState();
        ClearSlots(m_pTargetModel);
    }
    // Destroys every status; no row refers to them after the slots were cleared above.
    m_vecTargets.clear();
    m_mapSources.clear();
    m_vecDirtySources.clear();
    m_bRestarted = true;
    // Recording the generations makes IsStale false until the next rebuild.
    m_nSourceGeneration = m_pSourceModel->GetGeneration();
    m_nTargetGeneration = m_pTargetModel->GetGeneration();
}

bool cAssignmentModel::IsUnchanged(const tTargetState& oState,
                                   const ddl::mapping::MapTarget& oTarget) const
{
    const auto& lstAssignments = oTarget.getAssignmentList();
    // A state that added a placeholder always counts as changed, so the next update finds the
    // placeholder row and reapplies the target on it.
    if (!oState.bApplied || oState.bAddedPlaceholder || oState.strName != oTarget.getName() ||
        oState.vecAssignments.size() != lstAssignments.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lstAssignments.size(); ++i) {
        // An assignment whose copy still compares equal but whose validity flag changed also
        // counts as changed, since its colour depends on that flag.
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
    // bTarget is true so the target rows drop their pointers into statuses that are destroyed at
    // the end of this method.
    if (oState.pSignalItem != nullptr) {
        ResetSignalRows(oState.pSignalItem, true);
    }
    for (const QString& strSource : oState.vecSources) {
        // Links are sorted by target, so this target's links are the range from LinksOf(n) to
        // LinksOf(n + 1); for targets 0, 2, 2, 5 and nTarget 2 the two middle links go.
        tLinks& vecLinks = m_mapSources[strSource].vecLinks;
        const auto itFirst = LinksOf(vecLinks, nTarget);
        vecLinks.erase(itFirst, LinksOf(vecLinks, nTarget + 1));
        // The source's remaining links must be painted again at the end of the update.
        MarkDirty(strSource);
    }
    // The default state has bApplied false, so the target stays changed until Apply fills it
    // again.
    oState = tTargetState();
}

void cAssignmentModel::RetractAll()
{
    // Nothing is assigned any more (Clear Assignments): every link goes, so
    // each source signal that has links or waits to be coloured turns
    // white, once, instead of losing its links target by target. The
    // changed targets' rows follow in Retract, which then finds no links.
    m_pSourceModel->ExpectStatusChanges(static_cast<std::size_t>(m_mapSources.size()));
    // Only sources with state are reset, and only when their name finds a signal row in the source
    // tree.
    for (auto it = m_mapSources.cbegin(); it != m_mapSources.cend(); ++it) {
        QStandardItem* pRow = m_pSourceModel->GetItem(it.key());
        if (AsSignalItem(pRow) != nullptr) {
            ResetSignalRows(pRow, false);
        }
    }
    m_mapSources.clear();
    m_vecDirtySources.clear();
    // The targets forget their sources, so the following Retract calls find no links and create no
    // new map entries through operator[].
    for (tTargetState& oState : m_vecTargets) {
        oState.vecSources.clear();
    }
}

void cAssignmentModel::Apply(int nTarget, const ddl::mapping::MapTarget& oTarget)
{
    tTargetState& oState = m_vecTargets[static_cast<std::size_t>(nTarget)];
    oState.bApplied = true;
    // IsUnchanged compares this name at the next update.
    oState.strName = oTarget.getName();
    const QString strTarget = FromStd(oState.strName);
    oState.pSignalItem = AsSignalItem(m_pTargetModel->GetItem(strTarget));
    // The statuses refer to these copies, so the vector is not changed again until the state is
    // replaced.
    oState.vecAssignments = oTarget.getAssignmentList();
    const std::size_t nAssignments = oState.vecAssignments.size();
    // Statuses are added only for assignments with a target element, at most nAssignments, so
    // emplace_back never reallocates and the addresses held by slots and links stay valid.
    oState.vecValid.reserve(nAssignments);
    oState.vecStatuses.reserve(nAssignments);
    std::vector<std::pair<QString, tSourceLink>> vecNewLinks;
    for (std::size_t i = 0; i < nAssignments; ++i) {
        ddl::mapping::MapAssignment& oAssignment = oState.vecAssignments[i];
        oState.vecValid.push_back(oAssignment.isValid());
        // An assignment without a target element gets no status, row or link.
        if (!oAssignment.getTo().empty()) {
            ApplyAssignment(nTarget, static_cast<int>(i), strTarget, oAssignment, vecNewLinks);
        }
    }
    // The target's links go in one piece per source between those of the
    // targets before and after it, in the order of its assignments.
    std::stable_sort(vecNewLinks.begin(), vecNewLinks.end(),
                     [](const std::pair<QString, tSourceLink>& oLeft,
                        const std::pair<QString, tSourceLink>& oRight) {
                         // The stable sort groups links by source name while keeping assignment
                         // order within each source.
                         return oLeft.first < oRight.first;
                     });
    // Each run of equal source names becomes one group; sources B, A, B from assignments 0, 1, 2
    // give the group A(1) and then the group B(0), B(2).
    for (auto itFirst = vecNewLinks.begin(); itFirst != vecNewLinks.end();) {
        auto itEnd = itFirst;
        tLinks vecGroup;
        while (itEnd != vecNewLinks.end() && itEnd->first == itFirst->first) {
            vecGroup.push_back(itEnd->second);
            ++itEnd;
        }
        tLinks& vecLinks = m_mapSources[itFirst->first].vecLinks;
        // The group goes in front of the first link of any later target; the retraction left none
        // of this target's own links there.
        vecLinks.insert(LinksOf(vecLinks, nTarget), vecGroup.begin(), vecGroup.end());
        MarkDirty(itFirst->first);
        // After grouping each source is listed once per target.
        oState.vecSources.push_back(itFirst->first);
        itFirst = itEnd;
    }
}

cAssignmentModel::tLinks::iterator cAssignmentModel::LinksOf(tLinks& vecLinks, int nTarget)
{
    // lower_bound relies on vecLinks staying sorted by target, which the insertions in Apply keep.
    return std::lower_bound(
        vecLinks.begin(), vecLinks.end(), nTarget,
        [](const tSourceLink& oLink, int nValue) { return oLink.nTarget < nValue; });
}

void cAssignmentModel::ApplyAssignment(int nTarget,
                                       int nAssignment,
                                       const QString& strTarget,
                                       ddl::mapping::MapAssignment& oAssignment,
                                       std::vector<std::pair<QString, tSourceLink>>& vecNewLinks)
{
    tTargetState& oState = m_vecTargets[static_cast<std::size_t>(nTarget)];
    // Rows and links keep this address; the reserve in Apply keeps it stable.
    oState.vecStatuses.emplace_back(oAssignment);
    cAssignmentStatus* pStatus = &oState.vecStatuses.back();
    // The element row is searched below the target's own signal row.
    QStandardItem* pFound =
        m_pTargetModel->GetItem(oState.pSignalItem, strTarget, pStatus->GetTargetElement());
    if (pFound == nullptr) {
        // Without a row a placeholder is added and painted as an error; the assignment then gets
        // no source link until the next update reapplies the target.
        cElementItem* pPlaceholder =
            FindOrCreateItem(pStatus->GetTargetElement(), strTarget, m_pTargetModel);
        // Once set for this target, the flag stays set for the rest of Apply.
        oState.bAddedPlaceholder = oState.bAddedPlaceholder || pPlaceholder != nullptr;
        if (pPlaceholder != nullptr) {
            pPlaceholder->AssignmentSlot().pStatus = pStatus;
        }
        return;
    }
    auto* pElement = AsElementItem(pFound);
    // A row that is not an element row is not painted, and its link is recorded with a null target
    // item.
    if (pElement != nullptr) {
        SetItemStatus(pElement, *pStatus);
        // A later assignment of the same row takes its place.
        pElement->AssignmentSlot().pStatus = pStatus;
    }
    // The source side shows the connection once every changed target is
    // applied, in document order.
    if (!oAssignment.getSource().empty()) {
        // Any assignment naming a source gets a link, whatever its kind.
        vecNewLinks.emplace_back(FromStd(oAssignment.getSource()),
                                 tSourceLink{nTarget, nAssignment, pStatus, pElement});
    }
}

void cAssignmentModel::MarkDirty(const QString& strSource)
{
    // operator[] creates state for an unknown source, so a source can be marked before it has
    // links.
    tSourceState& oSource = m_mapSources[strSource];
    // The flag keeps each source listed once until Update takes the list.
    if (!oSource.bDirty) {
        oSource.bDirty = true;
        m_vecDirtySources.push_back(strSource);
    }
}

bool cAssignmentModel::RecomputeSource(const QString& strSource)
{
    const auto itSource = m_mapSources.find(strSource);
    // The row is null when the source tree has no signal of that name.
    QStandardItem* pRow = m_pSourceModel->GetItem(strSource);
    // After a restart every row is white, and each source is coloured once.
    if (!m_bRestarted && AsSignalItem(pRow) != nullptr) {
        // Otherwise the old colours are wiped, since a removed link leaves no trace in the links
        // that remain.
        ResetSignalRows(pRow, false);
    }
    if (itSource == m_mapSources.end()) {
        // A source without state only has its rows reset.
        return true;
    }
    if (itSource->vecLinks.empty()) {
        // The entry goes once it has no links, so only sources with links or waiting to be painted
        // keep state.
        m_mapSources.erase(itSource);
        return true;
    }
    bool bFound = true;
    for (const tSourceLink& oLink : itSource->vecLinks) {
        // ConnectSource comes first so every link is connected after one fails; links run in
        // document order, so the last link to a row decides its colour.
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
    if (auto* pElement = AsElementItem(pSource)) {
        // An element row is painted and summarised into its ancestors.
        SetItemStatus(pElement, *oLink.pStatus);
    }
    else if (AsSignalItem(pSource) != nullptr) {
        // A whole-signal connection paints the signal row; SetRowStatus still adjusts its parent's
        // counters.
        SetRowStatus(pSource, oLink.pStatus->GetColor(), oLink.pStatus->GetStatusText());
    }
    else {
        // FindOrCreateItem returns the new placeholder, so bFound is false exactly when one was
        // added and the caller marks the source dirty again.
        bFound = FindOrCreateItem(strFrom, strSource, m_pSourceModel) == nullptr;
    }
    // The target slot records the source row, null when a placeholder was needed, and counts as
    // connected either way.
    if (oLink.pTargetItem != nullptr) {
        tAssignmentSlot& oSlot = oLink.pTargetItem->AssignmentSlot();
        oSlot.pSource = pSource;
        oSlot.bConnected = true;
    }
    return bFound;
}

void cAssignmentModel::ResetSignalRows(QStandardItem* pSignal, bool bTarget)
{
    // Both trees use the same white and default text.
    const QColor oWhite = vorlan::colors::None();
    const QString strText = vorlan::colors::NoAssignmentText();
    // Rows still at the default status are skipped, so no change is reported for them.
    const tRowStatus oReset;
    // The member stack keeps its capacity between calls.
    m_vecRows.assign(1, pSignal);
    while (!m_vecRows.empty()) {
        QStandardItem* pRow = m_vecRows.back();
        m_vecRows.pop_back();
        // Most rows are leaves: asking them for children would read a part
        // of each row that nothing else here needs.
        const cElementItem* pElement = AsElementItem(pRow);
        // A leaf element row is treated as having no children, without asking it.
        for (int nRow = 0, nRows = pElement != nullptr && pElement->IsLeaf() ? 0 : pRow->rowCount();
             nRow < nRows; ++nRow) {
            m_vecRows.push_back(pRow->child(nRow));
        }
        const tRowStatus* pStatus = RowStatusOf(pRow);
        if (pStatus != nullptr && *pStatus != oReset) {
            SetRowStatus(pRow, oWhite, strText);
        }
        // Only target slots point into statuses, so source rows keep their slots.
        tAssignmentSlot* pSlot = bTarget ? AssignmentSlotOf(pRow) : nullptr;
        if (pSlot != nullptr) {
            pSlot->pStatus = nullptr;
            pSlot->pSource = nullptr;
            pSlot->bConnected = false;
        }
    }
}

bool cAssignmentModel::IsStale() const
{
    // A generation that differs from the one recorded means a tree was rebuilt since the last
    // Update.
    return m_nSourceGeneration != m_pSourceModel->GetGeneration() ||
           m_nTargetGeneration != m_pTargetModel->GetGeneration();
}

cAssignmentStatus* cAssignmentModel::GetStatus(QStandardItem* pTargetItem) const
{
    auto* pElement = AsElementItem(pTargetItem);
    // Only element rows of the target tree carry statuses this model set.
    if (IsStale() || pElement == nullptr || pElement->model() != m_pTargetModel) {
        return nullptr;
    }
    return pElement->AssignmentSlot().pStatus;
}

ddl::mapping::MapAssignment* cAssignmentModel::GetAssignment(QStandardItem* pTargetItem) const
{
    const cAssignmentStatus* pStatus = GetStatus(pTargetItem);
    return pStatus == nullptr ? nullptr : pStatus->GetAssignment();
}

std::vector<cElementItem*> cAssignmentModel::GetConnectedTargets(const QString& strSource) const
{
    // Every connected target element row is the target of a link; its slot
    // holds the source row it was connected to last.
    std::vector<cElementItem*> vecTargets;
    if (IsStale()) {
        return vecTargets;
    }
    for (const tSourceState& oSource : m_mapSources) {
        for (const tSourceLink& oLink : oSource.vecLinks) {
            // Links whose target row was not found or never connected are skipped.
            if (oLink.pTargetItem == nullptr || !oLink.pTargetItem->AssignmentSlot().bConnected) {
                continue;
            }
            QStandardItem* pSource = oLink.pTargetItem->AssignmentSlot().pSource;
            bool bMatch = false;
            if (auto* pElement = AsElementItem(pSource)) {
                // Element rows match by full path and signal rows by name, so a signal name does
                // not match links to its elements.
                bMatch = pElement->GetPath() == strSource;
            }
            else if (auto* pSignal = AsSignalItem(pSource)) {
                bMatch = pSignal->GetName() == strSource;
            }
            if (bMatch) {
                vecTargets.push_back(oLink.pTargetItem);
            }
        }
    }
    // Sorting by address and unique drop a target row reached by several links; the result is in
    // pointer order, not document order.
    std::sort(vecTargets.begin(), vecTargets.end(), std::less<cElementItem*>());
    vecTargets.erase(std::unique(vecTargets.begin(), vecTargets.end()), vecTargets.end());
    return vecTargets;
}

void cAssignmentModel::SetItemStatus(cElementItem* pItem, const cAssignmentStatus& oStatus)
{
    // An element the description does not define shows an error whatever its assignment.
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
        const tAssignmentSlot* pCounts = AssignmentSlotOf(pParent);
        // A parent without a slot counts zero bad and zero assigned children.
        const int nBad = pCounts == nullptr ? 0 : pCounts->nBadChildren;
        const int nAssigned = pCounts == nullptr ? 0 : pCounts->nAssignedChildren;
        QColor oColor = vorlan::colors::PartlyAssigned();
        QString strText = QStringLiteral("Some elements assigned");
        // Bad children win over everything; all assigned needs the count to equal the rows, for
        // example three of three, while two of three stays partly assigned.
        if (nBad > 0) {
            oColor = vorlan::colors::BadChildren();
            strText = QStringLiteral("Contains bad assignments");
        }
        else if (nAssigned == pParent->rowCount()) {
            oColor = vorlan::colors::AllAssigned();
            strText = QStringLiteral("All elements assigned");
        }
        // An unchanged summary leaves every ancestor as it was computed
        // before.
        const tRowStatus* pOld = RowStatusOf(pParent);
        // The climb stops when the summary is unchanged: a higher ancestor depends only on this
        // row's class, which then cannot have changed.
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
    // A row without a status is left alone, and its parent's counters with it.
    const tRowStatus* pOld = RowStatusOf(pItem);
    if (pOld == nullptr) {
        return;
    }
    const eRowClass eOld = ClassOf(pOld->oBackground);
    QStandardItemModel* pOwner = pItem->model();
    // The two known models are matched by address and others by dynamic_cast; a row outside any
    // signal model sets its status on the item itself.
    cSignalModel* pModel = pOwner == m_pSourceModel   ? static_cast<cSignalModel*>(m_pSourceModel)
                           : pOwner == m_pTargetModel ? static_cast<cSignalModel*>(m_pTargetModel)
                                                      : dynamic_cast<cSignalModel*>(pOwner);
    if (pModel != nullptr) {
        pModel->SetRowStatus(pItem, oColor, strText);
    }
    else if (auto* pElement = AsElementItem(pItem)) {
        pElement->SetStatus(oColor, strText);
    }
    else if (auto* pSignal = AsSignalItem(pItem)) {
        pSignal->SetStatus(oColor, strText);
    }
    const eRowClass eNew = ClassOf(oColor);
    // Counters move only when the class changes; a row going from None to Source adds one assigned
    // child, from Source to BadAssignment it moves one from assigned to bad.
    tAssignmentSlot* pCounts = eOld == eNew ? nullptr : AssignmentSlotOf(pItem->parent());
    if (pCounts == nullptr) {
        return;
    }
    // Each bool difference is -1, 0 or +1.
    pCounts->nBadChildren += (eNew == RowBad) - (eOld == RowBad);
    pCounts->nAssignedChildren += (eNew == RowAssigned) - (eOld == RowAssigned);
}

cElementItem* cAssignmentModel::FindOrCreateItem(const QString& strElementPath,
                                                 const QString& strSignalName,
                                                 cSignalModel* pModel)
{
    auto* pSignal = AsSignalItem(pModel->GetItem(strSignalName));
    // No signal row or an empty path gives no placeholder and null.
    if (pSignal == nullptr || strElementPath.isEmpty()) {
        return nullptr;
    }
    auto* pItem = new cElementItem(strElementPath, pSignal);
    pModel->RegisterItem(pItem);
    pItem->setEditable(false);
    // The row holds the element item and its type item as two columns.
    pSignal->appendRow({pItem, pItem->GetTypeItem()});
    // The placeholder starts as an error, which also counts it as bad in the signal row's
    // counters.
    SetRowStatus(pItem, vorlan::colors::Error(), MissingElementText());
    return pItem;
}
