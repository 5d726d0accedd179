/*
 * Tests how assignments in the mapping become row colours, tooltips and statuses in the source and
 * target trees. It also covers how cApplication's edits (connect, constants, functions, removal,
 * automatic connection) change the mapping configuration and when they raise askForOverride, and
 * how the detailed target table shows and edits one row per target element. Helpers build the
 * fixtures: the rich description with sources Car and Aux and targets Out and Pos, mapping text
 * written beside a copy of that description so the load finds it, and the automatic-connection
 * sample. cAssignmentRefreshTest runs the same edits on a second application that recomputes
 * everything, compares snapshots of both trees, and uses tViewSpy to check that views hear only of
 * the rows that changed.
 */
#include "test_support.h"
#include "../default_locale.h"

#include "assignment_state.h"
#include "ddl_model.h"
#include "detailed_target_model.h"
#include "signal_tree_colors.h"
#include "signal_tree_model.h"

#include <ddl/dd/dd_file.h>
#include <ddl/mapping/map_target.h>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

/// Sources Car (tCar) and Aux (tVec), targets Out (tOut) and Pos (tVec).
void PrepareRich(cApplication& oApplication)
{
    // The description is listed first so tCar, tVec and tOut resolve; the target names come back
    // in the order they were added.
    oApplication.GetDDLModel()->AddFile(SharedData("mapping/rich.description"));
    QVERIFY(oApplication.AddSource("Car", "tCar"));
    QVERIFY(oApplication.AddSource("Aux", "tVec"));
    QVERIFY(oApplication.AddTarget("Out", "tOut"));
    QVERIFY(oApplication.AddTarget("Pos", "tVec"));
    QCOMPARE(oApplication.GetTargetNames(), (QStringList{"Out", "Pos"}));
}

/// Loads a mapping text, written next to a copy of the rich description.
void LoadRichMapping(cApplication& oApplication, QTemporaryDir& oDir, const QByteArray& aTargets)
{
    // Named m.description so that, with no m.map.description beside it, the load finds it by the
    // base name of m.map.
    QVERIFY(QFile::copy(SharedData("mapping/rich.description"), oDir.filePath("m.description")));
    // aTargets is spliced between the targets tags; every such mapping has the sources Car and Aux
    // and the polynomial transformation scale.
    const QByteArray aText = R"(<?xml version="1.0"?>
<mapping>
    <header><language_version>1.00</language_version><author>a</author>
        <date_creation>c</date_creation><date_change>d</date_change>
        <description>x</description></header>
    <sources><source name="Car" type="tCar" /><source name="Aux" type="tVec" /></sources>
    <targets>)" + aTargets + R"(</targets>
    <transformations><polynomial name="scale" a="0" b="2" /></transformations>
</mapping>
)";
    QVERIFY(WriteAll(oDir.filePath("m.map"), aText));
    // The load's result is not checked; callers read the trees and the configuration instead.
    oApplication.LoadMapping(oDir.filePath("m.map"));
}

/// The automatic-connection sample with its companion description.
void LoadAutoSample(cApplication& oApplication, QTemporaryDir& oDir)
{
    // auto.description sits beside auto.map, so the load finds it by the base name.
    QVERIFY(QFile::copy(CoreData("auto.description"), oDir.filePath("auto.description")));
    QVERIFY(QFile::copy(CoreData("auto.map"), oDir.filePath("auto.map")));
    QVERIFY(oApplication.LoadMapping(oDir.filePath("auto.map")));
}

// Looks a path up in a tree and warns with the path when no row exists, so a failing check shows
// which one; the null is passed on to the caller.
QStandardItem* Row(cSignalModel* pModel, const QString& strPath)
{
    QStandardItem* pItem = pModel->GetItem(strPath);
    if (pItem == nullptr) {
        qWarning("no row %s", qPrintable(strPath));
    }
    return pItem;
}

// The row background as a #rrggbb name, the form every colour check compares.
QString ColorName(const QStandardItem* pItem)
{
    return pItem->background().color().name();
}

// Searches the named target of the mapping configuration for the assignment whose to equals strTo
// (velocity for Out.velocity); the pointer points into the target's assignment list, and null
// means there is none.
const ddl::mapping::MapAssignment* Assignment(cApplication& oApplication, const QString& strTarget,
                                              const std::string& strTo)
{
    const ddl::mapping::MapTarget* pTarget =
        oApplication.GetMappingConfiguration().getTarget(strTarget.toStdString());
    for (const ddl::mapping::MapAssignment& oAssignment : pTarget->getAssignmentList()) {
        if (oAssignment.getTo() == strTo) {
            return &oAssignment;
        }
    }
    return nullptr;
}

/// Answers the override question and counts it.
struct tOverrideAnswer {
    // Connects a lambda to askForOverride that counts each question and returns the fixed answer,
    // which the application takes as the reply.
    tOverrideAnswer(cApplication& oApplication, bool bAnswer)
    {
        QObject::connect(&oApplication, &cApplication::askForOverride, [this, bAnswer]() {
            ++nAsked;
            return bAnswer;
        });
    }
    int nAsked = 0;
};

// Replaces the text of date_creation and date_change with MASKED, keeping the tag name through the
// capture, so files written at different times compare equal.
QString MaskDates(QString strText)
{
    static const QRegularExpression oDates("<(date_creation|date_change)>[^<]*</");
    return strText.replace(oDates, "<\\1>MASKED</");
}

/// The struct types of a description file by name.
std::map<QString, std::shared_ptr<const ddl::dd::datamodel::StructType>> StructTypes(
    const QString& strPath)
{
    // Parses the description with the ddl library and keys its struct types by name; std::map
    // keeps the names sorted.
    const ddl::dd::DataDefinition oDefinition = ddl::dd::DDFile::fromXMLFile(strPath.toStdString());
    std::map<QString, std::shared_ptr<const ddl::dd::datamodel::StructType>> mapTypes;
    for (const auto& oEntry : oDefinition.getStructTypes()) {
        mapTypes[QString::fromStdString(oEntry.first)] = oEntry.second;
    }
    return mapTypes;
}

} // namespace

class cAssignmentTest : public QObject {
    Q_OBJECT

private slots:
    // Each assignment kind with the colour, status text and constant its status reports; kind 0 is
    // an assignment with nothing set.
    void StatusOfOneAssignment_data()
    {
        QTest::addColumn<int>("nKind");
        QTest::addColumn<QString>("strColor");
        QTest::addColumn<QString>("strText");
        QTest::addColumn<QString>("strConstant");
        QTest::newRow("source") << 1 << "#9dffa5" << "Connected to source" << "";
        QTest::newRow("constant") << 2 << "#b8ffff" << "Constant assigned" << "7";
        // A trigger counter function reports its argument 4 as its constant.
        QTest::newRow("function") << 3 << "#d2dcff" << "Function assigned" << "4";
        QTest::newRow("nothing") << 0 << "#ffffff" << "Unknown assignment type" << "";
    }

