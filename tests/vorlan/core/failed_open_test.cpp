// Opening a mapping that cannot be loaded changes nothing: the open mapping
// (or the empty document) keeps its content, triggers, description files,
// models, current file and modified mark, and nothing of the failed file,
// its companion description included, stays loaded.

#include "test_support.h"

#include "ddl_model.h"
#include "detailed_target_model.h"
#include "signal_tree_model.h"
#include "transformation_list_model.h"
#include "trigger_model.h"

#include <ddl/mapping/map_configuration.h>

#include <tessil/strings/strings.h>
#include <tessil/xml/dom.h>

#include <QAbstractItemModel>
#include <QColor>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

/// Every cell of the model, depth first: its text and its background.
QStringList Cells(const QAbstractItemModel& oModel, const QModelIndex& oParent = QModelIndex())
{
    QStringList lstCells;
    for (int nRow = 0; nRow < oModel.rowCount(oParent); ++nRow) {
        for (int nColumn = 0; nColumn < oModel.columnCount(oParent); ++nColumn) {
            const QModelIndex oIndex = oModel.index(nRow, nColumn, oParent);
            const QVariant oBackground = oIndex.data(Qt::BackgroundRole);
            lstCells.append(oIndex.data().toString() + "|" +
                            (oBackground.isValid() ? oBackground.value<QBrush>().color().name() : QString()));
        }
        lstCells += Cells(oModel, oModel.index(nRow, 0, oParent));
    }
    return lstCells;
}

/// The document as a save would write it, without its dates.
QString Written(const ddl::mapping::MapConfiguration& oDocument)
{
    ddl::mapping::MapConfiguration oCopy(oDocument);
    tessil::xml::DOM oDom;
    if (!oCopy.writeToDOM(oDom)) {
        return "not writable: " + QString::fromStdString(tessil::strings::join(oCopy.getErrorList(), "\n"));
    }
    static const QRegularExpression oDates("<(date_creation|date_change)>[^<]*</");
    return QString::fromStdString(oDom.toString()).replace(oDates, "<\\1></");
}

/// What the user has open: the document and everything shown of it.
struct tOpenState {
    explicit tOpenState(cApplication& oApplication)
    {
        ddl::mapping::MapConfiguration& oDocument = oApplication.GetMappingConfiguration();
        strDocument = Written(oDocument);
        pDescription = oDocument.getDescription().get();
        bConsistent = oDocument.isConsistent();
        lstFiles = oApplication.GetDDLModel()->stringList();
        lstTypes = oApplication.GetStructTypeNames();
        for (const auto& oEnum : oApplication.GetEnums()) {
            lstTypes.append(QString::fromStdString(oEnum.first));
        }
        lstImportErrors = oApplication.GetImportErrors();
        for (const QAbstractItemModel* pModel :
             std::initializer_list<const QAbstractItemModel*>{
                 oApplication.GetSourceModel(), oApplication.GetTargetModel(), oApplication.GetTriggerModel(),
                 oApplication.GetTransformationModel(), oApplication.GetDetailedTargetModel()}) {
            lstModels.append(Cells(*pModel));
        }
        strCurrentFile = oApplication.GetCurrentFile();
        bModified = oApplication.IsModified();
    }

    QString strDocument;
    const void* pDescription = nullptr;
    bool bConsistent = false;
    QStringList lstFiles;
    QStringList lstTypes;
    QStringList lstImportErrors;
    QList<QStringList> lstModels;
    QString strCurrentFile;
    bool bModified = false;
};

void CompareStates(const tOpenState& oAfter, const tOpenState& oBefore)
{
    QCOMPARE(oAfter.strDocument, oBefore.strDocument);
    QCOMPARE(oAfter.pDescription, oBefore.pDescription);
    QCOMPARE(oAfter.bConsistent, oBefore.bConsistent);
    QCOMPARE(oAfter.lstFiles, oBefore.lstFiles);
    QCOMPARE(oAfter.lstTypes, oBefore.lstTypes);
    QCOMPARE(oAfter.lstImportErrors, oBefore.lstImportErrors);
    QCOMPARE(oAfter.lstModels, oBefore.lstModels);
    QCOMPARE(oAfter.strCurrentFile, oBefore.strCurrentFile);
    QCOMPARE(oAfter.bModified, oBefore.bModified);
}

