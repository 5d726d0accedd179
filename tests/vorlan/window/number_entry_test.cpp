#include "number_entry_test.h"

#include "scripted_prompt.h"
#include "../default_locale.h"
#include "../user_typing.h"

#include <add_signal_dialog.h>
#include <application.h>
#include <assignment_widget.h>
#include <detailed_target_delegate.h>
#include <header_dialog.h>
#include <main_window.h>
#include <signal_tree_items.h>
#include <signal_tree_model.h>
#include <transformation_dialog.h>
#include <transformation_dialog_modify.h>

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_transformation.h>

#include <QApplication>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

using namespace user_typing;

namespace {

const QString data_dir = TEST_DATA_DIR;

QByteArray ReadAll(const QString& strPath)
{
    QFile oFile(strPath);
    return oFile.open(QIODevice::ReadOnly) ? oFile.readAll() : QByteArray();
}

/// A window over a copy of the sample mapping, shown and active; every
/// question is answered by the test.
struct Window {
    QTemporaryDir oDir;
    QString strPath = oDir.filePath("rich.map");
    cScriptedPrompt oPrompt;
    cMainWindow oWindow;
    Window()
    {
        oWindow.SetPrompt(&oPrompt);
        QFile::copy(data_dir + "/mapping/rich.map", strPath);
        QFile::copy(data_dir + "/mapping/rich.description", oDir.filePath("rich.description"));
        oPrompt.lstFiles.enqueue(strPath);
        oWindow.Form().actionOpen->trigger();
        oPrompt.lstAsked.clear();
    }
    ~Window()
    {
        // An editor left open commits when its window is hidden: while the
        // window is whole, not from its destructor.
        oWindow.hide();
        oWindow.SetPrompt(nullptr);
    }
    bool Show() { return ShowActive(&oWindow); }
    cApplication* App() const { return oWindow.GetApplication(); }
    const ddl::mapping::MapConfiguration& Mapping() const { return App()->GetMappingConfiguration(); }
    /// The kinds of the boxes asked for since the file was opened, with
    /// their titles and texts.
    QStringList Asked() const
    {
        QStringList lstAsked;
        for (const cScriptedPrompt::Asked& oAsked : oPrompt.lstAsked) {
            lstAsked.append(oAsked.strKind + "|" + oAsked.strTitle + "|" + oAsked.strText);
        }
        return lstAsked;
    }
    bool AskedQuestion() const { return oPrompt.Kinds().contains("question"); }

