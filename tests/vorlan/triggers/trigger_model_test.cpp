// Trigger entries and the trigger model against a mapping document, without
// an application object.

#include "trigger_fixture.h"

#include "trigger_model.h"

#include <QBrush>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using ddl::mapping::MapConfiguration;
using ddl::mapping::MapDataTrigger;
using ddl::mapping::MapPeriodicTrigger;
using ddl::mapping::MapSignalTrigger;
using ddl::mapping::MapTriggerBase;
using namespace trigger_fixture;

class TriggerModelTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<MapConfiguration> m_pMapping;
    std::unique_ptr<cTriggerModel> m_pModel;

    QStringList Descriptions() const
    {
        QStringList lstDescriptions;
        for (int nRow = 0; nRow < m_pModel->rowCount(); ++nRow) {
            lstDescriptions << m_pModel->item(nRow, 2)->text();
        }
        return lstDescriptions;
    }
    const MapConfiguration::TargetList& Targets() const { return m_pMapping->getTargetList(); }
    const ddl::mapping::MapTarget::TriggerList& TriggersOf(const char* strTarget) const
    {
        return m_pMapping->getTarget(strTarget)->getTriggerList();
    }
    /// The addresses of the entry's objects, in the entry's order.
    static QStringList ObjectsOf(const cTrigger& oEntry)
    {
        QStringList lstObjects;
        for (const MapTriggerBase* pObject : oEntry.GetMapTriggers()) {
            lstObjects << QString::number(reinterpret_cast<quintptr>(pObject));
        }
        return lstObjects;
    }
    /// What fnShown reads from a model that loads the document afresh.
    QStringList Fresh(const std::function<QStringList(const cTriggerModel&)>& fnShown) const
    {
        cTriggerModel oFresh(m_pMapping.get(), &ElementPaths, nullptr);
        oFresh.LoadFromMapping(*m_pMapping);
        return fnShown(oFresh);
    }

