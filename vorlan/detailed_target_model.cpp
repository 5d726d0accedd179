/*
 * Turns edits of the assignment table into calls on the application and rewrites rows from the
 * application's assignment state. Each row is found by its target path through m_mapRows, which
 * maps a path to that row's Target cell and is pruned before rows go or the model resets.
 * m_bApplying and m_bRefreshing keep the two directions apart: a cell change is applied only when
 * neither flag is set, and while an edit is being applied, Refresh is skipped. After a refused
 * change, the row is rewritten from the element's status.
 */
#include "detailed_target_model.h"

#include "application.h"
#include "assignment_state.h"
#include "signal_tree_colors.h"
#include "signal_tree_model.h"

#include <QBrush>
#include <QList>

#include <utility>

namespace vorlan {
namespace oo {
namespace {
// An unknown function name leaves OnItemChanged's result at this error, so the row is rewritten
// from the status.
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
} // namespace
} // namespace oo
} // namespace vorlan

namespace {

// Only colours the cell; Target and Type get these cells.
QStandardItem* ReadOnlyCell(const QString& strText)
{
    auto* pCell = new QStandardItem(strText);
    pCell->setBackground(QBrush(vorlan::colors::ReadOnlyCell()));
    return pCell;
}

// RefreshRow and IsRefreshed both rely on these exact brushes.
void MarkInvalid(QStandardItem* pCell)
{
    pCell->setBackground(QBrush(vorlan::colors::Error()));
    pCell->setForeground(QBrush(Qt::white));
}

bool IsValid(const cAssignmentStatus* pStatus)
{
    return pStatus->GetAssignment()->isValid();
}

/// Whether the cell is what a refresh would put there: a new cell with that
/// text, coloured as invalid when bInvalid.
bool IsRefreshed(const QStandardItem* pCell, const QString& strText, bool bInvalid)
{
    // A missing cell, as in a row added without a status, always counts as changed.
    if (pCell == nullptr || pCell->text() != strText) {
        return false;
    }
    const QVariant oBackground = pCell->data(Qt::BackgroundRole);
    const QVariant oForeground = pCell->data(Qt::ForegroundRole);
    // A new QStandardItem carries no brush roles, so a cell coloured by an earlier invalid state
    // counts as changed.
    if (!bInvalid) {
        return !oBackground.isValid() && !oForeground.isValid();
    }
    return oBackground.value<QBrush>().color() == vorlan::colors::Error() &&
           oForeground.value<QBrush>().color() == QColor(Qt::white);
}

} // namespace

cDetailedTargetModel::cDetailedTargetModel(cApplication* pApplication, QObject* pParent)
    : QStandardItemModel(pParent), m_pApplication(pApplication)
{
    // The labels follow the eColumn order, which every column constant here indexes.
    setHorizontalHeaderLabels(
        {"Source", "Type", "Constant", "Target", "Transformation", "Function"});
    for (int nColumn = 0; nColumn < columnCount(); ++nColumn) {
        horizontalHeaderItem(nColumn)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    connect(this, &QStandardItemModel::itemChanged, this, &cDetailedTargetModel::OnItemChanged);
    // Only top-level rows are mapped, so child rows are ignored.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex& oParent, int nFirst, int nLast) {
                if (!oParent.isValid()) {
                    ForgetRows(nFirst, nLast);
                }
            });
    // Clearing the map keeps FindRow from answering with cells of the old contents.
    connect(this, &QAbstractItemModel::modelAboutToBeReset, this, [this]() { m_mapRows.clear(); });
}

QVariant cDetailedTargetModel::data(const QModelIndex& oIndex, int nRole) const
{
    QVariant oValue = QStandardItemModel::data(oIndex, nRole);
    // Only the displayed text of a non-empty top-level Constant cell is reformatted; the edit role
    // keeps the stored number.
    if (nRole != Qt::DisplayRole || oIndex.column() != ColumnConstant || oIndex.parent().isValid()
        || oValue.toString().isEmpty()) {
        return oValue;
    }
    // The cell's editor reads with the default locale of the moment it is
    // made (cNumberValidator).
    return cNumberField::Show(NumberKind(oIndex), QLocale(), oValue.toString());
}

cNumberValidator::Kind cDetailedTargetModel::NumberKind(const QModelIndex& oIndex) const
{
    // Only the row is used; the Function cell of that top-level row decides.
    return CellText(oIndex.row(), ColumnFunction) == "trigger_counter" ? cNumberValidator::Kind::PositiveWhole
                                                                       : cNumberValidator::Kind::Decimal;
}

