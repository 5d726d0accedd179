// Opening a description into the description editor's tree, renaming a struct
// type with the whole-file refresh that follows, and one attribute edit; each
// against a floor measured in the same run.
//
//   FromXMLFile      DDFile::fromXMLFile: read, validate and lay out (the
//                    yardstick of the open)
//   OpenTree         cApplication::LoadFile: the document core reads the file,
//                    the tree model adds its file node with every category and
//                    entry item and refreshes it once (the editor's open)
//   PlainQtTree      the floor of the tree: pugixml parses the file and a
//                    QStandardItemModel gets four items per named node
//   RenameStructType a committed "Name" of a struct type that other struct
//                    types use, with the refresh of the whole file
//   EditRefresh      a committed comment of a struct element, with the refresh
//   OpenPeakMemory   growth of the peak resident set of one open, in a child
//                    process, with the floor's in the same way; counters give
//                    both in MB and per MB of file
//
// Each runs on the shapes below (bench/support/synthetic_description.h);
// "stale" files store byte position 0 for every element, so the first refresh
// moves all but the first element of each struct. Figures and ratios are
// written down in bench/README.md.

#include "quessa_application.h"
#include "quessa_attribute.h"
#include "quessa_file_treeitem.h"
#include "quessa_tree_model.h"

#include <ddl/dd/dd_file.h>

#include "support/peak_memory.h"
#include "support/synthetic_description.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <QCoreApplication>
#include <QStandardItemModel>

#include <malloc.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using bench::SyntheticDescriptionShape;
using bench::SyntheticNesting;
using bench::SyntheticPositions;

struct Shape {
    const char* name;
    SyntheticDescriptionShape shape;
};

const Shape shapes[] = {
    {"tree_1000x20_computed", {1000, 20, SyntheticNesting::tree, SyntheticPositions::computed}},
    {"tree_10000x20_computed", {10000, 20, SyntheticNesting::tree, SyntheticPositions::computed}},
    {"tree_1000x20_stale", {1000, 20, SyntheticNesting::tree, SyntheticPositions::stale}},
    {"tree_10000x20_stale", {10000, 20, SyntheticNesting::tree, SyntheticPositions::stale}},
    {"tree_1000x2_computed", {1000, 2, SyntheticNesting::tree, SyntheticPositions::computed}},
    {"tree_10000x2_computed", {10000, 2, SyntheticNesting::tree, SyntheticPositions::computed}},
    {"tree_1000x2_stale", {1000, 2, SyntheticNesting::tree, SyntheticPositions::stale}},
    {"tree_10000x2_stale", {10000, 2, SyntheticNesting::tree, SyntheticPositions::stale}},
    {"chain_200x20_stale", {200, 20, SyntheticNesting::chain, SyntheticPositions::stale}},
    {"chain_2000x20_stale", {2000, 20, SyntheticNesting::chain, SyntheticPositions::stale}},
};

/// The description files written so far, by shape name.
std::map<std::string, std::string> description_files;

/// The description of a shape, written once per run.
const std::string& descriptionFile(const Shape& shape)
{
    std::string& path = description_files[shape.name];
    if (path.empty()) {
        char pattern[] = "/tmp/quessa_tree_bench_XXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor < 0) {
            throw std::runtime_error("cannot create a temporary file");
        }
        close(descriptor);
        path = pattern;
        bench::writeSyntheticDescription(shape.shape, path);
    }
    return path;
}

void removeDescriptionFiles()
{
    for (const auto& file : description_files) {
        std::remove(file.second.c_str());
    }
}

double fileMegabytes(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) / (1024.0 * 1024.0) : 0.0;
}

