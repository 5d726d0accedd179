#include "document_test.h"

#include <application.h>
#include <ddl_model.h>

#include <ddl/mapping/map_configuration.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString MappingData(const QString& strName)
{
    return QString(TEST_DATA_DIR) + "/mapping/" + strName;
}

/// A copy of the sample mapping and its description in the folder.
QString CopyRich(const QTemporaryDir& oDir)
{
    const QString strMap = oDir.filePath("rich.map");
    QFile::copy(MappingData("rich.map"), strMap);
    QFile::copy(MappingData("rich.description"), oDir.filePath("rich.description"));
    return strMap;
}

/// An application with the sample mapping and its description.
struct RichDocument {
    cApplication oApplication;
    RichDocument()
    {
        oApplication.GetDDLModel()->AddFile(MappingData("rich.description"));
        oApplication.LoadMapping(MappingData("rich.map"));
    }
};

} // namespace

void cDocumentTest::DisconnectReturnsTheLastRemovalAttempted()
{
    RichDocument oRich;
    cApplication& oApplication = oRich.oApplication;
    // Out.where.x has no assignment of its own: nothing is attempted for it.
    QVERIFY(oApplication.Disconnect({"Pos.x", "Out.where.x"}));
    QVERIFY(oApplication.GetMappingConfiguration().getTarget("Pos")->getAssignmentList().size() == 1);
    QCOMPARE(oApplication.Disconnect({"Out.where.x"}).getErrorCode(), -20);
    QCOMPARE(oApplication.Disconnect({}).getErrorCode(), -20);
}

void cDocumentTest::SavedMappingReopensWithItsDescription()
{
    QTemporaryDir oDir;
    const QString strMap = CopyRich(oDir);
    {
        cApplication oApplication;
        oApplication.GetDDLModel()->AddFile(MappingData("extra.description"));
        QVERIFY(oApplication.LoadMapping(strMap));
        QVERIFY(oApplication.AddSource("Extra", "tExtra"));
        QVERIFY(oApplication.IsSignalValid("Extra"));
        QVERIFY(oApplication.SaveMapping(strMap));
    }
    // A new session: rich.description is there as well, but the companion
    // that save wrote holds what the mapping was saved with.
    cApplication oApplication;
    QVERIFY(oApplication.LoadMapping(strMap));
    QCOMPARE(oApplication.GetDDLModel()->stringList(), QStringList{QDir::toNativeSeparators(strMap + ".description")});
    for (const QString& strSignal : oApplication.GetSourceNames() + oApplication.GetTargetNames()) {
        QVERIFY2(oApplication.IsSignalValid(strSignal), qPrintable(strSignal));
    }
    QVERIFY(oApplication.GetSourceNames().contains("Extra"));
    QVERIFY(oApplication.GetErrors().isEmpty());
    QVERIFY(oApplication.SaveMapping(strMap));
}
