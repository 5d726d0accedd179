/*
 * Builds a source signal of the tree fixture's struct and checks the item tree that the signal
 * models make from it. The checks cover each element row's name, type, array size, leaf state,
 * flags, paths and index lookups, the expansion in a view, the headers and trigger cells of the
 * source and target models, the ordering of element paths, status colours, and renaming or
 * retyping a signal in place through setData, including the reasons given for a refused rename.
 */
#include "test_support.h"

#include "ddl_model.h"
#include "signal_tree_colors.h"
#include "signal_tree_model.h"

#include <QTreeView>
#include <QtTest>

namespace {

/// An application with the tree fixture loaded and one source "Sig" of the
/// struct with every kind of element.
void Prepare(cApplication& oApplication)
{
    // Loads the tree fixture's types and adds a source Sig of tShape, failing the calling test if
    // the signal's row is missing.
    oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
    QVERIFY(oApplication.AddSource("Sig", "tShape"));
    QVERIFY(oApplication.GetSourceModel()->GetItem("Sig") != nullptr);
}

cElementItem* Element(cSignalModel* pModel, const QString& strPath)
{
    // The cast gives null for a path that is unknown or that names a row which is not an element,
    // such as the signal row itself.
    return dynamic_cast<cElementItem*>(pModel->GetItem(strPath));
}

} // namespace

class cSignalTreeTest : public QObject {
    Q_OBJECT

private slots:
    // An array size of -1 marks a row that is not an array. Arrays of one entry and dynamic arrays
    // show as plain tFloat64 leaves, while an entry of a fixed array keeps the array's size, 3 for
    // values[2], and has IsArrayElement set.
    void ElementRows_data()
    {
        QTest::addColumn<QString>("strPath");
        QTest::addColumn<QString>("strName");
        QTest::addColumn<QString>("strType");
        QTest::addColumn<qint64>("nArraySize");
        QTest::addColumn<bool>("bArrayEntry");
        QTest::addColumn<bool>("bLeaf");
        QTest::addColumn<int>("nChildren");
        QTest::newRow("scalar") << "Sig.speed" << "speed" << "tFloat64" << qint64(-1) << false
                                << true << 0;
        QTest::newRow("array of 3") << "Sig.values" << "values" << "tFloat64[3]" << qint64(3)
                                    << false << false << 3;
        QTest::newRow("array entry") << "Sig.values[2]" << "values[2]" << "tFloat64" << qint64(3)
                                     << true << true << 0;
        QTest::newRow("array of 1") << "Sig.single" << "single" << "tFloat64" << qint64(-1)
                                    << false << true << 0;
        QTest::newRow("nested struct") << "Sig.pos" << "pos" << "tVec" << qint64(-1) << false
                                       << false << 2;
        QTest::newRow("nested element") << "Sig.pos.y" << "y" << "tFloat64" << qint64(-1)
                                        << false << true << 0;
        QTest::newRow("struct array") << "Sig.points" << "points" << "tVec[2]" << qint64(2)
                                      << false << false << 2;
        QTest::newRow("struct array entry") << "Sig.points[1]" << "points[1]" << "tVec"
                                            << qint64(2) << true << false << 2;
        // An element inside an array entry is an ordinary scalar again, with no array size of its
        // own.
        QTest::newRow("element of an entry") << "Sig.points[1].x" << "x" << "tFloat64"
                                             << qint64(-1) << false << true << 0;
        QTest::newRow("dynamic array") << "Sig.dynamic" << "dynamic" << "tFloat64" << qint64(-1)
                                       << false << true << 0;
        QTest::newRow("enum") << "Sig.gear" << "gear" << "tGear" << qint64(-1) << false << true
                              << 0;
    }