    void StatusOfOneAssignment()
    {
        QFETCH(int, nKind);
        QFETCH(QString, strColor);
        QFETCH(QString, strText);
        QFETCH(QString, strConstant);
        // An assignment to a.b, filled according to nKind before the status reads it.
        auto* pAssignment = new ddl::mapping::MapAssignment("a.b");
        if (nKind == 1) {
            QVERIFY(pAssignment->connect("Car.pos.x"));
        }
        else if (nKind == 2) {
            QVERIFY(pAssignment->setConstant("7"));
        }
        else if (nKind == 3) {
            QVERIFY(pAssignment->setTriggerCounterFunction("4"));
        }
        const cAssignmentStatus oStatus(pAssignment);
        QCOMPARE(oStatus.GetKind(), nKind);
        QCOMPARE(oStatus.GetColor().name(), strColor);
        QCOMPARE(oStatus.GetStatusText(), strText);
        QCOMPARE(oStatus.GetConstant(), strConstant);
        QCOMPARE(oStatus.GetTargetElement(), QString("a.b"));
        // Only a source connection reports a source.
        QCOMPARE(oStatus.GetSource(), nKind == 1 ? QString("Car.pos.x") : QString());
    }

    void StatusesInTheTrees()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        // Covers every kind, plus the source element Car.missing and the target element nothing,
        // neither of which the types define.
        LoadRichMapping(oApplication, oDir, R"xml(
        <target name="Out" type="tOut">
            <assignment to="velocity" from="Car.speed" />
            <assignment to="fixed" constant="42" />
            <assignment to="time" function="simulation_time()" />
            <assignment to="counter" function="trigger_counter(5)" />
            <assignment to="alive" function="received(Aux)" />
            <assignment to="wheels[0]" from="Car.missing" />
            <assignment to="nothing" constant="1" />
        </target>)xml");
        cTargetModel* pTargets = oApplication.GetTargetModel();
        cSourceModel* pSources = oApplication.GetSourceModel();
        cAssignmentModel* pState = oApplication.GetAssignmentModel();

        struct tCase {
            cSignalModel* pModel;
            const char* strPath;
            const char* strColor;
            const char* strText;
        };
        // Out.wheels and Out summarise their bad child Out.wheels[0]; Out.where has nothing
        // assigned; source Aux has the function colour because received(Aux) feeds Out.alive.
        const tCase aCases[] = {
            {pTargets, "Out.velocity", "#9dffa5", "Connected to source"},
            {pTargets, "Out.fixed", "#b8ffff", "Constant assigned"},
            {pTargets, "Out.time", "#d2dcff", "Function assigned"},
            {pTargets, "Out.counter", "#d2dcff", "Function assigned"},
            {pTargets, "Out.wheels[0]", "#ff781e", "Bad assignment"},
            {pTargets, "Out.wheels", "#ffe6d2", "Contains bad assignments"},
            {pTargets, "Out", "#ffe6d2", "Contains bad assignments"},
            {pTargets, "Out.where", "#ffffff", "No Assignment"},
            {pTargets, "Out.nothing", "#bc1732", "Assigned element does not exists in DDL"},
            {pSources, "Car.speed", "#9dffa5", "Connected to source"},
            {pSources, "Car.missing", "#bc1732", "Assigned element does not exists in DDL"},
            {pSources, "Aux", "#d2dcff", "Function assigned"},
        };
        for (const tCase& oCase : aCases) {
            QStandardItem* pItem = Row(oCase.pModel, oCase.strPath);
            QVERIFY2(pItem != nullptr, oCase.strPath);
            QCOMPARE(ColorName(pItem), QString(oCase.strColor));
            QCOMPARE(pItem->toolTip(), QString(oCase.strText));
        }
        // The error colour gives white text.
        QCOMPARE(Row(pTargets, "Out.nothing")->foreground().color(), QColor(Qt::white));

        // Out.nothing is a placeholder row: not defined by the type, with type unknown, placed
        // under Out, and still carrying a status.
        auto* pPlaceholder = dynamic_cast<cElementItem*>(Row(pTargets, "Out.nothing"));
        QVERIFY(!pPlaceholder->IsDefined());
        QCOMPARE(pPlaceholder->GetType(), QString("unknown"));
        QCOMPARE(pPlaceholder->parent(), Row(pTargets, "Out"));
        QVERIFY(pState->GetStatus(pPlaceholder) != nullptr);
        // trigger_counter(5) reports 5 as its constant, and an unassigned row has no status.
        QCOMPARE(pState->GetStatus(Row(pTargets, "Out.counter"))->GetConstant(), QString("5"));
        QVERIFY(pState->GetStatus(Row(pTargets, "Out.where")) == nullptr);

