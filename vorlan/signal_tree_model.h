#ifndef VORLAN_SIGNAL_TREE_MODEL_H
#define VORLAN_SIGNAL_TREE_MODEL_H

#include "signal_tree_items.h"

#include <QList>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

class cApplication;

/// A tree of signals and their elements, with an index from path text to
/// item and back. The tree is rebuilt from the document after every change,
/// so item pointers are valid only until the next rebuild.
class cSignalModel : public QStandardItemModel {
    Q_OBJECT

public:
    explicit cSignalModel(QObject* pParent = nullptr);

    /// The signal or element item of that path, or null.
    QStandardItem* GetItem(const QString& strPath) const;
    /// The path under which the item is registered, or an empty text.
    QString GetPath(QStandardItem* pItem) const;
    /// Paths in the signal of the signal's element items (placeholders
    /// included), in ascending order of the full path text.
    QStringList GetElementPaths(const QString& strSignal) const;
    QList<cElementItem*> GetElementItems(const QString& strSignal) const;
    const tItemMap& GetItemMap() const;

    void RegisterItem(cElementItem* pItem);
    /// Every registered row white with "No Assignment".
    void ResetAssignmentState();
    /// Removes every row and empties the index.
    void Clear();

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
    tItemMap& ItemMap();

private:
    template <typename tFunction>
    void ForEachElementOf(const QString& strSignal, tFunction fnVisit) const;
    void Insert(const QString& strPath, QStandardItem* pItem);

    tItemMap m_mapItems;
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
};

#endif // VORLAN_SIGNAL_TREE_MODEL_H