    void ElementRows()
    {
        QFETCH(QString, strPath);
        QFETCH(QString, strName);
        QFETCH(QString, strType);
        QFETCH(qint64, nArraySize);
        QFETCH(bool, bArrayEntry);
        QFETCH(bool, bLeaf);
        QFETCH(int, nChildren);
        cApplication oApplication;
        Prepare(oApplication);
        cElementItem* pItem = Element(oApplication.GetSourceModel(), strPath);
        QVERIFY(pItem != nullptr);
        // The display text is the last part of the path, with any [n] kept, so "Sig.values[2]"
        // shows as values[2].
        QCOMPARE(pItem->data(Qt::DisplayRole).toString(), strName);
        QCOMPARE(pItem->GetType(), strType);
        // The type is shown in the row's separate type cell as well.
        QCOMPARE(pItem->GetTypeItem()->text(), strType);
        QCOMPARE(qint64(pItem->GetArraySize()), nArraySize);
        QCOMPARE(pItem->IsArrayElement(), bArrayEntry);
        QCOMPARE(pItem->IsLeaf(), bLeaf);
        // A leaf tells the views it never has children; every row can still
        // be dragged and dropped on.
        QCOMPARE(pItem->flags().testFlag(Qt::ItemNeverHasChildren), bLeaf);
        QVERIFY(pItem->flags().testFlag(Qt::ItemIsDragEnabled));
        QVERIFY(pItem->flags().testFlag(Qt::ItemIsDropEnabled));
        QCOMPARE(pItem->rowCount(), nChildren);
        QCOMPARE(pItem->GetSignalName(), QString("Sig"));
        QCOMPARE(pItem->GetPath(), strPath);
        // Cutting the first four characters removes the "Sig." prefix; for example, "Sig.pos.y"
        // becomes pos.y.
        QCOMPARE(pItem->GetPathInSignal(), strPath.mid(4));
        QVERIFY(pItem->IsDefined());
        QVERIFY(pItem->IsVisible());
        QVERIFY(!pItem->isEditable());
        QCOMPARE(oApplication.GetSourceModel()->GetPath(pItem), strPath);
        // GetIndex finds only the exact path; one extra character gives an invalid index.
        QCOMPARE(pItem->GetIndex(strPath), oApplication.GetSourceModel()->indexFromItem(pItem));
        QVERIFY(!pItem->GetIndex(strPath + "x").isValid());
    }

    // Expanding everything expands every row with children and stores no
    // leaf: a view keeps a persistent index per expanded row and walks them
    // all on each layout.
    void ExpandAllExpandsNoLeaf()
    {
        // The rows expected to be expanded are exactly those with children in the data table: the
        // signal, both arrays, the nested struct and a struct array entry.
        cApplication oApplication;
        Prepare(oApplication);
        cSourceModel* pSources = oApplication.GetSourceModel();
        QTreeView oView;
        oView.setModel(pSources);
        oView.expandAll();
        for (const char* pPath : {"Sig", "Sig.values", "Sig.pos", "Sig.points", "Sig.points[1]"}) {
            QVERIFY2(oView.isExpanded(pSources->indexFromItem(pSources->GetItem(pPath))), pPath);
        }
        // The leaves are flagged ItemNeverHasChildren, so expandAll leaves them collapsed.
        for (const char* pPath : {"Sig.speed", "Sig.values[2]", "Sig.pos.y", "Sig.points[1].x"}) {
            QVERIFY2(!oView.isExpanded(pSources->indexFromItem(pSources->GetItem(pPath))), pPath);
        }
    }

    void SignalRowsAndHeaders()
    {
        cApplication oApplication;
        Prepare(oApplication);
        QVERIFY(oApplication.AddTarget("Out", "tVec"));
        cSourceModel* pSources = oApplication.GetSourceModel();
        cTargetModel* pTargets = oApplication.GetTargetModel();
        // The source tree has two columns, name and type; the target tree adds a third column for
        // the trigger.
        QCOMPARE(pSources->columnCount(), 2);
        QCOMPARE(pSources->headerData(0, Qt::Horizontal).toString(), QString("Source"));
        QCOMPARE(pSources->headerData(1, Qt::Horizontal).toString(), QString("Type"));
        QCOMPARE(pTargets->columnCount(), 3);
        QCOMPARE(pTargets->headerData(2, Qt::Horizontal).toString(), QString("Trigger"));
        QCOMPARE(pSources->rowCount(), 1);
        QCOMPARE(pSources->index(0, 1).data().toString(), QString("tShape"));
        // The signal row's edit text is the bare signal name, and its type cell shows the struct.
        QCOMPARE(pSources->index(0, 0).data(Qt::EditRole).toString(), QString("Sig"));
        auto* pTarget = dynamic_cast<cTargetItem*>(pTargets->GetItem("Out"));
        QVERIFY(pTarget != nullptr);
        // Target Out of tVec has the element paths x and y, in that order.
        QCOMPARE(pTargets->GetElementPaths("Out"), (QStringList{"x", "y"}));
        // A target with no triggers shows an empty trigger cell, but the cell still knows which
        // target it belongs to.
        QCOMPARE(pTarget->GetTriggerItem()->data(Qt::DisplayRole).toString(), QString());
        QCOMPARE(pTarget->GetTriggerItem()->GetTargetName(), QString("Out"));
    }

