/*
 * Drives the path-to-item index through a fixed pseudo-random sequence of inserts, replacements
 * and removals, and after each batch checks it against a QMap holding the same entries. Size,
 * lookups of every known path and a full ForEach walk must all agree with the map.
 */
#include "test_support.h"

#include "signal_tree_index.h"

#include <QMap>
#include <QStandardItem>
#include <QtTest>

#include <memory>
#include <random>
#include <vector>

class cItemIndexTest : public QObject {
    Q_OBJECT

private:
    /// The index holds exactly what the ordered map holds.
    static void CompareWith(const cItemIndex& oIndex,
                            const QMap<QString, QStandardItem*>& mapExpected,
                            const QStringList& lstAllPaths)
    {
        // Any path missing from the map must come back as null from the index.
        QCOMPARE(oIndex.Size(), mapExpected.size());
        for (const QString& strPath : lstAllPaths) {
            QCOMPARE(oIndex.Find(strPath), mapExpected.value(strPath, nullptr));
        }
        QMap<QString, QStandardItem*> mapVisited;
        // ForEach must visit each stored path exactly once; a repeat fails the test.
        oIndex.ForEach([&](const QString& strPath, QStandardItem* pItem) {
            QVERIFY(!mapVisited.contains(strPath));
            mapVisited.insert(strPath, pItem);
        });
        QCOMPARE(mapVisited, mapExpected);
    }

private slots:
    void EmptyIndexFindsNothing()
    {
        cItemIndex oIndex;
        QCOMPARE(oIndex.Find(u"S.x"), static_cast<QStandardItem*>(nullptr));
        // Removing from an empty index reports that nothing was removed.
        QVERIFY(!oIndex.Remove(u"S.x"));
        oIndex.Clear();
        QCOMPARE(oIndex.Size(), 0);
    }

    // Inserts, replacements and removals in a random but fixed order, many
    // more paths than the first table has room for: every removal must
    // leave every other path findable, also where runs of taken slots wrap
    // around the table's end.
    void AgreesWithAnOrderedMap()
    {
        std::vector<std::unique_ptr<QStandardItem>> vecItems;
        // Eight items are shared by many paths, so an insert over an existing path often swaps one
        // item for another.
        for (int i = 0; i < 8; ++i) {
            vecItems.push_back(std::make_unique<QStandardItem>());
        }
        QStringList lstPaths;
        // 40 signals with 12 elements each gives 480 paths.
        for (int nSignal = 0; nSignal < 40; ++nSignal) {
            for (int nElement = 0; nElement < 12; ++nElement) {
                lstPaths << QString("S%1.e%2").arg(nSignal).arg(nElement);
            }
        }
        cItemIndex oIndex;
        QMap<QString, QStandardItem*> mapExpected;
        // A fixed seed makes the sequence repeatable from run to run.
        std::mt19937 oRandom(33);
        for (int nStep = 0; nStep < 4000; ++nStep) {
            const QString& strPath = lstPaths.at(static_cast<int>(oRandom() % lstPaths.size()));
            // About one step in three is a removal. Remove must report true exactly when the map
            // held the path.
            if (oRandom() % 3 == 0) {
                QCOMPARE(oIndex.Remove(strPath), mapExpected.remove(strPath) == 1);
            } else {
                QStandardItem* pItem = vecItems[oRandom() % vecItems.size()].get();
                oIndex.Insert(strPath, pItem);
                mapExpected.insert(strPath, pItem);
            }
            // A full comparison every 97 steps keeps the run short while still checking along the
            // way.
            if (nStep % 97 == 0) {
                CompareWith(oIndex, mapExpected, lstPaths);
            }
        }
        CompareWith(oIndex, mapExpected, lstPaths);
        for (const QString& strPath : lstPaths) {
            oIndex.Remove(strPath);
            mapExpected.remove(strPath);
        }
        CompareWith(oIndex, mapExpected, lstPaths);

        // Refills all 480 paths with one item; Clear must then empty the index entirely.
        for (const QString& strPath : lstPaths) {
            oIndex.Insert(strPath, vecItems.front().get());
        }
        QCOMPARE(oIndex.Size(), lstPaths.size());
        oIndex.Clear();
        CompareWith(oIndex, {}, lstPaths);
    }

    void NullItemIsNotEntered()
    {
        cItemIndex oIndex;
        // Inserting a null item is ignored, so the size stays 0.
        oIndex.Insert("S.x", nullptr);
        QCOMPARE(oIndex.Size(), 0);
    }
};

VORLAN_REGISTER_TEST(cItemIndexTest)

#include "signal_tree_index_test.moc"