/// The editor's application object with one file open.
class OpenFile {
public:
    explicit OpenFile(const std::string& path) : m_path(path)
    {
        if (tessil::result::isFailed(m_application.LoadFile(m_path))) {
            throw std::runtime_error("cannot open " + path);
        }
    }
    ~OpenFile() { m_application.RemoveFile(m_path); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    cQuessaFileTreeItem& file() const
    {
        return *m_application.GetTreeModel()->GetFileItemByPath(m_path);
    }
    /// The node reached by the column-0 texts below the file node.
    cQuessaTreeItem& node(const std::vector<std::string>& path) const
    {
        cQuessaTreeItem* item = &file();
        for (const std::string& name : path) {
            cQuessaTreeItem* found = nullptr;
            for (cQuessaTreeItem* child : item->Children()) {
                if (child->GetName() == name) {
                    found = child;
                    break;
                }
            }
            if (found == nullptr) {
                throw std::runtime_error("no node " + name);
            }
            item = found;
        }
        return *item;
    }

private:
    cApplication m_application{nullptr};
    tessil::filesystem::Path m_path;
};

/// Commits a text into a row as the attribute view's delegate does.
void commit(cQuessaTreeItem& item, const QString& row, const QString& text)
{
    cQuessaAttrTableModel* table = item.GetAttributeModel();
    cQuessaAttribute* attribute = table->GetRootAttribute()->FindChild(row);
    if (attribute == nullptr) {
        throw std::runtime_error("no row " + row.toStdString());
    }
    table->setData(table->index(attribute->Row(), 0), text);
}

void fromXMLFile(benchmark::State& state, const Shape& shape)
{
    const std::string& path = descriptionFile(shape);
    for (auto _ : state) {
        ddl::dd::DataDefinition definition = ddl::dd::DDFile::fromXMLFile(path);
        benchmark::DoNotOptimize(definition.getModel().get());
    }
}

void openTree(benchmark::State& state, const Shape& shape)
{
    const std::string& path = descriptionFile(shape);
    for (auto _ : state) {
        auto open = std::make_unique<OpenFile>(path);
        benchmark::DoNotOptimize(&open->file());
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}

/// The floor of the tree: the XML parse and a plain Qt tree of four standard
/// items per named node, each row below the row of its parent node.
std::unique_ptr<QStandardItemModel> plainQtTree(const std::string& path)
{
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        throw std::runtime_error("cannot parse " + path);
    }
    auto model = std::make_unique<QStandardItemModel>();
    struct Frame {
        pugi::xml_node node;
        QStandardItem* row;
    };
    std::vector<Frame> pending{{document.document_element(), model->invisibleRootItem()}};
    while (!pending.empty()) {
        const Frame frame = pending.back();
        pending.pop_back();
        for (pugi::xml_node child : frame.node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            QStandardItem* row = frame.row;
            if (const pugi::xml_attribute name = child.attribute("name")) {
                QList<QStandardItem*> items;
                items << new QStandardItem(QString::fromUtf8(name.value()))
                      << new QStandardItem(QString::fromUtf8(child.attribute("type").value()))
                      << new QStandardItem(QString::fromUtf8(child.attribute("arraysize").value()))
                      << new QStandardItem(QString::fromUtf8(child.attribute("description").value()));
                frame.row->appendRow(items);
                row = items.front();
            }
            pending.push_back({child, row});
        }
    }
    return model;
}

void plainQtTreeBench(benchmark::State& state, const Shape& shape)
{
    const std::string& path = descriptionFile(shape);
    for (auto _ : state) {
        auto model = plainQtTree(path);
        benchmark::DoNotOptimize(model.get());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

/// The struct type that the rename benchmark renames: one that another
/// struct type holds, in the middle of the file.
std::string renamedStructType(const Shape& shape)
{
    const std::size_t count = shape.shape.struct_count;
    return bench::syntheticStructName(shape.shape.nesting == SyntheticNesting::chain ? count / 2 : count / 2 - 1);
}

void renameStructType(benchmark::State& state, const Shape& shape)
{
    OpenFile open(descriptionFile(shape));
    const std::string name = renamedStructType(shape);
    cQuessaTreeItem& item = open.node({"struct_types", name});
    const QString names[2] = {QString::fromStdString(name + "_renamed"), QString::fromStdString(name)};
    std::size_t renames = 0;
    for (auto _ : state) {
        commit(item, QStringLiteral("Name"), names[renames++ % 2]);
    }
    if (item.GetName() != names[(renames + 1) % 2].toStdString()) {
        state.SkipWithError("the rename did not go through");
    }
}

void editRefresh(benchmark::State& state, const Shape& shape)
{
    OpenFile open(descriptionFile(shape));
    const std::size_t last = shape.shape.elements_per_struct - 1;
    cQuessaTreeItem& element =
        open.node({"struct_types", bench::syntheticStructName(0), "e" + std::to_string(last < 3 ? last : 3)});
    int edit = 0;
    for (auto _ : state) {
        commit(element, QStringLiteral("Comment"), QString::number(++edit));
    }
}

void openPeakMemory(benchmark::State& state, const Shape& shape)
{
    const std::string& path = descriptionFile(shape);
    std::size_t open_kb = 0;
    std::size_t floor_kb = 0;
    for (auto _ : state) {
        open_kb = bench::peakGrowthInChild([&] { OpenFile open(path); });
        floor_kb = bench::peakGrowthInChild([&] { benchmark::DoNotOptimize(plainQtTree(path).get()); });
    }
    if (open_kb == 0 || floor_kb == 0) {
        state.SkipWithError("a child did not report");
        return;
    }
    const double file_mb = fileMegabytes(path);
    state.counters["file_MB"] = file_mb;
    state.counters["open_MB"] = static_cast<double>(open_kb) / 1024.0;
    state.counters["floor_MB"] = static_cast<double>(floor_kb) / 1024.0;
    state.counters["open_per_file"] = static_cast<double>(open_kb) / 1024.0 / file_mb;
    state.counters["floor_per_file"] = static_cast<double>(floor_kb) / 1024.0 / file_mb;
}

void registerBenchmarks()
{
    using Fn = void (*)(benchmark::State&, const Shape&);
    const std::pair<const char*, Fn> timed[] = {{"FromXMLFile", fromXMLFile},
                                                {"OpenTree", openTree},
                                                {"PlainQtTree", plainQtTreeBench}};
    for (const Shape& shape : shapes) {
        const bool tree_computed = shape.shape.nesting == SyntheticNesting::tree &&
                                   shape.shape.positions == SyntheticPositions::computed;
        for (const auto& bench : timed) {
            benchmark::RegisterBenchmark((std::string(bench.first) + "/" + shape.name).c_str(), bench.second, shape)
                ->Unit(benchmark::kMillisecond);
        }
        if (tree_computed) {
            benchmark::RegisterBenchmark((std::string("RenameStructType/") + shape.name).c_str(), renameStructType,
                                         shape)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string("EditRefresh/") + shape.name).c_str(), editRefresh, shape)
                ->Unit(benchmark::kMillisecond);
        }
        benchmark::RegisterBenchmark((std::string("OpenPeakMemory/") + shape.name).c_str(), openPeakMemory, shape)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Keep freed memory in the process, as the other description benchmarks do.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication application(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    removeDescriptionFiles();
    return 0;
}