    /// Selects the target Out, whose elements fill the assignment table.
    QTreeView* ShowOutInTheTable()
    {
        oWindow.Form().treeViewTarget->selectionModel()->select(
            App()->GetTargetModel()->GetItem("Out")->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget;
    }
    QModelIndex TableCell(const QString& strTarget, int nColumn) const
    {
        const QAbstractItemModel* pTable = oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget->model();
        for (int nRow = 0; nRow < pTable->rowCount(); ++nRow) {
            if (pTable->index(nRow, 3).data().toString() == strTarget) {
                return pTable->index(nRow, nColumn);
            }
        }
        return QModelIndex();
    }
    /// Opens the cell's editor with a double-click, types the keys and
    /// clicks into the source search bar, which takes the focus from the
    /// editor as leaving the cell does. The editor's text right after
    /// typing goes to lstShown. A text the cell refuses keeps its editor
    /// open with the text and the focus; it is then given up with Escape.
    void TypeIntoCell(const QString& strTarget, int nColumn, const QString& strText, QStringList& lstShown,
                      bool bRefused)
    {
        QTreeView* pView = ShowOutInTheTable();
        const QModelIndex oCell = TableCell(strTarget, nColumn);
        QVERIFY(oCell.isValid());
        pView->scrollTo(oCell);
        const QPoint oCenter = pView->visualRect(oCell).center();
        QTest::mouseClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, oCenter);
        QTest::mouseDClick(pView->viewport(), Qt::LeftButton, Qt::NoModifier, oCenter);
        auto* pEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(pEditor != nullptr);
        QVERIFY(pView->viewport()->isAncestorOf(pEditor));
        Keys(pEditor, strText);  // the editor opens with its text selected
        lstShown.append(pEditor->text());
        QTest::mouseClick(oWindow.Form().searchbarSource, Qt::LeftButton);
        QCoreApplication::sendPostedEvents();
        if (!bRefused) {
            QVERIFY(!pView->viewport()->isAncestorOf(QApplication::focusWidget()));
            return;
        }
        QCOMPARE(QApplication::focusWidget(), pEditor);
        QCOMPARE(pEditor->text(), strText);
        QTest::keyClick(pEditor, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents();
    }
    /// The cell shows strShown, and its edit text is the mapping's form of
    /// the number. What the user reads there, typed back into the cell, is
    /// taken without a word and changes nothing.
    void ExpectTypedBack(const QString& strTarget, const QString& strShown)
    {
        const QString strInMapping = TableCell(strTarget, 2).data(Qt::EditRole).toString();
        QCOMPARE(TableCell(strTarget, 2).data().toString(), strShown);
        const QString strAssignment = Assignment(strTarget.mid(4).toStdString());
        QVERIFY(strAssignment.contains(strInMapping));
        const bool bModified = oWindow.IsModified();
        const int nAsked = oPrompt.lstAsked.size();
        QStringList lstShown;
        TypeIntoCell(strTarget, 2, strShown, lstShown, false);
        QCOMPARE(lstShown, QStringList{strShown});
        QCOMPARE(oPrompt.lstAsked.size(), nAsked);
        QCOMPARE(Assignment(strTarget.mid(4).toStdString()), strAssignment);
        QCOMPARE(TableCell(strTarget, 2).data().toString(), strShown);
        QCOMPARE(oWindow.IsModified(), bModified);
    }
    /// The boxes that refused a cell's text.
    QStringList CellRefusals() const
    {
        QStringList lstRefusals;
        for (const cScriptedPrompt::Asked& oAsked : oPrompt.lstAsked) {
            if (oAsked.strKind == "critical" && oAsked.strTitle == "Assignment") {
                lstRefusals.append(oAsked.strText);
            }
        }
        return lstRefusals;
    }
    /// The assignment of Out's element, as the file writes it: the constant,
    /// or the function with its modulo.
    QString Assignment(const std::string& strElement) const
    {
        for (const auto& oAssignment : Mapping().getTarget("Out")->getAssignmentList()) {
            if (oAssignment.getTo() == strElement) {
                return oAssignment.getFunction().empty()
                           ? QString::fromStdString(oAssignment.getConstant())
                           : QString::fromStdString(oAssignment.getFunction() + "(" + oAssignment.getModulo() + ")");
            }
        }
        return QString();
    }
};

/// What the user saw of a modify transformation dialog.
struct SeenCoefficients {
    bool bActive = false;
    QStringList lstTyped;    // a, b, c right after typing
    QStringList lstAfterOk;  // a, b, c after OK was clicked
    bool bOpenAfterOk = false;
};

QStringList Abc(const Ui_ModifyTransformationDialog& oUi)
{
    return {oUi.editA->text(), oUi.editB->text(), oUi.editC->text()};
}

} // namespace

void cNumberEntryTest::CoefficientKeepsWhatWasTyped_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QStringList>("lstTyped");  // a, b, c
    QTest::addColumn<QString>("strFix");        // b typed again after a refusal; empty: Cancel
    QTest::addColumn<QString>("strSaved");      // the polynomial as saved; empty: refused and cancelled
    const QString strCorrected = "a=\"1\" b=\"2.5\" c=\"2\"";
    QTest::newRow("en_US 2,5 refused, then 2.5") << "en_US" << QStringList{"1", "2,5", "2"} << "2.5" << strCorrected;
    QTest::newRow("en_US 12,34 refused, then 2.5")
        << "en_US" << QStringList{"1", "12,34", "2"} << "2.5" << strCorrected;
    QTest::newRow("de_DE 2.5 refused, then 2,5") << "de_DE" << QStringList{"1", "2.5", "2"} << "2,5" << strCorrected;
    QTest::newRow("fr_FR 2.5 refused, then 2,5") << "fr_FR" << QStringList{"1", "2.5", "2"} << "2,5" << strCorrected;
    QTest::newRow("C 2,5 refused, then 2.5") << "C" << QStringList{"1", "2,5", "2"} << "2.5" << strCorrected;
    QTest::newRow("en_US abc refused, cancelled") << "en_US" << QStringList{"1", "abc", "2"} << "" << "";
    QTest::newRow("fr_FR 2,5") << "fr_FR" << QStringList{"1", "2,5", "2"} << "" << strCorrected;
    QTest::newRow("en_US 1,000.5") << "en_US" << QStringList{"1", "1,000.5", "2"} << ""
                                   << "a=\"1\" b=\"1000.5\" c=\"2\"";
    QTest::newRow("de_DE 1.000,5") << "de_DE" << QStringList{"1,5", "1.000,5", "-2"} << ""
                                   << "a=\"1.5\" b=\"1000.5\" c=\"-2\"";
    // A group separator only where the locale writes one: never after a
    // first group that starts with 0.
    const auto fnB = [](const QString& strB) { return "a=\"1\" b=\"" + strB + "\" c=\"2\""; };
    QTest::newRow("en_US 0,125 refused, then 0.125")
        << "en_US" << QStringList{"1", "0,125", "2"} << "0.125" << fnB("0.125");
    QTest::newRow("en_US -0,125 refused, then -0.125")
        << "en_US" << QStringList{"1", "-0,125", "2"} << "-0.125" << fnB("-0.125");
    QTest::newRow("en_US 00,125 refused, cancelled") << "en_US" << QStringList{"1", "00,125", "2"} << "" << "";
    QTest::newRow("en_US 0,100 refused, then 0.1") << "en_US" << QStringList{"1", "0,100", "2"} << "0.1" << fnB("0.1");
    QTest::newRow("de_DE 0.125 refused, then 0,125")
        << "de_DE" << QStringList{"1", "0.125", "2"} << "0,125" << fnB("0.125");
    QTest::newRow("de_DE 0.100 refused, cancelled") << "de_DE" << QStringList{"1", "0.100", "2"} << "" << "";
    QTest::newRow("en_US 0.5") << "en_US" << QStringList{"1", "0.5", "2"} << "" << fnB("0.5");
    QTest::newRow("en_US 12,345.5") << "en_US" << QStringList{"1", "12,345.5", "2"} << "" << fnB("12345.5");
    QTest::newRow("de_DE 0,5") << "de_DE" << QStringList{"1", "0,5", "2"} << "" << fnB("0.5");
}

