// The application object: opening, creating, saving and closing description
// files through the document core, and what it reports.

#include "quessa_application.h"
#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>
#include <vector>

namespace {

// These texts must match the application's failure messages word for word, because IsSingle
// compares them exactly against the problem message of a create, save or remove failure.
const char* const strCreateFailed = "File cannot be created, validity checks give the following messages:";
const char* const strSaveFailed = "File cannot be saved, validity checks give the following messages:";
const char* const strRemoveFailed = "File cannot be removed, validity checks give the following messages:";

/// Every ErrorDetected of an application object.
struct ErrorLog {
    // One ErrorDetected emission: the path as text and the problems in the order they were
    // emitted.
    struct Report {
        std::string path;
        std::vector<ddl::dd::Problem> problems;
    };

    explicit ErrorLog(cApplication& oApplication)
    {
        QObject::connect(&oApplication, &cApplication::ErrorDetected,
                         [this](const tessil::filesystem::Path& strPath, const std::vector<ddl::dd::Problem>& vec) {
                             vecReports.push_back({strPath.toString(), vec});
                         });
    }

    /// True when there was exactly one report, with one problem of that text.
    bool IsSingle(const std::string& strPath, const std::string& strMessage) const
    {
        // All five conditions must hold. A second report, a second problem, or a problem naming an
        // item instead of the whole file each makes the result false.
        return vecReports.size() == 1 && vecReports[0].path == strPath && vecReports[0].problems.size() == 1
               && vecReports[0].problems[0].item_name.empty() && vecReports[0].problems[0].message == strMessage;
    }

    // Builds the failure text for QVERIFY2. One report with a file-level problem gives "[path] {:
    // message}", because the empty item name leaves nothing before the colon.
    std::string Dump() const
    {
        std::string strText;
        for (const Report& oReport : vecReports) {
            strText += "[" + oReport.path + "]";
            for (const ddl::dd::Problem& oProblem : oReport.problems) {
                strText += " {" + oProblem.item_name + ": " + oProblem.message + "}";
            }
        }
        return strText;
    }

    std::vector<Report> vecReports;
};

// Reads column 0 of the named attribute under the file item's root attribute, for example "Change
// date". The attribute must exist, since the FindChild result is used directly.
QString RowValue(cQuessaTreeItem& oItem, const char* strName)
{
    return oItem.GetAttributeModel()->GetRootAttribute()->FindChild(strName)->GetValue(0).toString();
}

} // namespace

// QTEST_MAIN runs each private slot as one test. All slots share m_oDir, so each test copies its
// fixture under its own file name.
class ApplicationTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_oDir;

    /// A copy of a description fixture in a fresh folder.
    std::string Copy(const QString& strSource, const QString& strName)
    {
        // Any old target is removed first, because QFile::copy does not overwrite an existing
        // file. An empty string means the copy failed.
        const QString strTarget = m_oDir.filePath(strName);
        QFile::remove(strTarget);
        if (!QFile::copy(strSource, strTarget)) {
            return std::string();
        }
        // The copy keeps the source's permissions. Owner read and write are set so that the tests
        // can rewrite and save the copy.
        QFile::setPermissions(strTarget, QFile::ReadOwner | QFile::WriteOwner);
        return strTarget.toStdString();
    }

    // TEST_DATA_DIR must be a string literal macro so that it joins with "/description/" at
    // compile time. These fixtures are shared description files.
    static QString Fixture(const char* strName)
    {
        return QString(TEST_DATA_DIR "/description/") + strName;
    }

    // GUI_TEST_DATA_DIR holds the fixtures specific to these GUI tests, such as
    // ordered.description.
    static QString Local(const char* strName)
    {
        return QString(GUI_TEST_DATA_DIR "/") + strName;
    }

