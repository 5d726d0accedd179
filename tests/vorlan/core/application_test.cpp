/*
 * Tests cApplication as the holder of one mapping document. Saving writes the mapping and a
 * companion description named after it. Loading finds that companion, or one named after the
 * file's base name, and a failed save or load leaves the document and its modified state as they
 * were. Further tests cover adding and removing sources and targets, with refusals reported
 * through addRefused and the error report, the trigger list and trigger cells after a load or a
 * source rename, signal and type queries, and the colours of transformation rows. Each test builds
 * its own application, writes files only into a QTemporaryDir, and checks notifications through
 * tRecorder or QSignalSpy.
 */
#include "test_support.h"

#include "ddl_model.h"
#include "signal_tree_model.h"
#include "transformation_list_model.h"
#include "trigger_model.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/// Writes a mapping with one source "Sig" of the tree fixture's tShape to
/// strPath through the application, together with its companion file.
void SaveSample(const QString& strPath)
{
    // A fresh application for each call, so the saved file holds only this one source; the tree
    // fixture must be listed before AddSource, since tShape is resolved from it.
    cApplication oApplication;
    oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
    QVERIFY(oApplication.AddSource("Sig", "tShape"));
    // SaveMapping writes strPath and, beside it, strPath + ".description";
    // SaveWritesMappingAndCompanion checks both.
    QVERIFY(oApplication.SaveMapping(strPath));
}

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data fills the rows that
// the slot of the same name reads with QFETCH, and that slot runs once per row.
class cApplicationTest : public QObject {
    Q_OBJECT

private slots:
    // The companion name appends ".description" to the whole mapping file name.
    void SaveWritesMappingAndCompanion()
    {
        QTemporaryDir oDir;
        const QString strMap = oDir.filePath("x.map");
        SaveSample(strMap);
        QVERIFY(QFile::exists(strMap));
        QVERIFY(QFile::exists(strMap + ".description"));
        // For x.map the companion is x.map.description; the name with ".map" replaced must not
        // appear.
        QVERIFY(!QFile::exists(oDir.filePath("x.description")));
        // The companion carries the type the saved source uses.
        QVERIFY(ReadAll(strMap + ".description").contains("tShape"));
    }

    // Two points where a save can fail, each with the code SaveMapping is expected to return.
    void FailedSaveKeepsTheUnsavedState_data()
    {
        QTest::addColumn<bool>("bFolderMissing");
        QTest::addColumn<int>("nCode");
        QTest::newRow("mapping file cannot be written") << true << -11;
        QTest::newRow("companion cannot be written") << false << -38;
    }

    void FailedSaveKeepsTheUnsavedState()
    {
        QFETCH(bool, bFolderMissing);
        QFETCH(int, nCode);
        QTemporaryDir oDir;
        // A path inside a subfolder that is never created, so the mapping file itself cannot be
        // opened.
        const QString strMap = oDir.filePath(bFolderMissing ? "missing/x.map" : "x.map");
        if (!bFolderMissing) {
            // A folder where the companion file would go.
            QVERIFY(QDir(oDir.path()).mkdir("x.map.description"));
        }
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        // Attached only after the setup, so vecModified holds just what the save reported.
        tRecorder oRecorder(oApplication);

        const tessil::result::Result oResult = oApplication.SaveMapping(strMap);

        QCOMPARE(oResult.getErrorCode(), nCode);
        // A failed save announces no change of the modified state, and the document stays modified
        // from AddSource.
        QVERIFY(oRecorder.vecModified.empty());
        QVERIFY(oApplication.IsModified());
        if (!bFolderMissing) {
            // Only the companion failure has its message checked: it quotes the companion path in
            // single quotes.
            QVERIFY(QString(oResult.getDescription()).contains("'" + strMap + ".description'"));
        }
    }

    // Each row places a base-name companion, the saved companion, or both, and names the file the
    // load must list.
    void CompanionRule_data()
    {
        QTest::addColumn<QString>("strMapName");
        QTest::addColumn<QString>("strBaseCompanion");
        QTest::addColumn<bool>("bBaseCompanion");
        QTest::addColumn<bool>("bSavedCompanion");
        QTest::newRow("the saved companion first") << "x.map" << "x.description" << true << true;
        QTest::newRow("base name without a saved companion") << "x.map" << "x.description" << true
                                                             << false;
        // For a.b.map the base name stops at the first point, so the fallback companion is
        // a.description, not a.b.description.
        QTest::newRow("base name ends at the first point") << "a.b.map" << "a.description"
                                                           << true << false;
        QTest::newRow("the saved companion alone") << "x.map" << "x.description" << false << true;
    }