/// Modify Transformation: a and c changed, then a text typed into b. Every
/// key stays in its field, also when OK takes the focus. A b that is no
/// number in the field's locale is refused with a box that names it; the
/// dialog stays open with a, b and c as typed, so that correcting b alone
/// saves all three. Cancel then leaves the mapping and its modified mark
/// as they were.
void cNumberEntryTest::CoefficientKeepsWhatWasTyped()
{
    QFETCH(QString, strLocale);
    QFETCH(QStringList, lstTyped);
    QFETCH(QString, strFix);
    QFETCH(QString, strSaved);
    const cDefaultLocale oLocale(strLocale);
    Window w;
    const QByteArray aBefore = ReadAll(w.strPath);
    cDialogTransformation* pOverview = w.oWindow.GetTransformationDialog();
    pOverview->show();
    auto* pList = pOverview->findChild<QListView*>("listView");
    const QModelIndex oScale = pList->model()->index(0, 0);
    QCOMPARE(oScale.data().toString(), QString("scale"));

    SeenCoefficients oSeen;
    w.oPrompt.lstDialogs.enqueue([&oSeen, lstTyped, strFix](QDialog* pDialog) {
        const Ui_ModifyTransformationDialog& oUi = dynamic_cast<cDialogModifyTransformation*>(pDialog)->Form();
        oSeen.bActive = ShowActive(pDialog);
        TypeInto(oUi.editA, lstTyped[0]);
        TypeInto(oUi.editC, lstTyped[2]);
        TypeInto(oUi.editB, lstTyped[1]);
        oSeen.lstTyped = Abc(oUi);
        Click(pDialog, QDialogButtonBox::Ok);
        oSeen.lstAfterOk = Abc(oUi);
        oSeen.bOpenAfterOk = IsOpen(pDialog);
        if (IsOpen(pDialog)) {
            if (strFix.isEmpty()) {
                Click(pDialog, QDialogButtonBox::Cancel);
            } else {
                TypeInto(oUi.editB, strFix);
                Click(pDialog, QDialogButtonBox::Ok);
            }
        }
        return pDialog->result();
    });
    QMetaObject::invokeMethod(pOverview, "OnDoubleClick", Qt::DirectConnection, Q_ARG(QModelIndex, oScale));
    QVERIFY(oSeen.bActive);
    QCOMPARE(oSeen.lstTyped, lstTyped);
    QCOMPARE(oSeen.lstAfterOk, lstTyped);

    const bool bRefused = !strFix.isEmpty() || strSaved.isEmpty();
    QCOMPARE(oSeen.bOpenAfterOk, bRefused);
    const QStringList lstBoxes =
        bRefused ? QStringList{"critical|Modify Transformation|Coefficient b: '" + lstTyped[1] + "' is not a number"}
                 : QStringList();
    QCOMPARE(w.Asked(), QStringList{"exec|Modify transformation|cDialogModifyTransformation"} + lstBoxes);
    const auto* pScale =
        dynamic_cast<const ddl::mapping::MapPolynomTransformation*>(w.Mapping().getTransformation("scale"));
    if (strSaved.isEmpty()) {
        QCOMPARE(pScale->getA(), 0.0);
        QCOMPARE(pScale->getB(), 3.6);
        QCOMPARE(pScale->getC(), 0.0);
        QVERIFY(!w.oWindow.IsModified());
        QCOMPARE(ReadAll(w.strPath), aBefore);
        return;
    }
    QVERIFY(w.oWindow.IsModified());
    w.oWindow.Form().actionSave->trigger();
    const QByteArray aSaved = ReadAll(w.strPath);
    QVERIFY2(aSaved.contains("<polynomial name=\"scale\" " + strSaved.toUtf8() + " d=\"1e-07\" />"),
             aSaved.constData());
}