        // GetConnectedTargets maps a source path to the target rows it feeds: Aux through
        // received(Aux), Car.speed through velocity, and an unknown path to none.
        const std::vector<cElementItem*> vecAux = pState->GetConnectedTargets("Aux");
        QCOMPARE(vecAux.size(), std::size_t(1));
        QCOMPARE(vecAux.front()->GetPath(), QString("Out.alive"));
        QCOMPARE(pState->GetConnectedTargets("Car.speed").size(), std::size_t(1));
        QVERIFY(pState->GetConnectedTargets("Car.nothing").empty());
    }

    void SummariesFollowTheChildren()
    {
        cApplication oApplication;
        PrepareRich(oApplication);
        cTargetModel* pTargets = oApplication.GetTargetModel();
        // Connecting one element of Pos leaves Pos partly assigned, and the source parent Car.pos
        // gets the same partial colour.
        QVERIFY(oApplication.Connect("Pos.x", "Car.pos.x", ""));
        QCOMPARE(ColorName(Row(pTargets, "Pos")), QString("#e6ffe6"));
        QCOMPARE(Row(pTargets, "Pos")->toolTip(), QString("Some elements assigned"));
        QCOMPARE(ColorName(Row(oApplication.GetSourceModel(), "Car.pos")), QString("#e6ffe6"));

        // With Pos.y set as well, Pos counts as fully assigned and takes the colour of a connected
        // element.
        QVERIFY(oApplication.SetConstant("Pos.y", "1"));
        QCOMPARE(ColorName(Row(pTargets, "Pos")), QString("#9dffa5"));
        QCOMPARE(Row(pTargets, "Pos")->toolTip(), QString("All elements assigned"));

        // A partly assigned child keeps its parent partly assigned.
        QVERIFY(oApplication.Connect("Out.where.x", "Aux.x", ""));
        QCOMPARE(Row(pTargets, "Out.where")->toolTip(), QString("Some elements assigned"));
        QCOMPARE(Row(pTargets, "Out")->toolTip(), QString("Some elements assigned"));
        // Removing brings the rows back to white.
        QVERIFY(oApplication.RemoveAssignment("Out.where.x"));
        QCOMPARE(Row(pTargets, "Out")->toolTip(), QString("No Assignment"));
    }

    // Trace: "answered no" keeps the constant 1 with code -5; "refused on a free element" never
    // asks and leaves no assignment, hence an empty strAfter; "yes, but refused" asks first, then
    // keeps 1 because x is not accepted.
    void OverrideQuestion_data()
    {
        QTest::addColumn<bool>("bAssigned");
        QTest::addColumn<bool>("bAnswer");
        QTest::addColumn<QString>("strConstant");
        QTest::addColumn<int>("nCode");
        QTest::addColumn<int>("nAsked");
        QTest::addColumn<QString>("strAfter");
        QTest::newRow("free element") << false << false << "3" << 0 << 0 << "3";
        QTest::newRow("refused on a free element") << false << true << "x" << -5 << 0 << "";
        QTest::newRow("answered no") << true << false << "3" << -5 << 1 << "1";
        QTest::newRow("answered yes") << true << true << "3" << 0 << 1 << "3";
        QTest::newRow("yes, but refused") << true << true << "x" << -5 << 1 << "1";
    }

    void OverrideQuestion()
    {
        QFETCH(bool, bAssigned);
        QFETCH(bool, bAnswer);
        QFETCH(QString, strConstant);
        QFETCH(int, nCode);
        QFETCH(int, nAsked);
        QFETCH(QString, strAfter);
        cApplication oApplication;
        PrepareRich(oApplication);
        if (bAssigned) {
            QVERIFY(oApplication.SetConstant("Out.fixed", "1"));
        }
        tOverrideAnswer oAnswer(oApplication, bAnswer);
        QCOMPARE(oApplication.SetConstant("Out.fixed", strConstant).getErrorCode(), nCode);
        QCOMPARE(oAnswer.nAsked, nAsked);
        const ddl::mapping::MapAssignment* pAfter = Assignment(oApplication, "Out", "fixed");
        // A missing assignment compares as an empty string.
        QCOMPARE(pAfter == nullptr ? QString() : QString::fromStdString(pAfter->getConstant()),
                 strAfter);
    }

    void MissingTransformationKeepsTheOldAssignment()
    {
        cApplication oApplication;
        PrepareRich(oApplication);
        QVERIFY(oApplication.Connect("Out.velocity", "Car.speed", ""));
        tOverrideAnswer oAnswer(oApplication, true);
        // The question is asked first, then the unknown transformation nope makes the connect
        // fail.
        QVERIFY(!oApplication.Connect("Out.velocity", "Car.wheels[1]", "nope"));
        QCOMPARE(oAnswer.nAsked, 1);
        // The kept assignment still reads from speed; getFrom holds the element path without the
        // signal name Car.
        QCOMPARE(Assignment(oApplication, "Out", "velocity")->getFrom(), std::string("speed"));
        QCOMPARE(ColorName(Row(oApplication.GetTargetModel(), "Out.velocity")),
                 QString("#9dffa5"));
    }

    void PathsThatNameNoElement()
    {
        cApplication oApplication;
        PrepareRich(oApplication);
        tRecorder oRecorder(oApplication);
        // Each call names a signal instead of an element, gives an empty source, removes an
        // unassigned element or disconnects nothing; every one gives code -20.
        QCOMPARE(oApplication.Connect("Out", "Car.speed", "").getErrorCode(), -20);
        QCOMPARE(oApplication.Connect("Out.velocity", "Car", "").getErrorCode(), -20);
        QCOMPARE(oApplication.SetReceived("Out.alive", "").getErrorCode(), -20);
        QCOMPARE(oApplication.RemoveAssignment("Out.velocity").getErrorCode(), -20);
        QCOMPARE(oApplication.Disconnect({}).getErrorCode(), -20);
        // Each of the five failures adds one error report, and none changes the modified state or
        // the assignment list.
        QCOMPARE(oRecorder.vecErrors.size(), std::size_t(5));
        QVERIFY(oRecorder.vecModified.empty());
        QVERIFY(oApplication.GetMappingConfiguration().getTarget("Out")->getAssignmentList().empty());
    }

    void FunctionsAndRemoval()
    {
        cApplication oApplication;
        PrepareRich(oApplication);
        QVERIFY(oApplication.SetSimulationTime("Out.time"));
        QVERIFY(oApplication.SetTriggerCounter("Out.counter", "3"));
        QVERIFY(oApplication.SetReceived("Out.alive", "Car"));
        // getFunction gives only the name received, without its argument.
        QCOMPARE(Assignment(oApplication, "Out", "alive")->getFunction(), std::string("received"));
        // Disconnect takes a list of element paths; of the three assignments only alive remains.
        QVERIFY(oApplication.Disconnect({"Out.time", "Out.counter"}));
        QCOMPARE(oApplication.GetMappingConfiguration().getTarget("Out")->getAssignmentList().size(),
                 std::size_t(1));
        // ClearAssignments empties the target, and the tree row goes back to No Assignment.
        oApplication.ClearAssignments();
        QVERIFY(oApplication.GetMappingConfiguration().getTarget("Out")->getAssignmentList().empty());
        QCOMPARE(Row(oApplication.GetTargetModel(), "Out.alive")->toolTip(),
                 QString("No Assignment"));
    }

    void RemovingAPlaceholderRefreshesEverything()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, R"xml(
        <target name="Out" type="tOut"><assignment to="nothing" constant="1" /></target>)xml");
        QVERIFY(Row(oApplication.GetTargetModel(), "Out.nothing") != nullptr);
        tRecorder oRecorder(oApplication);
        // Removing the placeholder's assignment removes its row too, and exactly one modified
        // state, true, is reported.
        QVERIFY(oApplication.RemoveAssignment("Out.nothing"));
        QVERIFY(oApplication.GetTargetModel()->GetItem("Out.nothing") == nullptr);
        QCOMPARE(oRecorder.vecModified, std::vector<bool>{true});
    }

    void AutoConnectTable()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadAutoSample(oApplication, oDir);

        const tessil::result::Result oResult = oApplication.AutoConnect();

        // Dst.pos would take the struct A.pos: refused, the constant stays.
        QVERIFY(!oResult);
        QCOMPARE(Assignment(oApplication, "Dst", "pos")->getConstant(), std::string("1"));
        // Two sources end with ".x": left alone.
        QVERIFY(Assignment(oApplication, "Dst", "x") == nullptr);
        // Dst.speed has a single matching source element, so it is connected.
        QCOMPARE(Assignment(oApplication, "Dst", "speed")->getFrom(), std::string("speed"));
        // Replaced without asking.
        QCOMPARE(Assignment(oApplication, "Dst", "y")->getSource(), std::string("A"));
        QCOMPARE(Assignment(oApplication, "Dst", "y")->getFrom(), std::string("pos.y"));
    }

    void AutoConnectSkipsHiddenSources()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadAutoSample(oApplication, oDir);
        // Hiding B.x in the source tree takes it out of the candidates, so Dst.x connects to the
        // pos.x that remains.
        dynamic_cast<cElementItem*>(Row(oApplication.GetSourceModel(), "B.x"))->SetVisible(false);
        oApplication.AutoConnect();
        QCOMPARE(Assignment(oApplication, "Dst", "x")->getFrom(), std::string("pos.x"));
    }

    void EndToEndGolden()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadAutoSample(oApplication, oDir);
        oApplication.AutoConnect();
        const QString strOut = oDir.filePath("out.map");
        QVERIFY(oApplication.SaveMapping(strOut));

        // Dates are masked on both sides before the saved file is compared with the golden
        // mapping.
        QCOMPARE(MaskDates(QString::fromUtf8(ReadAll(strOut))),
                 MaskDates(QString::fromUtf8(ReadAll(CoreData("auto.golden.map")))));
        // The companion holds the merged description: the file's types and
        // the alias types.
        auto mapWritten = StructTypes(strOut + ".description");
        const auto mapRead = StructTypes(CoreData("auto.description"));
        // Each struct type of the input description must appear with equal content in the written
        // companion, and is erased from the written set once matched.
        for (const auto& oRead : mapRead) {
            const auto itWritten = mapWritten.find(oRead.first);
            QVERIFY2(itWritten != mapWritten.end(), qPrintable(oRead.first));
            QVERIFY2(*itWritten->second == *oRead.second, qPrintable(oRead.first));
            mapWritten.erase(itWritten);
        }
        QStringList lstRest;
        for (const auto& oWritten : mapWritten) {
            lstRest.append(oWritten.first);
        }
        // What remains is exactly the alias types, in std::map's sorted order, where INT8 follows
        // INT64.
        QCOMPARE(lstRest, (QStringList{"BOOL", "FLOAT32", "FLOAT64", "INT16", "INT32",
                                                 "INT64", "INT8", "UINT16", "UINT32", "UINT64",
                                                 "UINT8"}));
    }

    void DetailedRowCells()
    {
        cApplication oApplication;
        PrepareRich(oApplication);
        QVERIFY(oApplication.Connect("Out.velocity", "Car.speed", ""));
        cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
        cTargetModel* pTargets = oApplication.GetTargetModel();
        auto* pVelocity = dynamic_cast<cElementItem*>(Row(pTargets, "Out.velocity"));
        auto* pFixed = dynamic_cast<cElementItem*>(Row(pTargets, "Out.fixed"));
        pTable->AddTargetElement(pVelocity);
        // Adding the same element twice keeps one row.
        pTable->AddTargetElement(pVelocity);
        pTable->AddTargetElement(pFixed);
        QCOMPARE(pTable->rowCount(), 2);
        QCOMPARE(pTable->columnCount(), 6);
        QCOMPARE(pTable->headerData(4, Qt::Horizontal).toString(), QString("Transformation"));
        // Row 0: Source, tFloat64 in column 1, Constant, the target path, Transformation and
        // Function.
        const QStringList lstFirst = {"Car.speed", "tFloat64", "", "Out.velocity", "", ""};
        for (int nColumn = 0; nColumn < 6; ++nColumn) {
            QCOMPARE(pTable->index(0, nColumn).data().toString(), lstFirst.at(nColumn));
        }
        // Columns 1 and 3 get this background.
        QCOMPARE(pTable->item(0, 1)->background().color().name(), QString("#f0f0f0"));
        QCOMPARE(pTable->item(0, 3)->background().color().name(), QString("#f0f0f0"));
        // Unassigned: the last two cells come with the next refresh.
        QVERIFY(pTable->item(1, 4) == nullptr);
        // The target path is filled at once, even without an assignment.
        QCOMPARE(pTable->index(1, 3).data().toString(), QString("Out.fixed"));
        // After Refresh the unassigned row has its remaining cells.
        pTable->Refresh();
        QVERIFY(pTable->item(1, 5) != nullptr);

        // The rows survive a rebuild of the trees.
        oApplication.onMappingChanged();
        // The target item is fetched again after the rebuild, and FindRow still finds the row for
        // it.
        pVelocity = dynamic_cast<cElementItem*>(Row(pTargets, "Out.velocity"));
        QCOMPARE(pTable->FindRow(pVelocity), 0);
        pTable->RemoveTargetElement(pVelocity);
        QCOMPARE(pTable->rowCount(), 1);
        QCOMPARE(pTable->FindRow(pVelocity), -1);

        // Rows removed or cleared by the view's owner are forgotten too.
        pFixed = dynamic_cast<cElementItem*>(Row(pTargets, "Out.fixed"));
        // Removing all rows through the model API, as a view's owner would, also drops them from
        // the lookup FindRow uses.
        pTable->removeRows(0, pTable->rowCount());
        QCOMPARE(pTable->FindRow(pFixed), -1);
        pTable->AddTargetElement(pFixed);
        pTable->AddTargetElement(pVelocity);
        QCOMPARE(pTable->FindRow(pVelocity), 1);
        // clear forgets the rows the same way; adding afterwards starts again from one row.
        pTable->clear();
        QCOMPARE(pTable->FindRow(pFixed), -1);
        pTable->AddTargetElement(pFixed);
        QCOMPARE(pTable->rowCount(), 1);
    }

    void DetailedRowOfAnInvalidAssignment()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, R"xml(
        <target name="Out" type="tOut"><assignment to="velocity" from="Car.missing" /></target>)xml");
        cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
        pTable->AddTargetElement(
            dynamic_cast<cElementItem*>(Row(oApplication.GetTargetModel(), "Out.velocity")));
        // Every cell of a row whose source element is missing gets the error background and white
        // text.
        for (int nColumn = 0; nColumn < 6; ++nColumn) {
            QCOMPARE(pTable->item(0, nColumn)->background().color().name(), QString("#bc1732"));
            QCOMPARE(pTable->item(0, nColumn)->foreground().color(), QColor(Qt::white));
        }
    }

    // Each edit is column=text, applied in order; the expected kind:value is read from the
    // resulting assignment.
    void DetailedEditRules_data()
    {
        QTest::addColumn<QString>("strElement");
        QTest::addColumn<QStringList>("lstEdits");  // column=text, applied in order
        QTest::addColumn<QString>("strExpected");   // kind:value of the resulting assignment
        QTest::addColumn<QStringList>("lstCells");  // Source, Constant, Function afterwards
        QTest::newRow("constant") << "Out.fixed" << QStringList{"2=5"} << "constant:5"
                                  << QStringList{"", "5", ""};
        QTest::newRow("refused constant") << "Out.fixed" << QStringList{"2=x"} << "none:"
                                          << QStringList{"", "", ""};
        QTest::newRow("emptied again") << "Out.fixed" << QStringList{"2=5", "2="} << "none:"
                                       << QStringList{"", "", ""};
        QTest::newRow("source") << "Out.velocity" << QStringList{"0=Car.speed"}
                                << "source:Car.speed" << QStringList{"Car.speed", "", ""};
        // The unknown transformation makes the following source edit fail, so nothing is assigned
        // and all cells are empty.
        QTest::newRow("unknown transformation")
            << "Out.velocity" << QStringList{"4=nope", "0=Car.speed"} << "none:"
            << QStringList{"", "", ""};
        // The constant wins, yet the Source cell keeps the text typed into it.
        QTest::newRow("constant wins over source")
            << "Out.fixed" << QStringList{"0=Car.speed", "2=4"} << "constant:4"
            << QStringList{"Car.speed", "4", ""};
        QTest::newRow("simulation_time") << "Out.time" << QStringList{"5=simulation_time"}
                                         << "function:simulation_time"
                                         << QStringList{"", "", "simulation_time"};
        // The constant 3 typed first stays as the counter's argument once the function is chosen.
        QTest::newRow("trigger_counter") << "Out.counter"
                                         << QStringList{"2=3", "5=trigger_counter"}
                                         << "function:trigger_counter"
                                         << QStringList{"", "3", "trigger_counter"};
        // received takes Car, the first source PrepareRich added, and shows it in the Source cell.
        QTest::newRow("received takes the first source")
            << "Out.alive" << QStringList{"5=received"} << "function:received"
            << QStringList{"Car", "", "received"};
        QTest::newRow("unknown function") << "Out.time" << QStringList{"5=bogus"} << "none:"
                                          << QStringList{"", "", ""};
    }

    void DetailedEditRules()
    {
        QFETCH(QString, strElement);
        QFETCH(QStringList, lstEdits);
        QFETCH(QString, strExpected);
        QFETCH(QStringList, lstCells);
        cApplication oApplication;
        PrepareRich(oApplication);
        // A second edit of the row replaces what the first one assigned.
        tOverrideAnswer oAnswer(oApplication, true);
        cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
        pTable->AddTargetElement(
            dynamic_cast<cElementItem*>(Row(oApplication.GetTargetModel(), strElement)));
        pTable->Refresh();
        for (const QString& strEdit : lstEdits) {
            // Splits an edit at the first =: 2=5 sets column 2 to 5, and 2= sets it to an empty
            // text.
            const int nColumn = strEdit.section('=', 0, 0).toInt();
            pTable->setData(pTable->index(0, nColumn), strEdit.section('=', 1), Qt::EditRole);
        }
        const ddl::mapping::MapAssignment* pAssignment =
            Assignment(oApplication, "Out", strElement.mid(4).toStdString());
        QString strActual = "none:";
        // The function is checked first, then the constant, then the source, so trigger_counter
        // with argument 3 is reported as function.
        if (pAssignment != nullptr && !pAssignment->getFunction().empty()) {
            strActual = "function:" + QString::fromStdString(pAssignment->getFunction());
        }
        else if (pAssignment != nullptr && !pAssignment->getConstant().empty()) {
            strActual = "constant:" + QString::fromStdString(pAssignment->getConstant());
        }
        else if (pAssignment != nullptr) {
            strActual = "source:" + QString::fromStdString(pAssignment->getSource() + "." +
                                                           pAssignment->getFrom());
        }
        QCOMPARE(strActual, strExpected);
        // The Source, Constant and Function cells, columns 0, 2 and 5.
        const QStringList lstActual = {pTable->index(0, 0).data().toString(),
                                       pTable->index(0, 2).data().toString(),
                                       pTable->index(0, 5).data().toString()};
        QCOMPARE(lstActual, lstCells);
    }

    // strShown is the DisplayRole text in the row's locale, and strHeld the EditRole text as the
    // file writes it; for example, de_DE shows 1000.50 as 1000,5, without the trailing zero and
    // without grouping.
    void DetailedNumberShowsAsItsEditor_data()
    {
        QTest::addColumn<QString>("strLocale");
        QTest::addColumn<QString>("strElement");
        QTest::addColumn<QByteArray>("aAssignment");  // the file's attribute
        QTest::addColumn<QString>("strShown");
        QTest::addColumn<QString>("strHeld");         // the cell's edit text: the file's form
        QTest::newRow("de_DE constant") << "de_DE" << "Out.fixed" << QByteArray("constant=\"12.5\"") << "12,5"
                                        << "12.5";
        QTest::newRow("de_DE constant of many digits")
            << "de_DE" << "Out.fixed" << QByteArray("constant=\"1000.50\"") << "1000,5" << "1000.50";
        QTest::newRow("fr_FR constant") << "fr_FR" << "Out.fixed" << QByteArray("constant=\"-2.5\"") << "-2,5"
                                        << "-2.5";
        QTest::newRow("en_US constant, no grouping")
            << "en_US" << "Out.fixed" << QByteArray("constant=\"12345.5\"") << "12345.5" << "12345.5";
        QTest::newRow("de_DE exponent") << "de_DE" << "Out.fixed" << QByteArray("constant=\"1.5e-7\"")
                                        << "1,5e-07" << "1.5e-7";
        QTest::newRow("C constant") << "C" << "Out.fixed" << QByteArray("constant=\"2.50\"") << "2.5" << "2.50";
        // A trigger counter's argument also appears in the Constant cell.
        QTest::newRow("de_DE modulo") << "de_DE" << "Out.counter"
                                      << QByteArray("function=\"trigger_counter(1000)\"") << "1000" << "1000";
        QTest::newRow("mr_IN modulo") << "mr_IN" << "Out.counter"
                                      << QByteArray("function=\"trigger_counter(17)\"")
                                      << QString::fromUtf8("\u0967\u096d") << "17";
        QTest::newRow("mr_IN constant") << "mr_IN" << "Out.fixed" << QByteArray("constant=\"2.5\"")
                                        << QString::fromUtf8("\u0968.\u096b") << "2.5";
    }

    /// The Constant cell of the detailed table shows its number as the
    /// cell's editor shows and takes it (the default locale, without digit
    /// grouping); its edit text is the number as the file writes it.
    void DetailedNumberShowsAsItsEditor()
    {
        QFETCH(QString, strLocale);
        QFETCH(QString, strElement);
        QFETCH(QByteArray, aAssignment);
        QFETCH(QString, strShown);
        QFETCH(QString, strHeld);
        const cDefaultLocale oLocale(strLocale);
        QTemporaryDir oDir;
        cApplication oApplication;
        // For Out.fixed and constant="12.5" this gives a target Out with the single element
        // <assignment to="fixed" constant="12.5" />.
        const QByteArray aTarget = "<target name=\"Out\" type=\"tOut\"><assignment to=\"" +
                                   strElement.mid(4).toUtf8() + "\" " + aAssignment + " /></target>";
        LoadRichMapping(oApplication, oDir, aTarget);
        cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
        pTable->AddTargetElement(dynamic_cast<cElementItem*>(Row(oApplication.GetTargetModel(), strElement)));
        pTable->Refresh();
        QCOMPARE(pTable->index(0, 2).data(Qt::DisplayRole).toString(), strShown);
        QCOMPARE(pTable->index(0, 2).data(Qt::EditRole).toString(), strHeld);
        // A refresh brings the same.
        oApplication.onMappingChanged();
        QCOMPARE(pTable->index(0, 2).data(Qt::DisplayRole).toString(), strShown);
        QCOMPARE(pTable->index(0, 2).data(Qt::EditRole).toString(), strHeld);
    }

    // Each row edits one cell of an assigned element; afterwards the cells must still show the old
    // assignment.
    void DetailedRowShowsTheKeptAssignment_data()
    {
        QTest::addColumn<QString>("strElement");
        QTest::addColumn<int>("nColumn");
        QTest::addColumn<QString>("strEdit");
        QTest::addColumn<QStringList>("lstCells");  // Source, Constant, Transformation, Function
        QTest::newRow("source") << "Out.velocity" << 0 << "Car.pos.x"
                                << QStringList{"Car.speed", "", "scale", ""};
        QTest::newRow("constant") << "Out.fixed" << 2 << "7" << QStringList{"", "42", "", ""};
        // The Function cell shows simulation_time without its parentheses.
        QTest::newRow("function") << "Out.time" << 5 << "received"
                                  << QStringList{"", "", "", "simulation_time"};
    }

    /// Cancel in the override question keeps the assignment, and the row
    /// shows it as it still is.
    void DetailedRowShowsTheKeptAssignment()
    {
        QFETCH(QString, strElement);
        QFETCH(int, nColumn);
        QFETCH(QString, strEdit);
        QFETCH(QStringList, lstCells);
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, R"xml(
        <target name="Out" type="tOut">
            <assignment to="velocity" from="Car.speed" transformation="scale" />
            <assignment to="fixed" constant="42" />
            <assignment to="time" function="simulation_time()" />
        </target>)xml");
        QVERIFY(!oApplication.IsModified());
        QSignalSpy oModified(&oApplication, &cApplication::modifiedChanged);
        // The override question is answered no.
        tOverrideAnswer oAnswer(oApplication, false);
        cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
        pTable->AddTargetElement(
            dynamic_cast<cElementItem*>(Row(oApplication.GetTargetModel(), strElement)));
        pTable->Refresh();
        const QString strTo = strElement.mid(4);
        // A copy of the assignment before the edit, compared by value afterwards.
        const ddl::mapping::MapAssignment oBefore = *Assignment(oApplication, "Out", strTo.toStdString());

        // The edit asks once, then leaves the assignment equal to the copy and the document
        // unmodified, with no modifiedChanged emitted.
        pTable->setData(pTable->index(0, nColumn), strEdit, Qt::EditRole);
        QCOMPARE(oAnswer.nAsked, 1);
        const ddl::mapping::MapAssignment* pAfter = Assignment(oApplication, "Out", strTo.toStdString());
        QVERIFY(pAfter != nullptr);
        QVERIFY(*pAfter == oBefore);
        const QStringList lstActual = {pTable->index(0, 0).data().toString(),
                                       pTable->index(0, 2).data().toString(),
                                       pTable->index(0, 4).data().toString(),
                                       pTable->index(0, 5).data().toString()};
        QCOMPARE(lstActual, lstCells);
        QVERIFY(!oApplication.IsModified());
        QCOMPARE(oModified.count(), 0);
    }
};