    void CompanionRule()
    {
        QFETCH(QString, strMapName);
        QFETCH(QString, strBaseCompanion);
        QFETCH(bool, bBaseCompanion);
        QFETCH(bool, bSavedCompanion);
        QTemporaryDir oDir;
        const QString strMap = oDir.filePath(strMapName);
        // Writes the mapping and its saved companion, both holding tShape.
        SaveSample(strMap);
        const QString strBase = oDir.filePath(strBaseCompanion);
        if (bBaseCompanion) {
            // The base companion is a copy of the same tree fixture, so either file resolves
            // tShape and only the listed path tells which one was taken.
            QVERIFY(QFile::copy(CoreData("trees.description"), strBase));
        }
        if (!bSavedCompanion) {
            // Without the saved companion, LoadMapping has to fall back to the base-name file.
            QVERIFY(QFile::remove(strMap + ".description"));
        }

        cApplication oApplication;
        tRecorder oRecorder(oApplication);
        QVERIFY(oApplication.LoadMapping(strMap));

        // Trace: the third row has no saved companion and strBase ends in a.description, so that
        // path is the DDL model's expected only entry.
        const QString strExpected = bSavedCompanion ? strMap + ".description" : strBase;
        // The model lists the path with native separators, so the expectation is converted the
        // same way.
        QCOMPARE(oApplication.GetDDLModel()->stringList(),
                 QStringList{QDir::toNativeSeparators(strExpected)});
        // The row Sig.pos.x appears only when tShape was resolved from the listed file.
        QVERIFY(oApplication.GetSourceModel()->GetItem("Sig.pos.x") != nullptr);
        // The last modified state reported by the load is false: a freshly loaded document is
        // unmodified.
        QCOMPARE(oRecorder.vecModified.back(), false);

        // Loading again does not list or merge the companion twice.
        QVERIFY(oApplication.LoadMapping(strMap));
        // Still one DDL entry after the second load.
        QCOMPARE(oApplication.GetDDLModel()->rowCount(), 1);
    }

    void FailedLoadKeepsTheDocument()
    {
        QTemporaryDir oDir;
        const QString strMap = oDir.filePath("x.map");
        SaveSample(strMap);
        cApplication oApplication;
        QVERIFY(oApplication.LoadMapping(strMap));
        tRecorder oRecorder(oApplication);
        const QString strBroken = oDir.filePath("broken.map");
        // A mapping cut off right after its header tag, which cannot be parsed.
        QVERIFY(WriteAll(strBroken, "<mapping><header>"));

        const tessil::result::Result oResult = oApplication.LoadMapping(strBroken);

        // The failed load gives code -11 and exactly one non-empty error report, announces no
        // modified change, and keeps Sig in both the document and the source tree.
        QCOMPARE(oResult.getErrorCode(), -11);
        QCOMPARE(oRecorder.vecErrors.size(), std::size_t(1));
        QVERIFY(!oRecorder.vecErrors.front().isEmpty());
        QVERIFY(oRecorder.vecModified.empty());
        QCOMPARE(oApplication.GetSourceNames(), QStringList{"Sig"});
        QVERIFY(oApplication.GetSourceModel()->GetItem("Sig") != nullptr);
    }