/// Add Transformation keeps the dialog open through two refusals in a row
/// (a coefficient, then a name that is taken) with everything typed; a new
/// name then adds the transformation with the coefficient.
void cNumberEntryTest::RefusedNewTransformationKeepsTheDialogOpen()
{
    const cDefaultLocale oLocale("en_US");
    Window w;
    cDialogTransformation* pOverview = w.oWindow.GetTransformationDialog();
    pOverview->show();
    QStringList lstOpen;
    w.oPrompt.lstDialogs.enqueue([&lstOpen](QDialog* pDialog) {
        const Ui_ModifyTransformationDialog& oUi = dynamic_cast<cDialogModifyTransformation*>(pDialog)->Form();
        ShowActive(pDialog);
        TypeInto(oUi.editName, "scale");
        TypeInto(oUi.editB, "2,5");
        Click(pDialog, QDialogButtonBox::Ok);
        lstOpen.append(IsOpen(pDialog) ? oUi.editName->text() + " " + oUi.editB->text() : "closed");
        TypeInto(oUi.editB, "2.5");
        Click(pDialog, QDialogButtonBox::Ok);
        lstOpen.append(IsOpen(pDialog) ? oUi.editName->text() + " " + oUi.editB->text() : "closed");
        TypeInto(oUi.editName, "speed");
        Click(pDialog, QDialogButtonBox::Ok);
        lstOpen.append(IsOpen(pDialog) ? oUi.editName->text() + " " + oUi.editB->text() : "closed");
        return pDialog->result();
    });
    QMetaObject::invokeMethod(pOverview, "onAddClicked", Qt::DirectConnection);
    QCOMPARE(lstOpen, (QStringList{"scale 2,5", "scale 2.5", "closed"}));
    QCOMPARE(w.Asked(), (QStringList{"exec|Modify transformation|cDialogModifyTransformation",
                                     "critical|Add Transformation|Coefficient b: '2,5' is not a number",
                                     "critical|Add Transformation|A transformation with this name already exists"}));
    QCOMPARE(w.App()->GetTransformationNames(), (QStringList{"scale", "gears", "speed"}));
    const auto* pSpeed =
        dynamic_cast<const ddl::mapping::MapPolynomTransformation*>(w.Mapping().getTransformation("speed"));
    QVERIFY(pSpeed != nullptr);
    QCOMPARE(pSpeed->getB(), 2.5);
    QVERIFY(w.oWindow.IsModified());
}