VORLAN_REGISTER_TEST(cAssignmentTest)

namespace {

/// Every row of both trees with its status, for target elements the
/// assignment the state keeps, and for source rows the targets they feed.
struct tStateSnapshot {
    // Tree prefix plus path, mapped to background, foreground and tooltip.
    std::map<QString, QString> mapRows;
    // Path without tree prefix, mapped to the joined status fields of rows that have a status.
    std::map<QString, QString> mapStatuses;
    // Source path, mapped to the sorted paths of the targets it feeds.
    std::map<QString, QStringList> mapConnected;
};

// Walks both trees through their item maps, filling the three maps; connections are read for
// source rows only and kept only when there are any.
tStateSnapshot Snapshot(cApplication& oApplication)
{
    tStateSnapshot oSnapshot;
    cAssignmentModel* pState = oApplication.GetAssignmentModel();
    const auto fnRows = [&](cSignalModel* pModel, const QString& strTree) {
        const tItemMap& mapItems = pModel->GetItemMap();
        for (auto it = mapItems.begin(); it != mapItems.end(); ++it) {
            QStandardItem* pItem = it.value();
            oSnapshot.mapRows[strTree + it.key()] =
                pItem->background().color().name() + " " +
                pItem->foreground().color().name() + " " + pItem->toolTip();
            if (const cAssignmentStatus* pStatus = pState->GetStatus(pItem)) {
                oSnapshot.mapStatuses[it.key()] =
                    QStringList{pStatus->GetSource(), pStatus->GetConstant(),
                                pStatus->GetFunction(), pStatus->GetTransformation(),
                                pStatus->GetAssignment()->isValid() ? "valid" : "invalid"}
                        .join("|");
            }
            if (pModel == oApplication.GetSourceModel()) {
                QStringList lstTargets;
                for (cElementItem* pTarget : pState->GetConnectedTargets(it.key())) {
                    lstTargets.append(pTarget->GetPath());
                }
                lstTargets.sort();
                if (!lstTargets.isEmpty()) {
                    oSnapshot.mapConnected[it.key()] = lstTargets;
                }
            }
        }
    };
    fnRows(oApplication.GetSourceModel(), "source:");
    fnRows(oApplication.GetTargetModel(), "target:");
    return oSnapshot;
}

// Compares row by row first, so a failure names the path and both texts, with a row absent from
// the fresh state shown as "no row".
void CompareSnapshots(const tStateSnapshot& oEdited, const tStateSnapshot& oFresh)
{
    for (const auto& oRow : oEdited.mapRows) {
        const auto it = oFresh.mapRows.find(oRow.first);
        const QString strFresh = it == oFresh.mapRows.end() ? QString("no row") : it->second;
        QVERIFY2(oRow.second == strFresh,
                 qPrintable(oRow.first + ": " + oRow.second + " but " + strFresh));
    }
    // Equal counts after the per-row check also catch rows that only the fresh state has.
    QCOMPARE(oEdited.mapRows.size(), oFresh.mapRows.size());
    const auto fnText = [](const auto& mapEntries) {
        QStringList lstText;
        for (const auto& oEntry : mapEntries) {
            lstText.append(oEntry.first + "=" + QVariant(oEntry.second).toString());
        }
        return lstText;
    };
    // The two pairs are the status texts and the connection texts, edited against fresh.
    for (const auto& oPair : {std::make_pair(fnText(oEdited.mapStatuses), fnText(oFresh.mapStatuses)),
                              std::make_pair(fnText(oEdited.mapConnected),
                                             fnText(oFresh.mapConnected))}) {
        QVERIFY2(oPair.first == oPair.second,
                 qPrintable(oPair.first.join(", ") + "\nbut\n" + oPair.second.join(", ")));
    }
}

/// Out, Pos and Pos2 with connections, constants, functions, whole-signal
/// connections, elements missing on both sides, two connections into
/// Car.wheels of which the later one (in document order) is invalid, and two
/// into Aux, the later one a function.
const char* const g_strRefreshTargets = R"xml(
        <target name="Out" type="tOut">
            <assignment to="velocity" from="Car.speed" transformation="scale" />
            <assignment to="where" from="Aux" />
            <assignment to="wheels" from="Car.wheels" />
            <assignment to="alive" function="received(Car)" />
            <assignment to="fixed" constant="1" />
            <assignment to="nothing" constant="2" />
        </target>
        <target name="Pos" type="tVec">
            <assignment to="x" from="Car.pos.x" />
            <assignment to="y" from="Car.missing" />
        </target>
        <target name="Pos2" type="tVec">
            <assignment to="x" from="Car.wheels" />
            <assignment to="y" function="received(Aux)" />
        </target>)xml";

