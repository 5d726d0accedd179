#include "document_test.h"

#include <application.h>
#include <ddl_model.h>

#include <ddl/mapping/map_configuration.h>

#include <QTest>

namespace {

QString MappingData(const QString& strName)
{
    return QString(TEST_DATA_DIR) + "/mapping/" + strName;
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