void cNumberEntryTest::ConstantCellShowsWhatWasTyped_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strConstant");  // in the mapping; empty: refused, 42 stays
    QTest::addColumn<QString>("strShown");     // the cell's text afterwards, as its editor shows it
    QTest::newRow("fr_FR 2,5") << "fr_FR" << "2,5" << "2.5" << "2,5";
    QTest::newRow("fr_FR 2.5") << "fr_FR" << "2.5" << "" << "42";
    QTest::newRow("fr_FR 1 000,5") << "fr_FR" << "1 000,5" << "1000.5" << "1000,5";
    QTest::newRow("en_US 1,000") << "en_US" << "1,000" << "1000" << "1000";
    QTest::newRow("en_US 2.5") << "en_US" << "2.5" << "2.5" << "2.5";
    QTest::newRow("en_US 12,34") << "en_US" << "12,34" << "" << "42";
    QTest::newRow("en_US 1,0,0") << "en_US" << "1,0,0" << "" << "42";
    QTest::newRow("en_US 1e309") << "en_US" << "1e309" << "" << "42";
    QTest::newRow("de_DE 2,5") << "de_DE" << "2,5" << "2.5" << "2,5";
    QTest::newRow("de_DE 1.000") << "de_DE" << "1.000" << "1000" << "1000";
    QTest::newRow("de_DE 1.5") << "de_DE" << "1.5" << "" << "42";
    QTest::newRow("C 2.5") << "C" << "2.5" << "2.5" << "2.5";
    QTest::newRow("C 2,5") << "C" << "2,5" << "" << "42";
    // A group separator only where the locale writes one: never after a
    // first group that starts with 0; a leading 0 before the decimal point
    // stays.
    QTest::newRow("en_US 0,125") << "en_US" << "0,125" << "" << "42";
    QTest::newRow("en_US -0,125") << "en_US" << "-0,125" << "" << "42";
    QTest::newRow("en_US 00,125") << "en_US" << "00,125" << "" << "42";
    QTest::newRow("en_US 0,100") << "en_US" << "0,100" << "" << "42";
    QTest::newRow("en_US 0,125.5") << "en_US" << "0,125.5" << "" << "42";
    QTest::newRow("de_DE 0.125") << "de_DE" << "0.125" << "" << "42";
    QTest::newRow("de_DE 0.100") << "de_DE" << "0.100" << "" << "42";
    QTest::newRow("de_DE 0.125,5") << "de_DE" << "0.125,5" << "" << "42";
    QTest::newRow("fr_FR 0 125") << "fr_FR" << "0 125" << "" << "42";
    QTest::newRow("C 0,125") << "C" << "0,125" << "" << "42";
    QTest::newRow("en_US 0.125") << "en_US" << "0.125" << "0.125" << "0.125";
    QTest::newRow("en_US -0.125") << "en_US" << "-0.125" << "-0.125" << "-0.125";
    QTest::newRow("en_US 0") << "en_US" << "0" << "0" << "0";
    QTest::newRow("en_US 1e3") << "en_US" << "1e3" << "1000" << "1000";
    QTest::newRow("en_US 12,345.5") << "en_US" << "12,345.5" << "12345.5" << "12345.5";
    // A whole number keeps its digits, never "1e+06".
    QTest::newRow("en_US 1,000,000") << "en_US" << "1,000,000" << "1000000" << "1000000";
    QTest::newRow("en_US 1000000") << "en_US" << "1000000" << "1000000" << "1000000";
    QTest::newRow("de_DE 1.000.000") << "de_DE" << "1.000.000" << "1000000" << "1000000";
    QTest::newRow("C 100000000") << "C" << "100000000" << "100000000" << "100000000";
    QTest::newRow("en_US 2000000") << "en_US" << "2000000" << "2000000" << "2000000";
    QTest::newRow("en_US +0070") << "en_US" << "+0070" << "70" << "70";
    QTest::newRow("en_US -0") << "en_US" << "-0" << "-0" << "-0";
    QTest::newRow("mr_IN 1000000") << "mr_IN" << "1000000" << "1000000"
                                   << QString::fromUtf8("\u0967\u0966\u0966\u0966\u0966\u0966\u0966");
    QTest::newRow("de_DE 0,125") << "de_DE" << "0,125" << "0.125" << "0,125";
    QTest::newRow("de_DE -0,125") << "de_DE" << "-0,125" << "-0.125" << "-0,125";
    QTest::newRow("de_DE 1.000,5") << "de_DE" << "1.000,5" << "1000.5" << "1000,5";
    QTest::newRow("de_DE 12,5") << "de_DE" << "12,5" << "12.5" << "12,5";
    QTest::newRow("fr_FR 12,5") << "fr_FR" << "12,5" << "12.5" << "12,5";
    // Swedish writes its minus sign as U+2212; Marathi its own digits.
    QTest::newRow("sv_SE -2,5") << "sv_SE" << "-2,5" << "-2.5" << QString::fromUtf8("\u22122,5");
    QTest::newRow("mr_IN 2.5") << "mr_IN" << "2.5" << "2.5" << QString::fromUtf8("\u0968.\u096b");
    // The file keeps a constant as its text: every digit typed stays, also
    // where a double has none of them.
    QTest::newRow("C 9007199254740993") << "C" << "9007199254740993" << "9007199254740993" << "9007199254740993";
    QTest::newRow("en_US 18,446,744,073,709,551,615")
        << "en_US" << "18,446,744,073,709,551,615" << "18446744073709551615" << "18446744073709551615";
    QTest::newRow("en_US +9007199254740993") << "en_US" << "+9007199254740993" << "9007199254740993"
                                             << "9007199254740993";
    QTest::newRow("de_DE -9223372036854775809") << "de_DE" << "-9223372036854775809" << "-9223372036854775809"
                                                << "-9223372036854775809";
    QTest::newRow("de_DE 0,1000000000000000000001") << "de_DE" << "0,1000000000000000000001"
                                                    << "0.1000000000000000000001" << "0,1000000000000000000001";
    QTest::newRow("fr_FR 9 007 199 254 740 993") << "fr_FR" << "9 007 199 254 740 993" << "9007199254740993"
                                                 << "9007199254740993";
    QTest::newRow("fr_FR 9007199254740993,5") << "fr_FR" << "9007199254740993,5" << "9007199254740993.5"
                                              << "9007199254740993,5";
    QTest::newRow("sv_SE -9007199254740993") << "sv_SE" << QString::fromUtf8("\u22129007199254740993")
                                             << "-9007199254740993" << QString::fromUtf8("\u22129007199254740993");
}

/// The constant cell shows every key typed; leaving it takes a number in
/// the field's locale (after the question whether to replace the old
/// constant) and refuses anything else with a box that names the text.
/// The cell then shows the constant as its editor shows and takes it: that
/// text, typed back, is taken and changes nothing.
void cNumberEntryTest::ConstantCellShowsWhatWasTyped()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(QString, strConstant);
    QFETCH(QString, strShown);
    const cDefaultLocale oLocale(strLocale);
    Window w;
    QVERIFY(w.Show());
    if (!strConstant.isEmpty()) {
        w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the new constant replaces the old one
    }
    QStringList lstShown;
    w.TypeIntoCell("Out.fixed", 2, strText, lstShown, strConstant.isEmpty());
    QCOMPARE(lstShown, QStringList{strText});
    QCOMPARE(w.AskedQuestion(), !strConstant.isEmpty());
    QCOMPARE(w.CellRefusals(), strConstant.isEmpty()
                                   ? QStringList{QString("Constant: '%1' is not a number").arg(strText)}
                                   : QStringList());
    QCOMPARE(w.Assignment("fixed"), strConstant.isEmpty() ? QString("42") : strConstant);
    QCOMPARE(w.oWindow.IsModified(), !strConstant.isEmpty());
    w.ExpectTypedBack("Out.fixed", strShown);
}

