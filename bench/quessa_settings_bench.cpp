// Loading and saving the header-import settings file "quessa.settings".
//
//   ParseFloor    nlohmann json parses the text (the yardstick)
//   LoadChain     Settings::load of a file whose members sit below a chain of
//                 63 objects (64 levels, the deepest that is read), every
//                 member getting a key with all names of the chain
//   LoadDeep      Settings::load of a file nested far deeper than is read:
//                 refused before it is parsed
//   Save          Settings::save of that many entries of two parts each
// The argument is the number of members (entries), or of levels for
// LoadDeep. Figures and what they rest on are in bench/README.md.

#include <quessa/library/brantor/settings.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

namespace {

/// The name of member number index: "m" and the number.
std::string memberName(std::size_t index)
{
    return "m" + std::to_string(index);
}

/// 63 objects named "a" in the document, then `members` string members.
std::string chainText(std::size_t members)
{
    std::string text = "{";
    for (int level = 1; level < 64; ++level) {
        text += "\"a\":{";
    }
    for (std::size_t index = 0; index < members; ++index) {
        text += (index == 0 ? "\"" : ",\"") + memberName(index) + "\":\"value\"";
    }
    return text + std::string(64, '}');
}

/// `levels` levels of objects named "a" around one string member.
std::string deepText(std::size_t levels)
{
    std::string text = "{";
    for (std::size_t level = 1; level < levels; ++level) {
        text += "\"a\":{";
    }
    return text + "\"v\":\"x\"" + std::string(levels, '}');
}

/// A file holding the text, written once per run and shape.
const std::string& fileWith(const std::string& shape, std::size_t count, const std::string& text)
{
    static std::map<std::string, std::string> files;
    std::string& path = files[shape + std::to_string(count)];
    if (path.empty()) {
        char pattern[] = "/tmp/quessa_settings_bench_XXXXXX";
        const int descriptor = mkstemp(pattern);
        if (descriptor < 0) {
            throw std::runtime_error("cannot create a temporary file");
        }
        close(descriptor);
        path = pattern;
        std::ofstream(path, std::ios::binary) << text;
    }
    return path;
}

void ParseFloor(benchmark::State& state)
{
    const std::string text = chainText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

/// Loads the text from a file into fresh settings; `entries` of them are
/// expected afterwards.
void load(benchmark::State& state, const std::string& shape, const std::string& text, std::size_t entries)
{
    const std::string& path = fileWith(shape, static_cast<std::size_t>(state.range(0)), text);
    for (auto _ : state) {
        brantor::Settings settings;
        settings.load(path);
        if (settings.getSettings().size() != entries) {
            state.SkipWithError("not the entries expected");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void LoadChain(benchmark::State& state)
{
    const std::size_t members = static_cast<std::size_t>(state.range(0));
    load(state, "chain", chainText(members), 7 + members);
}

void LoadDeep(benchmark::State& state)
{
    const std::size_t levels = static_cast<std::size_t>(state.range(0));
    // 64 levels are read (one entry more), anything deeper is refused
    load(state, "deep", deepText(levels), levels <= 64 ? 8 : 7);
}

void Save(benchmark::State& state)
{
    const std::size_t entries = static_cast<std::size_t>(state.range(0));
    brantor::Settings settings;
    for (std::size_t index = 0; index < entries; ++index) {
        settings.setValue("group" + std::to_string(index % 100) + "_" + memberName(index), "value");
    }
    const std::string& path = fileWith("save", entries, std::string());
    for (auto _ : state) {
        settings.save(path);
    }
    std::ifstream written(path, std::ios::binary | std::ios::ate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(written.tellg()));
}

} // namespace

BENCHMARK(ParseFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadChain)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadDeep)->Arg(64)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Save)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
