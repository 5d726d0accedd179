/*
 * Drives the description files dialog and the transformations overview against a real application,
 * with a scripted prompt answering every file chooser, modal dialog and message box. Factories
 * such as NewPolynomial, EditCoefficient and ChooseEnums build callbacks queued on the prompt:
 * each gets the opened Modify Transformation dialog, fills its widgets and returns a dialog
 * result. Signal spies on modifiedChanged and transformationChanged, together with the critical
 * boxes gathered by Boxes, tell whether an add or an edit went through. Data rows cover numbers
 * typed under different locales, refused names, refused table enumerations and edits that change
 * nothing.
 */
#include "list_dialogs_test.h"

#include "scripted_prompt.h"
#include "../default_locale.h"
#include "../user_typing.h"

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

#include <memory>

namespace {

const QString data_dir = TEST_DATA_DIR;

/// Fills a new transformation's name and first coefficient and accepts.
std::function<int(QDialog*)> NewPolynomial(const QString& strName, const QString& strA)
{
    // The name is typed key by key while coefficient a is set directly; the text is read later
    // under the current locale, so "2,5" means 2.5 under de_DE.
    return [strName, strA](QDialog* pDialog) {
        auto* pModify = dynamic_cast<cDialogModifyTransformation*>(pDialog);
        QTest::keyClicks(pModify->Form().editName, strName);
        pModify->Form().editA->setText(strA);
        return int(QDialog::Accepted);
    };
}

/// Fills a new transformation's name and leaves one coefficient (0 for a
/// to 4 for e) with the text, and accepts.
std::function<int(QDialog*)> NewPolynomial(const QString& strName, int nCoefficient, const QString& strText)
{
    return [strName, nCoefficient, strText](QDialog* pDialog) {
        auto* pModify = dynamic_cast<cDialogModifyTransformation*>(pDialog);
        const Ui_ModifyTransformationDialog& oUi = pModify->Form();
        QTest::keyClicks(oUi.editName, strName);
        // Index 0 to 4 picks a to e, so the caller must keep nCoefficient in that range; 1 selects
        // editB.
        QLineEdit* aEdits[] = {oUi.editA, oUi.editB, oUi.editC, oUi.editD, oUi.editE};
        aEdits[nCoefficient]->setText(strText);
        return int(QDialog::Accepted);
    };
}

/// Sets one coefficient of the edited polynomial as the user leaves it, and
/// accepts.
std::function<int(QDialog*)> EditCoefficient(int nCoefficient, const QString& strText)
{
    return [nCoefficient, strText](QDialog* pDialog) {
        // Unlike NewPolynomial, no name is typed: this dialog edits an existing transformation.
        const Ui_ModifyTransformationDialog& oUi = dynamic_cast<cDialogModifyTransformation*>(pDialog)->Form();
        QLineEdit* aEdits[] = {oUi.editA, oUi.editB, oUi.editC, oUi.editD, oUi.editE};
        aEdits[nCoefficient]->setText(strText);
        return int(QDialog::Accepted);
    };
}

/// Chooses the From and To enumerations of a transformation by name (the
/// empty text for the empty entry), and accepts.
std::function<int(QDialog*)> ChooseEnums(const QString& strName, const QString& strFrom, const QString& strTo)
{
    return [strName, strFrom, strTo](QDialog* pDialog) {
        const Ui_ModifyTransformationDialog& oUi = dynamic_cast<cDialogModifyTransformation*>(pDialog)->Form();
        // An enabled name field means a new transformation, so only then is the name typed and
        // type entry 1 chosen; when editing, the name and the type are left as they are.
        if (oUi.editName->isEnabled()) {
            QTest::keyClicks(oUi.editName, strName);
            oUi.comboType->setCurrentIndex(1);
        }
        // findText returns -1 for a text not in the box, and setCurrentIndex(-1) leaves no entry
        // chosen; the empty text finds the empty entry.
        oUi.comboFrom->setCurrentIndex(oUi.comboFrom->findText(strFrom));
        oUi.comboTo->setCurrentIndex(oUi.comboTo->findText(strTo));
        return int(QDialog::Accepted);
    };
}

/// The boxes the prompt showed, as "title|text".
QStringList Boxes(const cScriptedPrompt& oPrompt)
{
    QStringList lstBoxes;
    for (const cScriptedPrompt::Asked& oAsked : oPrompt.lstAsked) {
        // Only critical boxes are kept; file choosers and dialog runs are left out, so tests
        // compare error boxes alone.
        if (oAsked.strKind == "critical") {
            lstBoxes.append(oAsked.strTitle + "|" + oAsked.strText);
        }
    }
    return lstBoxes;
}

// Each row gives the locale, the typed text, whether it must parse and the value expected; under
// de_DE "1.000" is 1000 while under en_US it is 1.0, and misplaced group separators such as
// "1,0,0" are refused.
void AddTypedNumberRows()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<bool>("bNumber");
    QTest::addColumn<double>("dValue");
    QTest::newRow("en_US: group separator") << "en_US" << "1,000" << true << 1000.0;
    QTest::newRow("en_US: two group separators") << "en_US" << "1,000,000" << true << 1e6;
    QTest::newRow("en_US: decimal point") << "en_US" << "2.5" << true << 2.5;
    QTest::newRow("en_US: point and three decimals") << "en_US" << "1.000" << true << 1.0;
    QTest::newRow("en_US: comma is no decimal separator") << "en_US" << "2,5" << false << 0.0;
    QTest::newRow("en_US: misplaced group separators") << "en_US" << "1,0,0" << false << 0.0;
    QTest::newRow("de_DE: decimal comma") << "de_DE" << "2,5" << true << 2.5;
    QTest::newRow("de_DE: group separator") << "de_DE" << "1.000" << true << 1000.0;
    QTest::newRow("de_DE: two group separators") << "de_DE" << "1.000.000" << true << 1e6;
    QTest::newRow("de_DE: comma and three decimals") << "de_DE" << "1,000" << true << 1.0;
    QTest::newRow("de_DE: point is no decimal separator") << "de_DE" << "2.5" << false << 0.0;
    QTest::newRow("de_DE: English thousands") << "de_DE" << "1,000,000" << false << 0.0;
    QTest::newRow("C: group separator") << "C" << "1,000" << true << 1000.0;
    QTest::newRow("C: decimal point") << "C" << "2.5" << true << 2.5;
    QTest::newRow("C: comma is no decimal separator") << "C" << "2,5" << false << 0.0;
}

} // namespace