private slots:
    void init()
    {
        m_pMapping = std::make_unique<MapConfiguration>(Description());
        Fill(*m_pMapping);
        m_pModel = std::make_unique<cTriggerModel>(m_pMapping.get(), &ElementPaths, nullptr);
    }
    // The model goes first: it must never touch the objects the targets own.
    void cleanup()
    {
        m_pModel.reset();
        m_pMapping.reset();
    }

    void periodicDisplay_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("shownPeriod");
        QTest::addColumn<QString>("shownUnit");
        QTest::addColumn<QString>("description");
        QTest::newRow("10 ms") << "10" << "ms" << "10" << "ms" << "10ms";
        QTest::newRow("2000 ms") << "2000" << "ms" << "2" << "s" << "2s";
        QTest::newRow("1500 ms") << "1500" << "ms" << "1500" << "ms" << "1500ms";
        QTest::newRow("0.25 ms") << "250" << "us" << "250" << "us" << "250us";
        QTest::newRow("0") << "0" << "ms" << "0" << "s" << "0s";
        QTest::newRow("251 us") << "251" << "us" << "251" << "us" << "251us";
        QTest::newRow("1001 us") << "1001" << "us" << "1001" << "us" << "1001us";
        QTest::newRow("largest ms") << "4294967295" << "ms" << "4294967295" << "ms"
                                    << "4294967295ms";
        QTest::newRow("largest s") << "4294967295" << "s" << "4294967295" << "s"
                                   << "4294967295s";
    }
    void periodicDisplay()
    {
        QFETCH(QString, period);
        QFETCH(QString, unit);
        QFETCH(QString, shownPeriod);
        QFETCH(QString, shownUnit);
        QFETCH(QString, description);
        MapPeriodicTrigger oObject(m_pMapping.get());
        QVERIFY(oObject.setPeriod(period.toStdString(), unit.toStdString()));
        cTrigger oEntry(&oObject);
        QCOMPARE(oEntry.GetType(), cTrigger::TypePeriodic);
        QCOMPARE(oEntry.GetPeriod(), shownPeriod);
        QCOMPARE(oEntry.GetUnit(), shownUnit);
        QCOMPARE(oEntry.GetDescription(), description);

        // An entry typed with the same texts is found under the same key.
        cTrigger oTyped("Periodic");
        QVERIFY(oTyped.GetDescription().isEmpty());
        oTyped.SetPeriodic(period, unit);
        QCOMPARE(oTyped.GetDescription(), description);
    }

    void dataDisplay_data()
    {
        QTest::addColumn<QString>("operatorName");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("comparator");
        QTest::addColumn<QString>("description");
        QTest::newRow("equal") << "equal" << "30" << 0 << "Car.speed == 30";
        QTest::newRow("not equal") << "not_equal" << "30" << 1 << "Car.speed != 30";
        QTest::newRow("less") << "less_than" << "-1.5" << 2 << "Car.speed < -1.5";
        QTest::newRow("less equal") << "less_than_equal" << "30" << 3 << "Car.speed <= 30";
        // Values are written as the mapping file writes them, every digit
        // that tells them apart included.
        QTest::newRow("greater") << "greater_than" << "0.1234567" << 4
                                 << "Car.speed > 0.1234567";
        QTest::newRow("greater equal") << "greater_than_equal" << "1234567" << 5
                                       << "Car.speed >= 1234567";
        QTest::newRow("seventh digit") << "greater_than" << "1.0000001" << 4
                                       << "Car.speed > 1.0000001";
        QTest::newRow("sum that is not a tenth") << "equal" << "0.30000000000000004" << 0
                                                 << "Car.speed == 0.30000000000000004";
        QTest::newRow("short form kept") << "equal" << "1e6" << 0 << "Car.speed == 1e+06";
        QTest::newRow("no operator") << "GREATER" << "30" << 6 << "Car.speed unknown 30";
    }
    void dataDisplay()
    {
        QFETCH(QString, operatorName);
        QFETCH(QString, value);
        QFETCH(int, comparator);
        QFETCH(QString, description);
        MapDataTrigger oObject(m_pMapping.get());
        oObject.setComparisonNoCheck("Car.speed", operatorName.toStdString(), value.toStdString());
        const cTrigger oEntry(&oObject);
        QCOMPARE(oEntry.GetType(), cTrigger::TypeData);
        QCOMPARE(oEntry.GetSignal(), QString("Car"));
        QCOMPARE(oEntry.GetElement(), QString("speed"));
        QCOMPARE(oEntry.GetComparator(), comparator);
        QCOMPARE(oEntry.GetDescription(), description);
        // The value the modify dialog shows is the one in the description.
        QVERIFY(description.endsWith(" " + oEntry.GetValue()));
    }

    void signalDisplayAndTypeTexts()
    {
        MapSignalTrigger oObject(m_pMapping.get());
        oObject.setVariableNoCheck("Aux");
        const cTrigger oEntry(&oObject);
        QCOMPARE(oEntry.GetType(), cTrigger::TypeSignal);
        QCOMPARE(oEntry.GetDescription(), QString("Aux"));

        cTrigger oOther("periodic");
        QCOMPARE(oOther.GetType(), cTrigger::TypeNone);
        QCOMPARE(oOther.GetComparator(), cTrigger::ComparatorNone);
        oOther.UpdateDescription();
        QCOMPARE(oOther.GetDescription(), QString("unknown"));
        QVERIFY(oOther.CreateMapTrigger(m_pMapping.get()) == nullptr);
        QVERIFY(oOther.IsValid());
        QVERIFY(oOther.CheckReferences());
        QCOMPARE(cTrigger("Signal").GetType(), cTrigger::TypeSignal);
        QCOMPARE(cTrigger("Data").GetType(), cTrigger::TypeData);
    }

    void removeMapTriggerDeletesAnUnlistedObject()
    {
        cTrigger oEntry("Signal");
        MapTriggerBase* pListed = oEntry.CreateMapTrigger(m_pMapping.get());
        // Not listed, still deleted (the sanitizer reports a leak otherwise).
        oEntry.RemoveMapTrigger(Signal(*m_pMapping, "Aux"));
        QCOMPARE(oEntry.GetMapTriggers().size(), 1);
        oEntry.RemoveMapTrigger(pListed);
        QVERIFY(oEntry.GetMapTriggers().isEmpty());
    }

    void oneEntryPerDescriptionAcrossTargets()
    {
        MapTriggerBase* pOut = Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        MapTriggerBase* pPos = Put(*m_pMapping, "Pos", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Pos", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Descriptions(), QStringList({"10ms", "Aux"}));
        cTrigger* pEntry = m_pModel->GetTrigger("Aux");
        QVERIFY(pEntry);
        QCOMPARE(pEntry->GetMapTriggers(), cTrigger::MapTriggerList({pOut, pPos}));
        QCOMPARE(m_pModel->FindTrigger(pPos), pEntry);

        QVERIFY(pEntry->SetSignal("Car"));
        QCOMPARE(static_cast<MapSignalTrigger*>(pOut)->getVariable(), std::string("Car"));
        QCOMPARE(static_cast<MapSignalTrigger*>(pPos)->getVariable(), std::string("Car"));
        m_pModel->Update();
        QCOMPARE(Descriptions(), QStringList({"10ms", "Car"}));
        QCOMPARE(m_pModel->GetTrigger("Car"), pEntry);
    }

    // A periodic "10ms" and a signal trigger on the source "10ms" share one
    // entry; removing the source drops the signal and data objects once,
    // without a word about them, and keeps the periodic entry.
    void removedSourceKeepsPeriodicEntryOfSameText()
    {
        MapTriggerBase* pSignalOut = Put(*m_pMapping, "Out", Signal(*m_pMapping, "10ms"));
        MapTriggerBase* pPeriodic = Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "10ms"));
        Put(*m_pMapping, "Pos", Data(*m_pMapping, "10ms.x", "equal", "1"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Descriptions(), QStringList({"10ms", "10ms.x == 1", "Aux"}));
        cTrigger* pShared = m_pModel->GetTrigger("10ms");
        QCOMPARE(pShared->GetType(), cTrigger::TypeSignal);
        QCOMPARE(pShared->GetMapTriggers().first(), pSignalOut);
        QCOMPARE(pShared->GetMapTriggers().size(), 3);

        m_pMapping->removeSource("10ms");
        QSignalSpy oChanged(m_pModel.get(), &cTriggerModel::changed);
        m_pModel->Update();
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(Descriptions(), QStringList({"10ms", "Aux"}));
        cTrigger* pKept = m_pModel->GetTrigger("10ms");
        QCOMPARE(pKept->GetType(), cTrigger::TypePeriodic);
        QCOMPARE(pKept->GetMapTriggers(), cTrigger::MapTriggerList({pPeriodic}));
        QCOMPARE(m_pModel->item(0, 1)->text(), QString("Periodic"));
        // What the removal took away is not reported.
        QCOMPARE(CountErrors(*m_pMapping, "Trigger references unknown <source> '10ms'"), 0);
        QCOMPARE(CountErrors(*m_pMapping, "Assignment references unknown <source> '10ms'"), 0);
        QCOMPARE(TriggersOf("Out").size(), size_t(1));
        QCOMPARE(TriggersOf("Pos").size(), size_t(1));

        // A second refresh finds nothing more to delete.
        m_pModel->Update();
        QCOMPARE(Descriptions(), QStringList({"10ms", "Aux"}));
    }

    void rowsSortedAndColoured()
    {
        m_pMapping->addSource("a0", "tVec");
        m_pMapping->addSource("B1", "tVec");
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "a0"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "B1"));
        // No such element: the type check marks it invalid.
        Put(*m_pMapping, "Pos", Data(*m_pMapping, "Car.none", "equal", "1"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Descriptions(), QStringList({"B1", "Car.none == 1", "a0"}));
        QCOMPARE(m_pModel->columnCount(), 3);
        QCOMPARE(m_pModel->horizontalHeaderItem(0)->text(), QString(" "));
        QCOMPARE(m_pModel->horizontalHeaderItem(1)->text(), QString("Type"));
        QCOMPARE(m_pModel->horizontalHeaderItem(2)->text(), QString("Description"));
        QCOMPARE(m_pModel->item(0, 0)->text(), QString());
        QCOMPARE(m_pModel->item(1, 1)->text(), QString("Data"));
        QCOMPARE(m_pModel->item(2, 1)->text(), QString("Signal"));

        const auto Colour = [this](int nRow, int nColumn, int nRole) {
            return m_pModel->index(nRow, nColumn).data(nRole).value<QBrush>().color().name();
        };
        for (int nColumn = 0; nColumn < 2; ++nColumn) {
            QCOMPARE(Colour(0, nColumn, Qt::BackgroundRole), QString("#ffffff"));
            QCOMPARE(Colour(0, nColumn, Qt::ForegroundRole), QString("#000000"));
            QCOMPARE(Colour(1, nColumn, Qt::BackgroundRole), QString("#bc1732"));
            QCOMPARE(Colour(1, nColumn, Qt::ForegroundRole), QString("#ffffff"));
        }
        QVERIFY(!m_pModel->index(1, 2).data(Qt::BackgroundRole).isValid());
    }

    // Edited to "1000ms", an entry is keyed as its objects read back ("1s")
    // and joins an entry that already had that description.
    void editedEntryJoinsEntryOfSameDescription()
    {
        MapTriggerBase* pTen = Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        MapTriggerBase* pSecond = Put(*m_pMapping, "Pos", Periodic(*m_pMapping, "1", "s"));
        m_pModel->LoadFromMapping(*m_pMapping);
        cTrigger* pEntry = m_pModel->GetTrigger("10ms");
        QVERIFY(pEntry->SetPeriodic("1000", "ms"));
        QCOMPARE(pEntry->GetDescription(), QString("1s"));
        QCOMPARE(static_cast<MapPeriodicTrigger*>(pTen)->getPeriod(), 1000.0);
        m_pModel->Update();
        QCOMPARE(Descriptions(), QStringList({"1s"}));
        cTrigger* pJoined = m_pModel->GetTrigger("1s");
        QCOMPARE(pJoined->GetMapTriggers().size(), 2);
        QVERIFY(pJoined->ListsMapTrigger(pTen) && pJoined->ListsMapTrigger(pSecond));

        // Removing the joined entry takes both objects off and deletes each
        // once.
        QVERIFY(m_pModel->RemoveTriggers({m_pModel->index(0, 2)}));
        QVERIFY(TriggersOf("Out").empty());
        QVERIFY(TriggersOf("Pos").empty());
        QCOMPARE(m_pModel->rowCount(), 0);
    }

    void removeTriggersWithUnknownTextOnlyRefreshes()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QStandardItemModel oOther;
        oOther.appendRow(new QStandardItem("nothing"));
        QSignalSpy oChanged(m_pModel.get(), &cTriggerModel::changed);
        QVERIFY(m_pModel->RemoveTriggers({oOther.index(0, 0)}));
        QCOMPARE(oChanged.count(), 1);
        QCOMPARE(Descriptions(), QStringList({"10ms"}));
        QCOMPARE(TriggersOf("Out").size(), size_t(1));
    }

    // Two equal triggers on one target: removal is by identity, so the
    // object deleted is the one taken off.
    void removeTriggersTakesOffTheListedObjects()
    {
        MapTriggerBase* pFirst = Put(*m_pMapping, "Out", Periodic(*m_pMapping, "1", "s"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        MapTriggerBase* pLast = Put(*m_pMapping, "Out", Periodic(*m_pMapping, "1000", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(m_pModel->GetTrigger("1s")->GetMapTriggers(),
                 cTrigger::MapTriggerList({pFirst, pLast}));
        const int nRow = Descriptions().indexOf("1s");
        m_pModel->RemoveTriggers({m_pModel->index(nRow, 2)});
        QCOMPARE(TriggersOf("Out").size(), size_t(1));
        QCOMPARE(cTrigger::DescriptionOf(*TriggersOf("Out").front()), QString("Aux"));
    }

    void insertTriggerRefusesAnExistingDescription()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        std::unique_ptr<cTrigger> pNew(m_pModel->CreateTrigger("Periodic"));
        pNew->SetPeriodic("10", "ms");
        QVERIFY(!m_pModel->InsertTrigger(pNew.get()));
        pNew->SetPeriodic("20", "ms");
        QVERIFY(m_pModel->InsertTrigger(pNew.get()));
        cTrigger* pOwned = pNew.release();
        m_pModel->Update();
        QCOMPARE(Descriptions(), QStringList({"10ms", "20ms"}));
        QCOMPARE(m_pModel->GetTrigger("20ms"), pOwned);
        QVERIFY(pOwned->IsValid());
    }

    void setTargetTriggersReplacesEveryObject()
    {
        MapTriggerBase* pOld = Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QVERIFY(m_pModel->SetTargetTriggers("Out", {"Aux", "10ms"}));
        const auto& lstNow = TriggersOf("Out");
        QCOMPARE(lstNow.size(), size_t(2));
        QCOMPARE(cTrigger::DescriptionOf(*lstNow[0]), QString("Aux"));
        QCOMPARE(cTrigger::DescriptionOf(*lstNow[1]), QString("10ms"));
        QVERIFY(lstNow[1] != pOld || lstNow[0] != pOld);
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetMapTriggers(),
                 cTrigger::MapTriggerList({lstNow[1]}));
        QCOMPARE(m_pModel->GetTrigger("Aux")->GetMapTriggers(),
                 cTrigger::MapTriggerList({lstNow[0]}));

        QVERIFY(m_pModel->SetTargetTriggers("Out", {}));
        QVERIFY(TriggersOf("Out").empty());
        QVERIFY(m_pModel->GetTrigger("Aux")->GetMapTriggers().isEmpty());
        QVERIFY(!m_pModel->SetTargetTriggers("Nobody", {"Aux"}));
    }

    // A data value is not rounded by a cell edit or by an edit that leaves
    // the value text alone.
    void exactDataValuesSurviveEdits()
    {
        Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than_equal", "1234567"));
        m_pModel->LoadFromMapping(*m_pMapping);
        cTrigger* pEntry = m_pModel->GetTrigger("Car.speed >= 1234567");
        QVERIFY(pEntry);
        QVERIFY(m_pModel->SetTargetTriggers("Out", {pEntry->GetDescription()}));
        m_pModel->Update();
        auto ValueOnOut = [this] {
            return static_cast<const MapDataTrigger*>(TriggersOf("Out").front())->getValue();
        };
        QCOMPARE(ValueOnOut(), 1234567.0);
        pEntry = m_pModel->GetTrigger("Car.speed >= 1234567");
        pEntry->SetData("Car", "speed", ">", pEntry->GetValue());
        QCOMPARE(ValueOnOut(), 1234567.0);
        pEntry->SetData("Car", "speed", ">", "7");
        QCOMPARE(ValueOnOut(), 7.0);
        QCOMPARE(pEntry->GetDescription(), QString("Car.speed > 7"));
    }

    // Values that differ only after the sixth digit are different triggers:
    // an edit or a removal reaches exactly the objects of its own value, on
    // every target that has it, and a new trigger of another value is a new
    // entry.
    void valuesThatDifferLateAreSeparateEntries()
    {
        const auto Value = [](const MapTriggerBase* pTrigger) {
            return static_cast<const MapDataTrigger*>(pTrigger)->getValue();
        };
        MapTriggerBase* pFirstOut = Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than", "1.0000001"));
        MapTriggerBase* pSecondOut = Put(*m_pMapping, "Out", Data(*m_pMapping, "Car.speed", "greater_than", "1.0000002"));
        MapTriggerBase* pFirstPos = Put(*m_pMapping, "Pos", Data(*m_pMapping, "Car.speed", "greater_than", "1.0000001"));
        Put(*m_pMapping, "Pos", Data(*m_pMapping, "Car.gear", "equal", "1.0000001"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Descriptions(), QStringList({"Car.gear == 1.0000001", "Car.speed > 1.0000001",
                                              "Car.speed > 1.0000002"}));
        cTrigger* pFirst = m_pModel->GetTrigger("Car.speed > 1.0000001");
        QCOMPARE(pFirst->GetMapTriggers(), cTrigger::MapTriggerList({pFirstOut, pFirstPos}));
        QCOMPARE(pFirst->GetValue(), QString("1.0000001"));

        QVERIFY(pFirst->SetData("Car", "speed", ">", "2"));
        m_pModel->Update();
        QCOMPARE(Value(pFirstOut), 2.0);
        QCOMPARE(Value(pFirstPos), 2.0);
        QCOMPARE(Value(pSecondOut), 1.0000002);
        QCOMPARE(Descriptions(), QStringList({"Car.gear == 1.0000001", "Car.speed > 1.0000002",
                                              "Car.speed > 2"}));

        QVERIFY(m_pModel->RemoveTriggers({m_pModel->index(1, 2)}));
        QCOMPARE(TriggersOf("Out"), (ddl::mapping::MapTarget::TriggerList{pFirstOut}));
        QCOMPARE(TriggersOf("Pos").size(), size_t(2));
        QCOMPARE(Descriptions(), QStringList({"Car.gear == 1.0000001", "Car.speed > 2"}));

        cTrigger* pNew = m_pModel->CreateTrigger("Data");
        QVERIFY(pNew->SetData("Car", "gear", "==", "1.0000002"));
        QVERIFY(m_pModel->InsertTrigger(pNew));
        m_pModel->Update();
        QCOMPARE(Descriptions(), QStringList({"Car.gear == 1.0000001", "Car.gear == 1.0000002",
                                              "Car.speed > 2"}));
    }

    // After a load that failed the model is empty while the targets keep
    // their triggers: a cell edit deletes them directly, a refresh lists
    // them again.
    void untrackedObjectsAfterFailedLoad()
    {
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        m_pModel->Clear();
        QVERIFY(m_pModel->SetTargetTriggers("Out", {"10ms"}));
        QVERIFY(TriggersOf("Out").empty());
        m_pModel->Update();
        QCOMPARE(Descriptions(), QStringList({"Aux"}));
        QCOMPARE(m_pModel->GetTrigger("Aux")->GetMapTriggers().first(), TriggersOf("Pos").front());
    }

    // An entry edited to a signal that is no source: the objects stay on
    // their targets and must not be deleted by the refresh.
    void heldObjectsWithBadReferencesStay()
    {
        MapTriggerBase* pObject = Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QVERIFY(!m_pModel->GetTrigger("Aux")->SetSignal("Gone"));
        m_pModel->Update();
        QCOMPARE(TriggersOf("Out").size(), size_t(1));
        QCOMPARE(m_pModel->FindTrigger(pObject)->GetMapTriggers().size(), 1);
    }

    // A refresh keeps the rows that still show their entry and replaces the
    // others, or makes them all again when many changed; either way the
    // rows and entries are those of a model loaded afresh from the same
    // document, and the notices keep a view's picture consistent.
    void refreshShowsWhatAFreshModelShows()
    {
        const auto Shown = [](const cTriggerModel& oModel) {
            const auto Colours = [&oModel](int nRow, int nColumn) {
                const QModelIndex oIndex = oModel.index(nRow, nColumn);
                return oIndex.data(Qt::BackgroundRole).value<QBrush>().color().name() + "/" +
                       oIndex.data(Qt::ForegroundRole).value<QBrush>().color().name();
            };
            QStringList lstRows;
            for (int nRow = 0; nRow < oModel.rowCount(); ++nRow) {
                const QString strDescription = oModel.index(nRow, 2).data().toString();
                QStringList lstObjects = ObjectsOf(*oModel.GetTrigger(strDescription));
                // Joined entries list their objects in the order they came.
                lstObjects.sort();
                lstRows << QStringList{oModel.index(nRow, 0).data().toString(),
                                       oModel.index(nRow, 1).data().toString(), strDescription,
                                       Colours(nRow, 0), Colours(nRow, 1), lstObjects.join(",")}
                               .join("|");
            }
            return lstRows;
        };
        QAbstractItemModelTester oTester(m_pModel.get(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "Car"));
        Put(*m_pMapping, "Pos", Data(*m_pMapping, "Car.speed", "greater_than", "5"));
        Put(*m_pMapping, "Out", Data(*m_pMapping, "10ms.x", "equal", "1"));
        for (int nPeriod = 1; nPeriod <= 80; ++nPeriod) {
            Put(*m_pMapping, nPeriod % 2 ? "Out" : "Pos",
                Periodic(*m_pMapping, QByteArray::number(nPeriod).constData(), "ms"));
        }
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));

        // Nothing changed.
        m_pModel->Update();
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // One entry joins another.
        QVERIFY(m_pModel->GetTrigger("Aux")->SetSignal("Car"));
        m_pModel->Update();
        QCOMPARE(m_pModel->rowCount(), 83);
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // A source renamed in the document renames two entries.
        m_pMapping->getSource("Car")->setName("Vehicle");
        QVERIFY(m_pMapping->getSource("Vehicle") != nullptr);
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // The objects changed behind the entries' back: a refresh reads them.
        m_pMapping->getSource("Vehicle")->setName("Truck");
        m_pModel->Update();
        QVERIFY(m_pModel->GetTrigger("Truck.speed > 5") != nullptr);
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        m_pMapping->getSource("Truck")->setName("Vehicle");
        m_pModel->Update();
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // A trigger that no longer fits the description changes colour.
        QVERIFY(!m_pModel->GetTrigger("Vehicle.speed > 5")->SetData("Vehicle", "none", "==", "1"));
        m_pModel->Update();
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // A removed source takes its data trigger along.
        QVERIFY(m_pMapping->removeSource("10ms"));
        m_pModel->Update();
        QVERIFY(m_pModel->GetTrigger("10ms.x == 1") == nullptr);
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // Every periodic trigger changes: the rows are made again.
        for (int nPeriod = 1; nPeriod <= 80; ++nPeriod) {
            cTrigger* pEntry = m_pModel->GetTrigger(QString::number(nPeriod) + "ms");
            QVERIFY(pEntry->SetPeriodic(QString::number(nPeriod + 1000), "ms"));
        }
        m_pModel->Update();
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
        // Rows someone else changed are made again.
        m_pModel->item(3, 2)->setText("edited");
        m_pModel->item(5, 1)->setText("edited");
        m_pModel->Update();
        QCOMPARE(Shown(*m_pModel), Fresh(Shown));
    }

    // A reload keeps the entries it can use; what it ends with is what a
    // model loading the document afresh has: entries without objects gone,
    // every entry's objects in the targets' order and its kind that of the
    // first, and the objects of a removed target forgotten without being
    // read.
    void reloadGivesWhatAFreshLoadGives()
    {
        const auto Entries = [](const cTriggerModel& oModel) {
            QStringList lstEntries;
            for (int nRow = 0; nRow < oModel.rowCount(); ++nRow) {
                const QString strDescription = oModel.index(nRow, 2).data().toString();
                const cTrigger* pEntry = oModel.GetTrigger(strDescription);
                lstEntries << QStringList{strDescription, oModel.index(nRow, 1).data().toString(),
                                          QString::number(pEntry->GetType()), pEntry->GetSignal(),
                                          pEntry->GetPeriod() + pEntry->GetUnit(),
                                          ObjectsOf(*pEntry).join(",")}
                                  .join("|");
            }
            return lstEntries;
        };
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        Put(*m_pMapping, "Pos", Signal(*m_pMapping, "10ms"));
        Put(*m_pMapping, "Pos", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Entries(*m_pModel), Fresh(Entries));
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetType(), cTrigger::TypePeriodic);

        cTrigger* pNew = m_pModel->CreateTrigger("Periodic");
        pNew->SetPeriodic("5", "s");
        QVERIFY(m_pModel->InsertTrigger(pNew));
        m_pModel->Update();
        QVERIFY(m_pModel->GetTrigger("5s") != nullptr);
        m_pModel->LoadFromMapping(*m_pMapping);
        QVERIFY(m_pModel->GetTrigger("5s") == nullptr);
        QCOMPARE(Entries(*m_pModel), Fresh(Entries));

        // Joined by an edit, the entry lists Pos's objects after Out's
        // signal trigger; reloaded, in the targets' order.
        QVERIFY(m_pModel->GetTrigger("Aux")->SetSignal("10ms"));
        m_pModel->Update();
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Entries(*m_pModel), Fresh(Entries));
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetType(), cTrigger::TypeSignal);

        QVERIFY(m_pMapping->removeTarget("Out"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QCOMPARE(Entries(*m_pModel), Fresh(Entries));
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetMapTriggers().size(), 2);
    }

    // All or nothing: a trigger the target refuses leaves the target with
    // the objects it had, in their order; the objects made for it are
    // deleted (the leak check would tell) and no entry lists them.
    void triggerRefusedByTargetChangesNothing()
    {
        MapTriggerBase* pPeriodic = Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        MapTriggerBase* pSignal = Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        m_pModel->LoadFromMapping(*m_pMapping);
        auto* pEntry = m_pModel->CreateTrigger("Signal");
        pEntry->SetSignal("Gone");
        QVERIFY(m_pModel->InsertTrigger(pEntry));
        QStringList lstReasons;
        QVERIFY(!m_pModel->SetTargetTriggers("Out", {"Aux", "Gone", "10ms"}, &lstReasons));
        QCOMPARE(lstReasons, QStringList{"Trigger references unknown <source> 'Gone'"});
        QCOMPARE(TriggersOf("Out"), (ddl::mapping::MapTarget::TriggerList{pPeriodic, pSignal}));
        QVERIFY(pEntry->GetMapTriggers().isEmpty());
        QCOMPARE(m_pModel->GetTrigger("Aux")->GetMapTriggers(), cTrigger::MapTriggerList({pSignal}));
        QCOMPARE(m_pModel->GetTrigger("10ms")->GetMapTriggers(), cTrigger::MapTriggerList({pPeriodic}));
        QCOMPARE(m_pMapping->getTarget("Out")->getReferencedSources().count("Aux"), std::size_t(1));

        // Without the refused one the selection is taken.
        QVERIFY(m_pModel->SetTargetTriggers("Out", {"Aux"}, &lstReasons));
        QCOMPARE(TriggersOf("Out").size(), size_t(1));
        QCOMPARE(cTrigger::DescriptionOf(*TriggersOf("Out").front()), QString("Aux"));
    }

    void targetHasTriggersIgnoresTheOrder()
    {
        Put(*m_pMapping, "Out", Signal(*m_pMapping, "Aux"));
        Put(*m_pMapping, "Out", Periodic(*m_pMapping, "10", "ms"));
        m_pModel->LoadFromMapping(*m_pMapping);
        QVERIFY(m_pModel->TargetHasTriggers("Out", {"10ms", "Aux"}));
        QVERIFY(m_pModel->TargetHasTriggers("Out", {"Aux", "10ms"}));
        QVERIFY(!m_pModel->TargetHasTriggers("Out", {"10ms"}));
        QVERIFY(!m_pModel->TargetHasTriggers("Out", {"10ms", "Aux", "Car"}));
        QVERIFY(m_pModel->TargetHasTriggers("Pos", {}));
        QVERIFY(!m_pModel->TargetHasTriggers("Pos", {"10ms"}));
        QVERIFY(!m_pModel->TargetHasTriggers("Nobody", {}));
    }
};

QTEST_MAIN(TriggerModelTest)
#include "trigger_model_test.moc"
