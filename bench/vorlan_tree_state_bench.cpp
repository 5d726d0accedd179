// The mapping editor's signal tree rebuilt under a view, with and without
// keeping the view's expansion, selection and scroll position by path, on
// documents of many signals; against the rebuild without a view and a plain
// Qt tree of the same rows as floors.

#include "application.h"
#include "signal_tree_model.h"
#include "tree_view_state.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <clocale>
#include <string>

namespace {

constexpr int leaves_per_signal = 10;

/// tSig: eight tFloat64 elements and one array of two; N sources of it.
struct tSample {
    explicit tSample(int nSignals)
    {
        std::string strElements;
        for (int i = 0; i < leaves_per_signal - 1; ++i) {
            const int nSize = i == leaves_per_signal - 2 ? 2 : 1;
            strElements += "<element name=\"e" + std::to_string(i) + "\" type=\"tFloat64\" arraysize=\"" +
                           std::to_string(nSize) + "\"><serialized bytepos=\"" + std::to_string(8 * i) +
                           "\" byteorder=\"LE\"/><deserialized alignment=\"1\"/></element>\n";
        }
        Write("many.description",
              "<?xml version=\"1.0\"?>\n<ddl:ddl xmlns:ddl=\"ddl\"><header><language_version>4.01"
              "</language_version><author>bench</author><date_creation>2026-01-01</date_creation>"
              "<date_change>2026-01-01</date_change><description>many</description></header>"
              "<units/><datatypes><datatype name=\"tFloat64\" size=\"64\"/></datatypes><enums/>"
              "<structs><struct name=\"tSig\" version=\"1\">\n" +
                  strElements + "</struct></structs><streams/></ddl:ddl>\n");
        std::string strSources;
        for (int i = 0; i < nSignals; ++i) {
            strSources += "<source name=\"S" + std::to_string(i) + "\" type=\"tSig\"/>\n";
        }
        Write("many.map",
              "<?xml version=\"1.0\"?>\n<mapping><header><language_version>1.00</language_version>"
              "<author>bench</author><date_creation>x</date_creation><date_change>x</date_change>"
              "<description>many</description></header><sources>\n" +
                  strSources + "</sources><targets/><transformations/></mapping>\n");
        oApplication.LoadMapping(oDir.filePath("many.map"));
    }
    void Write(const QString& strName, const std::string& strText)
    {
        QFile oFile(oDir.filePath(strName));
        oFile.open(QIODevice::WriteOnly);
        oFile.write(strText.data(), static_cast<qint64>(strText.size()));
    }
    cSourceModel* Model() { return oApplication.GetSourceModel(); }

    QTemporaryDir oDir;
    cApplication oApplication;
};

/// A shown tree view of a few hundred pixels with rows of one height, as
/// the editor's trees.
void ShowView(QTreeView& oView, QAbstractItemModel* pModel)
{
    oView.setUniformRowHeights(true);
    oView.setModel(pModel);
    oView.resize(400, 600);
    oView.show();
    QApplication::processEvents();
}

/// Every signal expanded, ten rows selected, scrolled to the middle.
void UseTheView(QTreeView& oView, QAbstractItemModel* pModel, bool bExpanded)
{
    if (bExpanded) {
        oView.expandAll();
    }
    const int nRows = pModel->rowCount();
    for (int nRow = 0; nRow < nRows; nRow += nRows / 10) {
        oView.selectionModel()->select(pModel->index(nRow, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    oView.scrollTo(pModel->index(nRows / 2, 0), QAbstractItemView::PositionAtTop);
    QApplication::processEvents();
}

void BM_RebuildWithoutView(benchmark::State& state)
{
    tSample oSample(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        oSample.Model()->Update(&oSample.oApplication);
    }
}
BENCHMARK(BM_RebuildWithoutView)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

/// range(1): 0 the view forgets, 1 it keeps its state; range(2): expanded.
void BM_RebuildUnderView(benchmark::State& state)
{
    tSample oSample(static_cast<int>(state.range(0)));
    QTreeView oView;
    ShowView(oView, oSample.Model());
    if (state.range(1) != 0) {
        new cTreeViewState(&oView, oSample.Model());
    }
    for (auto _ : state) {
        state.PauseTiming();
        UseTheView(oView, oSample.Model(), state.range(2) != 0);
        state.ResumeTiming();
        oSample.Model()->Update(&oSample.oApplication);
        // The view lays the rows out before it paints them.
        oView.doItemsLayout();
    }
}
BENCHMARK(BM_RebuildUnderView)
    ->ArgNames({"signals", "keep", "expanded"})
    ->Args({1000, 0, 0})->Args({1000, 1, 0})->Args({1000, 0, 1})->Args({1000, 1, 1})
    ->Args({5000, 0, 0})->Args({5000, 1, 0})->Args({5000, 0, 1})->Args({5000, 1, 1})
    ->Unit(benchmark::kMillisecond);

/// The floor: plain items of the same rows under a view, rebuilt and laid
/// out, every signal expanded again by hand.
void BM_PlainTreeRebuild(benchmark::State& state)
{
    const int nSignals = static_cast<int>(state.range(0));
    QStandardItemModel oModel;
    QTreeView oView;
    ShowView(oView, &oModel);
    for (auto _ : state) {
        oModel.removeRows(0, oModel.rowCount());
        for (int nSignal = 0; nSignal < nSignals; ++nSignal) {
            auto* pSignal = new QStandardItem("S" + QString::number(nSignal));
            for (int nLeaf = 0; nLeaf < leaves_per_signal; ++nLeaf) {
                pSignal->appendRow({new QStandardItem("e" + QString::number(nLeaf)), new QStandardItem("tFloat64")});
            }
            oModel.appendRow({pSignal, new QStandardItem("tSig")});
            if (state.range(1) != 0) {
                oView.expand(pSignal->index());
            }
        }
        oView.doItemsLayout();
    }
}
BENCHMARK(BM_PlainTreeRebuild)
    ->ArgNames({"signals", "expanded"})
    ->Args({1000, 0})->Args({1000, 1})->Args({5000, 0})->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication oApplication(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::setlocale(LC_TIME, "C");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
