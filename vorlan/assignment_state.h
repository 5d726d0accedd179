#ifndef VORLAN_ASSIGNMENT_STATE_H
#define VORLAN_ASSIGNMENT_STATE_H

#include <ddl/mapping/map_assignment.h>

#include <QColor>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class cApplication;
class cElementItem;
class cSignalModel;
class cSourceModel;
class cTargetModel;
class QStandardItem;

namespace ddl {
namespace mapping {
class MapTarget;
} // namespace mapping
} // namespace ddl

/// How one target element is filled, from a copy of its assignment.
class cAssignmentStatus {
public:
    static constexpr int KindNone = 0;
    static constexpr int KindSource = 1;
    static constexpr int KindConstant = 2;
    static constexpr int KindFunction = 3;

    /// Takes the copy over.
    explicit cAssignmentStatus(ddl::mapping::MapAssignment* pAssignment);
    /// Refers to a copy that someone else keeps for as long as the status.
    explicit cAssignmentStatus(ddl::mapping::MapAssignment& oAssignment);
    cAssignmentStatus(cAssignmentStatus&&) = default;
    cAssignmentStatus& operator=(cAssignmentStatus&&) = default;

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
    std::unique_ptr<ddl::mapping::MapAssignment> m_pOwned;
    ddl::mapping::MapAssignment* m_pAssignment;
    QString m_strTargetElement;
};

/// The assignment state of both signal trees: colours and tool tips per row,
/// summaries up the tree, placeholders for assigned elements the description
/// lacks. Recomputed from the document after every change.
///
/// A target's rows depend only on that target's assignments, and a source
/// signal's rows only on the connections to that signal, in document order.
/// So an update compares each target's assignments with those it applied
/// last time and recomputes only the signals whose inputs changed, with the
/// same result as recomputing everything; only after a rebuild of a tree
/// does it start from scratch. An edit then costs what it touches, not the
/// whole mapping.
class cAssignmentModel : public QObject {
public:
    cAssignmentModel(cApplication* pApplication, cSourceModel* pSources, cTargetModel* pTargets);
    ~cAssignmentModel() override;

    cAssignmentModel(const cAssignmentModel&) = delete;
    cAssignmentModel& operator=(const cAssignmentModel&) = delete;

    void Update();
    /// With true, every Update recomputes every row from scratch instead of
    /// the signals whose inputs changed: the result the incremental update
    /// must match, for checking it.
    void SetRecomputeAll(bool bRecomputeAll);

    /// Nothing (null, empty) while a tree was rebuilt since the last Update:
    /// the state then still names rows that are gone.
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
    /// A tree was rebuilt after the last Update: the rows this state holds
    /// may be freed, and a new row may sit at a freed row's address.
    bool IsStale() const;

    /// What one target contributed at the last update.
    struct tTargetState {
        /// False until applied: a new state never matches a target.
        bool bApplied = false;
        /// A placeholder row was added: the next update finds it and, as a
        /// recomputation would, summarises it into the parent rows.
        bool bAddedPlaceholder = false;
        std::string strName;
        /// Its row in the target tree, null when the tree has none.
        QStandardItem* pSignalItem = nullptr;
        /// Copies of its assignments with their valid flags, in list order.
        std::vector<ddl::mapping::MapAssignment> vecAssignments;
        std::vector<bool> vecValid;
        /// One status per applied assignment, referring to the copies above;
        /// rows and links point to them, so the vector never grows once
        /// filled.
        std::vector<cAssignmentStatus> vecStatuses;
        /// The source signals its connections reach.
        std::vector<QString> vecSources;
    };
    /// A connection of a target element to a source row, as the source
    /// side shows it. The status belongs to the state of the target.
    struct tSourceLink {
        int nTarget;
        int nAssignment;
        const cAssignmentStatus* pStatus;
        cElementItem* pTargetItem;
    };
    /// Links into one source signal, in document order: by target position,
    /// then assignment position.
    using tLinks = std::vector<tSourceLink>;
    struct tSourceState {
        tLinks vecLinks;
        /// Listed among the sources to colour again.
        bool bDirty = false;
    };

    /// Drops everything and resets both trees.
    void Restart();
    bool IsUnchanged(const tTargetState& oState, const ddl::mapping::MapTarget& oTarget) const;
    /// Takes back what the target applied: its rows become white, its
    /// statuses and links go.
    void Retract(int nTarget);
    void Apply(int nTarget, const ddl::mapping::MapTarget& oTarget);
    /// The document holds no assignment any more: the source side turns
    /// white and forgets every link in one pass.
    void RetractAll();
    void ApplyAssignment(int nTarget,
                         int nAssignment,
                         const QString& strTarget,
                         ddl::mapping::MapAssignment& oAssignment,
                         std::vector<std::pair<QString, tSourceLink>>& vecNewLinks);
    /// The source signal is coloured again at the end of the update.
    void MarkDirty(const QString& strSource);
    /// Recolours the source signal's rows from the links into it; false
    /// when a placeholder row was added.
    bool RecomputeSource(const QString& strSource);
    /// False when the link's source row had to be added as a placeholder.
    bool ConnectSource(const tSourceLink& oLink, QStandardItem* pSignal, const QString& strSource);
    /// The first link of the target, or of the first target after it.
    static tLinks::iterator LinksOf(tLinks& vecLinks, int nTarget);
    /// Every row below the signal row, and the signal row itself, white;
    /// for a target signal the statuses and connections of those rows go.
    void ResetSignalRows(QStandardItem* pSignal, bool bTarget);
    /// Sets a row's status and keeps its parent's counters.
    void SetRowStatus(QStandardItem* pItem, const QColor& oColor, const QString& strText);

    cApplication* m_pApplication;
    cSourceModel* m_pSourceModel;
    cTargetModel* m_pTargetModel;
    /// The trees' generations the state was computed on (-1: none yet).
    int m_nSourceGeneration = -1;
    int m_nTargetGeneration = -1;
    std::vector<tTargetState> m_vecTargets;
    QHash<QString, tSourceState> m_mapSources;
    /// Source signals whose links changed since they were last coloured, or
    /// that got a placeholder row then.
    std::vector<QString> m_vecDirtySources;
    /// The targets an update found changed, kept for the next update: a
    /// fresh list per update made the allocator tidy its free lists.
    std::vector<int> m_vecChanged;
    /// Rows waiting in ResetSignalRows, kept for its next call.
    std::vector<QStandardItem*> m_vecRows;
    bool m_bRecomputeAll = false;
    /// This update started from white trees.
    bool m_bRestarted = false;
};

#endif // VORLAN_ASSIGNMENT_STATE_H