void cNumberEntryTest::ModuloIsAPositiveWholeNumber_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strText");
    QTest::addColumn<QString>("strModulo");  // in the mapping; empty: refused, 5 stays
    QTest::addColumn<QString>("strShown");   // the cell's text afterwards, as its editor shows it
    QTest::newRow("en_US 7") << "en_US" << "7" << "7" << "7";
    QTest::newRow("en_US 1,000") << "en_US" << "1,000" << "1000" << "1000";
    QTest::newRow("de_DE 1.000") << "de_DE" << "1.000" << "1000" << "1000";
    QTest::newRow("fr_FR 1 000") << "fr_FR" << "1 000" << "1000" << "1000";
    QTest::newRow("en_US 2.5") << "en_US" << "2.5" << "" << "5";
    QTest::newRow("en_US 2,5") << "en_US" << "2,5" << "" << "5";
    QTest::newRow("de_DE 2,5") << "de_DE" << "2,5" << "" << "5";
    QTest::newRow("fr_FR 2,5") << "fr_FR" << "2,5" << "" << "5";
    QTest::newRow("en_US 1e3") << "en_US" << "1e3" << "" << "5";
    QTest::newRow("C 0") << "C" << "0" << "" << "5";
    QTest::newRow("en_US -3") << "en_US" << "-3" << "" << "5";
    // A group separator only where the locale writes one: never after a
    // first group that starts with 0.
    QTest::newRow("en_US 0,125") << "en_US" << "0,125" << "" << "5";
    QTest::newRow("en_US 0,100") << "en_US" << "0,100" << "" << "5";
    QTest::newRow("en_US 00,125") << "en_US" << "00,125" << "" << "5";
    QTest::newRow("de_DE 0.125") << "de_DE" << "0.125" << "" << "5";
    QTest::newRow("de_DE 0.100") << "de_DE" << "0.100" << "" << "5";
    QTest::newRow("en_US 1,000,000") << "en_US" << "1,000,000" << "1000000" << "1000000";
    QTest::newRow("de_DE 1.000.000") << "de_DE" << "1.000.000" << "1000000" << "1000000";
    QTest::newRow("en_US 010") << "en_US" << "010" << "10" << "10";
    // Marathi writes its own digits.
    QTest::newRow("mr_IN 17") << "mr_IN" << "17" << "17" << QString::fromUtf8("\u0967\u096d");
}

/// A trigger counter's modulo typed into the constant cell, which reads it
/// as a whole number above zero: such a number replaces the old modulo
/// after the question; anything else is refused by the cell with a box that
/// names the modulo, and no question is asked; the modulo 5 and the
/// modified mark stay.
void cNumberEntryTest::ModuloIsAPositiveWholeNumber()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strText);
    QFETCH(QString, strModulo);
    QFETCH(QString, strShown);
    const cDefaultLocale oLocale(strLocale);
    Window w;
    QVERIFY(w.Show());
    if (!strModulo.isEmpty()) {
        w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the new modulo replaces the old one
    }
    QStringList lstShown;
    w.TypeIntoCell("Out.counter", 2, strText, lstShown, strModulo.isEmpty());
    QCOMPARE(lstShown, QStringList{strText});
    QCOMPARE(w.AskedQuestion(), !strModulo.isEmpty());
    // The cell refuses it itself, where the user can correct it; it never
    // reaches the mapping.
    QCOMPARE(w.CellRefusals(), strModulo.isEmpty()
                                   ? QStringList{QString("Modulo: '%1' is not a positive whole number").arg(strText)}
                                   : QStringList());
    QCOMPARE(w.Assignment("counter"), "trigger_counter(" + (strModulo.isEmpty() ? QString("5") : strModulo) + ")");
    QCOMPARE(w.oWindow.IsModified(), !strModulo.isEmpty());
    w.ExpectTypedBack("Out.counter", strShown);
}

void cNumberEntryTest::RefusedModuloIsSaidBeforeTheQuestion_data()
{
    QTest::addColumn<QString>("strModulo");
    QTest::addColumn<bool>("bTaken");
    QTest::newRow("0") << "0" << false;
    QTest::newRow("-3") << "-3" << false;
    QTest::newRow("+5") << "+5" << false;
    QTest::newRow("2.5") << "2.5" << false;
    QTest::newRow("1e3") << "1e3" << false;
    QTest::newRow("7") << "7" << true;
    QTest::newRow("nothing, as the file may hold") << "" << true;
}

