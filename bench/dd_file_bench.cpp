// Reading whole descriptions into validated definitions, and the cost of the
// changes that ripple through many dependents.

#include <ddl/dd/dd_file.h>

#include <support/peak_memory.h>
#include <support/synthetic_description.h>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <fstream>
#include <map>
#include <vector>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ddl::dd;

/// The synthetic description of n structs of 20 elements, of the mixed
/// element mix (mix 0) or the lean, mostly predefined one (mix 1), written
/// once per process into the temporary folder.
const std::string& descriptionFile(size_t struct_count, int64_t mix)
{
    static std::map<std::pair<size_t, int64_t>, std::string> files;
    const auto key = std::make_pair(struct_count, mix);
    auto found = files.find(key);
    if (found == files.end()) {
        const std::string path = "/tmp/dd_file_bench_" + std::to_string(getpid()) + "_"
                                 + std::to_string(struct_count) + (mix != 0 ? "_lean" : "")
                                 + ".description";
        bench::SyntheticDescriptionShape shape;
        shape.struct_count = struct_count;
        shape.elements_per_struct = 20;
        if (mix != 0) {
            shape.element_mix = bench::SyntheticElementMix::mostly_predefined;
        }
        bench::writeSyntheticDescription(shape, path);
        found = files.emplace(key, path).first;
    }
    return found->second;
}

/// The file of a benchmark whose arguments are the struct count and the mix.
const std::string& descriptionFile(const benchmark::State& state)
{
    return descriptionFile(static_cast<size_t>(state.range(0)), state.range(1));
}

size_t fileSize(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<size_t>(info.st_size) : 0;
}

/// Parses the file with pugixml and visits every element and attribute: the
/// floor's work, once.
size_t parseAndWalk(const std::string& path)
{
    pugi::xml_document document;
    document.load_file(path.c_str());
    size_t visited = 0;
    struct Walker : pugi::xml_tree_walker {
        size_t* count;
        bool for_each(pugi::xml_node& node) override
        {
            for (pugi::xml_attribute attribute : node.attributes()) {
                *count += attribute.value()[0] != 0;
            }
            ++*count;
            return true;
        }
    } walker;
    walker.count = &visited;
    document.traverse(walker);
    return visited;
}

/// The floor: parsing the same file with pugixml and visiting every element
/// and attribute.
void BM_PugixmlParseAndWalk(benchmark::State& state)
{
    const std::string& path = descriptionFile(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseAndWalk(path));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize(path)));
}

/// The floor and fromXMLFile in turn, each pair timed in the same moment of
/// the machine: on a shared machine the load changes faster than separate
/// benchmarks run, so their ratio is taken per pair. Reports the median of
/// the pairs' ratios and the medians of both times.
void BM_FromXMLFileAgainstFloor(benchmark::State& state)
{
    const std::string& path = descriptionFile(state);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration duration) { return std::chrono::duration<double>(duration).count(); };
    std::vector<double> floors;
    std::vector<double> reads;
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(parseAndWalk(path));
        const auto parsed = Clock::now();
        {
            DataDefinition definition = DDFile::fromXMLFile(path);
            benchmark::DoNotOptimize(definition.getModel().get());
        }
        const auto read = Clock::now();
        floors.push_back(seconds(parsed - start));
        reads.push_back(seconds(read - parsed));
        ratios.push_back(reads.back() / floors.back());
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["read_ms"] = median(reads) * 1e3;
    state.counters["read_per_floor"] = median(ratios);
}

/// Read, validate and lay out.
void BM_FromXMLFile(benchmark::State& state)
{
    const std::string& path = descriptionFile(state);
    for (auto _ : state) {
        DataDefinition definition = DDFile::fromXMLFile(path);
        benchmark::DoNotOptimize(definition.getModel().get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fileSize(path)));
}

/// Peak memory of one read, measured in a child process so that the
/// benchmark's own allocations do not count: the growth of the peak resident
/// set over the resident set before the read.
void BM_FromXMLFilePeakMemory(benchmark::State& state)
{
    const std::string& path = descriptionFile(state);
    double growth_kb = 0;
    for (auto _ : state) {
        const std::size_t grown = bench::peakGrowthInChild([&path] {
            DataDefinition definition = DDFile::fromXMLFile(path);
            benchmark::DoNotOptimize(definition.getModel().get());
        });
        if (grown == 0) {
            state.SkipWithError("the child did not report");
            return;
        }
        growth_kb = static_cast<double>(grown);
    }
    const double file_kb = static_cast<double>(fileSize(path)) / 1024.0;
    state.counters["file_MB"] = file_kb / 1024.0;
    state.counters["peak_growth_MB"] = growth_kb / 1024.0;
    state.counters["peak_per_file_size"] = growth_kb / file_kb;
}

