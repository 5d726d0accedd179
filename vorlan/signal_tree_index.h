#ifndef VORLAN_SIGNAL_TREE_INDEX_H
#define VORLAN_SIGNAL_TREE_INDEX_H

#include <QString>
#include <QStringView>

#include <cstddef>
#include <vector>

class QStandardItem;

/// Path text to the item registered under it, in one open-addressed table.
/// A signal tree indexes every one of its rows after each rebuild, often a
/// hundred thousand of them: a node per entry, as an ordered map keeps it,
/// costs an allocation and a search of many text comparisons per row, here
/// a row costs one hash. The paths share their text with the items.
class cItemIndex {
public:
    /// The item registered under the path, or null.
    QStandardItem* Find(QStringView strPath) const;
    /// Enters the item (not null) under the path, replacing an entry with
    /// the same path.
    void Insert(const QString& strPath, QStandardItem* pItem);
    /// False when nothing was registered under the path.
    bool Remove(QStringView strPath);
    /// Empties the index and keeps its room for the next tree.
    void Clear();
    int Size() const;

    /// Every entry once, in no defined order.
    template <typename tVisit>
    void ForEach(tVisit fnVisit) const
    {
        for (const tSlot& oSlot : m_vecSlots) {
            if (oSlot.pItem != nullptr) {
                fnVisit(oSlot.strPath, oSlot.pItem);
            }
        }
    }

private:
    struct tSlot {
        QString strPath;
        QStandardItem* pItem = nullptr;
        uint nHash = 0;
    };

    static uint HashOf(QStringView strPath);
    /// The slot that holds the path, or the empty slot where it would go.
    std::size_t SlotOf(QStringView strPath, uint nHash) const;
    void Grow();

    /// Empty, or a power of two of slots; an empty slot has no item.
    std::vector<tSlot> m_vecSlots;
    int m_nSize = 0;
};

#endif // VORLAN_SIGNAL_TREE_INDEX_H
