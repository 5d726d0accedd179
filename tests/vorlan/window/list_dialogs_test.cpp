#include "list_dialogs_test.h"

#include "scripted_prompt.h"

#include <application.h>
#include <ddl_files_dialog.h>
#include <ddl_model.h>
#include <transformation_dialog.h>
#include <transformation_dialog_modify.h>
#include <transformation_list_model.h>

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>

#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString data_dir = TEST_DATA_DIR;

/// Fills a new transformation's name and first coefficient and accepts.
std::function<int(QDialog*)> NewPolynomial(const QString& strName, const QString& strA)
{
    return [strName, strA](QDialog* pDialog) {
        auto* pModify = dynamic_cast<cDialogModifyTransformation*>(pDialog);
        QTest::keyClicks(pModify->Form().editName, strName);
        pModify->Form().editA->setText(strA);
        return int(QDialog::Accepted);
    };
}

} // namespace

void cListDialogsTest::FailedImportLeavesTheGoodFileAndShowsOneBox()
{
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogDDL oDialog(oApplication.GetDDLModel(), nullptr);
    oDialog.SetPrompt(&oPrompt);
    QCOMPARE(oDialog.windowTitle(), QString("DDL Manager"));
    const QString strGood = data_dir + "/mapping/rich.description";
    const QString strBad = data_dir + "/description/malformed.description";
    oPrompt.lstFileLists.enqueue({strGood, strBad});
    oDialog.Form().btnAdd->click();
    QCOMPARE(oPrompt.lstAsked[0].strTitle, QString("Choose descriptions"));
    QCOMPARE(oPrompt.lstAsked[0].strText, QString("Description files (*.description)"));
    QCOMPARE(oApplication.GetDDLModel()->stringList(), QStringList{strGood});
    const QList<QMessageBox*> lstBoxes = oDialog.findChildren<QMessageBox*>();
    QCOMPARE(lstBoxes.size(), 1);
    QCOMPARE(lstBoxes[0]->windowTitle(), QString("DDL Import Failed"));
    QVERIFY(lstBoxes[0]->text().startsWith("DDL Import failed with error:\n"));
    QVERIFY(!lstBoxes[0]->isModal());
    QCOMPARE(oDialog.Form().listView->editTriggers(), QAbstractItemView::NoEditTriggers);
}

void cListDialogsTest::EachFailedImportNamesItsFileAndReasonOnce()
{
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogDDL oDialog(oApplication.GetDDLModel(), nullptr);
    oDialog.SetPrompt(&oPrompt);
    const QString strMalformed = data_dir + "/description/malformed.description";
    const QString strUnknownType = data_dir + "/mapping/unknown_type.description";
    oPrompt.lstFileLists.enqueue({strMalformed, strUnknownType});
    oDialog.Form().btnAdd->click();
    const QList<QMessageBox*> lstBoxes = oDialog.findChildren<QMessageBox*>();
    QCOMPARE(lstBoxes.size(), 2);
    QCOMPARE(lstBoxes[0]->text(), "DDL Import failed with error:\n'" + strMalformed +
                                      "': fromXMLString(xml_string): Start-end tags mismatch");
    // The second box is about the second file alone.
    QVERIFY2(lstBoxes[1]->text().startsWith("DDL Import failed with error:\n'" + strUnknownType + "': "),
             qPrintable(lstBoxes[1]->text()));
    QVERIFY(lstBoxes[1]->text().contains("tMissing"));
    QVERIFY(!lstBoxes[1]->text().contains(strMalformed));
    QVERIFY(!lstBoxes[1]->text().contains("Start-end tags mismatch"));
    QCOMPARE(oApplication.GetDDLModel()->rowCount(), 0);
}

void cListDialogsTest::RemoveWithoutCurrentRowChangesNothing()
{
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogDDL oDialog(oApplication.GetDDLModel(), nullptr);
    oDialog.SetPrompt(&oPrompt);
    oPrompt.lstFileLists.enqueue({data_dir + "/mapping/rich.description"});
    oDialog.Form().btnAdd->click();
    oDialog.Form().listView->setCurrentIndex(QModelIndex());
    oDialog.Form().btnRemove->click();
    QCOMPARE(oApplication.GetDDLModel()->rowCount(), 1);
    oDialog.Form().listView->setCurrentIndex(oApplication.GetDDLModel()->index(0));
    oDialog.Form().btnRemove->click();
    QCOMPARE(oApplication.GetDDLModel()->rowCount(), 0);
}

void cListDialogsTest::AddedTransformationGetsTheDialogsValues()
{
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    QCOMPARE(oDialog.windowTitle(), QString("Transformations Overview"));
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);
    oPrompt.lstDialogs.enqueue(NewPolynomial("scale", "2,5"));
    oDialog.Form().btnAdd->click();
    auto* pPolynom = dynamic_cast<ddl::mapping::MapPolynomTransformation*>(oApplication.GetTransformation("scale"));
    QVERIFY(pPolynom != nullptr);
    QCOMPARE(pPolynom->getA(), 2.5);
    QCOMPARE(oApplication.GetTransformationNames(), QStringList{"scale"});
    QVERIFY(!oModified.isEmpty());
    QCOMPARE(oModified.last().at(0).toBool(), true);

    // A double click edits it.
    oPrompt.lstDialogs.enqueue([](QDialog* pDialog) {
        auto* pModify = dynamic_cast<cDialogModifyTransformation*>(pDialog);
        pModify->Form().editB->setText("4");
        return int(QDialog::Accepted);
    });
    emit oDialog.Form().listView->doubleClicked(oApplication.GetTransformationModel()->index(0));
    QCOMPARE(pPolynom->getB(), 4.0);
    QCOMPARE(pPolynom->getA(), 2.5);
}

void cListDialogsTest::RefusedTransformationNameEndsSilently()
{
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    oPrompt.lstDialogs.enqueue(NewPolynomial("scale", "1"));
    oDialog.Form().btnAdd->click();
    QSignalSpy oChanged(&oDialog, &cDialogTransformation::transformationChanged);
    oPrompt.lstDialogs.enqueue(NewPolynomial("scale", "7"));
    oDialog.Form().btnAdd->click();
    QCOMPARE(oChanged.count(), 0);
    QCOMPARE(oApplication.GetTransformationNames(), QStringList{"scale"});
    // A cancelled dialog changes nothing either.
    oDialog.Form().btnAdd->click();
    QCOMPARE(oChanged.count(), 0);
}

void cListDialogsTest::RemoveWithoutSelectionStillMarksModified()
{
    cApplication oApplication;
    cDialogTransformation oDialog(&oApplication, nullptr);
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);
    QSignalSpy oChanged(&oDialog, &cDialogTransformation::transformationChanged);
    oDialog.Form().btnRemove->click();
    QCOMPARE(oChanged.count(), 1);
    QCOMPARE(oModified.count(), 1);
    QCOMPARE(oModified.last().at(0).toBool(), true);
}
