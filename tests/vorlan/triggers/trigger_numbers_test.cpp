// Numbers typed into the Modify Trigger dialog as a user types them: every
// keystroke stays in the field, the text is read in the field's locale when
// OK is clicked, and a refused entry keeps the dialog open with everything
// that was typed.

#include "trigger_fixture.h"
#include "trigger_script.h"
#include "../default_locale.h"
#include "../user_typing.h"

#include "trigger_dialog.h"
#include "trigger_model.h"
#include "trigger_modify_dialog.h"

#include <ddl/mapping/map_configuration.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapDataTrigger;
using ddl::mapping::MapPeriodicTrigger;
using namespace trigger_fixture;
using namespace trigger_script;
using namespace user_typing;

namespace {

/// What the user saw of the modify dialog, read inside its run.
struct Seen {
    bool bActive = false;
    QString strTyped;        // the field right after typing
    QString strAfterOk;      // the field after OK was clicked
    bool bOpenAfterOk = false;
    QStringList lstFields;   // every field after OK: type, period, unit, signal, element, comparator, value
};

QStringList Fields(QDialog* pDialog)
{
    return {Child<QComboBox>(pDialog, "comboType")->currentText(),
            Child<QLineEdit>(pDialog, "editPeriod")->text(),
            Child<QComboBox>(pDialog, "comboUnit")->currentText(),
            Child<QComboBox>(pDialog, "comboDataSignal")->currentText(),
            Child<QComboBox>(pDialog, "comboElement")->currentText(),
            Child<QComboBox>(pDialog, "comboCompare")->currentText(),
            Child<QLineEdit>(pDialog, "editValue")->text()};
}

} // namespace

class TriggerNumbersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MapConfiguration> m_pMapping;
    std::unique_ptr<cTriggerModel> m_pModel;
    std::unique_ptr<ScriptedPrompt> m_pScript;

    std::unique_ptr<cDialogTrigger> MakeDialog()
    {
        auto pDialog = std::make_unique<cDialogTrigger>(m_pModel.get(), nullptr, false);
        pDialog->SetPrompt(m_pScript.get());
        connect(pDialog.get(), &cDialogTrigger::triggerChanged, m_pModel.get(), &cTriggerModel::Update);
        return pDialog;
    }
    QStringList Rows() const
    {
        QStringList lstRows;
        for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
            lstRows << m_pModel->item(nRow, 2)->text();
        }
        return lstRows;
    }
    /// The modify dialog's run: the choices made, the text typed into the
    /// field, OK clicked; when OK left the dialog open, lstFix (if any) is
    /// typed into the field and OK clicked again, else Cancel.
    void Run(Seen& oSeen,
             const QString& strField,
             const QString& strText,
             const std::function<void(QDialog*)>& fnChoose,
             const QString& strFix = QString())
    {
        m_pScript->lstRuns.push_back([&oSeen, strField, strText, fnChoose, strFix](QDialog* pDialog) {
            oSeen.bActive = ShowActive(pDialog);
            fnChoose(pDialog);
            auto* pEdit = Child<QLineEdit>(pDialog, strField.toUtf8().constData());
            TypeInto(pEdit, strText);
            oSeen.strTyped = pEdit->text();
            Click(pDialog, QDialogButtonBox::Ok);
            oSeen.strAfterOk = pEdit->text();
            oSeen.bOpenAfterOk = IsOpen(pDialog);
            oSeen.lstFields = Fields(pDialog);
            if (IsOpen(pDialog)) {
                if (strFix.isEmpty()) {
                    Click(pDialog, QDialogButtonBox::Cancel);
                } else {
                    TypeInto(pEdit, strFix);
                    Click(pDialog, QDialogButtonBox::Ok);
                }
            }
            return pDialog->result();
        });
    }

