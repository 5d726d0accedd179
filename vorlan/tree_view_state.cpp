/*
 * Saves a tree view's expanded rows, selection, current cell and scroll position when its signal
 * model announces a rebuild, and puts them back when the rebuild finishes. Rows are remembered as
 * path text, taken from the element path or signal name of the row's first cell, because the
 * indexes from before the rebuild mean nothing afterwards. IndexOf resolves each path back through
 * the model. Both slots do nothing unless the view still shows this model. While restoring,
 * IsRestoring is true, so code that watches the selection can tell these changes from the user's.
 */
#include "tree_view_state.h"

#include "signal_tree_items.h"
#include "signal_tree_model.h"

#include <QItemSelection>
#include <QScrollBar>
#include <QTreeView>

#include <vector>

cTreeViewState::cTreeViewState(QTreeView* pView, cSignalModel* pModel)
    : QObject(pView), m_pView(pView), m_pModel(pModel)
{
    connect(m_pModel, &cSignalModel::rebuildStarting, this, &cTreeViewState::onRebuildStarting);
    connect(m_pModel, &cSignalModel::rebuildFinished, this, &cTreeViewState::onRebuildFinished);
}

bool cTreeViewState::IsRestoring() const
{
    return m_bRestoring;
}

QString cTreeViewState::PathOf(const QModelIndex& oIndex) const
{
    // The row's own path, read from its first cell; no look-up in the index.
    QStandardItem* pItem = m_pModel->itemFromIndex(oIndex.siblingAtColumn(0));
    if (auto* pElement = dynamic_cast<cElementItem*>(pItem)) {
        return pElement->GetPath();
    }
    if (auto* pSignal = dynamic_cast<cSignalItem*>(pItem)) {
        return pSignal->GetName();
    }
    return QString();
}

QModelIndex cTreeViewState::IndexOf(const QString& strPath) const
{
    // An empty path is stored when nothing was current or at the top. It maps to an invalid index
    // without asking the model.
    QStandardItem* pItem = strPath.isEmpty() ? nullptr : m_pModel->GetItem(strPath);
    return pItem != nullptr ? pItem->index() : QModelIndex();
}

void cTreeViewState::onRebuildStarting()
{
    if (m_pView->model() != m_pModel) {
        return;
    }
    SaveExpanded();
    m_lstSelected.clear();
    for (const QModelIndex& oIndex : m_pView->selectionModel()->selectedRows()) {
        m_lstSelected.append(PathOf(oIndex));
    }
    const QModelIndex oCurrent = m_pView->currentIndex();
    m_strCurrent = oCurrent.isValid() ? PathOf(oCurrent) : QString();
    // Only the column is kept as a number, and the row is found again by path: a current cell in
    // column 2 comes back in column 2 of the same row.
    m_nCurrentColumn = oCurrent.column();
    const QModelIndex oTop = m_pView->indexAt(QPoint(0, 0));
    // The row at the viewport's top left is kept so it can be scrolled back to the top. The raw
    // scroll values are used only when that row is gone.
    m_strTop = oTop.isValid() ? PathOf(oTop) : QString();
    m_nVertical = m_pView->verticalScrollBar()->value();
    m_nHorizontal = m_pView->horizontalScrollBar()->value();
}

void cTreeViewState::onRebuildFinished()
{
    if (m_pView->model() != m_pModel) {
        return;
    }
    m_bRestoring = true;
    // Expansion comes first because scrolling to a row and the layout of the rows both depend on
    // which parents are open.
    RestoreExpanded();
    RestoreSelection();
    RestoreScrolling();
    m_bRestoring = false;
}

template <typename tOpen>
void cTreeViewState::WalkOpenRows(tOpen fnOpen) const
{
    // Only rows below open rows can be expanded and in view: the walk goes
    // no deeper, and rows without children cannot be opened.
    std::vector<QModelIndex> vecOpen{QModelIndex()};
    while (!vecOpen.empty()) {
        const QModelIndex oParent = vecOpen.back();
        vecOpen.pop_back();
        for (int nRow = 0, nRows = m_pModel->rowCount(oParent); nRow < nRows; ++nRow) {
            const QModelIndex oIndex = m_pModel->index(nRow, 0, oParent);
            if (m_pModel->hasChildren(oIndex) && fnOpen(oIndex)) {
                vecOpen.push_back(oIndex);
            }
        }
    }
}

void cTreeViewState::SaveExpanded()
{
    m_setExpanded.clear();
    WalkOpenRows([this](const QModelIndex& oIndex) {
        if (!m_pView->isExpanded(oIndex)) {
            return false;
        }
        m_setExpanded.insert(PathOf(oIndex));
        return true;
    });
}

void cTreeViewState::RestoreExpanded()
{
    // When nothing was expanded, the walk would open no row, so it is skipped.
    if (m_setExpanded.isEmpty()) {
        return;
    }
    WalkOpenRows([this](const QModelIndex& oIndex) {
        if (!m_setExpanded.contains(PathOf(oIndex))) {
            return false;
        }
        m_pView->expand(oIndex);
        return true;
    });
}

void cTreeViewState::RestoreSelection()
{
    QItemSelection oSelection;
    for (const QString& strPath : qAsConst(m_lstSelected)) {
        const QModelIndex oIndex = IndexOf(strPath);
        if (oIndex.isValid()) {
            oSelection.select(oIndex, oIndex);
        }
    }
    QItemSelectionModel* pSelection = m_pView->selectionModel();
    const QModelIndex oCurrent = IndexOf(m_strCurrent);
    if (oCurrent.isValid()) {
        // NoUpdate moves the current cell without touching the selection, which the next step
        // sets.
        pSelection->setCurrentIndex(oCurrent.siblingAtColumn(m_nCurrentColumn), QItemSelectionModel::NoUpdate);
    }
    // One change for the whole selection: the views that follow it update
    // once.
    if (!oSelection.isEmpty()) {
        pSelection->select(oSelection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void cTreeViewState::RestoreScrolling()
{
    const QModelIndex oTop = IndexOf(m_strTop);
    if (oTop.isValid()) {
        m_pView->scrollTo(oTop, QAbstractItemView::PositionAtTop);
    } else if (m_nVertical > 0) {
        // The remembered top row is gone, so the old offset is used instead. The items are laid
        // out first so that the scroll bar's range reflects the rebuilt rows before the value is
        // set.
        m_pView->doItemsLayout();
        m_pView->verticalScrollBar()->setValue(m_nVertical);
    }
    m_pView->horizontalScrollBar()->setValue(m_nHorizontal);
}
