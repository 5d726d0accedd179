/*
 * Exercises the description manager on its own and, through the application, the description-file
 * list model that feeds it. A bare manager holds only the eleven alias structs. A failed merge or
 * load returns -5 and keeps its text as the last error, while resolving a type leaves that text
 * alone. On the model side, one file added twice gives one row, a bad file is dropped and reported
 * through ddlimportfailed, and the definition is rebuilt from the files that remain, so nothing
 * the failed import added stays behind. Every change to the list counts as an unsaved change.
 */
#include "test_support.h"

#include "ddl_manager.h"
#include "ddl_model.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Collects the struct names in the order the definition's container yields them; the first test
// compares the result with an alphabetical list, so it relies on that order.
QStringList StructNames(const ddl::dd::DataDefinition& oDefinition)
{
    QStringList lstNames;
    for (const auto& oEntry : oDefinition.getStructTypes()) {
        lstNames.append(QString::fromStdString(oEntry.first));
    }
    return lstNames;
}

// MergeDDL takes the description text itself rather than a path, so the fixture is read into a
// string first; LoadDDL, in contrast, takes a path.
std::string FileText(const QString& strPath)
{
    return ReadAll(strPath).toStdString();
}

} // namespace

class cDDLManagerTest : public QObject {
    Q_OBJECT

private slots:
    // Each alias is a struct with one element called value, typed with the matching primitive; for
    // example, INT8 wraps a single tInt8.
    void NewManagerHoldsExactlyTheAliasTypes()
    {
        const cDDLManager oManager;
        const QStringList lstExpected = {"BOOL",   "FLOAT32", "FLOAT64", "INT16",
                                         "INT32",  "INT64",   "INT8",    "UINT16",
                                         "UINT32", "UINT64",  "UINT8"};
        QCOMPARE(StructNames(oManager.GetDataDefinition()), lstExpected);
        const auto pInt8 = oManager.GetDataDefinition().getStructTypes().get("INT8");
        QCOMPARE(static_cast<int>(pInt8->getElements().getSize()), 1);
        const auto pValue = *pInt8->getElements().begin();
        QCOMPARE(pValue->getName(), std::string("value"));
        QCOMPARE(pValue->getTypeName(), std::string("tInt8"));
        // A manager that has done nothing yet reports no error text.
        QVERIFY(oManager.GetLastError().empty());
    }

    void DescriptionRedefiningAnAliasIsRefused()
    {
        cDDLManager oManager;
        const tessil::result::Result oResult =
            oManager.MergeDDL(FileText(CoreData("redefines_alias.description")));
        // The result's description and the manager's last error are the same text, and that text
        // contains " - ".
        QCOMPARE(oResult.getErrorCode(), -5);
        QVERIFY(oManager.GetLastError().find(" - ") != std::string::npos);
        QCOMPARE(QString(oResult.getDescription()),
                 QString::fromStdString(oManager.GetLastError()));
    }

    void ImportFailureTexts()
    {
        cDDLManager oManager;
        QCOMPARE(oManager.MergeDDL(FileText(CoreData("malformed.description"))).getErrorCode(), -5);
        const std::string strMerge = oManager.GetLastError();
        QVERIFY(!strMerge.empty());
        QVERIFY(strMerge.find(" - ") != std::string::npos);

        // A path that does not exist fails with the same code, but its text replaces the merge's,
        // so the two texts differ.
        QCOMPARE(oManager.LoadDDL(CoreData("missing.description").toStdString()).getErrorCode(),
                 -5);
        QVERIFY(oManager.GetLastError() != strMerge);

        // Resolving is read-only: it keeps the last failure text.
        std::string strXml;
        const std::string strBefore = oManager.GetLastError();
        // An empty name gives -1 and an unknown name gives -5; neither call replaces the stored
        // failure text.
        QCOMPARE(oManager.ResolveType("", strXml).getErrorCode(), -1);
        QCOMPARE(oManager.ResolveType("tNothing", strXml).getErrorCode(), -5);
        QCOMPARE(oManager.GetLastError(), strBefore);
    }

    void ResolveAndLoad()
    {
        cDDLManager oManager;
        std::string strXml;
        // On success, the XML written for a type contains its name in quotes.
        QVERIFY(oManager.ResolveType("INT8", strXml));
        QVERIFY(strXml.find("\"INT8\"") != std::string::npos);

        // Loading replaces the whole definition rather than merging into it: tShape arrives and
        // the alias INT8 is gone, and Reset then removes tShape again.
        QVERIFY(oManager.LoadDDL(CoreData("trees.description").toStdString()));
        const QStringList lstNames = StructNames(oManager.GetDataDefinition());
        QVERIFY(lstNames.contains("tShape"));
        QVERIFY(!lstNames.contains("INT8"));
        QVERIFY(oManager.Reset());
        QVERIFY(!StructNames(oManager.GetDataDefinition()).contains("tShape"));
    }

    // The second add of the same path returns the existing row's index instead of appending, and
    // it is no failure.
    void SameFileTwiceGivesOneRow()
    {
        cApplication oApplication;
        cDDLModel* pModel = oApplication.GetDDLModel();
        QSignalSpy oFailed(pModel, &cDDLModel::ddlimportfailed);
        const QModelIndex oFirst = pModel->AddFile(CoreData("trees.description"));
        const QModelIndex oSecond = pModel->AddFile(CoreData("trees.description"));
        QCOMPARE(pModel->rowCount(), 1);
        QCOMPARE(oFirst, oSecond);
        QCOMPARE(oFailed.count(), 0);
        QVERIFY(oApplication.GetStructTypeNames().contains("tShape"));
    }

