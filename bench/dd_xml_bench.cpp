// Description reader and writer against the bare XML parser and serialiser.
//
// For N structs of 20 elements (see support/synthetic_description.h):
//   PugixmlParseWalk  the floor: parse the file, visit every node once
//   Reader            DDFromXMLFactory::readFromFile into a plain model
//   WriterUnsorted    DDToXMLFactory::toXMLFile
//   WriterSorted      DDToXMLFactory::toXMLFileSorted (ascending)
//   WriterBuildDOM    DDToXMLFactory::toDOM alone (the writer's own share)
//   PugixmlSave       pugixml's save_file of the parsed document, same indentation
//   PugixmlSafeSave   the same save into a temporary file, synced and renamed
//                     over the target: the least any safe save costs
// Ratios of interest are written down in bench/README.md.

#include <ddl/dd/dd_from_xml_factory.h>
#include <ddl/dd/dd_to_xml_factory.h>

#include "support/synthetic_description.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t elements_per_struct = 20;

/// A private folder for the benchmark's files, removed at exit.
class Workspace {
public:
    Workspace()
    {
        char pattern[] = "/tmp/dd_xml_bench_XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_folder = pattern;
    }
    ~Workspace()
    {
        for (const std::string& file : m_files) {
            std::remove(file.c_str());
        }
        std::remove(m_folder.c_str());
    }
    std::string file(const std::string& name)
    {
        m_files.push_back(m_folder + "/" + name);
        return m_files.back();
    }

private:
    std::string m_folder;
    std::vector<std::string> m_files;
};

Workspace& workspace()
{
    static Workspace instance;
    return instance;
}

/// The synthetic description of N structs, generated once per N.
const std::string& inputFile(std::size_t struct_count)
{
    static std::map<std::size_t, std::string> files;
    auto found = files.find(struct_count);
    if (found == files.end()) {
        const std::string path =
            workspace().file("input_" + std::to_string(struct_count) + ".description");
        bench::writeSyntheticDescription({struct_count, elements_per_struct}, path);
        found = files.emplace(struct_count, path).first;
    }
    return found->second;
}

const ddl::dd::datamodel::DataDefinition& inputModel(std::size_t struct_count)
{
    static std::map<std::size_t, std::unique_ptr<ddl::dd::datamodel::DataDefinition>> models;
    auto& model = models[struct_count];
    if (!model) {
        model = std::make_unique<ddl::dd::datamodel::DataDefinition>(
            ddl::dd::DDFromXMLFactory::readFromFile(inputFile(struct_count), false));
    }
    return *model;
}

std::size_t walk(const pugi::xml_node& root)
{
    std::size_t nodes = 0;
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        const pugi::xml_node node = stack.back();
        stack.pop_back();
        ++nodes;
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            benchmark::DoNotOptimize(attribute.value());
        }
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            stack.push_back(child);
        }
    }
    return nodes;
}

void setCounters(benchmark::State& state)
{
    state.counters["structs"] = static_cast<double>(state.range(0));
    state.counters["elements"] = static_cast<double>(state.range(0) * elements_per_struct);
}

void PugixmlParseWalk(benchmark::State& state)
{
    const std::string& path = inputFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        if (!document.load_file(path.c_str(), pugi::parse_default)) {
            state.SkipWithError("parse failed");
            break;
        }
        benchmark::DoNotOptimize(walk(document));
    }
    setCounters(state);
}

void Reader(benchmark::State& state)
{
    const std::string& path = inputFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto model = std::make_unique<ddl::dd::datamodel::DataDefinition>(
            ddl::dd::DDFromXMLFactory::readFromFile(path, false));
        benchmark::DoNotOptimize(model->getStructTypes().getSize());
        // Freeing the model is not reading it.
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    setCounters(state);
}

void WriterUnsorted(benchmark::State& state)
{
    const auto& model = inputModel(static_cast<std::size_t>(state.range(0)));
    const std::string path = workspace().file("unsorted_" + std::to_string(state.range(0)));
    for (auto _ : state) {
        ddl::dd::DDToXMLFactory::toXMLFile(model, path);
    }
    setCounters(state);
}

void WriterSorted(benchmark::State& state)
{
    const auto& model = inputModel(static_cast<std::size_t>(state.range(0)));
    const std::string path = workspace().file("sorted_" + std::to_string(state.range(0)));
    for (auto _ : state) {
        ddl::dd::DDToXMLFactory::toXMLFileSorted(model, path, false);
    }
    setCounters(state);
}

void PugixmlSave(benchmark::State& state)
{
    pugi::xml_document document;
    document.load_file(inputFile(static_cast<std::size_t>(state.range(0))).c_str(),
                       pugi::parse_default);
    const std::string path = workspace().file("pugixml_" + std::to_string(state.range(0)));
    for (auto _ : state) {
        if (!document.save_file(path.c_str(), "    ", pugi::format_indent, pugi::encoding_auto)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    setCounters(state);
}

void WriterBuildDOM(benchmark::State& state)
{
    const auto& model = inputModel(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tessil::xml::DOM dom;
        ddl::dd::DDToXMLFactory::toDOM(model, dom);
        benchmark::DoNotOptimize(dom.getRoot());
    }
    setCounters(state);
}

void PugixmlSafeSave(benchmark::State& state)
{
    pugi::xml_document document;
    document.load_file(inputFile(static_cast<std::size_t>(state.range(0))).c_str(),
                       pugi::parse_default);
    const std::string path = workspace().file("pugixml_safe_" + std::to_string(state.range(0)));
    const std::string temporary = workspace().file("pugixml_safe_tmp");
    for (auto _ : state) {
        bool ok = document.save_file(temporary.c_str(), "    ", pugi::format_indent,
                                     pugi::encoding_auto);
        const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        ok = ok && fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
            state.SkipWithError("save failed");
            break;
        }
    }
    setCounters(state);
}

void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(PugixmlParseWalk)->Apply(sizes);
BENCHMARK(Reader)->Apply(sizes);
BENCHMARK(WriterUnsorted)->Apply(sizes);
BENCHMARK(WriterSorted)->Apply(sizes);
BENCHMARK(WriterBuildDOM)->Apply(sizes);
BENCHMARK(PugixmlSave)->Apply(sizes);
BENCHMARK(PugixmlSafeSave)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    // Keep freed memory in the process: otherwise every iteration maps fresh
    // pages for its large buffers, and on a virtual machine the page faults
    // outweigh the work being measured, with a spread of several times.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, -1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