    void ElementPathsFollowTheFullPathText()
    {
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        // tMany's values array has 12 entries, giving 13 paths: the array row plus one per entry.
        QVERIFY(oApplication.AddSource("Many", "tMany"));
        const QStringList lstPaths = oApplication.GetSourceModel()->GetElementPaths("Many");
        QCOMPARE(lstPaths.size(), 13);
        // Paths are ordered by their text, so values[10] and values[11] come before values[1];
        // character by character, '0' and '1' sort before ']'.
        QCOMPARE(lstPaths.mid(0, 6), (QStringList{"values", "values[0]", "values[10]", "values[11]",
                                                  "values[1]", "values[2]"}));
        const QList<cElementItem*> lstItems =
            oApplication.GetSourceModel()->GetElementItems("Many");
        QCOMPARE(lstItems.size(), 13);
        // The item list uses the same order as the path list, so its third entry is values[10].
        QCOMPARE(lstItems.at(2)->GetPath(), QString("Many.values[10]"));
        // The lookup needs the exact signal name; "Man", which is only the start of "Many", gives
        // nothing.
        QVERIFY(oApplication.GetSourceModel()->GetElementPaths("Man").isEmpty());

        Prepare(oApplication);
        const QStringList lstSig = oApplication.GetSourceModel()->GetElementPaths("Sig");
        // A struct row comes before its elements.
        QVERIFY(lstSig.indexOf("pos") < lstSig.indexOf("pos.x"));
        // A signal's own name is not one of its element paths.
        QVERIFY(!lstSig.contains("Sig"));
    }

    void UnknownPathsAreNotRegistered()
    {
        cApplication oApplication;
        Prepare(oApplication);
        cSourceModel* pModel = oApplication.GetSourceModel();
        // Looking up a path that does not exist must not add an entry to the item map.
        const int nSize = pModel->GetItemMap().size();
        QVERIFY(pModel->GetItem("Sig.nothing") == nullptr);
        QCOMPARE(pModel->GetItemMap().size(), nSize);
        QStandardItem oLoose;
        // An item that belongs to no model has an empty path.
        QCOMPARE(pModel->GetPath(&oLoose), QString());
    }

    void StatusColoursTheRow()
    {
        cApplication oApplication;
        Prepare(oApplication);
        cElementItem* pItem = Element(oApplication.GetSourceModel(), "Sig.speed");
        // An error status gives both cells white text on the error colour and puts the reason in
        // the tooltip.
        pItem->SetStatus(vorlan::colors::Error(), "bad");
        QCOMPARE(pItem->foreground().color(), QColor(Qt::white));
        QCOMPARE(pItem->GetTypeItem()->foreground().color(), QColor(Qt::white));
        QCOMPARE(pItem->GetTypeItem()->background().color().name(), QString("#bc1732"));
        QCOMPARE(pItem->toolTip(), QString("bad"));
        pItem->SetStatus(vorlan::colors::Constant(), "c");
        // The constant status gives black text instead.
        QCOMPARE(pItem->foreground().color(), QColor(Qt::black));

        // Resetting the assignment state gives every row, the signal row included, a white
        // background, black text and the "No Assignment" tooltip.
        oApplication.GetSourceModel()->ResetAssignmentState();
        auto* pSignal = dynamic_cast<cSignalItem*>(oApplication.GetSourceModel()->GetItem("Sig"));
        for (QStandardItem* pRow : {static_cast<QStandardItem*>(pItem),
                                    static_cast<QStandardItem*>(pSignal)}) {
            QCOMPARE(pRow->background().color(), QColor(Qt::white));
            QCOMPARE(pRow->foreground().color(), QColor(Qt::black));
            QCOMPARE(pRow->toolTip(), QString("No Assignment"));
        }
    }

    void RenameInPlace_data()
    {
        QTest::addColumn<QString>("strNewName");
        QTest::addColumn<bool>("bAccepted");
        QTest::addColumn<QString>("strReason");  // told when refused
        // A refused rename is reported through renameRefused with the reason text; the reason
        // column is empty where no refusal is expected.
        QTest::newRow("accepted") << "Renamed" << true << "";
        QTest::newRow("name of another signal") << "Other" << false
                                                << "A signal with the name 'Other' already exists";
        QTest::newRow("empty") << "" << false << "'' is not a valid signal name";
        QTest::newRow("point") << "A.B" << false << "'A.B' is not a valid signal name";
        // An editor left as it was renames nothing and is no refusal.
        QTest::newRow("unchanged") << "Sig" << false << "";
    }

