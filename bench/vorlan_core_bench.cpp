// The mapping editor's models on large documents: building the signal trees,
// renaming a signal (which rebuilds everything), automatic connection, the
// assignment state and the detailed target table. The first part works on
// one signal pair with many leaves, the second on many signals
// (bench/support/synthetic_mapping.h) with expanded tree views attached.

#include "application.h"
#include "assignment_state.h"
#include "ddl_model.h"
#include "detailed_target_model.h"
#include "signal_tree_model.h"

#include "support/synthetic_mapping.h"

#include <ddl/mapping/map_configuration.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeView>

#include <malloc.h>

#include <clocale>
#include <memory>
#include <string>

namespace {

/// tBig holds `leaves` tFloat64 leaves: half plain elements s<i>, half the
/// entries of arrays a<j>[10].
std::string BigDescription(int nLeaves)
{
    std::string strElements;
    int nPos = 0;
    const auto fnElement = [&](const std::string& strName, int nSize) {
        strElements += "<element name=\"" + strName + "\" type=\"tFloat64\" arraysize=\"" +
                       std::to_string(nSize) + "\"><serialized bytepos=\"" +
                       std::to_string(nPos) +
                       "\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>\n";
        nPos += 8 * nSize;
    };
    for (int i = 0; i < nLeaves / 2; ++i) {
        fnElement("s" + std::to_string(i), 1);
    }
    for (int j = 0; j < nLeaves / 20; ++j) {
        fnElement("a" + std::to_string(j), 10);
    }
    return "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>4.01"
           "</language_version><author>bench</author><date_creation>2026-01-01</date_creation>"
           "<date_change>2026-01-01</date_change><description>big</description></header>"
           "<units/><datatypes><datatype name=\"tFloat64\" size=\"64\"/></datatypes><enums/>"
           "<structs><struct name=\"tBig\" version=\"1\">\n" +
           strElements + "</struct></structs><streams/></ddl:ddl>\n";
}

std::string LeafPath(int nLeaves, int i)
{
    if (i < nLeaves / 2) {
        return "s" + std::to_string(i);
    }
    const int k = i - nLeaves / 2;
    return "a" + std::to_string(k / 10) + "[" + std::to_string(k % 10) + "]";
}

/// Source S and target T of tBig; with bAssigned every leaf of T is
/// connected from the same leaf of S.
std::string BigMapping(int nLeaves, bool bAssigned)
{
    std::string strAssignments;
    for (int i = 0; bAssigned && i < nLeaves; ++i) {
        const std::string strPath = LeafPath(nLeaves, i);
        strAssignments += "<assignment to=\"" + strPath + "\" from=\"S." + strPath + "\"/>\n";
    }
    return "<?xml version=\"1.0\"?>\n<mapping><header><language_version>1.00</language_version>"
           "<author>bench</author><date_creation>x</date_creation><date_change>x</date_change>"
           "<description>big</description></header><sources><source name=\"S\" type=\"tBig\"/>"
           "</sources><targets><target name=\"T\" type=\"tBig\">\n" +
           strAssignments + "</target></targets><transformations/></mapping>\n";
}

/// The mapping file and its companion description in a temporary folder.
struct tSample {
    tSample(int nLeaves, bool bAssigned)
    {
        Write("big.description", BigDescription(nLeaves));
        Write("big.map", BigMapping(nLeaves, bAssigned));
    }
    void Write(const QString& strName, const std::string& strText)
    {
        QFile oFile(oDir.filePath(strName));
        oFile.open(QIODevice::WriteOnly);
        oFile.write(strText.data(), static_cast<qint64>(strText.size()));
    }
    QString Map() const { return oDir.filePath("big.map"); }
    QString Description() const { return oDir.filePath("big.description"); }