/// Renames a signal in its tree cell, as the in-place editor does.
void Rename(cSignalModel* pModel, const QString& strOld, const QString& strNew)
{
    // Goes through the model's setData on the signal's row index, as the in-place editor does.
    pModel->setData(pModel->indexFromItem(Row(pModel, strOld)), strNew, Qt::EditRole);
}

/// Records what a tree model tells its views.
struct tViewSpy {
    // Records each dataChanged range as persistent indexes, which keep pointing at their rows
    // through later changes, and counts layoutChanged.
    explicit tViewSpy(cSignalModel* pModel) : m_pModel(pModel)
    {
        QObject::connect(pModel, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& oTopLeft, const QModelIndex& oBottomRight) {
                             vecChanged.emplace_back(oTopLeft, oBottomRight);
                         });
        QObject::connect(pModel, &QAbstractItemModel::layoutChanged, [this]() { ++nLayouts; });
    }
    /// The names of the rows the notifications cover.
    QStringList Covered() const
    {
        // Expands each range to its rows, takes column 0 of each, maps it to the row's path and
        // sorts the result for comparison.
        QStringList lstRows;
        for (const auto& oRange : vecChanged) {
            for (int nRow = oRange.first.row(); nRow <= oRange.second.row(); ++nRow) {
                const QModelIndex oIndex = oRange.first.sibling(nRow, 0);
                lstRows.append(m_pModel->GetPath(m_pModel->itemFromIndex(oIndex)));
            }
        }
        lstRows.sort();
        return lstRows;
    }
    // Clears both records before the next step.
    void Reset()
    {
        vecChanged.clear();
        nLayouts = 0;
    }

    cSignalModel* m_pModel;
    std::vector<std::pair<QPersistentModelIndex, QPersistentModelIndex>> vecChanged;
    int nLayouts = 0;
};

} // namespace

