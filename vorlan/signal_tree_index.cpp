#include "signal_tree_index.h"

#include <QHash>

#include <utility>

namespace {

/// Grown before more than this share of the slots is taken, so that a
/// search meets few taken slots that hold other paths.
constexpr std::size_t g_nLoadNumerator = 5;
constexpr std::size_t g_nLoadDenominator = 8;
constexpr std::size_t g_nFirstSlots = 64;

} // namespace

uint cItemIndex::HashOf(QStringView strPath)
{
    return qHash(strPath);
}

std::size_t cItemIndex::SlotOf(QStringView strPath, uint nHash) const
{
    const std::size_t nMask = m_vecSlots.size() - 1;
    for (std::size_t nSlot = nHash & nMask;; nSlot = (nSlot + 1) & nMask) {
        const tSlot& oSlot = m_vecSlots[nSlot];
        if (oSlot.pItem == nullptr || (oSlot.nHash == nHash && QStringView(oSlot.strPath) == strPath)) {
            return nSlot;
        }
    }
}

QStandardItem* cItemIndex::Find(QStringView strPath) const
{
    if (m_nSize == 0) {
        return nullptr;
    }
    return m_vecSlots[SlotOf(strPath, HashOf(strPath))].pItem;
}

void cItemIndex::Insert(const QString& strPath, QStandardItem* pItem)
{
    if (pItem == nullptr) {
        return;
    }
    if ((static_cast<std::size_t>(m_nSize) + 1) * g_nLoadDenominator >
        m_vecSlots.size() * g_nLoadNumerator) {
        Grow();
    }
    const uint nHash = HashOf(strPath);
    tSlot& oSlot = m_vecSlots[SlotOf(strPath, nHash)];
    if (oSlot.pItem == nullptr) {
        oSlot.strPath = strPath;
        oSlot.nHash = nHash;
        ++m_nSize;
    }
    oSlot.pItem = pItem;
}

bool cItemIndex::Remove(QStringView strPath)
{
    if (m_nSize == 0) {
        return false;
    }
    const std::size_t nMask = m_vecSlots.size() - 1;
    std::size_t nFree = SlotOf(strPath, HashOf(strPath));
    if (m_vecSlots[nFree].pItem == nullptr) {
        return false;
    }
    m_vecSlots[nFree] = tSlot();
    --m_nSize;
    // Entries after the freed slot that a search would no longer reach move
    // back into it, so that no search stops early at a hole.
    for (std::size_t nSlot = (nFree + 1) & nMask; m_vecSlots[nSlot].pItem != nullptr;
         nSlot = (nSlot + 1) & nMask) {
        const std::size_t nHome = m_vecSlots[nSlot].nHash & nMask;
        // Whether the entry's home lies cyclically in (nFree, nSlot]: then
        // its search passes nSlot before reaching the hole.
        const bool bReachable = nFree <= nSlot ? (nFree < nHome && nHome <= nSlot)
                                               : (nFree < nHome || nHome <= nSlot);
        if (!bReachable) {
            m_vecSlots[nFree] = std::move(m_vecSlots[nSlot]);
            m_vecSlots[nSlot] = tSlot();
            nFree = nSlot;
        }
    }
    return true;
}

void cItemIndex::Clear()
{
    if (m_nSize == 0) {
        return;
    }
    for (tSlot& oSlot : m_vecSlots) {
        if (oSlot.pItem != nullptr) {
            oSlot = tSlot();
        }
    }
    m_nSize = 0;
}

int cItemIndex::Size() const
{
    return m_nSize;
}

void cItemIndex::Grow()
{
    std::vector<tSlot> vecOld(m_vecSlots.empty() ? g_nFirstSlots : m_vecSlots.size() * 2);
    vecOld.swap(m_vecSlots);
    const std::size_t nMask = m_vecSlots.size() - 1;
    for (tSlot& oOld : vecOld) {
        if (oOld.pItem == nullptr) {
            continue;
        }
        std::size_t nSlot = oOld.nHash & nMask;
        while (m_vecSlots[nSlot].pItem != nullptr) {
            nSlot = (nSlot + 1) & nMask;
        }
        m_vecSlots[nSlot] = std::move(oOld);
    }
}