    QTemporaryDir oDir;
};

void BM_BuildTrees(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
    for (auto _ : state) {
        oApplication.GetSourceModel()->Update(&oApplication);
        oApplication.GetTargetModel()->Update(&oApplication);
    }
}
BENCHMARK(BM_BuildTrees)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenameWithRefresh(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
    cTargetModel* pTargets = oApplication.GetTargetModel();
    bool bOther = false;
    for (auto _ : state) {
        bOther = !bOther;
        pTargets->setData(pTargets->index(0, 0), bOther ? "U" : "T", Qt::EditRole);
    }
}
BENCHMARK(BM_RenameWithRefresh)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The yardstick of the rename: the mapping library loads the same document.
void BM_LibraryLoad(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.GetDDLModel()->AddFile(oSample.Description());
    ddl::mapping::MapConfiguration oMapping(oApplication.GetDataDefinition());
    for (auto _ : state) {
        oMapping.loadFromFile(oSample.Map().toStdString(), 1);
    }
}
BENCHMARK(BM_LibraryLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AutoConnect(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), false);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
    for (auto _ : state) {
        oApplication.AutoConnect();
        state.PauseTiming();
        oApplication.ClearAssignments();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoConnect)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Clear Assignments on the one target with N assignments (loaded again
// outside the measurement).
void BM_ClearAssignments(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
    for (auto _ : state) {
        oApplication.ClearAssignments();
        state.PauseTiming();
        oApplication.LoadMapping(oSample.Map());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClearAssignments)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AssignmentUpdate(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
    // An update recomputes only what changed; this one recomputes all.
    oApplication.GetAssignmentModel()->SetRecomputeAll(true);
    for (auto _ : state) {
        oApplication.GetAssignmentModel()->Update();
    }
}
BENCHMARK(BM_AssignmentUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_SelectIntoDetailedTable(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
    cDetailedTargetModel* pTable = oApplication.GetDetailedTargetModel();
    const QList<cElementItem*> lstItems = oApplication.GetTargetModel()->GetElementItems("T");
    for (auto _ : state) {
        for (cElementItem* pItem : lstItems) {
            pTable->AddTargetElement(pItem);
        }
        state.PauseTiming();
        pTable->removeRows(0, pTable->rowCount());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectIntoDetailedTable)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------------------
// Many signals: N sources and N targets of a ten-element struct, five
// assignments and two triggers per target. Every figure is meant as a ratio
// to BM_ManyLibraryLoad of the same N in the same run.

/// The generated mapping loaded into the application, with both trees shown
/// in views; with a second argument of 1 every row is expanded, as a user who
/// expanded everything sees them.
struct tManySignals {
    explicit tManySignals(const benchmark::State& state)
        : nCount(static_cast<std::size_t>(state.range(0))),
          bExpanded(state.range(1) != 0)
    {
        strMap = QString::fromStdString(bench::writeSyntheticMapping(
            {nCount}, oDir.path().toStdString(), "many"));
        oApplication.LoadMapping(strMap);
        for (auto* pView : {&oSourceView, &oTargetView}) {
            pView->resize(800, 600);
            pView->show();
        }
        oSourceView.setModel(oApplication.GetSourceModel());
        oTargetView.setModel(oApplication.GetTargetModel());
        Expand();
    }
    void Expand()
    {
        if (bExpanded) {
            oSourceView.expandAll();
            oTargetView.expandAll();
        }
        Settle();
    }
    /// What the views do once the edit returns to the event loop: lay out
    /// what changed and paint.
    static void Settle() { QCoreApplication::processEvents(); }
    /// Target k's element, as the trees name it.
    static QString Target(std::size_t k, const char* pElement)
    {
        return QString::fromStdString(bench::syntheticTargetName(k)) + "." + pElement;
    }
    static QString Source(std::size_t k, const char* pElement)
    {
        return QString::fromStdString(bench::syntheticSourceName(k)) + "." + pElement;
    }

    std::size_t nCount;
    bool bExpanded;
    QTemporaryDir oDir;
    QString strMap;
    cApplication oApplication;
    QTreeView oSourceView;
    QTreeView oTargetView;
};

/// N = 1,000 and 10,000, trees collapsed and expanded.
void ManyArgs(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgNames({"N", "expanded"})
        ->ArgsProduct({{1000, 10000}, {0, 1}})
        ->Unit(benchmark::kMillisecond);
}

void ManyCountArgs(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->ArgNames({"N", "expanded"})
        ->ArgsProduct({{1000, 10000}, {0}})
        ->Unit(benchmark::kMillisecond);
}

// The yardstick: the mapping library loads the same file into a document
// over the same description.
void BM_ManyLibraryLoad(benchmark::State& state)
{
    tManySignals oEditor(state);
    ddl::mapping::MapConfiguration oMapping(oEditor.oApplication.GetDataDefinition());
    const std::string strMap = oEditor.strMap.toStdString();
    for (auto _ : state) {
        if (!oMapping.loadFromFile(strMap, ddl::mapping::MapConfiguration::load_replace)) {
            state.SkipWithError("the mapping did not load");
            return;
        }
    }
}
BENCHMARK(BM_ManyLibraryLoad)->Apply(ManyCountArgs);

// The editor's whole load of the same file: the library's load, then both
// trees, the trigger and transformation lists, the assignment state and the
// detailed table (holding the rows of one target), then the views' layout.
// Less BM_ManyLibraryLoad, this is the building after a load.
void BM_ManyLoadIntoEditor(benchmark::State& state)
{
    tManySignals oEditor(state);
    cDetailedTargetModel* pTable = oEditor.oApplication.GetDetailedTargetModel();
    for (cElementItem* pItem : oEditor.oApplication.GetTargetModel()->GetElementItems("T0")) {
        pTable->AddTargetElement(pItem);
    }
    for (auto _ : state) {
        if (!oEditor.oApplication.LoadMapping(oEditor.strMap)) {
            state.SkipWithError("the mapping did not load");
            return;
        }
        tManySignals::Settle();
    }
}
BENCHMARK(BM_ManyLoadIntoEditor)->Apply(ManyCountArgs);

// The refresh that ends most other changes (a type, a trigger, a
// transformation, a description file): every model rebuilt from the
// document, the trees included.
void BM_ManyRebuild(benchmark::State& state)
{
    tManySignals oEditor(state);
    cDetailedTargetModel* pTable = oEditor.oApplication.GetDetailedTargetModel();
    for (cElementItem* pItem : oEditor.oApplication.GetTargetModel()->GetElementItems("T0")) {
        pTable->AddTargetElement(pItem);
    }
    for (auto _ : state) {
        oEditor.oApplication.onMappingChanged(false);
        tManySignals::Settle();
    }
}
BENCHMARK(BM_ManyRebuild)->Apply(ManyCountArgs);

// One assignment removed (and put back outside the measurement).
void BM_ManyRemoveAssignment(benchmark::State& state)
{
    tManySignals oEditor(state);
    const std::size_t k = oEditor.nCount / 2;
    const QString strTarget = tManySignals::Target(k, "e0");
    const QString strSource = tManySignals::Source(k, "e0");
    for (auto _ : state) {
        if (!oEditor.oApplication.RemoveAssignment(strTarget)) {
            state.SkipWithError("nothing was removed");
            return;
        }
        tManySignals::Settle();
        state.PauseTiming();
        oEditor.oApplication.Connect(strTarget, strSource, QString());
        tManySignals::Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ManyRemoveAssignment)->Apply(ManyArgs);

// One unassigned element connected (and disconnected outside the
// measurement).
void BM_ManyConnect(benchmark::State& state)
{
    tManySignals oEditor(state);
    const std::size_t k = oEditor.nCount / 2;
    const QString strTarget = tManySignals::Target(k, "e5");
    const QString strSource = tManySignals::Source(k, "e5");
    for (auto _ : state) {
        if (!oEditor.oApplication.Connect(strTarget, strSource, QString())) {
            state.SkipWithError("the connection was refused");
            return;
        }
        tManySignals::Settle();
        state.PauseTiming();
        oEditor.oApplication.RemoveAssignment(strTarget);
        tManySignals::Settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ManyConnect)->Apply(ManyArgs);

// One source renamed in its tree cell, as the in-place editor does, back and
// forth; the rename ends in the refresh of every model.
void BM_ManyRenameSignal(benchmark::State& state)
{
    tManySignals oEditor(state);
    cSourceModel* pSources = oEditor.oApplication.GetSourceModel();
    const QString strName = QString::fromStdString(bench::syntheticSourceName(oEditor.nCount / 2));
    bool bRenamed = false;
    for (auto _ : state) {
        const QString strFrom = bRenamed ? strName + "x" : strName;
        const QString strTo = bRenamed ? strName : strName + "x";
        QStandardItem* pItem = pSources->GetItem(strFrom);
        if (pItem == nullptr) {
            state.SkipWithError("the source is not in the tree");
            return;
        }
        pItem->setData(strTo, Qt::EditRole);
        tManySignals::Settle();
        bRenamed = !bRenamed;
    }
}
BENCHMARK(BM_ManyRenameSignal)->Apply(ManyArgs);

// Automatic connection over every visible element. Every target element's
// name is found under N sources, so nothing is connected: what remains is
// the search and the refresh, the cost a user pays on such a mapping.
void BM_ManyAutoConnect(benchmark::State& state)
{
    tManySignals oEditor(state);
    for (auto _ : state) {
        oEditor.oApplication.AutoConnect();
        tManySignals::Settle();
    }
}
BENCHMARK(BM_ManyAutoConnect)->Apply(ManyArgs);

// Clear Assignments (the mapping is loaded again outside the measurement).
void BM_ManyClearAssignments(benchmark::State& state)
{
    tManySignals oEditor(state);
    for (auto _ : state) {
        oEditor.oApplication.ClearAssignments();
        tManySignals::Settle();
        state.PauseTiming();
        oEditor.oApplication.LoadMapping(oEditor.strMap);
        oEditor.Expand();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ManyClearAssignments)->Apply(ManyArgs);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication oApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    // Keep freed memory in the process, as the other benchmarks do: on a
    // virtual machine fresh pages cost more than the work being measured.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    // With VORLAN_BENCH_FASTBINS=0 the allocator keeps no fast bins: their
    // consolidation walks every small freed block of the previous tree and
    // grows faster than the trees (see README).
    if (qgetenv("VORLAN_BENCH_FASTBINS") == "0") {
        mallopt(M_MXFAST, 0);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
