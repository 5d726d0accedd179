// The trigger overview, selection and modify dialogs, driven directly: the
// nested dialogs and the question box go through a scripted prompt.

#include "trigger_fixture.h"
#include "trigger_script.h"
#include "../default_locale.h"
#include "../wheel_check.h"

#include "prompt.h"
#include "trigger_dialog.h"
#include "trigger_model.h"
#include "trigger_modify_dialog.h"

#include <ddl/mapping/map_configuration.h>

#include <tessil/xml/dom.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTreeView>
#include <QtTest>

#include <deque>
#include <memory>
#include <vector>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapDataTrigger;
using ddl::mapping::MapPeriodicTrigger;
using ddl::mapping::MapTriggerBase;
using namespace trigger_fixture;
using namespace trigger_script;

// Qt Test case for the trigger overview, selection and modify dialogs over a bare MapConfiguration
// and cTriggerModel, with no application object. init fills the mapping from the fixture, and each
// slot puts the triggers it needs with Put and then reloads the model. The nested modify dialogs
// and the question boxes go through the scripted prompt, whose queues cleanup requires to be
// empty.
class TriggerDialogTest : public QObject {
    Q_OBJECT

private:
    // Declared before the model, so the model, which is built on a pointer to it, is destroyed
    // first; cleanup resets them in that order as well.
    std::unique_ptr<MapConfiguration> m_pMapping;
    std::unique_ptr<cTriggerModel> m_pModel;
    std::unique_ptr<ScriptedPrompt> m_pScript;

