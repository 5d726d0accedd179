#ifndef VORLAN_ASSIGNMENT_STATE_H
#define VORLAN_ASSIGNMENT_STATE_H

#include <ddl/mapping/map_assignment.h>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class cApplication;
class cElementItem;
class cSignalModel;
class cSourceModel;
class cTargetModel;
class QStandardItem;

/// How one target element is filled, from a copy of its assignment.
class cAssignmentStatus {
public:
    static constexpr int KindNone = 0;
    static constexpr int KindSource = 1;
    static constexpr int KindConstant = 2;
    static constexpr int KindFunction = 3;

    /// Takes the copy over.
    explicit cAssignmentStatus(ddl::mapping::MapAssignment* pAssignment);

    int GetKind() const;
    const QString& GetTargetElement() const;
    /// The source signal, and "." and the element path when one is given.
    QString GetSource() const;
    /// The modulo of a function, else the constant.
    QString GetConstant() const;
    QString GetFunction() const;
    QString GetTransformation() const;
    QColor GetColor() const;
    QString GetStatusText() const;
    ddl::mapping::MapAssignment* GetAssignment() const;

private:
    int m_nKind = KindNone;
    std::unique_ptr<ddl::mapping::MapAssignment> m_pAssignment;
    QString m_strTargetElement;
};

/// The assignment state of both signal trees: colours and tool tips per row,
/// summaries up the tree, placeholders for assigned elements the description
/// lacks. Recomputed from the document after every change.
class cAssignmentModel : public QObject {
public:
    cAssignmentModel(cApplication* pApplication, cSourceModel* pSources, cTargetModel* pTargets);
    ~cAssignmentModel() override;

    cAssignmentModel(const cAssignmentModel&) = delete;
    cAssignmentModel& operator=(const cAssignmentModel&) = delete;

    void Update();

    cAssignmentStatus* GetStatus(QStandardItem* pTargetItem) const;
    ddl::mapping::MapAssignment* GetAssignment(QStandardItem* pTargetItem) const;
    /// The target element items fed by the source element of that full path
    /// or by the whole source signal of that name.
    std::vector<cElementItem*> GetConnectedTargets(const QString& strSource) const;

    void SetItemStatus(cElementItem* pItem, const cAssignmentStatus& oStatus);
    /// Recomputes the summaries of the item's ancestors.
    void UpdateParentStatus(QStandardItem* pItem);
    /// A placeholder row below the signal for an element it does not have.
    cElementItem* FindOrCreateItem(const QString& strElementPath,
                                   const QString& strSignalName,
                                   cSignalModel* pModel);

private:
    /// Per parent row: how many of its children are bad and how many are
    /// assigned; the rest count as unassigned. Kept up to date with every
    /// colour change, so that a summary never re-reads all children.
    struct tCounts {
        int nBad = 0;
        int nAssigned = 0;
    };

    void ApplyAssignment(const QString& strTarget, const ddl::mapping::MapAssignment& oAssignment);
    void ConnectSource(cElementItem* pTargetItem, const cAssignmentStatus& oStatus);
    /// Sets a row's status and keeps its parent's counters.
    void SetRowStatus(QStandardItem* pItem, const QColor& oColor, const QString& strText);

    cApplication* m_pApplication;
    cSourceModel* m_pSourceModel;
    cTargetModel* m_pTargetModel;
    std::map<QStandardItem*, std::unique_ptr<cAssignmentStatus>> m_mapStatus;
    std::map<QStandardItem*, QStandardItem*> m_mapConnections;
    QHash<QStandardItem*, tCounts> m_mapCounts;
};

#endif // VORLAN_ASSIGNMENT_STATE_H