private slots:
    void init()
    {
        m_pMapping = std::make_unique<MapConfiguration>(Description());
        trigger_fixture::Fill(*m_pMapping);
        m_pModel = std::make_unique<cTriggerModel>(m_pMapping.get(), &ElementPaths, nullptr);
        m_pScript = std::make_unique<ScriptedPrompt>();
    }
    void cleanup()
    {
        QVERIFY(m_pScript->lstRuns.empty());
        m_pModel.reset();
        m_pMapping.reset();
    }

    void typedNumberIsReadInTheFieldsLocale_data()
    {
        QTest::addColumn<QString>("strLocale");
        QTest::addColumn<QString>("strKind");         // "Periodic" (a whole number) or "Data" (a decimal one)
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strDescription");  // empty: refused
        QTest::addColumn<double>("dNumber");          // the period in ms, or the value
        const struct {
            const char* strLocale;
            const char* strText;
            const char* strDescription;
            double dNumber;
        } aPeriods[] = {
            {"en_US", "25", "25ms", 25},       {"en_US", "1,000", "1s", 1000},  {"en_US", "2,5", "", 0},
            {"en_US", "12,3456", "", 0},       {"en_US", "1.5", "", 0},         {"en_US", "1,0000", "", 0},
            {"en_US", "abc", "", 0},           {"de_DE", "1.000", "1s", 1000},  {"de_DE", "2.5", "", 0},
            {"de_DE", "1,5", "", 0},           {"de_DE", "1,000", "", 0},       {"fr_FR", "1 000", "1s", 1000},
            {"fr_FR", "2,5", "", 0},           {"fr_FR", "1.000", "", 0},       {"C", "1,000", "1s", 1000},
            {"C", "2,5", "", 0},               {"C", "1.5", "", 0},             {"C", " 7 ", "7ms", 7},
            // A group separator only where the locale writes one: never
            // after a first group that starts with 0.
            {"en_US", "0,100", "", 0},         {"en_US", "0,125", "", 0},       {"en_US", "00,125", "", 0},
            {"en_US", "-0,125", "", 0},        {"en_US", "0,000", "", 0},       {"de_DE", "0.100", "", 0},
            {"de_DE", "0.125", "", 0},         {"fr_FR", "0 100", "", 0},       {"C", "0,100", "", 0},
            {"en_US", "10,000", "10s", 10000}, {"de_DE", "10.000", "10s", 10000},
        };
        for (const auto& oCase : aPeriods) {
            QTest::addRow("%s period '%s'", oCase.strLocale, oCase.strText)
                << oCase.strLocale << "Periodic" << oCase.strText << oCase.strDescription << oCase.dNumber;
        }
        const struct {
            const char* strLocale;
            const char* strText;
            const char* strValue;
            double dNumber;
        } aValues[] = {
            {"en_US", "2.5", "2.5", 2.5},         {"en_US", "1,000.5", "1000.5", 1000.5},
            {"en_US", "-1.5e3", "-1500", -1500},  {"en_US", "2,5", "", 0},
            {"en_US", "12,34", "", 0},            {"en_US", "1,0,0", "", 0},
            {"en_US", "1e309", "", 0},            {"en_US", "1.5.", "", 0},
            {"de_DE", "2,5", "2.5", 2.5},         {"de_DE", "1.000,5", "1000.5", 1000.5},
            {"de_DE", "2.5", "", 0},              {"de_DE", "1,5e-3", "0.0015", 0.0015},
            {"fr_FR", "2,5", "2.5", 2.5},         {"fr_FR", "2.5", "", 0},
            {"fr_FR", "1 000,25", "1000.25", 1000.25},
            {"C", "2.5", "2.5", 2.5},             {"C", "1,000", "1000", 1000},
            {"C", "2,5", "", 0},
            // A group separator only where the locale writes one: never
            // after a first group that starts with 0; a leading 0 before
            // the decimal point stays.
            {"en_US", "0,125", "", 0},            {"en_US", "-0,125", "", 0},
            {"en_US", "00,125", "", 0},           {"en_US", "0,100", "", 0},
            {"en_US", "+0,125", "", 0},           {"en_US", "0,125e3", "", 0},
            {"de_DE", "0.125", "", 0},            {"de_DE", "0.100", "", 0},
            {"de_DE", "-0.125", "", 0},           {"fr_FR", "0 125", "", 0},
            {"en_US", "0.125", "0.125", 0.125},   {"en_US", "-0.125", "-0.125", -0.125},
            {"en_US", "0", "0", 0},               {"en_US", "1e3", "1000", 1000},
            {"en_US", "12,345.5", "12345.5", 12345.5},
            {"en_US", "1,000,000", "1e+06", 1e6}, {"en_US", "1,000e3", "1e+06", 1e6},
            {"de_DE", "0,125", "0.125", 0.125},   {"de_DE", "-0,125", "-0.125", -0.125},
            {"de_DE", "00,5", "0.5", 0.5},        {"de_DE", "1.000.000", "1e+06", 1e6},
            {"fr_FR", "0,125", "0.125", 0.125},
        };
        for (const auto& oCase : aValues) {
            const QString strValue = oCase.strValue;
            QTest::addRow("%s value '%s'", oCase.strLocale, oCase.strText)
                << oCase.strLocale << "Data" << oCase.strText
                << (strValue.isEmpty() ? QString() : "Car.speed >= " + strValue) << oCase.dNumber;
        }
    }

    /// Add Trigger: the keys typed stay in the field as typed, also when it
    /// loses the focus to OK; OK reads them in the field's locale. A text
    /// that is no number of the field's kind is refused with a box that
    /// names the field and the text; the dialog stays open with every
    /// field as it was, Cancel then adds nothing.
    void typedNumberIsReadInTheFieldsLocale()
    {
        QFETCH(QString, strLocale);
        QFETCH(QString, strKind);
        QFETCH(QString, strText);
        QFETCH(QString, strDescription);
        QFETCH(double, dNumber);
        const cDefaultLocale oLocale(strLocale);
        auto pDialog = MakeDialog();
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);
        const bool bPeriodic = strKind == "Periodic";
        Seen oSeen;
        Run(oSeen, bPeriodic ? "editPeriod" : "editValue", strText, [bPeriodic](QDialog* pModify) {
            if (!bPeriodic) {
                Fill(pModify, {"Data", "Car", "speed", ">=", ""});
            }
        });
        pDialog->onAddClicked();
        QVERIFY(oSeen.bActive);
        QCOMPARE(oSeen.strTyped, strText);
        QCOMPARE(oSeen.strAfterOk, strText);
        if (strDescription.isEmpty()) {
            const QString strReason = bPeriodic ? QString("Period: '%1' is not a whole number").arg(strText)
                                                : QString("Value: '%1' is not a number").arg(strText);
            QCOMPARE(m_pScript->lstAsked, QStringList{"Add Trigger|" + strReason});
            QVERIFY(oSeen.bOpenAfterOk);
            const QStringList lstExpected =
                bPeriodic ? QStringList{"Periodic", strText, "ms", "Car", "gear", "==", ""}
                          : QStringList{"Data", "10", "ms", "Car", "speed", ">=", strText};
            QCOMPARE(oSeen.lstFields, lstExpected);
            QVERIFY(Rows().isEmpty());
            QCOMPARE(oChanged.count(), 0);
            return;
        }
        QVERIFY(m_pScript->lstAsked.isEmpty());
        QVERIFY(!oSeen.bOpenAfterOk);
        QCOMPARE(Rows(), QStringList{strDescription});
        QCOMPARE(oChanged.count(), 1);
        // The object a target gets holds the number typed.
        QVERIFY(m_pModel->SetTargetTriggers("Out", {strDescription}));
        const auto* pObject = m_pMapping->getTarget("Out")->getTriggerList().at(0);
        if (bPeriodic) {
            QCOMPARE(dynamic_cast<const MapPeriodicTrigger*>(pObject)->getPeriod(), dNumber);
        } else {
            QCOMPARE(dynamic_cast<const MapDataTrigger*>(pObject)->getValue(), dNumber);
        }
    }

    /// Edit Trigger: a refused value keeps the dialog open with the new
    /// comparator chosen before; correcting only the value takes both.
    /// Cancel after a refusal changes nothing.
    void refusedEditKeepsEverythingTyped()
    {
        const cDefaultLocale oLocale("de_DE");
        Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than", "30"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog();
        QSignalSpy oChanged(pDialog.get(), &cDialogTrigger::triggerChanged);
        const auto fnChoose = [](QDialog* pModify) { Choose(Child<QComboBox>(pModify, "comboCompare"), "<="); };
        auto* pView = Child<QTreeView>(pDialog.get(), "treeView");
        pView->setCurrentIndex(m_pModel->index(0, 2));

        Seen oCancelled;
        Run(oCancelled, "editValue", "1.5", fnChoose);
        pDialog->onEditTrigger();
        QCOMPARE(oCancelled.strAfterOk, QString("1.5"));
        QVERIFY(oCancelled.bOpenAfterOk);
        QCOMPARE(oCancelled.lstFields.mid(5), (QStringList{"<=", "1.5"}));
        QCOMPARE(m_pScript->lstAsked, QStringList{"Edit Trigger|Value: '1.5' is not a number"});
        QCOMPARE(Rows(), QStringList{"Car.speed > 30"});
        QCOMPARE(oChanged.count(), 0);

        Seen oCorrected;
        Run(oCorrected, "editValue", "1.5", fnChoose, "1,5");
        pDialog->onEditTrigger();
        QVERIFY(oCorrected.bOpenAfterOk);
        QCOMPARE(m_pScript->lstAsked.size(), 2);
        QCOMPARE(Rows(), QStringList{"Car.speed <= 1.5"});
        QCOMPARE(oChanged.count(), 1);
        const auto* pObject =
            dynamic_cast<const MapDataTrigger*>(m_pMapping->getTarget("Out")->getTriggerList().at(0));
        QCOMPARE(pObject->getValue(), 1.5);
        QCOMPARE(pObject->getOperator(), std::string("less_than_equal"));
    }

    /// A trigger that exists already is refused with the dialog open; a new
    /// period typed into it is then added.
    void existingTriggerKeepsTheDialogOpen()
    {
        const cDefaultLocale oLocale("en_US");
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto pDialog = MakeDialog();
        Seen oSeen;
        Run(oSeen, "editPeriod", "10", [](QDialog*) {}, "20");
        pDialog->onAddClicked();
        QVERIFY(oSeen.bOpenAfterOk);
        QCOMPARE(m_pScript->lstAsked, QStringList{"Add Trigger|A trigger '10ms' already exists"});
        QCOMPARE(Rows(), (QStringList{"10ms", "20ms"}));
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetMapTriggers().size(), 1);
    }
};

QTEST_MAIN(TriggerNumbersTest)
#include "trigger_numbers_test.moc"