    /// A dialog wired as the application wires it: every change refreshes
    /// the model.
    std::unique_ptr<cDialogTrigger> MakeDialog(bool bSelection, const char* strTarget = "Out")
    {
        // Only a selection dialog gets the target's current triggers, which set the boxes checked
        // when it opens; the overview starts with none.
        std::vector<MapTriggerBase*> lstTriggers;
        if (bSelection) {
            lstTriggers = m_pMapping->getTarget(strTarget)->getTriggerList();
        }
        auto pDialog = std::make_unique<cDialogTrigger>(m_pModel.get(), nullptr, bSelection,
                                                        lstTriggers);
        pDialog->SetPrompt(m_pScript.get());
        connect(pDialog.get(), &cDialogTrigger::triggerChanged, m_pModel.get(),
                &cTriggerModel::Update);
        return pDialog;
    }
    // Descriptions from column 2, in the model's row order.
    QStringList Rows() const
    {
        QStringList lstRows;
        for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
            lstRows << m_pModel->item(nRow, 2)->text();
        }
        return lstRows;
    }
    // Box rows match the model's rows, so Rows().indexOf finds the box of a description.
    static QCheckBox* Box(cDialogTrigger& oDialog, int nRow) { return CheckBox(&oDialog, nRow); }
    // A row with no box counts as unchecked.
    QStringList Checked(cDialogTrigger& oDialog) const
    {
        QStringList lstChecked;
        for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
            QCheckBox* pBox = Box(oDialog, nRow);
            if (pBox != nullptr && pBox->isChecked()) {
                lstChecked << m_pModel->item(nRow, 2)->text();
            }
        }
        return lstChecked;
    }
    // Clears the selection, then selects each given row whole and makes it current without
    // touching the selection, so with several descriptions the last one is the current row. Each
    // description must be listed; otherwise indexOf gives -1 and an invalid index.
    void Select(cDialogTrigger& oDialog, const QStringList& lstDescriptions)
    {
        auto* pView = Child<QTreeView>(&oDialog, "treeView");
        pView->selectionModel()->clearSelection();
        for (const QString& strDescription : lstDescriptions) {
            const int nRow = Rows().indexOf(strDescription);
            pView->selectionModel()->select(m_pModel->index(nRow, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            pView->selectionModel()->setCurrentIndex(m_pModel->index(nRow, 1),
                                                     QItemSelectionModel::NoUpdate);
        }
    }

private slots:
    // ElementPaths is the model's source of element names; the dialogs list its result for a
    // signal.
    void init()
    {
        m_pMapping = std::make_unique<MapConfiguration>(Description());
        trigger_fixture::Fill(*m_pMapping);
        m_pModel = std::make_unique<cTriggerModel>(m_pMapping.get(), &ElementPaths, nullptr);
        m_pScript = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        // A run or answer still queued means the slot expected a dialog or question that never
        // came.
        QVERIFY(m_pScript->lstRuns.empty());
        QVERIFY(m_pScript->lstAnswers.empty());
        m_pModel.reset();
        m_pMapping.reset();
    }

    void modifyDialogDefaultsForNewTrigger()
    {
        // An empty description opens the dialog for a new trigger: the type can be chosen and
        // starts as periodic, 10 ms; Apply succeeds and no description exists yet.
        cDialogModifyTrigger oDialog(QString(), m_pModel.get(), nullptr);
        QCOMPARE(oDialog.windowTitle(), QString("Modify Trigger"));
        QVERIFY(!(oDialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        auto* pType = Child<QComboBox>(&oDialog, "comboType");
        auto* pPeriod = Child<QLineEdit>(&oDialog, "editPeriod");
        auto* pUnit = Child<QComboBox>(&oDialog, "comboUnit");
        QVERIFY(pType->isEnabled());
        QCOMPARE(oDialog.GetType(), QString("Periodic"));
        QCOMPARE(Child<QStackedWidget>(&oDialog, "stackedWidget")->currentIndex(), 0);
        QCOMPARE(pPeriod->text(), QString("10"));
        QCOMPARE(pUnit->currentText(), QString("ms"));
        auto* pSignals = Child<QComboBox>(&oDialog, "comboSignal");
        // Three signals are offered, the third being the source 10ms.
        QCOMPARE(pSignals->count(), 3);
        QCOMPARE(pSignals->itemText(2), QString("10ms"));
        QCOMPARE(Child<QComboBox>(&oDialog, "comboDataSignal")->currentText(), QString("Car"));
        QCOMPARE(Child<QComboBox>(&oDialog, "comboElement")->count(), ElementPaths("Car").size());
        QVERIFY(oDialog.GetDescription().isEmpty());
        QVERIFY(oDialog.Apply());

        // Switching the type away and back resets the periodic page: 55 with the first unit
        // becomes 10 ms again.
        pPeriod->setText("55");
        pUnit->setCurrentIndex(0);
        pType->setCurrentIndex(1);
        QCOMPARE(Child<QStackedWidget>(&oDialog, "stackedWidget")->currentIndex(), 1);
        pType->setCurrentIndex(0);
        QCOMPARE(pPeriod->text(), QString("10"));
        QCOMPARE(pUnit->currentText(), QString("ms"));
    }

    // Values of an entry that are not among the choices stay visible, marked
    // red, and are kept when the dialog is accepted unchanged.
    // Every choice of the modify dialog, on every page: a notch of the
    // wheel without the focus changes nothing.
    void modifyDialogWheelNeedsTheFocus()
    {
        cDialogModifyTrigger oDialog(QString(), m_pModel.get(), nullptr);
        oDialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&oDialog));
        auto* pType = Child<QComboBox>(&oDialog, "comboType");
        // The focus the dialog gives its first field when it opens is not
        // the user's choice.
        QApplication::setActiveWindow(&oDialog);
        QVERIFY(pType->hasFocus());
        // A notch while the type combo holds only the opening focus must leave it on Periodic.
        wheel_check::Turn(pType);
        QCOMPARE(pType->currentIndex(), 0);

        auto* pPages = Child<QStackedWidget>(&oDialog, "stackedWidget");
        auto* pPeriod = Child<QLineEdit>(&oDialog, "editPeriod");
        wheel_check::CheckCombo(Child<QComboBox>(&oDialog, "comboUnit"), pPeriod, "unit");
        wheel_check::CheckCombo(pType, pPeriod, "kind");
        // After the kind check the dialog shows page 1, the signal page, and the type combo is
        // then the widget passed with the signal combo.
        QCOMPARE(pPages->currentIndex(), 1);
        wheel_check::CheckCombo(Child<QComboBox>(&oDialog, "comboSignal"), pType, "signal");

        // Index 2 is the data page; its element for the default signal Car starts at x.
        pType->setCurrentIndex(2);
        auto* pValue = Child<QLineEdit>(&oDialog, "editValue");
        auto* pElement = Child<QComboBox>(&oDialog, "comboElement");
        wheel_check::CheckCombo(Child<QComboBox>(&oDialog, "comboDataSignal"), pValue, "data signal");
        QCOMPARE(pElement->currentText(), QString("x"));
        wheel_check::CheckCombo(pElement, pValue, "element");
        wheel_check::CheckCombo(Child<QComboBox>(&oDialog, "comboCompare"), pValue, "comparator");
    }

    void modifyDialogShowsEntries()
    {
        // Entries whose values the choices lack: a unit h, a signal Gone no source has, an element
        // z Aux lacks, and a comparator weird.
        auto Insert = [this](cTrigger* pEntry) { QVERIFY(m_pModel->InsertTrigger(pEntry)); };
        cTrigger* pHours = m_pModel->CreateTrigger("Periodic");
        pHours->SetPeriodic("5", "h");
        Insert(pHours);
        cTrigger* pGone = m_pModel->CreateTrigger("Signal");
        pGone->SetSignal("Gone");
        Insert(pGone);
        cTrigger* pBadElement = m_pModel->CreateTrigger("Data");
        pBadElement->SetData("Aux", "z", "<=", "2");
        Insert(pBadElement);
        cTrigger* pBadSignal = m_pModel->CreateTrigger("Data");
        pBadSignal->SetData("Gone", "q", "weird", "3");
        Insert(pBadSignal);

        {
            // The type cannot change for an existing entry; 5 stays in the period field while no
            // unit is chosen, as h is not among the units.
            cDialogModifyTrigger oDialog("5h", m_pModel.get(), nullptr);
            QVERIFY(!Child<QComboBox>(&oDialog, "comboType")->isEnabled());
            QCOMPARE(Child<QLineEdit>(&oDialog, "editPeriod")->text(), QString("5"));
            QCOMPARE(Child<QComboBox>(&oDialog, "comboUnit")->currentIndex(), -1);
        }
        {
            // Gone is added as a fourth signal and marked with an icon, while known signals have
            // none; Apply keeps Gone.
            cDialogModifyTrigger oDialog("Gone", m_pModel.get(), nullptr);
            auto* pCombo = Child<QComboBox>(&oDialog, "comboSignal");
            QCOMPARE(oDialog.GetType(), QString("Signal"));
            QCOMPARE(pCombo->count(), 4);
            QCOMPARE(pCombo->currentText(), QString("Gone"));
            QVERIFY(!pCombo->itemIcon(3).isNull());
            QVERIFY(pCombo->itemIcon(0).isNull());
            oDialog.Apply();
            QCOMPARE(pGone->GetSignal(), QString("Gone"));
        }
        {
            cDialogModifyTrigger oDialog("Aux.z <= 2", m_pModel.get(), nullptr);
            auto* pElements = Child<QComboBox>(&oDialog, "comboElement");
            QCOMPARE(Child<QComboBox>(&oDialog, "comboDataSignal")->currentText(), QString("Aux"));
            // z is added as the third element and marked with an icon.
            QCOMPARE(pElements->count(), 3);
            QCOMPARE(pElements->currentText(), QString("z"));
            QVERIFY(!pElements->itemIcon(2).isNull());
            QCOMPARE(Child<QComboBox>(&oDialog, "comboCompare")->currentText(), QString("<="));
            QCOMPARE(Child<QLineEdit>(&oDialog, "editValue")->text(), QString("2"));
        }
        {
            // The description shows weird as unknown; no comparator matches, so none is chosen,
            // while Gone and q stay shown.
            cDialogModifyTrigger oDialog("Gone.q unknown 3", m_pModel.get(), nullptr);
            auto* pSignal = Child<QComboBox>(&oDialog, "comboDataSignal");
            QCOMPARE(pSignal->currentText(), QString("Gone"));
            QVERIFY(!pSignal->itemIcon(pSignal->currentIndex()).isNull());
            QCOMPARE(Child<QComboBox>(&oDialog, "comboElement")->currentText(), QString("q"));
            QCOMPARE(Child<QComboBox>(&oDialog, "comboCompare")->currentIndex(), -1);
        }
    }

    void addDefinesNewTriggersOnce()
    {
        // A decimal comma, as typed in a German locale.
        const cDefaultLocale oLocale("de_DE");
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog(false);
        QCOMPARE(pDialog->windowTitle(), QString("Triggers Overview"));
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);

        // The description is written with a point, 12.5, whatever locale the value was typed in.
        m_pScript->Accept({"Data", "Car", "speed", ">=", "12,5"});
        QTest::mouseClick(Child<QPushButton>(pDialog.get(), "btnAdd"), Qt::LeftButton);
        QCOMPARE(Rows(), QStringList({"10ms", "Car.speed >= 12.5"}));
        QCOMPARE(oChanged.count(), 1);

        // The same description again: nothing is added, the user is told at
        // once, and the mapping is not marked modified.
        m_pScript->Accept({"Periodic", "10", "ms", "", ""});
        pDialog->onAddClicked();
        QCOMPARE(Rows(), QStringList({"10ms", "Car.speed >= 12.5"}));
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetMapTriggers().size(), 1);
        QCOMPARE(oChanged.count(), 1);
        // The refusal comes under the Add Trigger title, and the entry keeps its single object.
        QVERIFY(m_pScript->lstAsked.contains("Add Trigger|A trigger '10ms' already exists"));

        // A rejected modify dialog adds nothing and announces nothing.
        m_pScript->Reject();
        pDialog->onAddClicked();
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(Rows().size(), 2);
    }

    // What is typed into the period and the value means what the user's
    // locale means; a text that is no number, or values the document
    // refuses, are refused at once and change nothing.
    void typedNumbersMeanWhatTheLocaleMeans_data()
    {
        QTest::addColumn<QString>("strLocale");
        QTest::addColumn<QString>("strType");
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strDescription");  // empty: refused
        QTest::addColumn<double>("dNumber");          // the value, or the period in ms
        QTest::addColumn<QString>("strReason");
        const QString strSpeed = "Car.speed >= %1";
        const QString strNoNumber = "Value: '%1' is not a number";
        const QString strNoWholeNumber = "Period: '%1' is not a whole number";
        // In en_US the comma groups thousands, so 1,000 is 1000; 1,000,000 is written 1e+06 in the
        // description.
        QTest::newRow("en_US value 1,000") << "en_US" << "Data" << "1,000" << strSpeed.arg("1000") << 1000.0 << "";
        QTest::newRow("en_US value 1,000,000")
            << "en_US" << "Data" << "1,000,000" << strSpeed.arg("1e+06") << 1e6 << "";
        QTest::newRow("en_US value 2.5") << "en_US" << "Data" << "2.5" << strSpeed.arg("2.5") << 2.5 << "";
        // In en_US 2,5 is no number, and the reason quotes the text as typed.
        QTest::newRow("en_US value 2,5") << "en_US" << "Data" << "2,5" << "" << 0.0 << strNoNumber.arg("2,5");
        QTest::newRow("de_DE value 2,5") << "de_DE" << "Data" << "2,5" << strSpeed.arg("2.5") << 2.5 << "";
        QTest::newRow("de_DE value 1.000") << "de_DE" << "Data" << "1.000" << strSpeed.arg("1000") << 1000.0 << "";
        // In de_DE the comma is the decimal mark, so 1,000,000 has two of them and is refused.
        QTest::newRow("de_DE value 1,000,000")
            << "de_DE" << "Data" << "1,000,000" << "" << 0.0 << strNoNumber.arg("1,000,000");
        // The C locale also takes the comma as a thousands separator.
        QTest::newRow("C value 1,000") << "C" << "Data" << "1,000" << strSpeed.arg("1000") << 1000.0 << "";
        // Periods are typed in ms, so 1000 ms is described as 1s.
        QTest::newRow("en_US period 1,000") << "en_US" << "Periodic" << "1,000" << "1s" << 1000.0 << "";
        QTest::newRow("de_DE period 1.000") << "de_DE" << "Periodic" << "1.000" << "1s" << 1000.0 << "";
        // A period must be whole, so 2.5 is refused in either locale's notation.
        QTest::newRow("en_US period 2.5")
            << "en_US" << "Periodic" << "2.5" << "" << 0.0 << strNoWholeNumber.arg("2.5");
        QTest::newRow("de_DE period 2,5")
            << "de_DE" << "Periodic" << "2,5" << "" << 0.0 << strNoWholeNumber.arg("2,5");
        // -5 is a whole number, but the document refuses it, and that message is shown.
        QTest::newRow("en_US period -5")
            << "en_US" << "Periodic" << "-5" << "" << 0.0
            << "Invalid period attribute for periodic trigger (expected positive integer)";
    }
    void typedNumbersMeanWhatTheLocaleMeans()
    {
        QFETCH(QString, strLocale);
        QFETCH(QString, strType);
        QFETCH(QString, strText);
        QFETCH(QString, strDescription);
        QFETCH(double, dNumber);
        QFETCH(QString, strReason);
        const cDefaultLocale oLocale(strLocale);
        auto pDialog = MakeDialog(false);
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);
        if (strType == "Periodic") {
            m_pScript->Accept({"Periodic", strText, "ms", "", ""});
        } else {
            m_pScript->Accept({"Data", "Car", "speed", ">=", strText});
        }
        pDialog->onAddClicked();
        // An empty expected description marks a refused row: exactly one question, no rows, no
        // change announced.
        if (strDescription.isEmpty()) {
            QCOMPARE(m_pScript->lstAsked, QStringList{"Add Trigger|" + strReason});
            QVERIFY(Rows().isEmpty());
            QCOMPARE(oChanged.count(), 0);
            return;
        }
        QVERIFY(m_pScript->lstAsked.isEmpty());
        QCOMPARE(Rows(), QStringList{strDescription});
        QCOMPARE(oChanged.count(), 1);
        // The object a target gets holds the number typed.
        QVERIFY(m_pModel->SetTargetTriggers("Out", {strDescription}));
        const MapTriggerBase* pObject = m_pMapping->getTarget("Out")->getTriggerList().at(0);
        if (strType == "Periodic") {
            QCOMPARE(dynamic_cast<const MapPeriodicTrigger*>(pObject)->getPeriod(), dNumber);
        } else {
            QCOMPARE(dynamic_cast<const MapDataTrigger*>(pObject)->getValue(), dNumber);
        }
    }

    void refusedEditChangesNothing()
    {
        const cDefaultLocale oLocale("en_US");
        Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than_equal", "30"));
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        const auto& lstObjects = m_pMapping->getTarget("Out")->getTriggerList();
        // Pointers to the existing objects; the checks below show an edit changes them in place.
        const auto* pData = dynamic_cast<const MapDataTrigger*>(lstObjects.at(0));
        const auto* pPeriodic = dynamic_cast<const MapPeriodicTrigger*>(lstObjects.at(1));
        auto pDialog = MakeDialog(false);
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);

        Select(*pDialog, {"Car.speed >= 30"});
        // In en_US 1,0,0 does not group by thousands, so it is no number.
        m_pScript->Accept({"Data", "Car", "speed", ">", "1,0,0"});
        pDialog->onEditTrigger();
        Select(*pDialog, {"10ms"});
        m_pScript->Accept({"Periodic", "-5", "ms", "", ""});
        pDialog->onEditTrigger();
        // Each refusal is reported at once under the Edit Trigger title; neither row nor object is
        // touched.
        QCOMPARE(m_pScript->lstAsked,
                 QStringList({"Edit Trigger|Value: '1,0,0' is not a number",
                              "Edit Trigger|Invalid period attribute for periodic trigger (expected "
                              "positive integer)"}));
        QCOMPARE(oChanged.count(), 0);
        QCOMPARE(Rows(), QStringList({"10ms", "Car.speed >= 30"}));
        QCOMPARE(pData->getValue(), 30.0);
        QCOMPARE(pData->getOperator(), std::string("greater_than_equal"));
        QCOMPARE(pPeriodic->getPeriod(), 10.0);

        Select(*pDialog, {"Car.speed >= 30"});
        // Accepted: the same object now holds 1e6, and the row reads 1e+06.
        m_pScript->Accept({"Data", "Car", "speed", ">=", "1,000,000"});
        pDialog->onEditTrigger();
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(Rows(), QStringList({"10ms", "Car.speed >= 1e+06"}));
        QCOMPARE(pData->getValue(), 1e6);
    }

    void unchangedEditChangesNothing_data()
    {
        QTest::addColumn<QString>("strEntry");
        QTest::addColumn<QStringList>("lstValues");  // type, first, second, comparator, value; empty: untouched
        QTest::addColumn<bool>("bChanged");
        const QStringList lstUntouched;
        QTest::newRow("periodic untouched") << "2s" << lstUntouched << false;
        // 2000 ms and 2 s are the same period, so nothing counts as changed.
        QTest::newRow("periodic: the same period in another unit")
            << "2s" << QStringList{"Periodic", "2000", "ms", "", ""} << false;
        QTest::newRow("periodic: a new period") << "2s" << QStringList{"Periodic", "3", "s", "", ""} << true;
        QTest::newRow("signal untouched") << "Aux" << lstUntouched << false;
        QTest::newRow("signal: another source") << "Aux" << QStringList{"Signal", "Car", "", "", ""} << true;
        // The value has seven digits after the point; opening and confirming the dialog must not
        // round any of them away.
        QTest::newRow("data untouched, every digit in a German locale")
            << "Car.speed > 0.1234567" << lstUntouched << false;
        // Under de_DE 0,12345670 is the same number, so it is no change.
        QTest::newRow("data: the same value typed otherwise")
            << "Car.speed > 0.1234567" << QStringList{"Data", "Car", "speed", ">", "0,12345670"} << false;
        QTest::newRow("data: a new comparator")
            << "Car.speed > 0.1234567" << QStringList{"Data", "Car", "speed", ">=", "0,1234567"} << true;
        // One digit off in the last place is a change.
        QTest::newRow("data: a value that differs in the last digit")
            << "Car.speed > 0.1234567" << QStringList{"Data", "Car", "speed", ">", "0,1234568"} << true;
        // 5s is added by the slot and given to no target, so it has no mapping objects.
        QTest::newRow("entry without objects untouched") << "5s" << lstUntouched << false;
        QTest::newRow("entry without objects: a new period")
            << "5s" << QStringList{"Periodic", "6", "s", "", ""} << true;
    }

    // OK in the Edit Trigger dialog without a change: the entry, its mapping
    // objects and the modified mark (triggerChanged marks it) stay as they
    // were. A real change is applied and announced.
    void unchangedEditChangesNothing()
    {
        QFETCH(QString, strEntry);
        QFETCH(QStringList, lstValues);
        QFETCH(bool, bChanged);
        // de_DE, so the dialog shows the value as 0,1234567 and must read it back as the same
        // double.
        const cDefaultLocale oLocale("de_DE");
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "2000", "ms"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than", "0.1234567"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog(false);
        // 5s goes into the list through the dialog but is put on no target.
        m_pScript->Accept({"Periodic", "5", "s", "", ""});
        pDialog->onAddClicked();
        const QStringList lstRows = Rows();
        QCOMPARE(lstRows, QStringList({"2s", "5s", "Aux", "Car.speed > 0.1234567"}));
        const auto lstObjects = m_pMapping->getTarget("Out")->getTriggerList();
        // Clones taken before the edit let isEqual tell whether an object was changed in place.
        std::vector<std::unique_ptr<MapTriggerBase>> lstCopies;
        for (const MapTriggerBase* pObject : lstObjects) {
            lstCopies.emplace_back(pObject->clone());
        }
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);

        Select(*pDialog, {strEntry});
        if (lstValues.isEmpty()) {
            // An empty value list accepts the modify dialog as it opened.
            m_pScript->lstRuns.push_back([](QDialog*) { return int(QDialog::Accepted); });
        } else {
            m_pScript->Accept({lstValues[0], lstValues[1], lstValues[2], lstValues[3], lstValues[4]});
        }
        pDialog->onEditTrigger();
        QVERIFY(m_pScript->lstAsked.isEmpty());
        QCOMPARE(oChanged.count(), bChanged ? 1 : 0);
        // The rows stay equal exactly when nothing changed.
        QCOMPARE(Rows() == lstRows, !bChanged);
        // Out keeps the same pointers even on a change; only their contents may differ.
        QCOMPARE(m_pMapping->getTarget("Out")->getTriggerList(), lstObjects);
        bool bObjectsKept = true;
        for (std::size_t nIndex = 0; nIndex < lstObjects.size(); ++nIndex) {
            bObjectsKept = bObjectsKept && lstObjects[nIndex]->isEqual(*lstCopies[nIndex]);
        }
        // Objects differ only after a real edit of an entry that has some; editing 5s, which has
        // none, leaves every object equal.
        QCOMPARE(bObjectsKept, !bChanged || strEntry == "5s");
    }

    // The document takes a data trigger whose element does not fit the
    // description; it is kept and shown as invalid, not refused.
    void addKeepsATriggerThatFailsOnlyItsTypeCheck()
    {
        auto pDialog = MakeDialog(false);
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);
        // The run fills the dialog for Aux.x, then adds z, an element Aux lacks, and chooses it.
        m_pScript->lstRuns.push_back([](QDialog* pModify) {
            Fill(pModify, {"Data", "Aux", "x", "==", "1"});
            auto* pElement = Child<QComboBox>(pModify, "comboElement");
            pElement->addItem("z");
            pElement->setCurrentIndex(pElement->count() - 1);
            return int(QDialog::Accepted);
        });
        pDialog->onAddClicked();
        QVERIFY(m_pScript->lstAsked.isEmpty());
        // The entry is listed with z, and no question was asked.
        QCOMPARE(Rows(), QStringList{"Aux.z == 1"});
        QCOMPARE(oChanged.count(), 1);
    }

    // Numbers of the document are shown as the user's locale writes them,
    // and accepting them unchanged changes nothing.
    void modifyDialogShowsNumbersInTheLocale()
    {
        const cDefaultLocale oLocale("de_DE");
        Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than", "0.1234567"));
        // 1500 us keeps its unit in the description, 1500us.
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "1500", "us"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Rows(), QStringList({"1500us", "Car.speed > 0.1234567"}));
        {
            cDialogModifyTrigger oDialog("Car.speed > 0.1234567", m_pModel.get(), nullptr);
            QCOMPARE(Child<QLineEdit>(&oDialog, "editValue")->text(), QString("0,1234567"));
            QStringList lstReasons;
            // Check passes on the value as shown, 0,1234567.
            QVERIFY(oDialog.Check(lstReasons));
            QVERIFY(oDialog.Apply());
            QCOMPARE(oDialog.GetDescription(), QString("Car.speed > 0.1234567"));
        }
        {
            cDialogModifyTrigger oDialog("1500us", m_pModel.get(), nullptr);
            QCOMPARE(Child<QLineEdit>(&oDialog, "editPeriod")->text(), QString("1500"));
            QVERIFY(oDialog.Apply());
            QCOMPARE(oDialog.GetDescription(), QString("1500us"));
        }
        // After Update the rows are as before and the object still holds 0.1234567, so the round
        // trip through the decimal comma lost nothing.
        m_pModel->Update();
        QCOMPARE(Rows(), QStringList({"1500us", "Car.speed > 0.1234567"}));
        const auto* pData = dynamic_cast<const MapDataTrigger*>(m_pMapping->getTarget("Out")->getTriggerList().at(0));
        QCOMPARE(pData->getValue(), 0.1234567);
    }

    void overviewOkOnlyHides()
    {
        auto pDialog = MakeDialog(false);
        // The overview's check-box column has width 0.
        QCOMPARE(Child<QTreeView>(pDialog.get(), "treeView")->header()->sectionSize(0), 0);
        pDialog->show();
        // Closing the overview only hides it: no question, no selection.
        pDialog->onCloseClicked();
        QVERIFY(!pDialog->isVisible());
        QVERIFY(m_pScript->lstAsked.isEmpty());
        QVERIFY(pDialog->GetSelectedTriggers().isEmpty());
    }

    void editButtonFollowsTheSelection()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog(false);
        auto* pEdit = Child<QPushButton>(pDialog.get(), "btnEdit");
        QVERIFY(!pEdit->isEnabled());
        Select(*pDialog, {"10ms"});
        // onClick is called by hand after Select; Edit is on for exactly one selected row.
        pDialog->onClick();
        QVERIFY(pEdit->isEnabled());
        Select(*pDialog, {"10ms", "Aux"});
        pDialog->onClick();
        QVERIFY(!pEdit->isEnabled());

        // Several rows selected: the current row ("Aux") is edited.
        m_pScript->Accept({"Signal", "Car", "", "", ""});
        pDialog->onEditTrigger();
        QCOMPARE(Rows(), QStringList({"10ms", "Car"}));
    }

    /// Edit and Remove act only on entries the user selected: a rebuild of
    /// the list after an edit, add or remove leaves them as the selection
    /// that is left allows.
    void editAndRemoveNeedASelectedEntry()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog(false);
        auto* pView = Child<QTreeView>(pDialog.get(), "treeView");
        auto* pEdit = Child<QPushButton>(pDialog.get(), "btnEdit");
        auto* pRemove = Child<QPushButton>(pDialog.get(), "btnRemove");
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);
        // Puts the number of selected rows and both buttons' states into one string, so each step
        // is checked in one comparison.
        const auto fnButtons = [&]() {
            return QString("%1 selected, edit %2, remove %3")
                .arg(pView->selectionModel()->selectedRows().size())
                .arg(pEdit->isEnabled() ? "on" : "off")
                .arg(pRemove->isEnabled() ? "on" : "off");
        };
        QCOMPARE(fnButtons(), QString("0 selected, edit off, remove off"));

        // Selected without a click (keyboard): the buttons follow.
        Select(*pDialog, {"10ms"});
        QCOMPARE(fnButtons(), QString("1 selected, edit on, remove on"));
        Select(*pDialog, {"10ms", "Aux"});
        QCOMPARE(fnButtons(), QString("2 selected, edit off, remove on"));

        Select(*pDialog, {"10ms"});
        m_pScript->Accept({"Periodic", "20", "ms", "", ""});
        QTest::mouseClick(pEdit, Qt::LeftButton);
        QCOMPARE(Rows(), QStringList({"20ms", "Aux"}));
        QCOMPARE(oChanged.count(), 1);
        // The edit rebuilds the list, which empties the selection and turns both buttons off.
        QCOMPARE(fnButtons(), QString("0 selected, edit off, remove off"));
        // The current row is still there, but nobody chose it again.
        QVERIFY(pView->currentIndex().isValid());
        // A click on the disabled Edit button runs nothing, so the queued reject is still there
        // and is dropped by hand to satisfy cleanup.
        m_pScript->Reject();
        QTest::mouseClick(pEdit, Qt::LeftButton);
        QCOMPARE(m_pScript->lstRuns.size(), size_t(1));
        m_pScript->lstRuns.clear();

        // Nothing selected: Remove changes nothing and reports no change.
        pDialog->onRemoveClicked();
        QCOMPARE(Rows(), QStringList({"20ms", "Aux"}));
        QCOMPARE(oChanged.count(), 1);

        Select(*pDialog, {"Aux"});
        m_pScript->Accept({"Periodic", "5", "s", "", ""});
        pDialog->onAddClicked();
        QCOMPARE(Rows(), QStringList({"20ms", "5s", "Aux"}));
        // Adding rebuilds the list; the buttons then agree with whatever selection is left.
        QCOMPARE(pEdit->isEnabled(), pView->selectionModel()->selectedRows().size() == 1);
        QCOMPARE(pRemove->isEnabled(), pView->selectionModel()->hasSelection());

        Select(*pDialog, {"20ms"});
        // The selected 20ms row is removed, and the selection is cleared.
        QTest::mouseClick(pRemove, Qt::LeftButton);
        QCOMPARE(Rows(), QStringList({"5s", "Aux"}));
        QCOMPARE(fnButtons(), QString("0 selected, edit off, remove off"));
    }

    void removeTakesTheTriggersOffEveryTarget()
    {
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Pos", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog(false);
        // Aux is on both targets; removing its entry takes the signal object off both and leaves
        // Pos its 10 ms trigger.
        Select(*pDialog, {"Aux"});
        pDialog->onRemoveClicked();
        QCOMPARE(Rows(), QStringList({"10ms"}));
        QVERIFY(m_pMapping->getTarget("Out")->getTriggerList().empty());
        QCOMPARE(m_pMapping->getTarget("Pos")->getTriggerList().size(), size_t(1));
    }

    void selectionKeepsChecksAcrossAddAndEdit()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "Car"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog(true);
        // The selection dialog has a 20-pixel check-box column, and boxes are ticked for Out's
        // triggers when it opens.
        QCOMPARE(Child<QTreeView>(pDialog.get(), "treeView")->header()->sectionSize(0), 20);
        QCOMPARE(Checked(*pDialog), QStringList({"10ms", "Aux"}));

        // Ticks follow entries, not row numbers: after 5s is inserted at row 1, Car's tick moves
        // with Car from row 2 to row 3.
        Box(*pDialog, Rows().indexOf("Aux"))->setChecked(false);
        Box(*pDialog, Rows().indexOf("Car"))->setChecked(true);
        m_pScript->Accept({"Periodic", "5", "s", "", ""});
        pDialog->onAddClicked();
        QCOMPARE(Rows(), QStringList({"10ms", "5s", "Aux", "Car"}));
        QCOMPARE(Checked(*pDialog), QStringList({"10ms", "Car"}));

        // Edited without change, and edited to a new description.
        Select(*pDialog, {"Car"});
        m_pScript->Accept({"Signal", "Car", "", "", ""});
        pDialog->onEditTrigger();
        Select(*pDialog, {"10ms"});
        m_pScript->Accept({"Periodic", "1000", "ms", "", ""});
        pDialog->onEditTrigger();
        QCOMPARE(Rows(), QStringList({"1s", "5s", "Aux", "Car"}));
        // Editing 10ms to 1000 ms turns its row into 1s and carries its tick along.
        QCOMPARE(Checked(*pDialog), QStringList({"1s", "Car"}));

        // OK, then Cancel in the question: rejected, nothing recorded.
        m_pScript->lstAnswers = {QMessageBox::Cancel, QMessageBox::Ok};
        pDialog->onCloseClicked();
        QCOMPARE(pDialog->result(), int(QDialog::Rejected));
        QVERIFY(pDialog->GetSelectedTriggers().isEmpty());
        QCOMPARE(m_pScript->lstAsked.first(),
                 QString("Save trigger selection|Do you want to save the trigger selection?"));
        // The question offers Cancel and Ok.
        QCOMPARE(m_pScript->lstButtons.first(), QMessageBox::Cancel | QMessageBox::Ok);

        // OK, then OK: accepted with the checked descriptions in row order.
        pDialog->onCloseClicked();
        QCOMPARE(pDialog->result(), int(QDialog::Accepted));
        // The checked descriptions, in row order.
        QCOMPARE(pDialog->GetSelectedTriggers(), QStringList({"1s", "Car"}));
    }

    // A session under the sanitizers: add, edit to "1000ms", a cell edit,
    // removing the source "10ms" that a periodic "10ms" trigger shares, and
    // a reload. No object may be deleted twice, used after deletion or lost.
    void scriptedSession()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        // The signal on the source 10ms shares its description with the 10 ms periodic trigger, so
        // one row lists both objects.
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "10ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Rows(), QStringList({"10ms"}));
        auto pOverview = MakeDialog(false);

        m_pScript->Accept({"Data", "10ms", "x", ">", "1"});
        pOverview->onAddClicked();
        m_pScript->Accept({"Signal", "Aux", "", "", ""});
        pOverview->onAddClicked();
        QCOMPARE(Rows(), QStringList({"10ms", "10ms.x > 1", "Aux"}));

        // The cell of target Pos: the data and signal triggers.
        {
            auto pSelection = MakeDialog(true, "Pos");
            QVERIFY(Checked(*pSelection).isEmpty());
            // Rows 1 and 2 are 10ms.x > 1 and Aux, so Pos gets those two.
            Box(*pSelection, 1)->setChecked(true);
            Box(*pSelection, 2)->setChecked(true);
            m_pScript->lstAnswers = {QMessageBox::Ok};
            pSelection->onCloseClicked();
            // The slot applies the confirmed selection itself and then refreshes the model.
            QVERIFY(m_pModel->SetTargetTriggers("Pos", pSelection->GetSelectedTriggers()));
            m_pModel->Update();
        }
        QCOMPARE(m_pMapping->getTarget("Pos")->getTriggerList().size(), size_t(2));
        // The 10ms entry still lists only Out's periodic and signal objects.
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetMapTriggers().size(), 2);

        // "10ms" edited to 1000 ms: the periodic object follows, and the
        // signal object on the source "10ms" stays as it is.
        Select(*pOverview, {"10ms"});
        m_pScript->Accept({"Periodic", "1000", "ms", "", ""});
        pOverview->onEditTrigger();
        QCOMPARE(static_cast<const MapPeriodicTrigger*>(
                     m_pMapping->getTarget("Out")->getTriggerList().front())
                     ->getPeriod(),
                 1000.0);
        QCOMPARE(Rows(), QStringList({"10ms", "10ms.x > 1", "1s", "Aux"}));

        // Removing the source 10ms takes the signal off Out and the data trigger off Pos; Update
        // drops their rows.
        m_pMapping->removeSource("10ms");
        m_pModel->Update();
        QCOMPARE(Rows(), QStringList({"1s", "Aux"}));
        QCOMPARE(m_pMapping->getTarget("Out")->getTriggerList().size(), size_t(1));
        QCOMPARE(m_pMapping->getTarget("Pos")->getTriggerList().size(), size_t(1));

        // Reload: the model is cleared before the document replaces its
        // targets (and deletes their triggers).
        tessil::xml::DOM oDom;
        QVERIFY(m_pMapping->writeToDOM(oDom));
        // Clearing first drops the model's pointers before load_replace deletes the objects they
        // name.
        m_pModel->Clear();
        QVERIFY(m_pMapping->loadFromDOM(oDom, MapConfiguration::load_replace));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Rows(), QStringList({"1s", "Aux"}));
        // Giving Out only Aux leaves the 1s entry listing nothing, while Aux lists the objects on
        // Out and Pos.
        QVERIFY(m_pModel->SetTargetTriggers("Out", {"Aux"}));
        m_pModel->Update();
        // The entry stays, listing nothing, until the next reload.
        QCOMPARE(Rows(), QStringList({"1s", "Aux"}));
        QVERIFY(m_pModel->GetTrigger("1s")->GetMapTriggers().isEmpty());
        QCOMPARE(m_pModel->GetTrigger("Aux")->GetMapTriggers().size(), 2);
    }
};

// Generates main, which creates the Qt application object and runs every private slot, with init
// and cleanup around each.
QTEST_MAIN(TriggerDialogTest)
#include "trigger_dialog_test.moc"