    void RenameInPlace()
    {
        QFETCH(QString, strNewName);
        QFETCH(bool, bAccepted);
        QFETCH(QString, strReason);
        cApplication oApplication;
        Prepare(oApplication);
        // A second source gives the name that the conflict row tries to take.
        QVERIFY(oApplication.AddSource("Other", "tVec"));
        tRecorder oRecorder(oApplication);
        QSignalSpy oRefused(&oApplication, &cApplication::renameRefused);
        cSourceModel* pModel = oApplication.GetSourceModel();

        // The edit renames the rows in place; the edited item stays.
        pModel->setData(pModel->index(0, 0), strNewName, Qt::EditRole);

        const QString strExpected = bAccepted ? strNewName : QString("Sig");
        QCOMPARE(pModel->index(0, 0).data().toString(), strExpected);
        QCOMPARE(oApplication.GetSourceNames().first(), strExpected);
        // After a rename, the element rows are found under the new prefix, so the path lookup was
        // rebuilt.
        QVERIFY(pModel->GetItem(strExpected + ".pos.x") != nullptr);
        // Only an accepted rename records an unsaved change.
        QCOMPARE(!oRecorder.vecModified.empty() && oRecorder.vecModified.back(), bAccepted);
        QCOMPARE(oRefused.count(), strReason.isEmpty() ? 0 : 1);
        if (!strReason.isEmpty()) {
            QCOMPARE(oRefused[0][0].toString(), strReason);
        }
        // Leaving the name unchanged produces neither a refusal nor an error entry.
        if (!bAccepted && strReason.isEmpty()) {
            QVERIFY(oRecorder.vecErrors.empty());
            QVERIFY(oApplication.GetErrors().isEmpty());
        }
    }

    void RetypeInPlace_data()
    {
        QTest::addColumn<QString>("strNewType");
        QTest::addColumn<bool>("bAccepted");
        QTest::newRow("accepted") << "tVec" << true;
        QTest::newRow("unknown type") << "tNothing" << false;
    }

    void RetypeInPlace()
    {
        QFETCH(QString, strNewType);
        QFETCH(bool, bAccepted);
        cApplication oApplication;
        Prepare(oApplication);
        cSourceModel* pModel = oApplication.GetSourceModel();

        // Editing the type cell retypes the signal. An accepted type rebuilds the elements, so
        // tVec's x appears and tShape's speed goes, while an unknown type leaves tShape and its
        // rows as they were.
        pModel->setData(pModel->index(0, 1), strNewType, Qt::EditRole);

        QCOMPARE(pModel->index(0, 1).data().toString(),
                 bAccepted ? strNewType : QString("tShape"));
        QCOMPARE(pModel->GetItem("Sig.x") != nullptr, bAccepted);
        QCOMPARE(pModel->GetItem("Sig.speed") != nullptr, !bAccepted);
    }

    void TriggerCellStoresOnlyTextAndToolTip()
    {
        cApplication oApplication;
        Prepare(oApplication);
        QVERIFY(oApplication.AddTarget("Out", "tVec"));
        auto* pTarget = dynamic_cast<cTargetItem*>(oApplication.GetTargetModel()->GetItem("Out"));
        cTargetTriggerItem* pCell = pTarget->GetTriggerItem();
        // The trigger cell ignores a background colour that is set on it and keeps showing white.
        pCell->setData(QColor(Qt::red), Qt::BackgroundRole);
        QCOMPARE(pCell->data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
        pCell->setData(QString("tip"), Qt::ToolTipRole);
        QCOMPARE(pCell->data(Qt::ToolTipRole).toString(), QString("tip"));
        pCell->setData(QString("x"), Qt::StatusTipRole);
        // Only the text and the tooltip are stored; a status tip that is set is dropped.
        QVERIFY(!pCell->data(Qt::StatusTipRole).isValid());
    }

    void TargetRowShowsItsTriggers()
    {
        cApplication oApplication;
        // The rich mapping needs its description loaded first so that its signal types exist; the
        // load's own result is not checked here.
        oApplication.GetDDLModel()->AddFile(SharedData("mapping/rich.description"));
        oApplication.LoadMapping(SharedData("mapping/rich.map"));
        cTargetModel* pModel = oApplication.GetTargetModel();
        auto* pTarget = dynamic_cast<cTargetItem*>(pModel->GetItem("Pos"));
        QVERIFY(pTarget != nullptr);
        // Pos shows its periodic trigger as text, and the tooltip repeats that text.
        const QString strText = pTarget->GetTriggerItem()->data(Qt::DisplayRole).toString();
        QVERIFY2(strText.startsWith("Periodic("), qPrintable(strText));
        QVERIFY(strText.endsWith(")"));
        QCOMPARE(pTarget->GetTriggerItem()->toolTip(), strText);
        auto* pOut = dynamic_cast<cTargetItem*>(pModel->GetItem("Out"));
        // Out has four triggers; in the list of texts, the third is a Signal trigger and the
        // fourth a Data trigger.
        const QStringList lstTexts = pOut->GetTriggerTexts();
        QCOMPARE(lstTexts.size(), 4);
        QVERIFY(lstTexts.at(2).startsWith("Signal("));
        QVERIFY(lstTexts.at(3).startsWith("Data("));
        QCOMPARE(pOut->GetTriggerItem()->GetTriggers().size(), std::size_t(4));
    }
};

// Registers the class so that the test runner's main creates and runs it.
VORLAN_REGISTER_TEST(cSignalTreeTest)

#include "signal_tree_test.moc"