/// Whatever hands a modulo to the mapping: one that is no positive whole
/// number is refused with a box naming it, before the question whether to
/// replace the assignment, and the mapping and its modified mark stay.
void cNumberEntryTest::RefusedModuloIsSaidBeforeTheQuestion()
{
    QFETCH(QString, strModulo);
    QFETCH(bool, bTaken);
    Window w;
    w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // replace, when asked
    QCOMPARE(bool(w.App()->SetTriggerCounter("Out.counter", strModulo)), bTaken);
    if (bTaken) {
        QCOMPARE(w.oPrompt.Kinds(), QStringList{"question"});
        QCOMPARE(w.Assignment("counter"), "trigger_counter(" + strModulo + ")");
        QVERIFY(w.oWindow.IsModified());
        return;
    }
    QCOMPARE(w.Asked(),
             QStringList{"critical|Assignment|Modulo: '" + strModulo + "' is not a positive whole number"});
    QCOMPARE(w.Assignment("counter"), QString("trigger_counter(5)"));
    QVERIFY(!w.oWindow.IsModified());
}

void cNumberEntryTest::ModuloFromTheConstantIsCheckedBeforeTheQuestion_data()
{
    QTest::addColumn<QString>("strLocale");
    QTest::addColumn<QString>("strConstant");  // typed into the constant cell
    QTest::addColumn<QString>("strModulo");    // in the mapping afterwards; empty: refused
    QTest::newRow("en_US 2.5") << "en_US" << "2.5" << "";
    QTest::newRow("en_US 1000000") << "en_US" << "1000000" << "1000000";
    QTest::newRow("en_US 1,000,000") << "en_US" << "1,000,000" << "1000000";
    QTest::newRow("de_DE 1.000.000") << "de_DE" << "1.000.000" << "1000000";
    QTest::newRow("C 100000000") << "C" << "100000000" << "100000000";
}

/// Choosing the trigger counter makes the row's constant the modulo: a
/// constant typed as a whole number (kept with its digits) is taken after
/// the question whether to replace the constant; one that is no whole
/// number is refused with a box, without that question, and stays.
void cNumberEntryTest::ModuloFromTheConstantIsCheckedBeforeTheQuestion()
{
    QFETCH(QString, strLocale);
    QFETCH(QString, strConstant);
    QFETCH(QString, strModulo);
    const cDefaultLocale oLocale(strLocale);
    Window w;
    QVERIFY(w.Show());
    w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the typed constant replaces 42
    QStringList lstShown;
    w.TypeIntoCell("Out.fixed", 2, strConstant, lstShown, false);
    const QString strKept = w.Assignment("fixed");
    w.oPrompt.lstAsked.clear();
    if (!strModulo.isEmpty()) {
        w.oPrompt.lstButtons.enqueue(QMessageBox::Yes);  // the counter replaces the constant
    }
    const QModelIndex oCell = w.TableCell("Out.fixed", 5);
    cDetailedTargetDelegate* pDelegate = w.oWindow.GetAssignmentWidget()->GetDelegate();
    QWidget oParent;
    auto* pCombo = qobject_cast<QComboBox*>(pDelegate->createEditor(&oParent, QStyleOptionViewItem(), oCell));
    QVERIFY(pCombo != nullptr);
    pDelegate->setEditorData(pCombo, oCell);
    // The delegate writes the choice to the table as soon as it is made.
    QAbstractItemModel* pTable = w.oWindow.GetAssignmentWidget()->Form().listViewDetailedTarget->model();
    connect(pDelegate, &QAbstractItemDelegate::commitData, pDelegate,
            [&](QWidget* pEditor) { pDelegate->setModelData(pEditor, pTable, oCell); });
    pCombo->setCurrentText("trigger_counter");
    if (strModulo.isEmpty()) {
        QCOMPARE(w.Asked(), QStringList{"critical|Assignment|Modulo: '" + strKept + "' is not a positive whole number"});
        QCOMPARE(w.Assignment("fixed"), strKept);
        QCOMPARE(w.TableCell("Out.fixed", 5).data().toString(), QString());
        return;
    }
    QCOMPARE(w.oPrompt.Kinds(), QStringList{"question"});
    QCOMPARE(w.Assignment("fixed"), "trigger_counter(" + strModulo + ")");
}

void cNumberEntryTest::RefusedSignalKeepsTheDialogOpen_data()
{
    QTest::addColumn<bool>("bSource");
    QTest::addColumn<QString>("strName");  // refused
    QTest::addColumn<QString>("strFix");   // typed after the refusal; empty: Cancel
    QTest::newRow("source named as one that exists, corrected") << true << "Car" << "Car2";
    QTest::newRow("target without a name, corrected") << false << "" << "Extra";
    QTest::newRow("source named as one that exists, cancelled") << true << "Aux" << "";
    QTest::newRow("source with a pasted control character, corrected") << true << "\x01N" << "N";
    QTest::newRow("target with a pasted form feed, cancelled") << false << "Page\x0c" "2" << "";
}

