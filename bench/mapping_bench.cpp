// The mapping document's double-assignment check and description check on
// one target with many assignments, and the load of a mapping file with many
// signals (bench/support/synthetic_mapping.h).

#include <ddl/mapping/map_assignment.h>
#include <ddl/mapping/map_configuration.h>

#include "support/synthetic_mapping.h"

#include <ddl/dd/data_definition.h>
#include <ddl/dd/dd_file.h>
#include <ddl/dd/datamodel/data_type.h>
#include <ddl/dd/datamodel/struct_type.h>

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

using ddl::mapping::MapAssignment;
using ddl::mapping::MapConfiguration;
using Element = ddl::dd::datamodel::StructType::Element;

/// tWide { v: tFloat64[count]; items: tItem[count] } with tItem { x, y: tFloat64 }.
ddl::dd::DataDefinition makeWideDescription(std::size_t count)
{
    using ddl::dd::datamodel::DataType;
    using ddl::dd::datamodel::StructType;
    ddl::dd::DataDefinition definition;
    definition.getDataTypes().add(DataType("tFloat64", 64));
    definition.getStructTypes().add(StructType("tItem", "1", {}, {},
                                               ddl::dd::Version::version_not_set,
                                               {Element("x", "tFloat64"), Element("y", "tFloat64")}));
    definition.getStructTypes().add(
        StructType("tWide", "1", {}, {}, ddl::dd::Version::version_not_set,
                   {Element("v", "tFloat64", {}, {}, ddl::dd::ArraySize(count)),
                    Element("items", "tItem", {}, {}, ddl::dd::ArraySize(count))}));
    definition.recalculatePositions();
    return definition;
}

/// Source S and target T, both tWide.
MapConfiguration makeDocument(const ddl::dd::DataDefinition& description)
{
    MapConfiguration config(description);
    config.addSource("S", "tWide");
    config.addTarget("T", "tWide");
    return config;
}

MapAssignment itemConnection(std::size_t index)
{
    const std::string path = "v[" + std::to_string(index) + "]";
    MapAssignment assignment(path);
    assignment.connect("S." + path);
    return assignment;
}

// Every assignment through the full checks, one at a time, then one more
// double-assignment check: what an editor session or a script does.
void BM_AddAssignmentsOneByOne(benchmark::State& state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const ddl::dd::DataDefinition description = makeWideDescription(count);
    for (auto _ : state) {
        state.PauseTiming();
        MapConfiguration config = makeDocument(description);
        ddl::mapping::MapTarget& target = *config.getTarget("T");
        state.ResumeTiming();
        for (std::size_t index = 0; index < count; ++index) {
            if (!target.addAssignment(itemConnection(index))) {
                state.SkipWithError("an assignment was refused");
                return;
            }
        }
        benchmark::DoNotOptimize(target.checkDoubleAssignments());
        state.PauseTiming();
        // The document goes here, outside the measurement.
        config.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddAssignmentsOneByOne)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One double-assignment check over `count` assignments; with conflicts every
// second path is a sub-element of the one before and is reported.
void checkDoubleAssignments(benchmark::State& state, bool with_conflicts)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const ddl::dd::DataDefinition description = makeWideDescription(count);
    MapConfiguration config = makeDocument(description);
    ddl::mapping::MapTarget& target = *config.getTarget("T");
    for (std::size_t index = 0; index < count; ++index) {
        std::string path = "items[" + std::to_string(with_conflicts ? index / 2 : index) + "]";
        if (with_conflicts && index % 2 == 1) {
            path += ".x";
        }
        MapAssignment assignment(path);
        assignment.setConstant("1");
        target.addAssignmentNoTypeCheck(assignment);
    }
    for (auto _ : state) {
        config.checkDescriptionPresent();  // empties the error list
        benchmark::DoNotOptimize(target.checkDoubleAssignments());
    }
    state.counters["messages"] = static_cast<double>(config.getErrorList().size());
}

void BM_CheckDoubleAssignments(benchmark::State& state)
{
    checkDoubleAssignments(state, false);
}
BENCHMARK(BM_CheckDoubleAssignments)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_CheckDoubleAssignmentsWithConflicts(benchmark::State& state)
{
    checkDoubleAssignments(state, true);
}
BENCHMARK(BM_CheckDoubleAssignmentsWithConflicts)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The whole description check of a document whose target has `count`
// connections of array items.
void BM_CheckDDLConsistency(benchmark::State& state)
{
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    const ddl::dd::DataDefinition description = makeWideDescription(count);
    MapConfiguration config = makeDocument(description);
    ddl::mapping::MapTarget& target = *config.getTarget("T");
    for (std::size_t index = 0; index < count; ++index) {
        target.addAssignmentNoTypeCheck(itemConnection(index));
    }
    for (auto _ : state) {
        if (!config.checkDDLConsistency()) {
            state.SkipWithError("the description check failed");
            return;
        }
    }
}
BENCHMARK(BM_CheckDDLConsistency)->Arg(5000)->Unit(benchmark::kMillisecond);

/// A folder of its own below the system's temporary folder, removed with
/// everything in it.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mapping_bench_XXXXXX");
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The library's load of a file with N sources and N targets (10 N target
// leaves, 5 N assignments, 2 N triggers): reference and description checks
// included. Linear loading keeps N = 10,000 within 12 times N = 1,000.
void BM_LoadManySignals(benchmark::State& state)
{
    const TemporaryFolder folder;
    const std::string map_path = bench::writeSyntheticMapping(
        {static_cast<std::size_t>(state.range(0))}, folder.path(), "many");
    const ddl::dd::DataDefinition description =
        ddl::dd::DDString::fromXMLString(bench::makeSyntheticMappingDescription());
    MapConfiguration config(description);
    for (auto _ : state) {
        if (!config.loadFromFile(map_path, MapConfiguration::load_replace)) {
            state.SkipWithError("the mapping did not load");
            return;
        }
    }
    state.counters["assignments"] = static_cast<double>(
        config.getTargetList().size() * bench::synthetic_assignments_per_target);
}
BENCHMARK(BM_LoadManySignals)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
