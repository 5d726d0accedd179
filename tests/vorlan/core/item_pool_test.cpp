/*
 * Checks that the fixed-size block pool hands out distinct, aligned and writable blocks beyond a
 * single chunk, and that it reuses blocks once they are released.
 */
#include "test_support.h"

#include "item_pool.h"

#include <QtTest>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

class cItemPoolTest : public QObject {
    Q_OBJECT

private slots:
    // More blocks than one chunk holds, all distinct, aligned and writable;
    // freed blocks are handed out again, and an emptied pool starts over.
    void BlocksAreDistinctAlignedAndReused()
    {
        // The requested 40 bytes may be rounded up, but the block size must stay a multiple of
        // max_align_t's alignment.
        cItemPool oPool(40);
        QVERIFY(oPool.GetBlockSize() >= 40);
        QCOMPARE(oPool.GetBlockSize() % alignof(std::max_align_t), std::size_t(0));
        std::vector<void*> vecBlocks;
        for (int i = 0; i < 1500; ++i) {
            void* pBlock = oPool.Allocate();
            QCOMPARE(reinterpret_cast<std::uintptr_t>(pBlock) % alignof(std::max_align_t),
                     std::uintptr_t(0));
            // Each block is filled with its own index's low byte; checking the last byte
            // afterwards shows that no two blocks overlap.
            std::memset(pBlock, i & 0xff, 40);
            vecBlocks.push_back(pBlock);
        }
        QCOMPARE(std::set<void*>(vecBlocks.begin(), vecBlocks.end()).size(), vecBlocks.size());
        for (int i = 0; i < 1500; ++i) {
            QCOMPARE(static_cast<unsigned char*>(vecBlocks[i])[39], static_cast<unsigned char>(i & 0xff));
        }

        void* pFreed = vecBlocks[700];
        oPool.Release(pFreed);
        // The block released last is the one handed out next.
        QCOMPARE(oPool.Allocate(), pFreed);

        for (void* pBlock : vecBlocks) {
            oPool.Release(pBlock);
        }
        // Once every block has been released, the pool can still allocate.
        void* pAgain = oPool.Allocate();
        QVERIFY(pAgain != nullptr);
        oPool.Release(pAgain);
    }
};

VORLAN_REGISTER_TEST(cItemPoolTest)

#include "item_pool_test.moc"
