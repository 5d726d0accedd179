#ifndef VORLAN_ITEM_POOL_H
#define VORLAN_ITEM_POOL_H

#include <cstddef>
#include <memory>
#include <vector>

/// Blocks of one size for the many small items of the signal trees. A tree
/// of a hundred thousand rows is freed and made again after edits; taken one
/// by one from the general heap, its items cost more to allocate and free
/// than to build, and freeing them leaves the heap in pieces that the next
/// large allocation gathers up again. Here a freed block goes back to a list
/// that the next item takes it from. The chunks go back to the heap once no
/// block is in use.
///
/// Not thread-safe: the trees live on the GUI thread.
class cItemPool {
public:
    explicit cItemPool(std::size_t nBlockSize);
    ~cItemPool();
    cItemPool(const cItemPool&) = delete;
    cItemPool& operator=(const cItemPool&) = delete;

    void* Allocate();
    void Release(void* pBlock);
    std::size_t GetBlockSize() const;

private:
    struct tFree {
        tFree* pNext;
    };
    void AddChunk();

    std::size_t m_nBlockSize;
    std::vector<std::unique_ptr<unsigned char[]>> m_vecChunks;
    tFree* m_pFree = nullptr;
    std::size_t m_nInUse = 0;
};

/// Class-wide allocation from a pool of the class's own size; a derived
/// class of another size goes to the general heap.
#define VORLAN_POOLED_ALLOCATION(tClass)                                                   \
public:                                                                                    \
    static void* operator new(std::size_t nSize)                                          \
    {                                                                                      \
        return nSize == sizeof(tClass) ? Pool().Allocate() : ::operator new(nSize);        \
    }                                                                                      \
    static void operator delete(void* pBlock, std::size_t nSize)                           \
    {                                                                                      \
        if (nSize == sizeof(tClass)) {                                                     \
            Pool().Release(pBlock);                                                        \
        }                                                                                  \
        else {                                                                             \
            ::operator delete(pBlock);                                                     \
        }                                                                                  \
    }                                                                                      \
                                                                                           \
private:                                                                                   \
    static cItemPool& Pool()                                                               \
    {                                                                                      \
        static cItemPool oPool(sizeof(tClass));                                            \
        return oPool;                                                                      \
    }

#endif // VORLAN_ITEM_POOL_H
