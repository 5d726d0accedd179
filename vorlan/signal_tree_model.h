#ifndef VORLAN_SIGNAL_TREE_MODEL_H
#define VORLAN_SIGNAL_TREE_MODEL_H

#include "signal_tree_items.h"

#include <QHash>
#include <QList>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <cstddef>

class cApplication;

/// A tree of signals and their elements, with an index from path text to
/// item and back. The tree is rebuilt from the document after every change,
/// so item pointers are valid only until the next rebuild.
///
/// The index is a hash table; the ordered map of the paths is made from it
/// only when asked for, and kept until the index changes.
class cSignalModel : public QStandardItemModel {
    Q_OBJECT

public:
    explicit cSignalModel(QObject* pParent = nullptr);

    /// The signal or element item of that path, or null.
    QStandardItem* GetItem(const QString& strPath) const;
    /// The same for a path given as signal name and path in the signal
    /// (empty for the signal itself), found by walking down from the signal
    /// row where that is cheaper than the index.
    QStandardItem* GetItem(const QString& strSignal, const QString& strPathInSignal) const;
    /// As GetItem with the signal's row already looked up (null when the
    /// tree has none).
    QStandardItem* GetItem(QStandardItem* pSignal,
                           const QString& strSignal,
                           const QString& strPathInSignal) const;
    /// The path under which the item is registered, or an empty text.
    QString GetPath(QStandardItem* pItem) const;
    /// Paths in the signal of the signal's element items (placeholders
    /// included), in ascending order of the full path text.
    QStringList GetElementPaths(const QString& strSignal) const;
    QList<cElementItem*> GetElementItems(const QString& strSignal) const;
    /// Every registered path in ascending order.
    const tItemMap& GetItemMap() const;
    /// Every registered path with its item, in no defined order: what a walk
    /// over all rows needs without the cost of ordering them.
    template <typename tVisit>
    void ForEachItem(tVisit fnVisit) const
    {
        m_oIndex.ForEach(fnVisit);
    }

    void RegisterItem(cElementItem* pItem);
    /// The signal row that now carries the new name and every row below it
    /// move from the old paths to the new ones; false when no signal row
    /// was registered under the old name.
    bool RenameSignal(const QString& strOldName, const QString& strNewName);
    /// Every registered row white with "No Assignment".
    void ResetAssignmentState();
    /// Removes every row and empties the index.
    void Clear();
    /// Counts the Clear calls: items of an earlier generation are gone.
    int GetGeneration() const;

    /// Sets the status of a signal or element row of this model.
    void SetRowStatus(QStandardItem* pRow, const QColor& oColor, const QString& strText);
    /// Between these two calls SetRowStatus and ResetAssignmentState tell
    /// the views nothing; the end announces the rows whose status differs
    /// from before, with one notification per run of neighbouring rows in
    /// the order the views show them, or with one layout change when the
    /// runs are too many. A view given one notification per row would look
    /// each row up among all it shows and measure it again: recolouring a
    /// large expanded tree would cost the square of its rows. Rows must not
    /// be removed in between.
    void BeginStatusBatch();
    void EndStatusBatch();
    /// Within a batch: the caller is about to change the rows of more
    /// signals than the views are told of run by run, so the batch ends in
    /// one layout change and the rows are no longer recorded. A layout
    /// change covers any set of changed rows; recording thousands of them
    /// only to find too many runs costs more than the recolouring itself.
    void ExpectStatusChanges(std::size_t nSignals);

signals:
    /// Around each rebuild from the document (Update): views keep their
    /// state by path across it.
    void rebuildStarting();
    void rebuildFinished();

protected:
    /// Announces a rebuild for the lifetime of the object.
    class tRebuild {
    public:
        explicit tRebuild(cSignalModel* pModel);
        ~tRebuild();
        tRebuild(const tRebuild&) = delete;
        tRebuild& operator=(const tRebuild&) = delete;

    private:
        cSignalModel* m_pModel;
    };

    /// Indexes the signal item under its name.
    void RegisterSignal(cSignalItem* pItem);
    /// The index that building a signal fills.
    cItemIndex& Index();

private:
    /// The signal's registered element items, in ascending order of path.
    QList<cElementItem*> ElementsOf(const QString& strSignal) const;
    void Insert(const QString& strPath, QStandardItem* pItem);

    cItemIndex m_oIndex;
    /// The index in ascending order of path, made when asked for.
    mutable tItemMap m_mapOrdered;
    mutable bool m_bOrdered = false;
    int m_nGeneration = 0;
    bool m_bStatusBatch = false;
    /// Too many rows changed in the batch to list them.
    bool m_bStatusOverflow = false;
    /// The status of every row changed in the batch, as it was before.
    QHash<QStandardItem*, tRowStatus> m_mapStatusBefore;
};

/// The source signals: columns "Source" and "Type".
class cSourceModel : public cSignalModel {
    Q_OBJECT

public:
    explicit cSourceModel(QObject* pParent = nullptr);
    void Update(cApplication* pApplication);
};

/// The target signals: columns "Target", "Type" and "Trigger".
class cTargetModel : public cSignalModel {
    Q_OBJECT

public:
    explicit cTargetModel(QObject* pParent = nullptr);
    void Update(cApplication* pApplication);
    /// Takes the trigger of that description off every target.
    void RemoveTrigger(const QString& strDescription);
    /// Gives the trigger cells of the targets with a trigger on that source
    /// the texts of their triggers again where they changed (the source was
    /// renamed to it).
    void RefreshTriggerTexts(const QString& strSource);
};

#endif // VORLAN_SIGNAL_TREE_MODEL_H