/// The assignment state after an edit, compared with the state recomputed
/// from scratch on the same trees, and what the trees tell their views.
class cAssignmentRefreshTest : public QObject {
    Q_OBJECT

private slots:
    void EditsGiveTheSameStateAsARecomputation()
    {
        // The same edits on a second application whose every update
        // recomputes both trees from scratch.
        QTemporaryDir oDir;
        cApplication oApplication;
        cApplication oReference;
        // The reference recomputes both trees on every update, while oApplication updates
        // incrementally.
        oReference.GetAssignmentModel()->SetRecomputeAll(true);
        LoadRichMapping(oApplication, oDir, g_strRefreshTargets);
        // Loads the same file LoadRichMapping wrote.
        oReference.LoadMapping(oDir.filePath("m.map"));
        tOverrideAnswer oAnswer(oApplication, true);
        tOverrideAnswer oReferenceAnswer(oReference, true);
        // Car.wheels starts with the Bad assignment colour, because the later connection into it,
        // from Pos2.x, is invalid.
        QCOMPARE(ColorName(Row(oApplication.GetSourceModel(), "Car.wheels")), QString("#ff781e"));

        using tEdit = std::function<void(cApplication&)>;
        // The edits run in order on both applications, each building on the state the previous one
        // left.
        const std::vector<std::pair<const char*, tEdit>> vecEdits = {
            {"remove a valid connection", [](cApplication& o) { o.RemoveAssignment("Pos.x"); }},
            {"remove the later, invalid connection (rebuilds)",
             [](cApplication& o) { o.RemoveAssignment("Pos2.x"); }},
            {"connect an array item",
             [](cApplication& o) { o.Connect("Pos2.x", "Car.wheels[1]", ""); }},
            {"connect a missing source element",
             [](cApplication& o) { o.SetReceived("Out.counter", "Aux"); }},
            {"connect the whole array again",
             [](cApplication& o) { o.Connect("Pos2.x", "Car.wheels", ""); }},
            {"disconnect two", [](cApplication& o) { o.Disconnect({"Out.velocity", "Out.fixed"}); }},
            {"override a connection with a constant",
             [](cApplication& o) { o.SetConstant("Pos2.y", "5"); }},
            {"received from another signal",
             [](cApplication& o) { o.SetReceived("Out.time", "Aux"); }},
            {"auto connect", [](cApplication& o) { o.AutoConnect(); }},
            {"remove a placeholder's assignment",
             [](cApplication& o) { o.RemoveAssignment("Out.nothing"); }},
            {"rename a source in its tree", [](cApplication& o) { Rename(o.GetSourceModel(), "Car", "Vehicle"); }},
            {"rename a target in its tree", [](cApplication& o) { Rename(o.GetTargetModel(), "Out", "Exit"); }},
            {"change a source's type", [](cApplication& o) { o.SetSignalType("Aux", "tCar"); }},
            {"clear", [](cApplication& o) { o.ClearAssignments(); }},
        };
        for (const auto& oEdit : vecEdits) {
            // Logs the edit's name so a failure can be traced to it.
            qInfo("%s", oEdit.first);
            oEdit.second(oApplication);
            oEdit.second(oReference);
            CompareSnapshots(Snapshot(oApplication), Snapshot(oReference));
            // Stops at the first failing edit, since later edits would start from states that
            // already differ.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
    }

    void ViewsHearOfTheChangedRowsOnly()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, g_strRefreshTargets);
        // The load added placeholder rows; the next update summarises them
        // into their parents, as a recomputation from scratch would.
        oApplication.GetAssignmentModel()->Update();
        tViewSpy oTargets(oApplication.GetTargetModel());
        tViewSpy oSources(oApplication.GetSourceModel());

