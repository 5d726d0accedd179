// The mapping editor's models on large documents: building the signal trees,
// renaming a signal (which rebuilds everything), automatic connection, the
// assignment state and the detailed target table.

#include "application.h"
#include "assignment_state.h"
#include "ddl_model.h"
#include "detailed_target_model.h"
#include "signal_tree_model.h"

#include <ddl/mapping/map_configuration.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

void BM_AssignmentUpdate(benchmark::State& state)
{
    const tSample oSample(static_cast<int>(state.range(0)), true);
    cApplication oApplication;
    oApplication.LoadMapping(oSample.Map());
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