/// Copies the fixture into the folder with a companion description beside
/// it (the base name's, as another tool leaves it) that declares a type the
/// open mapping's description lacks.
QString CopyWithForeignCompanion(const QTemporaryDir& oDir, const QString& strFixture)
{
    const QString strMap = oDir.filePath(strFixture);
    QFile::copy(SharedData("mapping/" + strFixture), strMap);
    QFile::copy(SharedData("mapping/extra.description"),
                oDir.filePath(QFileInfo(strFixture).baseName() + ".description"));
    return strMap;
}

/// The rich sample, opened from the folder and saved there.
QString OpenSavedRich(const QTemporaryDir& oDir, cApplication& oApplication)
{
    const QString strMap = oDir.filePath("saved.map");
    QFile::copy(SharedData("mapping/rich.map"), strMap);
    QFile::copy(SharedData("mapping/rich.description"), oDir.filePath("saved.description"));
    if (!oApplication.LoadMapping(strMap) || !oApplication.SaveMapping(strMap)) {
        return QString();
    }
    return strMap;
}

} // namespace

class cFailedOpenTest : public QObject {
    Q_OBJECT

private slots:
    void FailedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("strFixture");
        QTest::addColumn<int>("nCode");
        QTest::addColumn<QString>("strReason");  // among the reported errors
        QTest::addColumn<bool>("bModified");     // the open mapping has unsaved changes
        QTest::newRow("1e999") << "huge_value.map" << -38 << "Invalid value attribute" << false;
        QTest::newRow("nan") << "nan_coefficient.map" << -38 << "Invalid coefficient attribute 'b'" << false;
        QTest::newRow("inf") << "inf_constant.map" << -38 << "non-numeric constant" << false;
        QTest::newRow("references wrong") << "unknown_source.map" << -38 << "Unknown <source> 'Nobody'" << false;
        QTest::newRow("not XML") << "broken.map" << -11 << "" << false;
        QTest::newRow("1e999 over unsaved changes") << "huge_value.map" << -38 << "Invalid value attribute" << true;
        QTest::newRow("not XML over unsaved changes") << "broken.map" << -11 << "" << true;
    }

    void FailedOpenChangesNothing()
    {
        QFETCH(QString, strFixture);
        QFETCH(int, nCode);
        QFETCH(QString, strReason);
        QFETCH(bool, bModified);
        QTemporaryDir oDir;
        cApplication oApplication;
        const QString strSaved = OpenSavedRich(oDir, oApplication);
        QVERIFY(!strSaved.isEmpty());
        QVERIFY(!oApplication.IsModified());
        // A trigger made in the overview that no target uses yet: a list of
        // the document's triggers made afresh would not hold it.
        cTriggerModel* pTriggers = oApplication.GetTriggerModel();
        cTrigger* pLoose = pTriggers->CreateTrigger("Periodic");
        QVERIFY(pLoose->SetPeriodic("7", "ms"));
        QVERIFY(pTriggers->InsertTrigger(pLoose));
        pTriggers->Update();
        QVERIFY(pTriggers->GetTrigger("7ms") != nullptr);
        if (bModified) {
            QVERIFY(oApplication.AddSource("Extra", "tVec"));
            QVERIFY(oApplication.IsModified());
        }
        const QString strFailed = CopyWithForeignCompanion(oDir, strFixture);
        const tOpenState oBefore(oApplication);
        const QStringList lstErrorsBefore = oApplication.GetErrors();
        tRecorder oRecorder(oApplication);
        QSignalSpy oImportFailed(oApplication.GetDDLModel(), &cDDLModel::ddlimportfailed);

        const tessil::result::Result oResult = oApplication.LoadMapping(strFailed);

        QCOMPARE(oResult.getErrorCode(), nCode);
        QVERIFY(!cApplication::CountsAsLoaded(oResult));
        CompareStates(tOpenState(oApplication), oBefore);
        QVERIFY(pTriggers->GetTrigger("7ms") == pLoose);
        QVERIFY(!oApplication.GetStructTypeNames().contains("tExtra"));
        QVERIFY(oRecorder.vecModified.empty());
        QCOMPARE(oImportFailed.count(), 0);
        // The status shows why, as the document's error list.
        QCOMPARE(oRecorder.vecErrors.size(), std::size_t(1));
        QCOMPARE(oRecorder.vecErrors.front(), oApplication.GetErrors());
        if (nCode == -11) {
            // The parser's reason follows what the list held before.
            QCOMPARE(oApplication.GetErrors().mid(0, lstErrorsBefore.size()), lstErrorsBefore);
            QCOMPARE(oApplication.GetErrors().size(), lstErrorsBefore.size() + 1);
        } else {
            QVERIFY2(oApplication.GetErrors().join("\n").contains(strReason),
                     qPrintable(oApplication.GetErrors().join("\n")));
        }

        // The open mapping is as usable as before: edited and saved to its
        // own file.
        QVERIFY(oApplication.AddTarget("Later", "tVec"));
        QVERIFY(oApplication.SaveMapping(oApplication.GetCurrentFile()));
        QCOMPARE(oApplication.GetCurrentFile(), strSaved);
        QVERIFY(ReadAll(strSaved).contains("name=\"Later\""));

        // A file that loads is still opened with its companion.
        const QString strGood = oDir.filePath("good.map");
        QVERIFY(QFile::copy(SharedData("mapping/rich.map"), strGood));
        QVERIFY(QFile::copy(SharedData("mapping/extra.description"), oDir.filePath("good.description")));
        oRecorder.Reset();
        QVERIFY(oApplication.LoadMapping(strGood));
        QCOMPARE(oApplication.GetCurrentFile(), strGood);
        QCOMPARE(oApplication.GetDDLModel()->stringList(),
                 (QStringList{oDir.filePath("saved.description"), oDir.filePath("good.description")}));
        QVERIFY(oApplication.GetStructTypeNames().contains("tExtra"));
        QCOMPARE(oApplication.GetTargetNames(), (QStringList{"Out", "Pos"}));
        QCOMPARE(pTriggers->rowCount(), 5);
        QVERIFY(oApplication.GetErrors().isEmpty());
        QVERIFY(!oApplication.IsModified());
        QCOMPARE(oRecorder.vecModified.back(), false);
    }

    /// At start-up: the empty document keeps holding only the alias types,
    /// with no description file, no file and no unsaved change.
    void FailedOpenKeepsTheEmptyDocument_data()
    {
        QTest::addColumn<QString>("strFixture");
        QTest::newRow("1e999") << "huge_value.map";
        QTest::newRow("nan") << "nan_coefficient.map";
        QTest::newRow("inf") << "inf_constant.map";
        QTest::newRow("not XML") << "broken.map";
    }

    void FailedOpenKeepsTheEmptyDocument()
    {
        QFETCH(QString, strFixture);
        QTemporaryDir oDir;
        const QString strFailed = CopyWithForeignCompanion(oDir, strFixture);
        cApplication oApplication;
        const tOpenState oBefore(oApplication);
        tRecorder oRecorder(oApplication);

        QVERIFY(!cApplication::CountsAsLoaded(oApplication.LoadMapping(strFailed)));

        CompareStates(tOpenState(oApplication), oBefore);
        QCOMPARE(oApplication.GetDDLModel()->rowCount(), 0);
        QCOMPARE(oApplication.GetStructTypeNames().size(), 11);
        QVERIFY(oRecorder.vecModified.empty());
        QVERIFY(!oApplication.IsModified());
    }

    /// A mapping that does not fit the description is still taken over,
    /// with its companion, as a load with errors.
    void MappingThatDoesNotFitIsOpened()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        QVERIFY(!OpenSavedRich(oDir, oApplication).isEmpty());
        const QString strMap = CopyWithForeignCompanion(oDir, "invalid_target.map");
        tRecorder oRecorder(oApplication);

        const tessil::result::Result oResult = oApplication.LoadMapping(strMap);

        QCOMPARE(oResult.getErrorCode(), -42);
        QVERIFY(cApplication::CountsAsLoaded(oResult));
        QCOMPARE(oApplication.GetCurrentFile(), strMap);
        QCOMPARE(oApplication.GetTargetNames(), (QStringList{"Out", "Odd"}));
        QVERIFY(oApplication.IsSignalValid("Out"));
        QVERIFY(!oApplication.IsSignalValid("Odd"));
        QVERIFY(oApplication.GetDDLModel()->stringList().contains(oDir.filePath("invalid_target.description")));
        QVERIFY(oApplication.GetStructTypeNames().contains("tExtra"));
        QVERIFY(oApplication.GetTargetModel()->GetItem("Odd") != nullptr);
        QCOMPARE(oApplication.GetTriggerModel()->rowCount(), 2);
        QVERIFY(oApplication.GetErrors().join("\n").contains("tNowhere"));
        QCOMPARE(oRecorder.vecErrors.back(), oApplication.GetErrors());
        QCOMPARE(oRecorder.vecModified.back(), false);
    }
};

VORLAN_REGISTER_TEST(cFailedOpenTest)

#include "failed_open_test.moc"
