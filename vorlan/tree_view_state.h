#ifndef VORLAN_TREE_VIEW_STATE_H
#define VORLAN_TREE_VIEW_STATE_H

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QModelIndex;
class QTreeView;
class cSignalModel;

/// Keeps what the user sees of a signal tree across a rebuild of its model:
/// the expanded rows, the selected rows, the current row and the scroll
/// position, all by path, for every path that still exists afterwards.
/// Saving walks the visible rows once and restoring walks the new top-level
/// rows and the expanded ones once, so both take time linear in the rows.
class cTreeViewState : public QObject {
    Q_OBJECT

public:
    /// Follows the model's rebuilds; the object is the view's child.
    cTreeViewState(QTreeView* pView, cSignalModel* pModel);

    /// True while the state is put back: selection changes then come from
    /// the restore, not from the user.
    bool IsRestoring() const;

private slots:
    void onRebuildStarting();
    void onRebuildFinished();

private:
    QString PathOf(const QModelIndex& oIndex) const;
    QModelIndex IndexOf(const QString& strPath) const;
    /// Offers every row with children to fnOpen, top-level rows first and
    /// then the children of each row that fnOpen answered true for.
    template <typename tOpen>
    void WalkOpenRows(tOpen fnOpen) const;
    void SaveExpanded();
    void RestoreExpanded();
    void RestoreSelection();
    void RestoreScrolling();

    QTreeView* m_pView;
    cSignalModel* m_pModel;
    QSet<QString> m_setExpanded;
    QStringList m_lstSelected;
    QString m_strCurrent;
    int m_nCurrentColumn = 0;
    QString m_strTop;
    int m_nVertical = 0;
    int m_nHorizontal = 0;
    bool m_bRestoring = false;
};

#endif // VORLAN_TREE_VIEW_STATE_H
