// The signal tree delegate over the application's trees: name and type
// editors, and the trigger cell, whose selection dialog runs through a
// scripted prompt.

#include "trigger_script.h"
#include "../wheel_check.h"

#include "application.h"
#include "prompt.h"
#include "signal_tree_delegate.h"
#include "signal_tree_model.h"
#include "trigger_dialog.h"
#include "trigger_model.h"

#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_trigger.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>
#include <QWidget>
#include <QtTest>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

using ddl::mapping::MapTriggerBase;
using namespace trigger_script;

// Qt Test case for the delegate of the application's signal trees. Each slot gets a fresh
// application from init: sources Car and Aux, targets Out and Pos, and Out holding a 10 ms
// periodic trigger followed by a signal trigger on Aux. Every dialog or question the delegate
// raises goes to a scripted prompt, so it must be queued before the cell is opened, and cleanup
// fails a slot that leaves a queued run or answer unused.
class SignalDelegateTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<cApplication> m_pApplication;
    std::unique_ptr<cSignalDelegate> m_pDelegate;
    // Handed to the delegate as a raw pointer in init; the next init replaces it.
    std::unique_ptr<ScriptedPrompt> m_pPrompt;
    // Parent for every editor the delegate creates and for any extra widget a slot needs.
    std::unique_ptr<QWidget> m_pParent;

    ddl::mapping::MapConfiguration& Mapping() { return m_pApplication->GetMappingConfiguration(); }
    // The reference follows later changes to the list, so slots that compare before and after take
    // a copy first.
    const ddl::mapping::MapTarget::TriggerList& TriggersOf(const char* strTarget)
    {
        return Mapping().getTarget(strTarget)->getTriggerList();
    }
    // Turns each trigger object of the target, in list order, into its description; Out right
    // after init gives {"10ms", "Aux"}.
    QStringList DescriptionsOf(const char* strTarget)
    {
        QStringList lstDescriptions;
        for (const MapTriggerBase* pTrigger : TriggersOf(strTarget)) {
            lstDescriptions << cTrigger::DescriptionOf(*pTrigger);
        }
        return lstDescriptions;
    }
    // Finds the target's row by its name in column 0 and returns the cell in the given column: 0
    // name, 1 type, 2 triggers. If no row matches, it returns an invalid index, which yields no
    // editor.
    QModelIndex Cell(const QString& strTarget, int nColumn)
    {
        cTargetModel* pModel = m_pApplication->GetTargetModel();
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            if (pModel->index(nRow, 0).data().toString() == strTarget) {
                return pModel->index(nRow, nColumn);
            }
        }
        return {};
    }
    // Opening a trigger cell returns no editor: the selection dialog runs and its result is
    // applied before createEditor returns, so slots assert nullptr and then inspect the mapping.
    QWidget* Edit(const QModelIndex& oIndex)
    {
        return m_pDelegate->createEditor(m_pParent.get(), QStyleOptionViewItem(), oIndex);
    }