/// Add Signal: a name the mapping refuses is said in a box while the dialog
/// stays open with the name and the chosen type; a corrected name is added
/// with that type, Cancel adds nothing.
void cNumberEntryTest::RefusedSignalKeepsTheDialogOpen()
{
    QFETCH(bool, bSource);
    QFETCH(QString, strName);
    QFETCH(QString, strFix);
    Window w;
    const QStringList lstBefore = bSource ? w.App()->GetSourceNames() : w.App()->GetTargetNames();
    QString strOpen;
    w.oPrompt.lstDialogs.enqueue([&strOpen, strName, strFix](QDialog* pDialog) {
        const Ui_AddSignalDialog& oUi = dynamic_cast<cDialogAddSignal*>(pDialog)->Form();
        ShowActive(pDialog);
        TypeInto(oUi.editSignal, strName);
        oUi.comboType->setCurrentText("tCar");
        Click(pDialog, QDialogButtonBox::Ok);
        strOpen = IsOpen(pDialog) ? oUi.editSignal->text() + ":" + oUi.comboType->currentText() : "closed";
        if (IsOpen(pDialog)) {
            if (strFix.isEmpty()) {
                Click(pDialog, QDialogButtonBox::Cancel);
            } else {
                TypeInto(oUi.editSignal, strFix);
                Click(pDialog, QDialogButtonBox::Ok);
            }
        }
        return pDialog->result();
    });
    QMetaObject::invokeMethod(&w.oWindow, bSource ? "onAddSourceSignal" : "onAddTargetSignal",
                              Qt::DirectConnection);
    QCOMPARE(strOpen, strName + ":tCar");
    QCOMPARE(w.oPrompt.Kinds(), (QStringList{"exec", "critical"}));
    QCOMPARE(w.oPrompt.lstAsked[1].strTitle, QString("Add Signal"));
    const QStringList lstAfter = bSource ? w.App()->GetSourceNames() : w.App()->GetTargetNames();
    if (strFix.isEmpty()) {
        QCOMPARE(lstAfter, lstBefore);
        QVERIFY(!w.oWindow.IsModified());
        return;
    }
    QCOMPARE(lstAfter, lstBefore + QStringList{strFix});
    QCOMPARE(w.App()->GetSignalType(strFix), QString("tCar"));
    QVERIFY(w.oWindow.IsModified());
}

void cNumberEntryTest::RefusedHeaderDescriptionKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("strHeld");   // the description before
    QTest::addColumn<QString>("strTyped");  // empty: OK as shown
    QTest::addColumn<QString>("strBox");    // the refusal; empty: none
    QTest::addColumn<QString>("strFix");    // typed after the refusal
    QTest::newRow("pasted form feed, corrected")
        << "words" << "page\x0c" "break"
        << "Description: 'page<U+000C>break' holds a character that XML can not carry" << "page break";
    QTest::newRow("pasted escape, corrected")
        << "words" << "\x1b[0mred" << "Description: '<U+001B>[0mred' holds a character that XML can not carry"
        << "red";
    // A file may hold one already: it opens and saves as it is.
    QTest::newRow("held by the file, confirmed as shown") << "held\x01" << "" << "" << "";
}

/// Edit Header: a description with a character that XML can not carry (a
/// paste brings one easily) is refused with a box while the dialog stays
/// open with it; the corrected description is taken.
void cNumberEntryTest::RefusedHeaderDescriptionKeepsTheDialogOpen()
{
    QFETCH(QString, strHeld);
    QFETCH(QString, strTyped);
    QFETCH(QString, strBox);
    QFETCH(QString, strFix);
    Window w;
    w.App()->GetMappingConfiguration().setHeaderDescription(strHeld.toStdString());
    QString strOpen;
    w.oPrompt.lstDialogs.enqueue([&](QDialog* pDialog) {
        const Ui_EditHeaderDialog& oUi = dynamic_cast<cDialogHeader*>(pDialog)->Form();
        ShowActive(pDialog);
        if (!strTyped.isEmpty()) {
            TypeInto(oUi.editDescription, strTyped);
        }
        Click(pDialog, QDialogButtonBox::Ok);
        strOpen = IsOpen(pDialog) ? oUi.editDescription->text() : "closed";
        if (IsOpen(pDialog)) {
            TypeInto(oUi.editDescription, strFix);
            Click(pDialog, QDialogButtonBox::Ok);
        }
        return pDialog->result();
    });
    w.oWindow.Form().actionEditHeader->trigger();
    QStringList lstAsked{"exec|Edit Mapping Header|QDialog"};
    if (!strBox.isEmpty()) {
        lstAsked.append("critical|Edit Mapping Header|" + strBox);
    }
    QCOMPARE(w.Asked(), lstAsked);
    QCOMPARE(strOpen, strBox.isEmpty() ? QString("closed") : strTyped);
    const QString strAfter = strFix.isEmpty() ? strHeld : strFix;
    QCOMPARE(QString::fromStdString(w.Mapping().getHeader().getDescription()), strAfter);
    QCOMPARE(w.oWindow.IsModified(), !strFix.isEmpty());
}
