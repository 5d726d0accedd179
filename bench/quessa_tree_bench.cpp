// Opening a large description into the description editor's tree, and one
// attribute edit with the whole-file refresh that follows it.
//
//   FromXMLFile   DDFile::fromXMLFile: read, validate and lay out (the yardstick)
//   OpenTree      read the plain model, build the file node with every
//                 category and entry item, and refresh them once, as adding
//                 a file to the tree model does (the editor's open)
//   EditRefresh   one committed attribute edit of a struct element: the write,
//                 then SetModified(true), whose Resize() refreshes every item
// Ratios of interest are written down in bench/README.md.

#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"

#include <ddl/dd/dd_file.h>
#include <ddl/dd/dd_from_xml_factory.h>

#include "support/synthetic_description.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr std::size_t elements_per_struct = 20;

/// The synthetic description of that many structs, written once per run.
const std::string& descriptionFile(std::size_t struct_count)
{
    static std::map<std::size_t, std::string> files;
    std::string& path = files[struct_count];
    if (path.empty()) {
        char pattern[] = "/tmp/quessa_tree_bench_XXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor < 0) {
            throw std::runtime_error("cannot create a temporary file");
        }
        close(descriptor);
        path = pattern;
        bench::writeSyntheticDescription({struct_count, elements_per_struct}, path);
    }
    return path;
}

/// A tree model with one file node over a freshly read model.
struct OpenFile {
    explicit OpenFile(const std::string& path)
        : tree(nullptr),
          model(std::make_shared<ddl::dd::datamodel::DataDefinition>(
              ddl::dd::DDFromXMLFactory::readFromFile(path, false))),
          file(new cQuessaFileTreeItem(tessil::filesystem::Path(path), model, &tree, tree.GetRootItem(), -1))
    {
        // As the tree model does for a file it adds: the first refresh.
        file->SetModified(false);
    }
    cQuessaTreeModel tree;
    std::shared_ptr<ddl::dd::datamodel::DataDefinition> model;
    cQuessaFileTreeItem* file;
};

void BM_FromXMLFile(benchmark::State& state)
{
    const std::string& path = descriptionFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        ddl::dd::DataDefinition definition = ddl::dd::DDFile::fromXMLFile(path);
        benchmark::DoNotOptimize(definition.getModel().get());
    }
}

void BM_OpenTree(benchmark::State& state)
{
    const std::string& path = descriptionFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto open = std::make_unique<OpenFile>(path);
        benchmark::DoNotOptimize(open->file);
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}

/// The first element item of the first struct of the file.
cQuessaTreeItem* firstElement(cQuessaFileTreeItem& file)
{
    for (cQuessaTreeItem* category : file.Children()) {
        if (category->GetType() == cQuessaTreeItem::ItemStructTypes && category->ChildCount() > 0) {
            return category->Child(0)->Child(0);
        }
    }
    throw std::runtime_error("the description has no struct element");
}

void BM_EditRefresh(benchmark::State& state)
{
    const std::string& path = descriptionFile(static_cast<std::size_t>(state.range(0)));
    OpenFile open(path);
    cQuessaTreeItem* element = firstElement(*open.file);
    cQuessaAttrTableModel* table = element->GetAttributeModel();
    const int comment_row = table->GetRootAttribute()->FindChild("Comment")->Row();
    int edit = 0;
    for (auto _ : state) {
        table->setData(table->index(comment_row, 0), QString::number(++edit));
    }
}

} // namespace

BENCHMARK(BM_FromXMLFile)->Arg(1000)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTree)->Arg(1000)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditRefresh)->Arg(1000)->Repetitions(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Keep freed memory in the process, as the other description benchmarks do.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (std::size_t count : {std::size_t(1000)}) {
        std::remove(descriptionFile(count).c_str());
    }
    return 0;
}