private slots:
    // The two triggers are appended straight to the mapping, past the application, so the trigger
    // model is reloaded from the mapping and onMappingChanged is called to bring the trees up to
    // date.
    void init()
    {
        m_pApplication = std::make_unique<cApplication>();
        QVERIFY(m_pApplication->AddDDL(TEST_DATA_DIR "/mapping/rich.description"));
        m_pApplication->ApplyDDL();
        m_pApplication->AddSource("Car", "tCar");
        m_pApplication->AddSource("Aux", "tVec");
        m_pApplication->AddTarget("Out", "tVec");
        m_pApplication->AddTarget("Pos", "tVec");
        auto* pPeriodic = new ddl::mapping::MapPeriodicTrigger(&Mapping());
        pPeriodic->setPeriod("10", "ms");
        Mapping().getTarget("Out")->appendTrigger(pPeriodic);
        auto* pSignal = new ddl::mapping::MapSignalTrigger(&Mapping());
        pSignal->setVariableNoCheck("Aux");
        Mapping().getTarget("Out")->appendTrigger(pSignal);
        m_pApplication->GetTriggerModel()->LoadFromMapping(Mapping());
        m_pApplication->onMappingChanged(false);

        m_pParent = std::make_unique<QWidget>();
        m_pDelegate = std::make_unique<cSignalDelegate>(m_pApplication.get(), nullptr);
        m_pPrompt = std::make_unique<ScriptedPrompt>();
        // From here on, every dialog and question the delegate raises goes to the scripted prompt
        // instead of a real window.
        m_pDelegate->SetPrompt(m_pPrompt.get());
    }
    void cleanup()
    {
        // A run or answer still queued means the slot expected a dialog or question that never
        // came.
        QVERIFY(m_pPrompt->lstRuns.empty());
        QVERIFY(m_pPrompt->lstAnswers.empty());
        // The delegate and the editors' parent go before the application the delegate points to.
        m_pDelegate.reset();
        m_pParent.reset();
        m_pApplication.reset();
    }

    void nameAndTypeEditors()
    {
        std::unique_ptr<QWidget> pName(Edit(Cell("Out", 0)));
        auto* pLine = qobject_cast<QLineEdit*>(pName.get());
        QVERIFY(pLine);
        m_pDelegate->setEditorData(pLine, Cell("Out", 0));
        QCOMPARE(pLine->text(), QString("Out"));

        std::unique_ptr<QWidget> pType(Edit(Cell("Out", 1)));
        auto* pCombo = qobject_cast<QComboBox*>(pType.get());
        QVERIFY(pCombo);
        // The combo box offers one entry for each struct type name of the description.
        QCOMPARE(pCombo->count(), m_pApplication->GetStructTypeNames().size());
        m_pDelegate->setEditorData(pCombo, Cell("Out", 1));
        QCOMPARE(pCombo->currentText(), QString("tVec"));

        // A type that is not among the names leaves no entry chosen.
        QStandardItemModel oOther;
        oOther.appendRow({new QStandardItem("x"), new QStandardItem("tNowhere")});
        m_pDelegate->setEditorData(pCombo, oOther.index(0, 1));
        QCOMPARE(pCombo->currentIndex(), -1);
        // With no entry chosen, setModelData writes an empty type into the cell instead of keeping
        // tNowhere.
        m_pDelegate->setModelData(pCombo, &oOther, oOther.index(0, 1));
        QCOMPARE(oOther.index(0, 1).data().toString(), QString());

        // An invalid index yields no editor at all.
        QVERIFY(Edit(QModelIndex()) == nullptr);
    }

    // A name longer than a line edit takes by default comes back whole:
    // confirming the cell unchanged renames nothing.
    void longNameComesBackWhole()
    {
        // 40004 characters is more than QLineEdit's default maxLength of 32767, so an editor that
        // kept that limit would cut the name, and the commit would count as a rename.
        const QString strLong = QString(40000, QChar('n')) + "_end";
        m_pApplication->AddSource(strLong, "tVec");
        m_pApplication->onMappingChanged(false);
        QModelIndex oCell;
        cSourceModel* pModel = m_pApplication->GetSourceModel();
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            if (pModel->index(nRow, 0).data().toString() == strLong) {
                oCell = pModel->index(nRow, 0);
            }
        }
        QVERIFY(oCell.isValid());
        std::unique_ptr<QWidget> pName(Edit(oCell));
        auto* pLine = qobject_cast<QLineEdit*>(pName.get());
        QVERIFY(pLine);
        m_pDelegate->setEditorData(pLine, oCell);
        QCOMPARE(pLine->text(), strLong);
        m_pDelegate->setModelData(pLine, pModel, oCell);
        // The source list keeps its order and content, and IsModified stays false: committing the
        // identical name is no edit.
        QCOMPARE(m_pApplication->GetSourceNames(), (QStringList{"Car", "Aux", strLong}));
        QVERIFY(!m_pApplication->IsModified());
    }

    // Scrolling the tree past an open type cell does not retype the signal.
    void typeEditorNeedsTheFocusForTheWheel()
    {
        // A second focusable widget under the same parent, which the wheel check gets alongside
        // the combo.
        auto* pOther = new QLineEdit(m_pParent.get());
        std::unique_ptr<QWidget> pType(Edit(Cell("Out", 1)));
        auto* pCombo = qobject_cast<QComboBox*>(pType.get());
        QVERIFY(pCombo);
        m_pDelegate->setEditorData(pCombo, Cell("Out", 1));
        // The parent is shown and exposed first, because focus and wheel delivery need a visible
        // window.
        m_pParent->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pParent.get()));
        wheel_check::CheckCombo(pCombo, pOther, "type cell");
    }

    // Checking only 10ms and confirming leaves Out with one trigger, and none of its earlier
    // objects is still in its list: the selection is applied with new objects. The last
    // modifiedChanged carries true, and the cell shows Periodic(10ms).
    void confirmedSelectionReplacesEveryTrigger()
    {
        const auto lstBefore = TriggersOf("Out");
        QSignalSpy oModified(m_pApplication.get(), &cApplication::modifiedChanged);
        // Queued before the cell is opened, because the dialog and the save question run inside
        // Edit.
        m_pPrompt->Check({"10ms"}, QMessageBox::Ok);
        QVERIFY(Edit(Cell("Out", 2)) == nullptr);
        QCOMPARE(DescriptionsOf("Out"), QStringList({"10ms"}));
        for (const MapTriggerBase* pOld : lstBefore) {
            QVERIFY(std::find(TriggersOf("Out").begin(), TriggersOf("Out").end(), pOld)
                    == TriggersOf("Out").end());
        }
        QVERIFY(!oModified.isEmpty());
        QCOMPARE(oModified.last().first().toBool(), true);
        QCOMPARE(Cell("Out", 2).data().toString(), QString("Periodic(10ms)"));
    }

    // The dialog confirmed with the boxes the target's triggers checked, as
    // it opened: the target keeps its very objects in their order (the
    // dialog lists rows in another order than Pos holds them), and the
    // mapping is not marked modified.
    void sameSelectionChangesNothing()
    {
        auto* pSignal = new ddl::mapping::MapSignalTrigger(&Mapping());
        pSignal->setVariableNoCheck("Aux");
        Mapping().getTarget("Pos")->appendTrigger(pSignal);
        auto* pPeriodic = new ddl::mapping::MapPeriodicTrigger(&Mapping());
        pPeriodic->setPeriod("10", "ms");
        Mapping().getTarget("Pos")->appendTrigger(pPeriodic);
        m_pApplication->GetTriggerModel()->LoadFromMapping(Mapping());
        m_pApplication->onMappingChanged(false);
        // Out holds 10ms then Aux, which is the dialog's row order, and Pos holds Aux then 10ms,
        // the reverse; each must come back with the very pointers it had.
        for (const char* strTarget : {"Out", "Pos"}) {
            const auto lstBefore = TriggersOf(strTarget);
            const QString strCell = Cell(strTarget, 2).data().toString();
            QSignalSpy oModified(m_pApplication.get(), &cApplication::modifiedChanged);
            QSignalSpy oChanged(m_pApplication.get(), &cApplication::mappingChanged);
            // The run presses the dialog's close button with the boxes as they were checked when
            // it opened, and hands back the result that leaves.
            m_pPrompt->lstRuns.push_back([](QDialog* pDialog) {
                qobject_cast<cDialogTrigger*>(pDialog)->onCloseClicked();
                return pDialog->result();
            });
            // Answers the save question that closing the selection dialog asks.
            m_pPrompt->lstAnswers.push_back(QMessageBox::Ok);
            QVERIFY(Edit(Cell(strTarget, 2)) == nullptr);
            QCOMPARE(TriggersOf(strTarget), lstBefore);
            QCOMPARE(Cell(strTarget, 2).data().toString(), strCell);
            QVERIFY(oModified.isEmpty());
            QVERIFY(oChanged.isEmpty());
            QVERIFY(!m_pApplication->IsModified());
        }
        QCOMPARE(DescriptionsOf("Pos"), QStringList({"Aux", "10ms"}));
    }

    // Three ways a confirmed selection is refused; strReason is the text of the second question
    // the prompt records, after the save question.
    void refusedTriggerLeavesTheTargetAsItWas_data()
    {
        QTest::addColumn<QString>("strTarget");
        QTest::addColumn<QStringList>("lstChecked");
        QTest::addColumn<QString>("strReason");
        QTest::newRow("target whose type the description lacks")
            << "Odd" << QStringList{"10ms", "Aux"} << "Target Signal Odd is not valid, cannot add any assignment";
        QTest::newRow("data trigger on a whole array")
            << "Out" << QStringList{"10ms", "Aux", "Car.wheels == 1"}
            << "Data <trigger> variable 'wheels' in <source> 'Car' should be comparable to a float value";
        QTest::newRow("signal trigger on a removed source")
            << "Out" << QStringList{"10ms", "Aux", "Extra"} << "Trigger references unknown <source> 'Extra'";
    }

    // A checked trigger the target refuses: the user is told why at once,
    // and the target keeps every trigger it had (the same objects, in their
    // order), also those checked before the refused one; the mapping is not
    // marked modified.
    void refusedTriggerLeavesTheTargetAsItWas()
    {
        QFETCH(QString, strTarget);
        QFETCH(QStringList, lstChecked);
        QFETCH(QString, strReason);
        // Odd comes from a file the load reports as failed but the application still counts as
        // loaded, so a target whose type the description lacks holds triggers.
        if (strTarget == "Odd") {
            const tessil::result::Result oLoaded =
                m_pApplication->LoadMapping(TEST_DATA_DIR "/mapping/invalid_target.map");
            QVERIFY(!oLoaded);
            QVERIFY(cApplication::CountsAsLoaded(oLoaded));
        } else {
            // Entries the overview keeps although no target holds them.
            QVERIFY(m_pApplication->AddSource("Extra", "tVec"));
            cDialogTrigger oOverview(m_pApplication.get(), m_pParent.get(), nullptr);
            oOverview.SetPrompt(m_pPrompt.get());
            // A data trigger comparing the array Car.wheels and a signal trigger on Extra are
            // added through the overview; Extra is then removed, so its entry remains with no
            // source behind it.
            m_pPrompt->Accept({"Data", "Car", "wheels", "==", "1"});
            oOverview.onAddClicked();
            m_pPrompt->Accept({"Signal", "Extra", "", "", ""});
            oOverview.onAddClicked();
            QVERIFY(m_pApplication->RemoveSource("Extra"));
            // No question was asked while adding, so both entries were taken.
            QVERIFY(m_pPrompt->lstAsked.isEmpty());
            m_pApplication->onMappingChanged(false);
        }
        // Kept as a QByteArray so the pointer from constData stays valid for every lookup below.
        const QByteArray aTarget = strTarget.toUtf8();
        const auto lstBefore = TriggersOf(aTarget.constData());
        const QStringList lstDescriptions = DescriptionsOf(aTarget.constData());
        const QString strCell = Cell(strTarget, 2).data().toString();
        QVERIFY(!lstBefore.empty());
        QSignalSpy oModified(m_pApplication.get(), &cApplication::modifiedChanged);

        m_pPrompt->Check(lstChecked, QMessageBox::Ok);
        QVERIFY(Edit(Cell(strTarget, 2)) == nullptr);
        // The save question comes first, then the refusal under the same title; the target keeps
        // its exact pointers and order, and the cell and modified mark are unchanged.
        QCOMPARE(m_pPrompt->lstAsked,
                 QStringList({"Save trigger selection|Do you want to save the trigger selection?",
                              "Save trigger selection|" + strReason}));
        QCOMPARE(TriggersOf(aTarget.constData()), lstBefore);
        QCOMPARE(DescriptionsOf(aTarget.constData()), lstDescriptions);
        QCOMPARE(Cell(strTarget, 2).data().toString(), strCell);
        QVERIFY(oModified.isEmpty());
        QVERIFY(!m_pApplication->IsModified());
        // No entry goes on listing an object that was made for the target
        // and deleted again.
        std::vector<const MapTriggerBase*> lstHeld;
        for (const auto& oTarget : Mapping().getTargetList()) {
            lstHeld.insert(lstHeld.end(), oTarget.getTriggerList().begin(), oTarget.getTriggerList().end());
        }
        // Every object an entry lists must still be held by some target; an entry left pointing at
        // an object made for the refused selection and deleted again would fail here.
        for (const QString& strDescription : lstChecked) {
            const cTrigger* pEntry = m_pApplication->GetTriggerModel()->GetTrigger(strDescription);
            QVERIFY(pEntry != nullptr);
            for (const MapTriggerBase* pObject : pEntry->GetMapTriggers()) {
                QVERIFY(std::find(lstHeld.begin(), lstHeld.end(), pObject) != lstHeld.end());
            }
        }
    }

    void selectionWithNothingCheckedClearsTheTarget()
    {
        // Confirming with no box checked empties Out and blanks its trigger cell.
        m_pPrompt->Check({}, QMessageBox::Ok);
        Edit(Cell("Out", 2));
        QVERIFY(TriggersOf("Out").empty());
        QCOMPARE(Cell("Out", 2).data().toString(), QString());
    }

    void targetWithoutTriggersGetsTheChosenOnesInRowOrder()
    {
        // The boxes are listed as Aux then 10ms, yet Pos receives them in the dialog's row order,
        // 10ms then Aux; Out is untouched.
        m_pPrompt->Check({"Aux", "10ms"}, QMessageBox::Ok);
        Edit(Cell("Pos", 2));
        QCOMPARE(DescriptionsOf("Pos"), QStringList({"10ms", "Aux"}));
        QCOMPARE(DescriptionsOf("Out"), QStringList({"10ms", "Aux"}));
    }

    void cancelChangesNothing()
    {
        const auto lstBefore = TriggersOf("Out");
        const QString strCell = Cell("Out", 2).data().toString();
        QSignalSpy oModified(m_pApplication.get(), &cApplication::modifiedChanged);
        // Cancel on the save question drops the selection: same pointers, same cell text, no
        // modifiedChanged.
        m_pPrompt->Check({}, QMessageBox::Cancel);
        Edit(Cell("Out", 2));
        QCOMPARE(TriggersOf("Out"), lstBefore);
        QCOMPARE(Cell("Out", 2).data().toString(), strCell);
        QVERIFY(oModified.isEmpty());
    }

    // Removing a trigger inside the dialog rebuilds the target tree, which
    // deletes the cell's item before the selection is applied.
    void rebuildInsideTheDialogIsSurvived()
    {
        m_pPrompt->Check({"Aux"}, QMessageBox::Ok);
        // The queued run is wrapped: it first selects row 0, the 10ms entry, and removes it inside
        // the dialog, then ticks Aux and confirms as queued.
        const auto fnChoose = m_pPrompt->lstRuns.back();
        m_pPrompt->lstRuns.back() = [fnChoose](QDialog* pDialog) {
            auto* pView = Child<QTreeView>(pDialog, "treeView");
            pView->selectionModel()->select(pView->model()->index(0, 0),
                                            QItemSelectionModel::Select
                                                | QItemSelectionModel::Rows);
            qobject_cast<cDialogTrigger*>(pDialog)->onRemoveClicked();
            return fnChoose(pDialog);
        };
        Edit(Cell("Out", 2));
        // The selection still reaches Out, although the target tree was rebuilt under the open
        // dialog, and the removed 10ms entry is gone from the model.
        QCOMPARE(DescriptionsOf("Out"), QStringList({"Aux"}));
        QVERIFY(m_pApplication->GetTriggerModel()->GetTrigger("10ms") == nullptr);
    }

    // Descriptions from column 2 of the trigger model, in row order.
    QStringList Rows()
    {
        QStringList lstRows;
        cTriggerModel* pModel = m_pApplication->GetTriggerModel();
        for (int nRow = 0; nRow < pModel->rowCount(); ++nRow) {
            lstRows << pModel->index(nRow, 2).data().toString();
        }
        return lstRows;
    }

    // A session through the application object under the sanitizers: add,
    // edit to "1000ms", a cell edit, removing the source "10ms" whose name a
    // periodic "10ms" trigger shares, a reload and a failed load. No trigger
    // object may be deleted twice, used after deletion or lost.
    void scriptedSession()
    {
        QTemporaryDir oDir;
        QVERIFY(oDir.isValid());
        // The signal trigger on the source 10ms has the same description as the 10 ms periodic
        // trigger on Out, so one row, 10ms, lists both objects.
        m_pApplication->AddSource("10ms", "tVec");
        auto* pSignal = new ddl::mapping::MapSignalTrigger(&Mapping());
        pSignal->setVariableNoCheck("10ms");
        Mapping().getTarget("Pos")->appendTrigger(pSignal);
        m_pApplication->GetTriggerModel()->LoadFromMapping(Mapping());
        m_pApplication->onMappingChanged(false);
        QCOMPARE(Rows(), QStringList({"10ms", "Aux"}));

        cDialogTrigger oOverview(m_pApplication.get(), m_pParent.get(), nullptr);
        oOverview.SetPrompt(m_pPrompt.get());
        m_pPrompt->Accept({"Data", "10ms", "x", ">", "1"});
        oOverview.onAddClicked();
        QCOMPARE(Rows(), QStringList({"10ms", "10ms.x > 1", "Aux"}));

        // Editing the shared 10ms row to 1000 ms moves only the periodic object to a new 1s row;
        // the signal on the source 10ms keeps the 10ms row, as the descriptions of Out and Pos
        // show.
        auto* pView = Child<QTreeView>(&oOverview, "treeView");
        pView->selectionModel()->select(pView->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
        m_pPrompt->Accept({"Periodic", "1000", "ms", "", ""});
        oOverview.onEditTrigger();
        QCOMPARE(Rows(), QStringList({"10ms", "10ms.x > 1", "1s", "Aux"}));
        QCOMPARE(DescriptionsOf("Out"), QStringList({"1s", "Aux"}));
        QCOMPARE(DescriptionsOf("Pos"), QStringList({"10ms"}));

        m_pPrompt->Check({"10ms", "10ms.x > 1"}, QMessageBox::Ok);
        Edit(Cell("Pos", 2));
        QCOMPARE(DescriptionsOf("Pos"), QStringList({"10ms", "10ms.x > 1"}));
        // After the edit, the 10ms entry holds only the signal object, so its type is signal.
        QCOMPARE(m_pApplication->GetTriggerModel()->GetTrigger("10ms")->GetType(),
                 cTrigger::TypeSignal);

        // Removing the source takes off every trigger that refers to it: the 10ms row and the data
        // row on 10ms.x disappear, and Pos is left empty.
        QVERIFY(m_pApplication->RemoveSource("10ms"));
        QCOMPARE(Rows(), QStringList({"1s", "Aux"}));
        QVERIFY(TriggersOf("Pos").empty());
        QCOMPARE(DescriptionsOf("Out"), QStringList({"1s", "Aux"}));

        const QString strPath = oDir.filePath("session.map");
        // A save and reload gives back the same rows and the same descriptions on Out.
        QVERIFY(m_pApplication->SaveMapping(strPath));
        QVERIFY(m_pApplication->LoadMapping(strPath));
        QCOMPARE(Rows(), QStringList({"1s", "Aux"}));
        QCOMPARE(DescriptionsOf("Out"), QStringList({"1s", "Aux"}));

        // A failed load leaves the document as it was, and the trigger
        // model lists its triggers again: removing a source right away
        // deletes the triggers it takes off (the leak check would tell).
        QVERIFY(!m_pApplication->LoadMapping(oDir.filePath("missing.map")));
        QCOMPARE(Rows(), QStringList({"1s", "Aux"}));
        // Removing Aux takes its signal trigger off Out and drops its row, which the trigger model
        // can do only because it lists Out's objects again after the failed load.
        QVERIFY(m_pApplication->RemoveSource("Aux"));
        QCOMPARE(Rows(), QStringList({"1s"}));
        QCOMPARE(DescriptionsOf("Out"), QStringList({"1s"}));
        m_pPrompt->Check({}, QMessageBox::Ok);
        Edit(Cell("Out", 2));
        QVERIFY(TriggersOf("Out").empty());
    }

    // Column 2 of a model that is not the target tree yields no editor, and no dialog is raised.
    void sourceTreeCellsOfColumnTwoGiveNoEditor()
    {
        QStandardItemModel oOther(1, 3);
        QVERIFY(Edit(oOther.index(0, 2)) == nullptr);
    }
};

// Generates main, which creates the Qt application object and runs every private slot, with init
// and cleanup around each.
QTEST_MAIN(SignalDelegateTest)
#include "signal_delegate_test.moc"