void cListDialogsTest::FailedImportLeavesTheGoodFileAndShowsOneBox()
{
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    // The dialog works on the application's description model itself, so an import shows up in
    // GetDDLModel.
    cDialogDDL oDialog(oApplication.GetDDLModel(), nullptr);
    oDialog.SetPrompt(&oPrompt);
    QCOMPARE(oDialog.windowTitle(), QString("DDL Manager"));
    const QString strGood = data_dir + "/mapping/rich.description";
    const QString strBad = data_dir + "/description/malformed.description";
    // One choice holding both files: the good one must be kept although the second one fails.
    oPrompt.lstFileLists.enqueue({strGood, strBad});
    oDialog.Form().btnAdd->click();
    QCOMPARE(oPrompt.lstAsked[0].strTitle, QString("Choose descriptions"));
    QCOMPARE(oPrompt.lstAsked[0].strText, QString("Description files (*.description)"));
    QCOMPARE(oApplication.GetDDLModel()->stringList(), QStringList{strGood});
    // Error boxes are children of the dialog and not modal, so they are found with findChildren
    // instead of through the prompt.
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
    // Two failing files in one choice must give two boxes, each with only its own file and reason;
    // the checks on the second box make sure nothing of the first error is carried into it.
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
    // Neither file is kept in the model.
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
    // Clearing the current index leaves Remove with no row to act on; the row count stays 1 until
    // a row is current.
    oDialog.Form().listView->setCurrentIndex(QModelIndex());
    oDialog.Form().btnRemove->click();
    QCOMPARE(oApplication.GetDDLModel()->rowCount(), 1);
    oDialog.Form().listView->setCurrentIndex(oApplication.GetDDLModel()->index(0));
    oDialog.Form().btnRemove->click();
    QCOMPARE(oApplication.GetDDLModel()->rowCount(), 0);
}