private slots:
    // Every other test writes into this folder, so a failure here explains later failures.
    void initTestCase() { QVERIFY(m_oDir.isValid()); }

    // A path that does not exist gives one file-level report that names the path, and leaves no
    // tree row and no file data behind.
    void missingFile()
    {
        cApplication oApplication;
        ErrorLog oLog(oApplication);
        const std::string strPath = m_oDir.filePath("missing.description").toStdString();
        QCOMPARE(oApplication.LoadFile(strPath).getErrorCode(), -11);
        QVERIFY2(oLog.IsSingle(strPath, "File not found (" + strPath + ")"), oLog.Dump().c_str());
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 0);
        QVERIFY(!oApplication.GetFileData(strPath));
    }

    void unreadableFilesAreReportedNotShown()
    {
        // Three unreadable inputs are tried: a folder whose name ends in .description, a zero-byte
        // file and a malformed fixture. Only the count of reports is checked, not their text.
        const QString strFolder = m_oDir.filePath("a_folder.description");
        QVERIFY(QDir().mkpath(strFolder));
        const QString strEmpty = m_oDir.filePath("empty.description");
        QFile oEmpty(strEmpty);
        QVERIFY(oEmpty.open(QIODevice::WriteOnly));
        oEmpty.close();
        const std::string aPaths[] = {strFolder.toStdString(), strEmpty.toStdString(),
                                      Copy(Fixture("malformed.description"), "malformed.description")};
        for (const std::string& strPath : aPaths) {
            // Each path gets a fresh application, so the single report checked below belongs to
            // that path alone.
            cApplication oApplication;
            ErrorLog oLog(oApplication);
            QCOMPARE(oApplication.LoadFile(strPath).getErrorCode(), -11);
            QVERIFY2(oLog.vecReports.size() == 1 && !oLog.vecReports[0].problems.empty(), strPath.c_str());
            QCOMPARE(oApplication.GetTreeModel()->rowCount(), 0);
        }
    }

    // Loads a file, then changes the size of tUInt8 on disk from 8 to 16. A second LoadFile must
    // keep the open model, which still gives 8 bits, and report nothing.
    void reopeningAChangedFileChangesNothing()
    {
        cApplication oApplication;
        ErrorLog oLog(oApplication);
        const std::string strPath = Copy(Local("ordered.description"), "conflict.description");
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        // The file on disk now defines tUInt8 differently from the open model.
        QFile oFile(QString::fromStdString(strPath));
        QVERIFY(oFile.open(QIODevice::ReadOnly));
        QByteArray oText = oFile.readAll();
        oFile.close();
        // The edit only takes effect if the fixture contains exactly this attribute text.
        oText.replace("name=\"tUInt8\" size=\"8\"", "name=\"tUInt8\" size=\"16\"");
        QVERIFY(oFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        oFile.write(oText);
        oFile.close();

        // The open document is what the user edits: the file is not read
        // into it again.
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        QVERIFY2(oLog.vecReports.empty(), oLog.Dump().c_str());
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 1);
        QCOMPARE(oApplication.GetFileData(strPath)->getDataTypes().get("tUInt8")->getBitSize(), size_t(8));
    }

    // A second load of an open path must return success without a report and reuse the same tree
    // item. The item stays unmodified, and GetFileData still returns that item's model.
    void loadingTwiceKeepsOneNode()
    {
        cApplication oApplication;
        ErrorLog oLog(oApplication);
        const std::string strPath = Copy(Local("ordered.description"), "twice.description");
        QVERIFY2(tessil::result::isOk(oApplication.LoadFile(strPath)), oLog.Dump().c_str());
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);
        QVERIFY(!pFile->IsModified());
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 1);
        QCOMPARE(oApplication.GetTreeModel()->GetFileItemByPath(strPath), pFile);
        QVERIFY2(oLog.vecReports.empty(), oLog.Dump().c_str());
        QVERIFY(oApplication.GetFileData(strPath) == pFile->GetDataDefinition().getModel());
    }

    // b is loaded before a, so rows follow load order rather than name order.
    void filesKeepTheOrderTheyWereOpenedIn()
    {
        cApplication oApplication;
        const std::string strB = Copy(Fixture("empty_4_1.description"), "b.description");
        const std::string strA = Copy(Local("ordered.description"), "a.description");
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strB)));
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strA)));
        cQuessaTreeModel* pTreeModel = oApplication.GetTreeModel();
        QCOMPARE(pTreeModel->data(pTreeModel->index(0, 0)).toString(), QString("b.description"));
        QCOMPARE(pTreeModel->data(pTreeModel->index(1, 0)).toString(), QString("a.description"));

        // Category entries follow the description's order.
        cQuessaTreeItem* pFile = pTreeModel->GetFileItemByPath(strA);
        // Child(3) is expected to be the struct_types category, so this depends on the order in
        // which a file item lists its categories.
        cQuessaTreeItem* pStructs = pFile->Child(3);
        QCOMPARE(QString::fromStdString(pStructs->GetName()), QString("struct_types"));
        QStringList lstStructs;
        for (const cQuessaTreeItem* pChild : pStructs->Children()) {
            lstStructs << QString::fromStdString(pChild->GetName());
        }
        // The fixture declares zeta, alpha, mid in that order, and the tree keeps it unsorted.
        QCOMPARE(lstStructs, QStringList({"zeta", "alpha", "mid"}));

        // Removing the first file moves a.description up to row 0.
        QVERIFY(tessil::result::isOk(oApplication.RemoveFile(strB)));
        QCOMPARE(pTreeModel->rowCount(), 1);
        QCOMPARE(pTreeModel->data(pTreeModel->index(0, 0)).toString(), QString("a.description"));
        QVERIFY(!oApplication.GetFileData(strB));

        // The log starts here, so the failed second removal of a path that is no longer open is
        // the only report.
        ErrorLog oLog(oApplication);
        QCOMPARE(oApplication.RemoveFile(strB).getErrorCode(), -11);
        QVERIFY2(oLog.IsSingle(strB, strRemoveFailed), oLog.Dump().c_str());
        QCOMPARE(pTreeModel->rowCount(), 1);
    }

    // NewFile on a path that is already open fails with an error code and emits no report. The log
    // is created after the load so the load itself is not counted.
    void newFileOnAnOpenPath()
    {
        cApplication oApplication;
        const std::string strPath = Copy(Fixture("empty_4_1.description"), "open.description");
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        ErrorLog oLog(oApplication);
        QCOMPARE(oApplication.NewFile(strPath).getErrorCode(), -38);
        QVERIFY(oLog.vecReports.empty());
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 1);
    }

    // The first NewFile fails because the folder is missing, which gives one report with
    // strCreateFailed. Once the folder exists the same path succeeds, the file is written to disk
    // and the item starts modified.
    void newFileInAMissingFolderThenAgain()
    {
        cApplication oApplication;
        ErrorLog oLog(oApplication);
        const QString strFolder = m_oDir.filePath("later");
        const std::string strPath = (strFolder + "/new.description").toStdString();

        QCOMPARE(oApplication.NewFile(strPath).getErrorCode(), -11);
        QVERIFY2(oLog.IsSingle(strPath, strCreateFailed), oLog.Dump().c_str());
        QCOMPARE(oApplication.GetTreeModel()->rowCount(), 0);
        QVERIFY(!oApplication.GetFileData(strPath));

        // Once the folder exists the same path can be created.
        QVERIFY(QDir().mkpath(strFolder));
        QVERIFY(tessil::result::isOk(oApplication.NewFile(strPath)));
        QVERIFY(QFile::exists(QString::fromStdString(strPath)));
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);
        QVERIFY(pFile->IsModified());
        // The count is still 1, so the successful NewFile emitted no ErrorDetected.
        QCOMPARE(oLog.vecReports.size(), size_t(1));
    }

    // Saving a path that was never loaded reports strSaveFailed and writes no file.
    void saveOfAPathThatIsNotOpen()
    {
        cApplication oApplication;
        ErrorLog oLog(oApplication);
        const std::string strPath = m_oDir.filePath("never_opened.description").toStdString();
        QCOMPARE(oApplication.SaveFile(strPath).getErrorCode(), -11);
        QVERIFY2(oLog.IsSingle(strPath, strSaveFailed), oLog.Dump().c_str());
        QVERIFY(!QFile::exists(QString::fromStdString(strPath)));
    }

    // The fixture's change date is 2021-02-03 and its creation date is 2020-01-01. The file is
    // marked modified so that the save has a mark to clear.
    void saveShowsTheChangeDateAndClearsTheModifiedMark()
    {
        cApplication oApplication;
        const std::string strPath = Copy(Local("ordered.description"), "saved.description");
        QVERIFY(tessil::result::isOk(oApplication.LoadFile(strPath)));
        cQuessaTreeModel* pTreeModel = oApplication.GetTreeModel();
        cQuessaFileTreeItem* pFile = pTreeModel->GetFileItemByPath(strPath);
        QCOMPARE(RowValue(*pFile, "Change date"), QString("2021-02-03"));
        pFile->SetModified(true);

        QList<bool> lstModified;
        // This is connected after SetModified, so the list holds only what the save emits: exactly
        // one false.
        connect(pTreeModel, &cQuessaTreeModel::CurrentFileModified, this,
                [&](bool bModified) { lstModified << bModified; });
        QVERIFY(tessil::result::isOk(oApplication.SaveFile(strPath)));
        QCOMPARE(lstModified, QList<bool>({false}));

        // After the save, the new change date must differ from the fixture's, appear in the tree
        // row and be written to the file. The creation date stays as it was.
        const std::string strStamp = pFile->GetDataDefinition().getHeader().getDateChange();
        QVERIFY(strStamp != "2021-02-03");
        QCOMPARE(RowValue(*pFile, "Change date"), QString::fromStdString(strStamp));
        QCOMPARE(RowValue(*pFile, "Creation date"), QString("2020-01-01"));

        QFile oFile(QString::fromStdString(strPath));
        QVERIFY(oFile.open(QIODevice::ReadOnly));
        QVERIFY(oFile.readAll().contains(QByteArray::fromStdString(strStamp)));
    }

    // The fixture has two struct types that contain each other. Loading must still succeed, with
    // both types listed under struct_types.
    void structTypesThatContainEachOtherStillOpen()
    {
        cApplication oApplication;
        ErrorLog oLog(oApplication);
        const std::string strPath = Copy(Local("recursive_structs.description"), "recursive.description");
        QVERIFY(!strPath.empty());
        QStringList lstConsole;
        connect(oApplication.GetTreeModel(), &cQuessaTreeModel::SetMessageToConsole, this,
                [&](const std::string& strText, bool) { lstConsole << QString::fromStdString(strText); });

        QVERIFY2(tessil::result::isOk(oApplication.LoadFile(strPath)), oLog.Dump().c_str());
        cQuessaFileTreeItem* pFile = oApplication.GetTreeModel()->GetFileItemByPath(strPath);
        QVERIFY(pFile != nullptr);
        QCOMPARE(pFile->Child(3)->ChildCount(), 2);

        // The check lists the cycle; sizes of the types in it are unknown.
        pFile->Validate();
        QVERIFY(!pFile->GetProblems().empty());
        QCOMPARE(pFile->GetTypeBitSize("chicken"), size_t(0));
        // CheckAndCorrect marks the file modified. The mark is then cleared before the save, which
        // must succeed.
        pFile->CheckAndCorrect();
        QVERIFY(pFile->IsModified());
        pFile->SetModified(false);
        QVERIFY(tessil::result::isOk(oApplication.SaveFile(strPath)));
    }
};

// Q_OBJECT is declared in this .cpp file, so the generated moc file has to be included here.
QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
