#ifndef VORLAN_ASSIGNMENT_WIDGET_H
#define VORLAN_ASSIGNMENT_WIDGET_H

#include "ui_assignment_widget.h"

#include <QItemSelection>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;
class cApplication;
class cDetailedTargetDelegate;
class cElementItem;

/// The table below the signal trees: one row per target element selected in
/// the target tree, editable in place; "Clear" removes the assignments of
/// the selected rows, and a click reports the row's target path.
class cAssignmentWidget : public QWidget {
    Q_OBJECT

public:
    cAssignmentWidget(cApplication* pApplication, QWidget* pParent);

    /// The target element items assigned from the source item at the index
    /// of the source tree; empty for an invalid index.
    std::vector<cElementItem*> GetConnectedTargets(const QModelIndex& oSourceIndex) const;

    const Ui_AssignmentWidget& Form() const { return m_oUi; }
    QMenu* GetContextMenu() const { return m_pContextMenu; }
    cDetailedTargetDelegate* GetDelegate() const { return m_pDelegate; }

signals:
    void targetSelected(const QString& strTargetElementPath);

public slots:
    void onClear();
    void onContextMenuRequested(const QPoint& oPosition);
    void onTargetSelectionChanged(const QItemSelection& selectedItems, const QItemSelection& deselectedItems);
    void onDetailedTableClicked(const QModelIndex& idx);

private:
    /// Adds or removes the rows of the element at the target tree's index,
    /// or of every element of a target signal.
    void ChangeRows(const QModelIndex& oIndex, bool bAdd);
    QStringList SelectedTargetPaths() const;

    QMenu* m_pContextMenu;
    QAction* m_pActionClear;
    cApplication* m_pApplication;
    cDetailedTargetDelegate* m_pDelegate;
    Ui_AssignmentWidget m_oUi;
};

#endif // VORLAN_ASSIGNMENT_WIDGET_H