void cListDialogsTest::AddedTransformationGetsTheDialogsValues()
{
    // Under de_DE the typed "2,5" must become 2.5, so the coefficient is read with the locale's
    // decimal comma.
    const cDefaultLocale oLocale("de_DE");
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    QCOMPARE(oDialog.windowTitle(), QString("Transformations Overview"));
    // The spy is set up before the add so the signal marking the mapping modified is caught; its
    // last emission carries true.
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
    // The signal is emitted directly instead of simulating mouse clicks; row 0 is scale, the only
    // transformation.
    emit oDialog.Form().listView->doubleClicked(oApplication.GetTransformationModel()->index(0));
    QCOMPARE(pPolynom->getB(), 4.0);
    // Coefficient a keeps its earlier value: the edit touches only b.
    QCOMPARE(pPolynom->getA(), 2.5);
}

void cListDialogsTest::TypedCoefficientMeansWhatTheLocaleMeans_data()
{
    AddTypedNumberRows();
}

void cListDialogsTest::TypedCoefficientMeansWhatTheLocaleMeans()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(bool, bNumber);
    QFETCH(double, dValue);
    const cDefaultLocale oLocale(strLocale);
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);

    // Typed into a new polynomial's coefficient b.
    oPrompt.lstDialogs.enqueue(NewPolynomial("p", 1, strText));
    oDialog.Form().btnAdd->click();
    auto* pNew = dynamic_cast<ddl::mapping::MapPolynomTransformation*>(oApplication.GetTransformation("p"));
    if (!bNumber) {
        QVERIFY(pNew == nullptr);
        QCOMPARE(Boxes(oPrompt), QStringList{"Add Transformation|Coefficient b: '" + strText + "' is not a number"});
        QVERIFY(oModified.isEmpty());
    } else {
        QVERIFY(pNew != nullptr);
        QCOMPARE(pNew->getB(), dValue);
        QVERIFY(Boxes(oPrompt).isEmpty());
    }

    // Typed into coefficient c of an existing polynomial.
    QVERIFY(oApplication.LoadMapping(data_dir + "/mapping/rich.map"));
    auto* pScale = dynamic_cast<ddl::mapping::MapPolynomTransformation*>(oApplication.GetTransformation("scale"));
    QVERIFY(pScale != nullptr);
    // Signals and questions from the first half are cleared so the checks count only the edit.
    oModified.clear();
    oPrompt.lstAsked.clear();
    oPrompt.lstDialogs.enqueue(EditCoefficient(2, strText));
    emit oDialog.Form().listView->doubleClicked(oApplication.GetTransformationModel()->index(0));
    // b stays 3.6 in every row, since the edit sets c alone.
    QCOMPARE(pScale->getB(), 3.6);
    if (!bNumber) {
        QCOMPARE(pScale->getC(), 0.0);
        QCOMPARE(Boxes(oPrompt), QStringList{"Modify Transformation|Coefficient c: '" + strText + "' is not a number"});
        QVERIFY(oModified.isEmpty());
    } else {
        QCOMPARE(pScale->getC(), dValue);
        QVERIFY(Boxes(oPrompt).isEmpty());
        // An accepted edit emits exactly one modified signal.
        QCOMPARE(oModified.size(), 1);
    }
}