    void LoadTakenOverWithOtherFailuresRefreshes()
    {
        // Two assignments of one element: the content is taken over, the
        // check fails with a code other than the description check's.
        QTemporaryDir oDir;
        const QString strMap = oDir.filePath("double.map");
        // No double.map.description exists, so the load finds this file by the base name of
        // double.map.
        QVERIFY(QFile::copy(SharedData("mapping/rich.description"),
                            oDir.filePath("double.description")));
        QVERIFY(WriteAll(strMap, R"(<?xml version="1.0"?>
<mapping>
    <header><language_version>1.00</language_version><author>a</author>
        <date_creation>c</date_creation><date_change>d</date_change>
        <description>x</description></header>
    <sources><source name="Car" type="tCar" /></sources>
    <targets>
        <target name="Out" type="tOut">
            <assignment to="where" from="Car.pos" />
            <assignment to="where.x" from="Car.speed" />
        </target>
    </targets>
    <transformations />
</mapping>
)"));
        cApplication oApplication;
        tRecorder oRecorder(oApplication);
        const tessil::result::Result oResult = oApplication.LoadMapping(strMap);
        // The load reports code -19, yet the content is kept, as the following checks show.
        QCOMPARE(oResult.getErrorCode(), -19);
        // The document took the file over: trees and document agree.
        QCOMPARE(oApplication.GetTargetNames(), QStringList{"Out"});
        QVERIFY(oApplication.GetTargetModel()->GetItem("Out.where.x") != nullptr);
        QVERIFY(oApplication.GetSourceModel()->GetItem("Car.speed") != nullptr);
        // The adopted document counts as unmodified, while the last error report still names the
        // failure.
        QCOMPARE(oRecorder.vecModified.back(), false);
        QVERIFY(!oRecorder.vecErrors.back().isEmpty());
    }

    // A load and a source's rename reload the trigger list, which refreshes
    // it; neither refreshes it a second time.
    void LoadAndSourceRenameRefreshTheTriggersOnce()
    {
        cApplication oApplication;
        cTriggerModel* pTriggers = oApplication.GetTriggerModel();
        // The first load merges the companion description, which refreshes
        // every model on its own.
        QVERIFY(oApplication.LoadMapping(SharedData("mapping/rich.map")));
        // The spy starts after the first load, so only the second load's refreshes are counted.
        QSignalSpy oChanged(pTriggers, &cTriggerModel::changed);
        QVERIFY(oApplication.LoadMapping(SharedData("mapping/rich.map")));
        // One changed signal for the second load, with the five triggers of rich.map, one of them
        // named Aux.
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(pTriggers->rowCount(), 5);
        QVERIFY(pTriggers->GetTrigger("Aux") != nullptr);

        oChanged.clear();
        // Renames source Aux through its tree item's edit role, as an in-place edit does; the
        // trigger list then has Extra instead of Aux, still five rows, with one changed signal.
        oApplication.GetSourceModel()->GetItem("Aux")->setData("Extra", Qt::EditRole);
        QCOMPARE(oChanged.count(), 1);
        QVERIFY(pTriggers->GetTrigger("Aux") == nullptr);
        QVERIFY(pTriggers->GetTrigger("Extra") != nullptr);
        QCOMPARE(pTriggers->rowCount(), 5);
    }

    // A source's rename reaches the target tree's trigger cells that name
    // it: their text and tooltip, announced to the views in one layout
    // change; the other cells keep theirs.
    void SourceRenameShowsInTheTriggerCells()
    {
        cApplication oApplication;
        QVERIFY(oApplication.LoadMapping(SharedData("mapping/rich.map")));
        cTargetModel* pTargets = oApplication.GetTargetModel();
        // Column 2 of a target tree row holds its trigger cell; the lambda reaches it from the
        // signal's tree item.
        const auto Cell = [pTargets](const QString& strTarget) {
            return pTargets->indexFromItem(pTargets->GetItem(strTarget)).siblingAtColumn(2);
        };
        QVERIFY(Cell("Out").data().toString().contains("Signal(Aux)"));
        const QString strPos = Cell("Pos").data().toString();
        int nLayouts = 0;
        // Counts layoutChanged; with the test object as context, the connection ends when the test
        // object is destroyed.
        connect(pTargets, &QAbstractItemModel::layoutChanged, this, [&nLayouts] { ++nLayouts; });
        oApplication.GetSourceModel()->GetItem("Aux")->setData("Extra", Qt::EditRole);
        const QString strOut = Cell("Out").data().toString();
        QVERIFY(strOut.contains("Signal(Extra)"));
        QVERIFY(!strOut.contains("Aux"));
        // The tooltip mirrors the new cell text.
        QCOMPARE(Cell("Out").data(Qt::ToolTipRole).toString(), strOut);
        QCOMPARE(Cell("Pos").data().toString(), strPos);
        QCOMPARE(Cell("Pos").data(Qt::ToolTipRole).toString(), strPos);
        QCOMPARE(nLayouts, 1);

        // A source no trigger names changes no cell.
        QVERIFY(oApplication.AddSource("Spare", "tVec"));
        nLayouts = 0;
        oApplication.GetSourceModel()->GetItem("Spare")->setData("Other", Qt::EditRole);
        QCOMPARE(nLayouts, 0);
    }

    void AddSourceRefusals()
    {
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        tRecorder oRecorder(oApplication);
        QSignalSpy oRefused(&oApplication, &cApplication::addRefused);
        // Refused before the document is asked: an empty name, or the type text "No DDL loaded",
        // each with code -5.
        QCOMPARE(oApplication.AddSource("", "tShape").getErrorCode(), -5);
        QCOMPARE(oApplication.AddSource("Sig", "No DDL loaded").getErrorCode(), -5);
        QCOMPARE(oApplication.AddTarget("", "tShape").getErrorCode(), -5);
        QVERIFY(oRecorder.vecModified.empty());
        QVERIFY(oRecorder.vecErrors.empty());
        QVERIFY(oApplication.GetSourceNames().isEmpty());
        // Each is told why, without entering the document's error list.
        QCOMPARE(oRefused.count(), 3);
        QCOMPARE(oRefused[0][0].toString(), QString("'' is not a valid signal name"));
        QCOMPARE(oRefused[1][0].toString(), QString("No DDL loaded"));
        QCOMPARE(oRefused[2][0].toString(), QString("'' is not a valid signal name"));
        QVERIFY(oApplication.GetErrors().isEmpty());

        // The document's refusals: its own text, in the error report as well,
        // and the modified state as it was.
        QVERIFY(oApplication.AddSource("Sig", "tNothing"));
        QVERIFY(oApplication.AddTarget("Sig.x", "tShape"));
        QCOMPARE(oRefused.count(), 5);
        QCOMPARE(oRefused[3][0].toString(), QString("Unknown type 'tNothing'"));
        QCOMPARE(oRefused[4][0].toString(), QString("'Sig.x' is not a valid signal name"));
        // The last error report holds only the target's refusal text.
        QCOMPARE(oRecorder.vecErrors.back(), QStringList{"'Sig.x' is not a valid signal name"});
        QVERIFY(oRecorder.vecModified.empty());
        QVERIFY(oApplication.GetSourceNames().isEmpty());
        QVERIFY(oApplication.GetTargetNames().isEmpty());
    }

    void AddSourceWithoutDescriptions()
    {
        cApplication oApplication;
        tRecorder oRecorder(oApplication);
        // The document refuses the unknown type; the reason is in the report.
        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        QVERIFY(oApplication.GetSourceNames().isEmpty());
        QVERIFY(!oRecorder.vecErrors.back().isEmpty());
        // The alias types are there from the start.
        QVERIFY(oApplication.AddSource("Number", "INT8"));
        QCOMPARE(oApplication.GetSourceNames(), QStringList{"Number"});
        QVERIFY(oApplication.GetSourceModel()->GetItem("Number.value") != nullptr);
    }

    void ResetKeepsTheDescriptions()
    {
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        tRecorder oRecorder(oApplication);
        // The reset reports exactly one modified state, false.
        QVERIFY(oApplication.ResetMapping());
        QCOMPARE(oRecorder.vecModified, std::vector<bool>{false});
        QVERIFY(oApplication.GetSourceNames().isEmpty());
        QCOMPARE(oApplication.GetSourceModel()->rowCount(), 0);

        // tShape still resolves after the reset, and the DDL model still lists its one file.
        QVERIFY(oApplication.AddSource("Again", "tShape"));
        QCOMPARE(oApplication.GetSourceNames(), QStringList{"Again"});
        QCOMPARE(oApplication.GetDDLModel()->rowCount(), 1);
    }

    void RemoveSignals()
    {
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        QVERIFY(oApplication.AddTarget("Out", "tVec"));
        tRecorder oRecorder(oApplication);
        // Removing a name that is not there gives code -38 and reports no modified change.
        QCOMPARE(oApplication.RemoveSource("Nothing").getErrorCode(), -38);
        QVERIFY(oRecorder.vecModified.empty());
        QVERIFY(oApplication.RemoveTarget("Out"));
        QVERIFY(oApplication.RemoveSource("Sig"));
        QCOMPARE(oApplication.GetTargetModel()->rowCount(), 0);
        QCOMPARE(oApplication.GetSourceModel()->rowCount(), 0);
        // After the removals, the last reported state is modified.
        QCOMPARE(oRecorder.vecModified.back(), true);
    }

    void RemovalReportsWhatIsLeft_data()
    {
        QTest::addColumn<bool>("bSource");
        QTest::addColumn<QString>("strName");
        // Aux feeds the trigger Signal(Aux) and the assignment to where; Car
        // feeds assignments, received(Car) and the data trigger on Car.speed.
        QTest::newRow("source of a trigger and an assignment") << true << "Aux";
        QTest::newRow("source of assignments and a data trigger") << true << "Car";
        QTest::newRow("target with triggers") << false << "Out";
    }

    // A removal takes the assignments and triggers of the signal with it:
    // its report is about what is left, never about what it took away.
    void RemovalReportsWhatIsLeft()
    {
        QFETCH(bool, bSource);
        QFETCH(QString, strName);
        cApplication oApplication;
        QVERIFY(oApplication.LoadMapping(SharedData("mapping/rich.map")));
        tRecorder oRecorder(oApplication);
        // Either kind of removal is expected to succeed.
        QVERIFY(bSource ? oApplication.RemoveSource(strName) : oApplication.RemoveTarget(strName));
        // Exactly one error report follows the removal, and it is empty, as is the application's
        // own error list.
        QCOMPARE(oRecorder.vecErrors.size(), size_t(1));
        QCOMPARE(oRecorder.vecErrors.back(), QStringList());
        QCOMPARE(oApplication.GetErrors(), QStringList());
    }

    void QueriesOfSignals()
    {
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(CoreData("trees.description"));
        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        QVERIFY(oApplication.AddTarget("Out", "tVec"));
        // GetSignalType answers for sources and targets alike and gives an empty string for an
        // unknown name.
        QCOMPARE(oApplication.GetSignalType("Sig"), QString("tShape"));
        QCOMPARE(oApplication.GetSignalType("Out"), QString("tVec"));
        QCOMPARE(oApplication.GetSignalType("None"), QString());
        QVERIFY(oApplication.IsSignalValid("Out"));
        QVERIFY(!oApplication.IsSignalValid("None"));
        // GetStruct gives null for a type the descriptions do not define.
        QVERIFY(oApplication.GetStruct("tVec") != nullptr);
        QVERIFY(oApplication.GetStruct("tNone") == nullptr);
        QVERIFY(oApplication.GetEnums().contains("tGear"));
        QVERIFY(oApplication.GetStructs().contains("tShape"));
    }

    void TransformationRowsByValidity()
    {
        // A copy without its companion description: the enumeration table
        // cannot be resolved.
        QTemporaryDir oDir;
        QVERIFY(QFile::copy(SharedData("mapping/rich.map"), oDir.filePath("rich.map")));
        cApplication oApplication;
        // The load's result is not checked here; the rows are read afterwards.
        oApplication.LoadMapping(oDir.filePath("rich.map"));
        cTransformationModel* pModel = oApplication.GetTransformationModel();
        // The rows follow the file's order: scale first, then gears.
        QCOMPARE(pModel->stringList(), (QStringList{"scale", "gears"}));
        const QModelIndex oGears = pModel->index(1, 0);
        // Without the description, gears cannot resolve its enumeration table, so its row gets
        // this background with white text.
        QCOMPARE(oGears.data(Qt::BackgroundRole).value<QColor>().name(), QString("#bc1732"));
        QCOMPARE(oGears.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));

        // Listing the description resolves gears: both rows turn white with black text, and no row
        // is added.
        oApplication.GetDDLModel()->AddFile(SharedData("mapping/rich.description"));
        QCOMPARE(pModel->rowCount(), 2);
        for (int nRow = 0; nRow < 2; ++nRow) {
            const QModelIndex oIndex = pModel->index(nRow, 0);
            QCOMPARE(oIndex.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
            QCOMPARE(oIndex.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        }

        QVERIFY(oApplication.RemoveTransformation("scale"));
        // The refresh slot is called directly before the list is read again.
        oApplication.onMappingChanged();
        QCOMPARE(pModel->stringList(), QStringList{"gears"});
        // A reset empties the transformation list.
        QVERIFY(oApplication.ResetMapping());
        QCOMPARE(pModel->rowCount(), 0);
    }
};

VORLAN_REGISTER_TEST(cApplicationTest)

#include "application_test.moc"