/// n struct types that each use the data type "D" in one of three elements.
DataDefinition definitionWithDependents(size_t struct_count)
{
    DataDefinition definition;
    definition.getDataTypes().add(datamodel::DataType("D", 8));
    for (size_t i = 0; i < struct_count; ++i) {
        using Element = datamodel::StructType::Element;
        const datamodel::StructType::DeserializedInfo aligned(1);
        definition.getStructTypes().add(datamodel::StructType(
            "S" + std::to_string(i), "1", {}, {}, Version::version_not_set,
            {Element("a", "tUInt32", aligned), Element("d", "D", aligned), Element("b", "tUInt16", aligned)}));
    }
    return definition;
}

void BM_RenameUsedDataType(benchmark::State& state)
{
    DataDefinition definition = definitionWithDependents(static_cast<size_t>(state.range(0)));
    auto data_type = definition.getDataTypes().access("D");
    bool toggle = false;
    for (auto _ : state) {
        data_type->setName(toggle ? "D" : "E");
        toggle = !toggle;
    }
    state.SetComplexityN(state.range(0));
}

void BM_ChangeBitSizeOfUsedDataType(benchmark::State& state)
{
    DataDefinition definition = definitionWithDependents(static_cast<size_t>(state.range(0)));
    auto data_type = definition.getDataTypes().access("D");
    bool toggle = false;
    for (auto _ : state) {
        data_type->setBitSize(toggle ? 8 : 16);
        toggle = !toggle;
    }
    state.SetComplexityN(state.range(0));
}

void BM_AppendElements(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        DataDefinition definition;
        definition.getStructTypes().add(datamodel::StructType("S", "1"));
        auto struct_type = definition.getStructTypes().access("S");
        state.ResumeTiming();
        for (size_t i = 0; i < count; ++i) {
            struct_type->getElements().add(datamodel::StructType::Element(
                "e" + std::to_string(i), "tUInt32", datamodel::StructType::DeserializedInfo(4)));
        }
        state.PauseTiming();
        definition = DataDefinition();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}

/// Six levels of struct types, each using four of the level below.
void BM_MergeSharedDependencies(benchmark::State& state)
{
    DataDefinition source;
    using Element = datamodel::StructType::Element;
    const int levels = 6;
    const int fan_out = 4;
    for (int level = 0; level < levels; ++level) {
        for (int i = 0; i < fan_out; ++i) {
            std::vector<Element> elements;
            for (int j = 0; j < fan_out; ++j) {
                const std::string type = level == 0 ? std::string("tUInt32")
                                                    : "s" + std::to_string(level - 1) + "_" + std::to_string(j);
                elements.emplace_back("e" + std::to_string(j), type, datamodel::StructType::DeserializedInfo(4));
            }
            source.getStructTypes().add(datamodel::StructType(
                "s" + std::to_string(level) + "_" + std::to_string(i), "1", {}, {}, Version::version_not_set,
                elements));
        }
    }
    const auto top = source.getStructTypes().get("s5_0");
    for (auto _ : state) {
        DataDefinition target;
        target.add(*top, source);
        benchmark::DoNotOptimize(target.getModel().get());
    }
}

} // namespace

/// Struct counts 1,000 and 10,000, each with the mixed (0) and the lean (1)
/// element mix.
void loadShapes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"structs", "lean"});
    for (const int64_t mix : {0, 1}) {
        for (const int64_t structs : {1000, 10000}) {
            benchmark->Args({structs, mix});
        }
    }
}

BENCHMARK(BM_PugixmlParseAndWalk)->Apply(loadShapes)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromXMLFile)->Apply(loadShapes)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromXMLFileAgainstFloor)->Apply(loadShapes)->MinTime(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromXMLFilePeakMemory)->Apply(loadShapes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenameUsedDataType)->RangeMultiplier(4)->Range(500, 8000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangeBitSizeOfUsedDataType)
    ->RangeMultiplier(4)
    ->Range(500, 8000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendElements)->RangeMultiplier(4)->Range(250, 4000)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeSharedDependencies)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Keep freed memory in the process, as the description reader's
    // benchmarks do: on a virtual machine fresh pages cost more than the work
    // being measured. The peak-memory child gives it back before it measures.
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
