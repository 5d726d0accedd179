/*
 * Fills a table of detailed target rows from the selection in the target tree, and lets the user
 * clear assignments or report target paths from that table. The constructor binds the view to the
 * application's detailed target model with its own delegate, and wires up clicks, the context menu
 * and the Clear action. onTargetSelectionChanged turns tree selection changes into row additions
 * and removals through ChangeRows. SelectedTargetPaths reads the display text in the target_column
 * cell of each selected row, and both onClear and onDetailedTableClicked act on that list.
 */
#include "assignment_widget.h"

#include "application.h"
#include "assignment_state.h"
#include "detailed_target_delegate.h"
#include "detailed_target_model.h"
#include "signal_tree_model.h"

#include <QHeaderView>
#include <QMenu>

namespace {
// Column whose display text SelectedTargetPaths takes as a row's target path; the constructor also
// stretches it.
constexpr int target_column = 3;
} // namespace

cAssignmentWidget::cAssignmentWidget(cApplication* pApplication, QWidget* pParent)
    : QWidget(pParent), m_pContextMenu(nullptr), m_pActionClear(nullptr), m_pApplication(pApplication),
      m_pDelegate(nullptr)
{
    m_oUi.setupUi(this);
    cDetailedTargetModel* pModel = m_pApplication->GetDetailedTargetModel();
    m_oUi.listViewDetailedTarget->setModel(pModel);
    m_pDelegate = new cDetailedTargetDelegate(m_pApplication, pModel, this);
    m_oUi.listViewDetailedTarget->setItemDelegate(m_pDelegate);

    // The header is created here and given to the view, so the stretch modes below land on the
    // header the view actually uses; a column index at or past the header's count is skipped.
    auto* pHeader = new QHeaderView(Qt::Horizontal, m_oUi.listViewDetailedTarget);
    m_oUi.listViewDetailedTarget->setHeader(pHeader);
    for (int nColumn : {0, target_column, 5}) {
        if (nColumn < pHeader->count()) {
            pHeader->setSectionResizeMode(nColumn, QHeaderView::Stretch);
        }
    }

    m_oUi.listViewDetailedTarget->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pContextMenu = new QMenu(this);
    m_pActionClear = new QAction("Clear", this);

    connect(m_oUi.listViewDetailedTarget, &QTreeView::clicked, this, &cAssignmentWidget::onDetailedTableClicked);
    connect(m_oUi.listViewDetailedTarget, &QTreeView::customContextMenuRequested, this,
            &cAssignmentWidget::onContextMenuRequested);
    connect(m_pActionClear, &QAction::triggered, this, &cAssignmentWidget::onClear);
}

std::vector<cElementItem*> cAssignmentWidget::GetConnectedTargets(const QModelIndex& oSourceIndex) const
{
    // An invalid index yields no targets without touching either model.
    if (!oSourceIndex.isValid()) {
        return {};
    }
    QStandardItem* pItem = m_pApplication->GetSourceModel()->itemFromIndex(oSourceIndex);
    QString strSource;
    // Elements are looked up by their path and signals by their display text; any other item
    // leaves strSource empty, and that empty text is still passed to the assignment model.
    if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
        strSource = pElement->GetPath();
    } else if (auto* pSignal = dynamic_cast<cSignalItem*>(pItem)) {
        strSource = pSignal->data(Qt::DisplayRole).toString();
    }
    return m_pApplication->GetAssignmentModel()->GetConnectedTargets(strSource);
}

void cAssignmentWidget::ChangeRows(const QModelIndex& oIndex, bool bAdd)
{
    if (!oIndex.isValid()) {
        return;
    }
    cTargetModel* pTargetModel = m_pApplication->GetTargetModel();
    cDetailedTargetModel* pTable = m_pApplication->GetDetailedTargetModel();
    auto fnChange = [&](cElementItem* pElement) {
        if (bAdd) {
            pTable->AddTargetElement(pElement);
        } else {
            pTable->RemoveTargetElement(pElement);
        }
    };
    QStandardItem* pItem = pTargetModel->itemFromIndex(oIndex);
    if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
        fnChange(pElement);
    } else if (auto* pTarget = dynamic_cast<cTargetItem*>(pItem)) {
        const QString strName = pTarget->GetName();
        for (const QString& strPath : pTargetModel->GetElementPaths(strName)) {
            if (auto* pChild = dynamic_cast<cElementItem*>(pTargetModel->GetItem(strName + "." + strPath))) {
                fnChange(pChild);
            }
        }
    }
}

void cAssignmentWidget::onTargetSelectionChanged(const QItemSelection& selectedItems,
                                                 const QItemSelection& deselectedItems)
{
    // Deselected indexes are handled before selected ones, so an element present in both lists
    // ends up added.
    for (const QModelIndex& oIndex : deselectedItems.indexes()) {
        ChangeRows(oIndex, false);
    }
    for (const QModelIndex& oIndex : selectedItems.indexes()) {
        ChangeRows(oIndex, true);
    }
}

void cAssignmentWidget::onContextMenuRequested(const QPoint& oPosition)
{
    // A right-click on empty space below the rows shows no menu.
    if (!m_oUi.listViewDetailedTarget->indexAt(oPosition).isValid()) {
        return;
    }
    // Clearing first keeps Clear from being listed twice after repeated requests.
    m_pContextMenu->clear();
    m_pContextMenu->addAction(m_pActionClear);
    // The position arrives in viewport coordinates, so it is mapped from the viewport, not the
    // view, to open the menu under the cursor.
    m_pContextMenu->popup(m_oUi.listViewDetailedTarget->viewport()->mapToGlobal(oPosition));
}

QStringList cAssignmentWidget::SelectedTargetPaths() const
{
    QStringList lstPaths;
    // selectedRows gives one index per row whose every column is selected, taken in the target
    // column, so such a row contributes its path once.
    for (const QModelIndex& oIndex :
         m_oUi.listViewDetailedTarget->selectionModel()->selectedRows(target_column)) {
        lstPaths.append(oIndex.data(Qt::DisplayRole).toString());
    }
    return lstPaths;
}

void cAssignmentWidget::onClear()
{
    // Paths first: each removal refreshes the table.
    for (const QString& strPath : SelectedTargetPaths()) {
        m_pApplication->RemoveAssignment(strPath);
    }
}

void cAssignmentWidget::onDetailedTableClicked(const QModelIndex&)
{
    // The clicked index itself is ignored; one targetSelected signal is emitted per selected row's
    // path.
    for (const QString& strPath : SelectedTargetPaths()) {
        emit targetSelected(strPath);
    }
}