    // Each row adds a bad file after a good one; the first row's file brings in tPartial before it
    // fails, which must not survive.
    void BadFileLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("strFile");
        QTest::newRow("conflict after a new type") << "redefines_alias.description";
        QTest::newRow("malformed") << "malformed.description";
        QTest::newRow("missing") << "missing.description";
    }

    void BadFileLeavesNothingBehind()
    {
        QFETCH(QString, strFile);
        cApplication oApplication;
        cDDLModel* pModel = oApplication.GetDDLModel();
        pModel->AddFile(CoreData("other.description"));
        // The spy starts after the good file, so only the bad file's report is counted.
        QSignalSpy oFailed(pModel, &cDDLModel::ddlimportfailed);

        pModel->AddFile(CoreData(strFile));

        QCOMPARE(oFailed.count(), 1);
        // The first argument of the signal is the list of error texts.
        const QStringList lstErrors = oFailed.first().first().toStringList();
        QVERIFY(!lstErrors.isEmpty());
        // The failed file gets no row; only the good file is listed.
        QCOMPARE(pModel->stringList(), QStringList{CoreData("other.description")});
        // The rebuild from the remaining files took out whatever the failed
        // merge had already added, and emptied the import-error list.
        const QStringList lstTypes = oApplication.GetStructTypeNames();
        QVERIFY(!lstTypes.contains("tPartial"));
        QVERIFY(lstTypes.contains("tOther"));
        QVERIFY(lstTypes.contains("INT8"));
        QVERIFY(oApplication.GetImportErrors().isEmpty());
        // The alias INT8 keeps its single element, so the conflicting definition did not replace
        // it.
        QCOMPARE(oApplication.GetStruct("INT8")->getElements().getSize(), std::size_t(1));
    }

    // With no good file in the list, failures add up: the second report carries both texts, the
    // conflict's first and the unreadable file's last.
    void FailureTextIsTheManagersText()
    {
        cApplication oApplication;
        cDDLModel* pModel = oApplication.GetDDLModel();
        QSignalSpy oFailed(pModel, &cDDLModel::ddlimportfailed);
        pModel->AddFile(CoreData("redefines_alias.description"));
        pModel->AddFile(CoreData("missing.description"));
        QCOMPARE(oFailed.count(), 2);
        // Without another file the rebuild imports nothing, so the texts of
        // both failures are kept.
        const QStringList lstErrors = oFailed.last().first().toStringList();
        QCOMPARE(lstErrors.size(), 2);
        QVERIFY(lstErrors.first().contains(" - "));
        // A file that cannot be read says why, in the system's words.
        QCOMPARE(lstErrors.last(), QString("The file cannot be read: No such file or directory"));
        QCOMPARE(pModel->rowCount(), 0);

        // Adding a file that imports triggers a rebuild, which empties the import-error list.
        pModel->AddFile(CoreData("other.description"));
        QVERIFY(oApplication.GetImportErrors().isEmpty());
    }

    void RemovingTheFirstOfTwoFiles()
    {
        cApplication oApplication;
        cDDLModel* pModel = oApplication.GetDDLModel();
        pModel->AddFile(CoreData("trees.description"));
        pModel->AddFile(CoreData("other.description"));
        QVERIFY(oApplication.GetStructTypeNames().contains("tShape"));

        // Removes trees.description, which sits in row 0.
        pModel->removeRows(0, 1);

        QStringList lstTypes = oApplication.GetStructTypeNames();
        // Sorting makes the comparison independent of the order the names come back in.
        lstTypes.sort();
        QCOMPARE(lstTypes, (QStringList{"BOOL", "FLOAT32", "FLOAT64", "INT16", "INT32", "INT64",
                                        "INT8", "UINT16", "UINT32", "UINT64", "UINT8", "tOther"}));
        // The document follows the list.
        QVERIFY(!oApplication.GetMappingConfiguration().getDescription()->getStructTypes().contains(
            "tShape"));
    }

    // Adding and removing description files each record modified as true. Removing row 1, which is
    // other.description, still leaves Sig in place because its type tShape comes from
    // trees.description.
    void DescriptionChangesKeepTheUnsavedState()
    {
        cApplication oApplication;
        tRecorder oRecorder(oApplication);
        cDDLModel* pModel = oApplication.GetDDLModel();
        pModel->AddFile(CoreData("trees.description"));
        // A description file is part of what a save writes.
        QCOMPARE(oRecorder.vecModified.back(), true);

        QVERIFY(oApplication.AddSource("Sig", "tShape"));
        QCOMPARE(oRecorder.vecModified.back(), true);

        pModel->AddFile(CoreData("other.description"));
        QCOMPARE(oRecorder.vecModified.back(), true);
        pModel->removeRows(1, 1);
        QCOMPARE(oRecorder.vecModified.back(), true);
        QVERIFY(oApplication.IsModified());
        // The trees were refreshed all the same.
        QVERIFY(oApplication.GetSourceNames().contains("Sig"));
    }
};

// Registers the class so that the test runner's main creates and runs it.
VORLAN_REGISTER_TEST(cDDLManagerTest)

#include "ddl_manager_test.moc"