void cListDialogsTest::RefusedTransformationNameSaysWhy_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strReason");
    // The taken name is refused as a duplicate; the other rows are refused as names, with the text
    // quoted in the message.
    QTest::newRow("taken") << "scale" << "A transformation with this name already exists";
    // An assignment names its transformation trimmed: none could name these.
    QTest::newRow("blank before") << " a" << "' a' is not a valid transformation name";
    QTest::newRow("blank after") << "a " << "'a ' is not a valid transformation name";
    QTest::newRow("blanks at either end") << " a " << "' a ' is not a valid transformation name";
    QTest::newRow("blanks only") << "   " << "'   ' is not a valid transformation name";
    QTest::newRow("a taken name between blanks") << " scale " << "' scale ' is not a valid transformation name";
    // A pasted control character: no conforming XML reader would take the file.
    QTest::newRow("control character") << "sca\x01le" << "'sca<U+0001>le' is not a valid transformation name";
    QTest::newRow("escape") << "\x1b[1mspeed" << "'<U+001B>[1mspeed' is not a valid transformation name";
}

/// A name the mapping refuses: a box over the dialog says why, and the dialog
/// stays open with everything typed; nothing is added and the mapping is not
/// marked modified. The corrected name is then added with the typed value.
void cListDialogsTest::RefusedTransformationNameSaysWhy()
{
    QFETCH(QString, strName);
    QFETCH(QString, strReason);
    const cDefaultLocale oLocale("en_US");
    cApplication oApplication;
    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    // scale is added before the spies exist, so it is not counted; the taken row relies on it
    // being there.
    oPrompt.lstDialogs.enqueue(NewPolynomial("scale", "1"));
    oDialog.Form().btnAdd->click();
    QSignalSpy oChanged(&oDialog, &cDialogTransformation::transformationChanged);
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);
    QString strAtRefusal;
    QStringList lstNamesAtRefusal;
    // Stays -1 unless the callback runs, so a dialog that never opened fails the comparison.
    int nChangesAtRefusal = -1;
    bool bOpenAfterCorrection = true;
    oPrompt.lstDialogs.enqueue([&](QDialog* pDialog) {
        const Ui_ModifyTransformationDialog& oUi = dynamic_cast<cDialogModifyTransformation*>(pDialog)->Form();
        // The callback presses the dialog's own OK twice: the refused name must leave it open with
        // the typed text kept, the corrected name must close it.
        user_typing::ShowActive(pDialog);
        user_typing::TypeInto(oUi.editName, strName);
        user_typing::TypeInto(oUi.editB, "7");
        user_typing::Click(pDialog, QDialogButtonBox::Ok);
        // Read right after the refused OK: the name and "7" joined, or "closed" if the dialog
        // shut.
        strAtRefusal = user_typing::IsOpen(pDialog) ? oUi.editName->text() + "|" + oUi.editB->text() : "closed";
        lstNamesAtRefusal = oApplication.GetTransformationNames();
        nChangesAtRefusal = oChanged.count() + oModified.count();
        user_typing::TypeInto(oUi.editName, "speed");
        user_typing::Click(pDialog, QDialogButtonBox::Ok);
        bOpenAfterCorrection = user_typing::IsOpen(pDialog);
        // The dialog's own result after the corrected OK is what the overview acts on.
        return pDialog->result();
    });
    oDialog.Form().btnAdd->click();
    QCOMPARE(strAtRefusal, strName + "|7");
    QCOMPARE(lstNamesAtRefusal, QStringList{"scale"});
    QCOMPARE(nChangesAtRefusal, 0);
    QCOMPARE(Boxes(oPrompt), QStringList{"Add Transformation|" + strReason});

    QVERIFY(!bOpenAfterCorrection);
    QCOMPARE(oApplication.GetTransformationNames(), (QStringList{"scale", "speed"}));
    auto* pSpeed = dynamic_cast<ddl::mapping::MapPolynomTransformation*>(oApplication.GetTransformation("speed"));
    QVERIFY(pSpeed != nullptr);
    QCOMPARE(pSpeed->getB(), 7.0);
    // One transformationChanged, for speed; the refusal emitted none and scale came before the
    // spy.
    QCOMPARE(oChanged.count(), 1);
    // A cancelled dialog changes nothing.
    oDialog.Form().btnAdd->click();
    QCOMPARE(oChanged.count(), 1);
    // The cancelled run adds no box to the single refusal box.
    QCOMPARE(Boxes(oPrompt).size(), 1);
}