void cDetailedTargetModel::ForgetRows(int nFirst, int nLast)
{
    for (int nRow = nFirst; nRow <= nLast; ++nRow) {
        const QStandardItem* pCell = item(nRow, ColumnTarget);
        const auto it = pCell == nullptr ? m_mapRows.end() : m_mapRows.find(pCell->text());
        // An entry is erased only if it points at this row's cell, so an entry that now names
        // another row survives.
        if (it != m_mapRows.end() && it.value() == pCell) {
            m_mapRows.erase(it);
        }
    }
}

void cDetailedTargetModel::AddTargetElement(cElementItem* pElement)
{
    if (pElement == nullptr || FindRow(pElement) >= 0) {
        return;
    }
    const cAssignmentStatus* pStatus = m_pApplication->GetAssignmentModel()->GetStatus(pElement);
    // The cells are made before the branch because both row layouts share them.
    QStandardItem* pTarget = ReadOnlyCell(pElement->GetPath());
    QStandardItem* pType = ReadOnlyCell(pElement->GetType());
    QList<QStandardItem*> lstRow;
    if (pStatus != nullptr) {
        lstRow = {new QStandardItem(pStatus->GetSource()),   pType,
                  new QStandardItem(pStatus->GetConstant()), pTarget,
                  new QStandardItem(pStatus->GetTransformation()),
                  new QStandardItem(pStatus->GetFunction())};
        if (!IsValid(pStatus)) {
            // Every cell, including Target and Type, takes the error colours.
            for (QStandardItem* pCell : lstRow) {
                MarkInvalid(pCell);
            }
        }
    }
    else {
        // The last two cells come with the next refresh.
        lstRow = {new QStandardItem(), pType, new QStandardItem(), pTarget};
    }
    appendRow(lstRow);
    // The map is filled after appendRow, so the row already exists when the path is mapped.
    m_mapRows.insert(pElement->GetPath(), pTarget);
}

void cDetailedTargetModel::RemoveTargetElement(cElementItem* pElement)
{
    if (pElement == nullptr) {
        return;
    }
    // Each removal runs ForgetRows, which drops the path, so the loop usually ends after one row.
    for (int nRow = FindRow(pElement); nRow >= 0; nRow = FindRow(pElement)) {
        removeRow(nRow);
    }
}

int cDetailedTargetModel::FindRow(cElementItem* pElement) const
{
    return pElement == nullptr ? -1 : FindRow(pElement->GetPath());
}

int cDetailedTargetModel::FindRow(const QString& strPath) const
{
    const QStandardItem* pCell = m_mapRows.value(strPath, nullptr);
    // A cached cell counts only while it belongs to this model and still shows the path, for
    // example not after a rename changed its text.
    if (pCell == nullptr || pCell->model() != this || pCell->text() != strPath) {
        return -1;
    }
    return pCell->row();
}

QString cDetailedTargetModel::CellText(int nRow, int nColumn) const
{
    const QStandardItem* pCell = item(nRow, nColumn);
    return pCell == nullptr ? QString() : pCell->text();
}

cElementItem* cDetailedTargetModel::ElementOf(int nRow) const
{
    // The cast gives null when the path names no element item, and RefreshRow then empties the
    // row.
    return dynamic_cast<cElementItem*>(
        m_pApplication->GetTargetModel()->GetItem(CellText(nRow, ColumnTarget)));
}

void cDetailedTargetModel::Refresh()
{
    // Refreshing in the middle of an edit would overwrite the cells being applied.
    if (m_bApplying) {
        return;
    }
    // Colouring and replacing cells reaches OnItemChanged, which must not treat them as user
    // edits.
    m_bRefreshing = true;
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        RefreshRow(nRow, ElementOf(nRow));
    }
    m_bRefreshing = false;
}

void cDetailedTargetModel::RefreshRow(int nRow, cElementItem* pElement)
{
    const cAssignmentStatus* pStatus =
        pElement == nullptr ? nullptr : m_pApplication->GetAssignmentModel()->GetStatus(pElement);
    const bool bStatus = pStatus != nullptr;
    const bool bInvalid = bStatus && !IsValid(pStatus);
    // Type and Target are never rewritten here. For example, a valid status with constant "2.5"
    // and nothing else leaves Constant "2.5" and the other three cells empty.
    const std::pair<int, QString> aCells[] = {
        {ColumnConstant, bStatus ? pStatus->GetConstant() : QString()},
        {ColumnSource, bStatus ? pStatus->GetSource() : QString()},
        {ColumnTransformation, bStatus ? pStatus->GetTransformation() : QString()},
        {ColumnFunction, bStatus ? pStatus->GetFunction() : QString()},
    };
    // Every edit refreshes the table: a cell that would come back the same
    // stays, so the view hears only of what changed.
    for (const auto& oCell : aCells) {
        if (!IsRefreshed(item(nRow, oCell.first), oCell.second, bInvalid)) {
            setItem(nRow, oCell.first, new QStandardItem(oCell.second));
        }
    }
    // The new cells come without colours, so an invalid row is coloured again as a whole.
    if (bInvalid) {
        ColourRow(nRow);
    }
}