        // Removing Pos.x tells the target view about that one row in one range, and the source
        // view about Car.pos.x and its parent Car.pos.
        QVERIFY(oApplication.RemoveAssignment("Pos.x"));
        QCOMPARE(oTargets.Covered(), QStringList{"Pos.x"});
        QCOMPARE(oTargets.vecChanged.size(), std::size_t(1));
        QCOMPARE(oSources.Covered(), (QStringList{"Car.pos", "Car.pos.x"}));

        // The later connection into Aux goes: the source row shows the
        // earlier one again.
        oTargets.Reset();
        oSources.Reset();
        // Aux first shows the function colour from the later received(Aux) into Pos2.y, and
        // afterwards the colour of the earlier connection from Out.where.
        QCOMPARE(ColorName(Row(oApplication.GetSourceModel(), "Aux")), QString("#d2dcff"));
        QVERIFY(oApplication.RemoveAssignment("Pos2.y"));
        QCOMPARE(oTargets.Covered(), QStringList{"Pos2.y"});
        QCOMPARE(oSources.Covered(), QStringList{"Aux"});
        QCOMPARE(ColorName(Row(oApplication.GetSourceModel(), "Aux")), QString("#9dffa5"));
        // Neither tree needed a layout change for these edits.
        QCOMPARE(oTargets.nLayouts + oSources.nLayouts, 0);