void cListDialogsTest::RefusedTableValuesSayWhy()
{
    cApplication oApplication;
    QVERIFY(oApplication.LoadMapping(data_dir + "/mapping/rich.map"));
    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    QSignalSpy oChanged(&oDialog, &cDialogTransformation::transformationChanged);
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);

    // A new table without a To enumeration: nothing is added.
    oPrompt.lstDialogs.enqueue(ChooseEnums("lights", "tGear", ""));
    oDialog.Form().btnAdd->click();
    // rich.map holds scale and gears; lights is not added after the refusal.
    QCOMPARE(oApplication.GetTransformationNames(), (QStringList{"scale", "gears"}));
    QCOMPARE(Boxes(oPrompt), QStringList{"Add Transformation|<to> attribute for <transformation> 'lights' "
                                         "should be an enumeration"});

    // The existing table changed to no From enumeration: it stays whole.
    oPrompt.lstDialogs.enqueue(ChooseEnums("gears", "", "tLight"));
    // Row 1 is gears, after scale.
    emit oDialog.Form().listView->doubleClicked(oApplication.GetTransformationModel()->index(1));
    QCOMPARE(Boxes(oPrompt).size(), 2);
    QCOMPARE(Boxes(oPrompt).last(), QString("Modify Transformation|<from> attribute for <transformation> "
                                            "'gears' should be an enumeration"));
    auto* pTable = dynamic_cast<ddl::mapping::MapEnumTableTransformation*>(oApplication.GetTransformation("gears"));
    QVERIFY(pTable != nullptr);
    // The refused edit must leave both enumerations, the default off and the three conversions as
    // loaded, and the table still valid.
    QCOMPARE(pTable->getEnumFrom(), std::string("tGear"));
    QCOMPARE(pTable->getEnumTo(), std::string("tLight"));
    QCOMPARE(pTable->getDefault(), std::string("off"));
    QCOMPARE(pTable->getConversions().size(), std::size_t(3));
    QVERIFY(pTable->isValid());

    // Neither the refused add nor the refused edit emits a signal.
    QCOMPARE(oChanged.count(), 0);
    QCOMPARE(oModified.count(), 0);
}

void cListDialogsTest::RemoveWithoutSelectionStillMarksModified()
{
    cApplication oApplication;
    cDialogTransformation oDialog(&oApplication, nullptr);
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);
    QSignalSpy oChanged(&oDialog, &cDialogTransformation::transformationChanged);
    // No transformation exists and none is selected, yet one change signal and one modified signal
    // carrying true follow.
    oDialog.Form().btnRemove->click();
    QCOMPARE(oChanged.count(), 1);
    QCOMPARE(oModified.count(), 1);
    QCOMPARE(oModified.last().at(0).toBool(), true);
}

void cListDialogsTest::UnchangedTransformationChangesNothing_data()
{
    QTest::addColumn<QString>("strName");
    QTest::addColumn<int>("nCoefficient");  // -1: none
    QTest::addColumn<QString>("strCoefficient");
    QTest::addColumn<QString>("strFrom");  // empty: as shown
    QTest::addColumn<QString>("strDefault");  // empty: as shown
    QTest::addColumn<bool>("bChanged");
    QTest::newRow("polynomial untouched") << "scale" << -1 << "" << "" << "" << false;
    // "3.60" parses to the loaded 3.6, so b is unchanged.
    QTest::newRow("polynomial: the same number typed otherwise") << "scale" << 1 << "3.60" << "" << "" << false;
    // An empty c is read as 0, which c already is.
    QTest::newRow("polynomial: an empty coefficient for 0") << "scale" << 2 << "" << "" << "" << false;
    QTest::newRow("polynomial: a new coefficient") << "scale" << 2 << "2" << "" << "" << true;
    QTest::newRow("table untouched") << "gears" << -1 << "" << "" << "" << false;
    QTest::newRow("table: the default chosen again") << "gears" << -1 << "" << "" << "off" << false;
    QTest::newRow("table: a new default") << "gears" << -1 << "" << "" << "low" << true;
    // Neither table has conversions or another default: only the From
    // enumeration differs, which the file holds.
    QTest::newRow("table: a new From enumeration") << "plain" << -1 << "" << "tLight" << "" << true;
}