void cDetailedTargetModel::ColourRow(int nRow)
{
    for (int nColumn = 0; nColumn < columnCount(); ++nColumn) {
        if (QStandardItem* pCell = item(nRow, nColumn)) {
            MarkInvalid(pCell);
        }
    }
}

void cDetailedTargetModel::RenameSignal(const QString& strOldName, const QString& strNewName)
{
    // The trailing dot stops "sig" from matching paths of "signal". Renaming "a" to "b" turns
    // "a.x.y" into "b" + ".x.y".
    const QString strPrefix = strOldName + ".";
    // The new texts are no edits of the user: nothing is applied.
    const bool bRefreshing = m_bRefreshing;
    // The previous value is restored, so a rename inside a refresh keeps the flag set.
    m_bRefreshing = true;
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        QStandardItem* pCell = item(nRow, ColumnTarget);
        if (pCell == nullptr || !pCell->text().startsWith(strPrefix)) {
            continue;
        }
        const QString strPath = strNewName + pCell->text().mid(strOldName.size());
        // The old entry is dropped only if it is this cell's own, as in ForgetRows.
        if (m_mapRows.value(pCell->text(), nullptr) == pCell) {
            m_mapRows.remove(pCell->text());
        }
        pCell->setText(strPath);
        m_mapRows.insert(strPath, pCell);
    }
    m_bRefreshing = bRefreshing;
}

void cDetailedTargetModel::OnItemChanged(QStandardItem* item)
{
    // This also ignores the cell changes that this slot makes itself while applying.
    if (m_bRefreshing || m_bApplying || item == nullptr) {
        return;
    }
    m_bApplying = true;
    const int nRow = item->row();
    // The application calls below may remove or move the row, which a plain row number would not
    // follow.
    const QPersistentModelIndex oRow(index(nRow, ColumnTarget));
    const QString strTarget = CellText(nRow, ColumnTarget);
    const QString strConstant = CellText(nRow, ColumnConstant);
    QString strSource = CellText(nRow, ColumnSource);
    const QString strFunction = CellText(nRow, ColumnFunction);
    tessil::result::Result oResult = vorlan::oo::ERR_NOT_FOUND;
    bool bShowDocument = false;

    // The row is applied as a whole, and its empty or filled cells choose the operation. An
    // emptied row removes the assignment.
    if (strFunction.isEmpty() && strConstant.isEmpty() && strSource.isEmpty()) {
        oResult = m_pApplication->RemoveAssignment(strTarget);
    }
    else if (strFunction.isEmpty() && !strConstant.isEmpty()) {
        oResult = m_pApplication->SetConstant(strTarget, strConstant);
        bShowDocument = !oResult;
    }
    else if (strFunction.isEmpty()) {
        oResult = m_pApplication->Connect(strTarget, strSource,
                                          CellText(nRow, ColumnTransformation));
        bShowDocument = !oResult;
    }
    else {
        if (strFunction == "simulation_time") {
            oResult = m_pApplication->SetSimulationTime(strTarget);
        }
        else if (strFunction == "trigger_counter") {
            // For a trigger counter, the Constant cell holds the modulo.
            oResult = m_pApplication->SetTriggerCounter(strTarget, strConstant);
        }
        else if (strFunction == "received") {
            const QStringList lstSources = m_pApplication->GetSourceNames();
            // Without a chosen source, received takes the first source and shows it in the row.
            // The cell change is ignored because m_bApplying is set.
            if (strSource.isEmpty() && !lstSources.isEmpty()) {
                strSource = lstSources.first();
                setItem(nRow, ColumnSource, new QStandardItem(strSource));
            }
            oResult = m_pApplication->SetReceived(strTarget, strSource);
        }
        bShowDocument = !oResult;
    }
    // The flag is cleared before the refresh, which the refusal path below needs.
    m_bApplying = false;
    // A refused or declined change left the element's assignment as it was
    // (none, or the one the user chose to keep): the row shows that one, not
    // the texts that were entered. An operation may have removed the row.
    if (bShowDocument && oRow.isValid()) {
        m_bRefreshing = true;
        RefreshRow(oRow.row(), ElementOf(oRow.row()));
        m_bRefreshing = false;
    }
}