        // An edit that changes nothing tells nothing.
        oTargets.Reset();
        oSources.Reset();
        oApplication.GetAssignmentModel()->Update();
        QVERIFY(oTargets.vecChanged.empty());
        QVERIFY(oSources.vecChanged.empty());
    }

    void RenameMovesTheRowsAlong()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, g_strRefreshTargets);
        cSourceModel* pSources = oApplication.GetSourceModel();
        cTargetModel* pTargets = oApplication.GetTargetModel();
        cAssignmentModel* pState = oApplication.GetAssignmentModel();
        // A view expanded over the target tree shows whether the rename keeps the rows expanded.
        QTreeView oView;
        oView.setModel(pTargets);
        oView.expandAll();
        QStandardItem* pSpeed = Row(pSources, "Car.speed");
        QStandardItem* pVelocity = Row(pTargets, "Out.velocity");
        tRecorder oRecorder(oApplication);

        // The rows stay; their paths, the index and the state follow.
        Rename(pSources, "Car", "Vehicle");
        // The same row objects are found under the new path, and the old paths give null.
        QCOMPARE(pSources->GetItem("Vehicle.speed"), pSpeed);
        QVERIFY(pSources->GetItem("Car.speed") == nullptr);
        QVERIFY(pSources->GetItem("Car") == nullptr);
        QCOMPARE(dynamic_cast<cElementItem*>(pSpeed)->GetSignalName(), QString("Vehicle"));
        QCOMPARE(dynamic_cast<cElementItem*>(pSpeed)->GetPath(), QString("Vehicle.speed"));
        QCOMPARE(ColorName(pSpeed), QString("#9dffa5"));
        QCOMPARE(pState->GetStatus(pVelocity)->GetSource(), QString("Vehicle.speed"));
        QCOMPARE(pState->GetConnectedTargets("Vehicle.speed"),
                 std::vector<cElementItem*>{dynamic_cast<cElementItem*>(pVelocity)});
        // The renamed signal's path list and item list stay the same size, and the old name has no
        // paths.
        QCOMPARE(pSources->GetElementPaths("Vehicle").size(), pSources->GetElementItems("Vehicle").size());
        QVERIFY(pSources->GetElementPaths("Car").isEmpty());

        Rename(pTargets, "Out", "Exit");
        QCOMPARE(pTargets->GetItem("Exit.velocity"), pVelocity);
        QCOMPARE(pTargets->GetPath(pVelocity), QString("Exit.velocity"));
        QVERIFY(pTargets->GetItem("Out") == nullptr);
        QVERIFY(oView.isExpanded(pTargets->indexFromItem(Row(pTargets, "Exit"))));
        // The status keeps the element path relative to its signal, so the target's rename leaves
        // velocity.
        QCOMPARE(pState->GetStatus(pVelocity)->GetTargetElement(), QString("velocity"));
        QCOMPARE(oApplication.GetTargetNames().first(), QString("Exit"));
        // Each rename reports modified true.
        QCOMPARE(oRecorder.vecModified, (std::vector<bool>{true, true}));
    }

    void RebuiltTreeIsNotReadThroughTheOldState()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, g_strRefreshTargets);
        cAssignmentModel* pState = oApplication.GetAssignmentModel();
        QStandardItem* pVelocity = Row(oApplication.GetTargetModel(), "Out.velocity");
        QCOMPARE(pState->GetConnectedTargets("Car.speed").size(), std::size_t(1));

        // Between a rebuild and the next refresh the state's source rows are
        // freed: it answers nothing rather than read them.
        oApplication.GetSourceModel()->Update(&oApplication);
        QVERIFY(pState->GetConnectedTargets("Car.speed").empty());
        QVERIFY(pState->GetStatus(pVelocity) == nullptr);

        // The next state update reads the rebuilt rows and answers again with the same target row.
        pState->Update();
        QCOMPARE(pState->GetConnectedTargets("Car.speed"),
                 std::vector<cElementItem*>{dynamic_cast<cElementItem*>(pVelocity)});
        QVERIFY(pState->GetStatus(pVelocity) != nullptr);
    }

    void ManyChangedRunsAreOneLayoutChange()
    {
        // More changed signals than runs in both trees: each tree tells its
        // views once, and the state is the one a recomputation gives.
        cApplication oApplication;
        cApplication oReference;
        oReference.GetAssignmentModel()->SetRecomputeAll(true);
        // Both applications get the same 70 targets and 70 sources, each target with y set to a
        // constant and x connected, so the clear changes rows spread across both trees.
        for (cApplication* pApplication : {&oApplication, &oReference}) {
            PrepareRich(*pApplication);
            for (int i = 0; i < 70; ++i) {
                const QString strName = QString("P%1").arg(i);
                const QString strSource = QString("Q%1").arg(i);
                QVERIFY(pApplication->AddTarget(strName, "tVec"));
                QVERIFY(pApplication->AddSource(strSource, "tVec"));
                QVERIFY(pApplication->SetConstant(strName + ".y", "1"));
                QVERIFY(pApplication->Connect(strName + ".x", strSource + ".x", QString()));
            }
        }
        QCOMPARE(Row(oApplication.GetSourceModel(), "Q69.x")->toolTip(),
                 QString("Connected to source"));
        tViewSpy oTargets(oApplication.GetTargetModel());
        tViewSpy oSources(oApplication.GetSourceModel());
        oApplication.ClearAssignments();
        oReference.ClearAssignments();
        // For the clear, each tree emits one layoutChanged and no dataChanged.
        QCOMPARE(oTargets.nLayouts, 1);
        QVERIFY(oTargets.vecChanged.empty());
        QCOMPARE(oSources.nLayouts, 1);
        QVERIFY(oSources.vecChanged.empty());
        QCOMPARE(Row(oApplication.GetTargetModel(), "P69.y")->toolTip(), QString("No Assignment"));
        QCOMPARE(Row(oApplication.GetSourceModel(), "Q69.x")->toolTip(), QString("No Assignment"));
        CompareSnapshots(Snapshot(oApplication), Snapshot(oReference));
    }

    void DetailedTableKeepsCellsThatStayTheSame()
    {
        QTemporaryDir oDir;
        cApplication oApplication;
        LoadRichMapping(oApplication, oDir, g_strRefreshTargets);
        cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
        // Rows 0, 1 and 2 hold Out.velocity, Pos.y (which reads from the missing Car.missing) and
        // Pos2.y.
        for (const char* strPath : {"Out.velocity", "Pos.y", "Pos2.y"}) {
            pTable->AddTargetElement(
                dynamic_cast<cElementItem*>(Row(oApplication.GetTargetModel(), strPath)));
        }
        pTable->Refresh();
        // Pos.y's row has the error background.
        QCOMPARE(pTable->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color().name(),
                 QString("#bc1732"));
        // Item pointers taken before the edit show which cells are kept and which are replaced.
        const QStandardItem* pKept = pTable->item(0, 0);
        const QStandardItem* pInvalidKept = pTable->item(1, 0);
        const QStandardItem* pChanged = pTable->item(2, 5);

        // Removing Pos2.y's assignment replaces only the changed cell; the other rows keep their
        // item objects and texts.
        QVERIFY(oApplication.RemoveAssignment("Pos2.y"));
        QCOMPARE(pTable->item(0, 0), pKept);
        QCOMPARE(pTable->item(1, 0), pInvalidKept);
        QVERIFY(pTable->item(2, 5) != pChanged);
        QCOMPARE(pTable->item(0, 0)->text(), QString("Car.speed"));
        QCOMPARE(pTable->item(0, 4)->text(), QString("scale"));
        QCOMPARE(pTable->item(2, 5)->text(), QString());
        // A row that turns valid gets new cells without the error colour.
        tOverrideAnswer oAnswer(oApplication, true);
        // Setting a constant on Pos.y asks for an override, answered yes, and the row turns valid:
        // its new cells have no background role.
        QVERIFY(oApplication.SetConstant("Pos.y", "4"));
        QCOMPARE(pTable->item(1, 2)->text(), QString("4"));
        QVERIFY(!pTable->item(1, 0)->data(Qt::BackgroundRole).isValid());
        QVERIFY(!pTable->item(1, 2)->data(Qt::BackgroundRole).isValid());
    }
};

VORLAN_REGISTER_TEST(cAssignmentRefreshTest)

#include "assignment_test.moc"
