#include "item_pool.h"

#include <algorithm>
#include <cassert>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block in the list is out of bounds for everyone but the pool, so that a
// use after free is still caught.
#define VORLAN_POISON(pBlock, nSize) ASAN_POISON_MEMORY_REGION(pBlock, nSize)
#define VORLAN_UNPOISON(pBlock, nSize) ASAN_UNPOISON_MEMORY_REGION(pBlock, nSize)
#else
#define VORLAN_POISON(pBlock, nSize) ((void)(pBlock), (void)(nSize))
#define VORLAN_UNPOISON(pBlock, nSize) ((void)(pBlock), (void)(nSize))
#endif

namespace {

constexpr std::size_t g_nBlocksPerChunk = 512;

} // namespace

cItemPool::cItemPool(std::size_t nBlockSize)
    : m_nBlockSize((std::max(nBlockSize, sizeof(tFree)) + alignof(std::max_align_t) - 1) /
                   alignof(std::max_align_t) * alignof(std::max_align_t))
{
}

cItemPool::~cItemPool()
{
    for (const auto& pChunk : m_vecChunks) {
        VORLAN_UNPOISON(pChunk.get(), m_nBlockSize * g_nBlocksPerChunk);
    }
}

std::size_t cItemPool::GetBlockSize() const
{
    return m_nBlockSize;
}

void cItemPool::AddChunk()
{
    // new[] of unsigned char is aligned for any object of the block's size.
    std::unique_ptr<unsigned char[]> pChunk(new unsigned char[m_nBlockSize * g_nBlocksPerChunk]);
    // Linked from the last block to the first, so that blocks are handed out
    // in address order.
    for (std::size_t nBlock = g_nBlocksPerChunk; nBlock-- > 0;) {
        auto* pFree = reinterpret_cast<tFree*>(pChunk.get() + nBlock * m_nBlockSize);
        pFree->pNext = m_pFree;
        m_pFree = pFree;
        VORLAN_POISON(pFree, m_nBlockSize);
    }
    m_vecChunks.push_back(std::move(pChunk));
}

void* cItemPool::Allocate()
{
    if (m_pFree == nullptr) {
        AddChunk();
    }
    tFree* pBlock = m_pFree;
    VORLAN_UNPOISON(pBlock, m_nBlockSize);
    m_pFree = pBlock->pNext;
    ++m_nInUse;
    return pBlock;
}

void cItemPool::Release(void* pBlock)
{
    if (pBlock == nullptr) {
        return;
    }
    assert(m_nInUse > 0);
    --m_nInUse;
    if (m_nInUse == 0) {
        // Nothing lives in the chunks any more: they go back to the heap.
        for (const auto& pChunk : m_vecChunks) {
            VORLAN_UNPOISON(pChunk.get(), m_nBlockSize * g_nBlocksPerChunk);
        }
        m_vecChunks.clear();
        m_pFree = nullptr;
        return;
    }
    auto* pFree = static_cast<tFree*>(pBlock);
    pFree->pNext = m_pFree;
    m_pFree = pFree;
    VORLAN_POISON(pFree, m_nBlockSize);
}