/// OK in the Modify Transformation dialog (a double click in the overview)
/// without a change: the transformation and the modified mark stay as they
/// were, and the overview announces nothing. A real change still marks the
/// mapping modified.
void cListDialogsTest::UnchangedTransformationChangesNothing()
{
    QFETCH(QString, strName);
    QFETCH(int, nCoefficient);
    QFETCH(QString, strCoefficient);
    QFETCH(QString, strFrom);
    QFETCH(QString, strDefault);
    QFETCH(bool, bChanged);
    const cDefaultLocale oLocale("en_US");
    cApplication oApplication;
    QVERIFY(oApplication.LoadMapping(data_dir + "/mapping/rich.map"));
    // plain is built as a table from tGear to tLight with default off; onMappingChanged(false)
    // then clears the modified mark, so any later modified signal comes from the dialog.
    QVERIFY(oApplication.AddTransformation("plain", "enum_table"));
    auto* pPlain = dynamic_cast<ddl::mapping::MapEnumTableTransformation*>(oApplication.GetTransformation("plain"));
    QVERIFY(pPlain->setEnums("tGear", "tLight"));
    QVERIFY(pPlain->setDefault("off"));
    oApplication.onMappingChanged(false);
    QVERIFY(!oApplication.IsModified());
    // A clone owned here keeps the transformation as it was, for comparing after the dialog.
    const std::unique_ptr<ddl::mapping::MapTransformationBase> pBefore(
        oApplication.GetTransformation(strName)->clone());

    cScriptedPrompt oPrompt;
    cDialogTransformation oDialog(&oApplication, nullptr);
    oDialog.SetPrompt(&oPrompt);
    QSignalSpy oChanged(&oDialog, &cDialogTransformation::transformationChanged);
    QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);
    oPrompt.lstDialogs.enqueue([&](QDialog* pDialog) {
        const Ui_ModifyTransformationDialog& oUi = dynamic_cast<cDialogModifyTransformation*>(pDialog)->Form();
        if (nCoefficient >= 0) {
            QLineEdit* aEdits[] = {oUi.editA, oUi.editB, oUi.editC, oUi.editD, oUi.editE};
            aEdits[nCoefficient]->setText(strCoefficient);
        }
        if (!strFrom.isEmpty()) {
            oUi.comboFrom->setCurrentIndex(oUi.comboFrom->findText(strFrom));
        }
        if (!strDefault.isEmpty()) {
            oUi.comboDefault->setCurrentIndex(oUi.comboDefault->findText(strDefault));
        }
        return int(QDialog::Accepted);
    });
    const int nRow = oApplication.GetTransformationNames().indexOf(strName);
    emit oDialog.Form().listView->doubleClicked(oApplication.GetTransformationModel()->index(nRow));
    // The dialog run is the only question: an edit without a refusal shows no box.
    QCOMPARE(oPrompt.Kinds(), QStringList{"exec"});

    const ddl::mapping::MapTransformationBase* pAfter = oApplication.GetTransformation(strName);
    QCOMPARE(oChanged.count(), bChanged ? 1 : 0);
    QCOMPARE(oModified.count(), bChanged ? 1 : 0);
    QCOMPARE(oApplication.IsModified(), bChanged);
    auto* pTable = dynamic_cast<const ddl::mapping::MapEnumTableTransformation*>(pAfter);
    // For a table the From enumeration is compared besides isEqual, since the plain row differs
    // from its clone in that alone; for a polynomial the cast gives null and only isEqual counts.
    const bool bSameEnums = pTable == nullptr
                            || pTable->getEnumFrom()
                                   == dynamic_cast<ddl::mapping::MapEnumTableTransformation&>(*pBefore).getEnumFrom();
    // Unchanged rows must equal the clone and changed rows must not; for the "a new From
    // enumeration" row, bSameEnums is false.
    QCOMPARE(pAfter->isEqual(*pBefore) && bSameEnums, !bChanged);
}
