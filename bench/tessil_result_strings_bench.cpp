// Costs of results and of the text functions on hot paths: a success or a
// plain error must stay plain integer work, copies of a detailed result must
// not copy its texts, and short formats must take one formatting pass.

#include <tessil/result/result.h>
#include <tessil/strings/strings.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The error code that every failing result in these benchmarks carries.
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)

tessil::result::Result succeed(int value)
{
    // The branch depends on a runtime value, so the compiler cannot reduce the result to a
    // constant.
    return value >= 0 ? tessil::result::Result() : tessil::result::Result(false);
}

void resultSuccess(benchmark::State& state)
{
    for (auto _ : state) {
        // The argument comes from the loop state, which keeps the call from being folded away.
        tessil::result::Result result = succeed(static_cast<int>(state.iterations()));
        benchmark::DoNotOptimize(result.getErrorCode());
    }
}
BENCHMARK(resultSuccess);

void resultPlainErrorType(benchmark::State& state)
{
    for (auto _ : state) {
        // A result built from the error code alone, with no texts.
        tessil::result::Result result = ERR_FAILED;
        benchmark::DoNotOptimize(result.getErrorCode());
    }
}
BENCHMARK(resultPlainErrorType);

void resultDetailedCreate(benchmark::State& state)
{
    for (auto _ : state) {
        // A result that carries a description, line, file and function, so each loop pass measures
        // building those texts.
        tessil::result::Result result(ERR_FAILED, "cannot read", __LINE__, __FILE__, "f()");
        benchmark::DoNotOptimize(result.getDescription());
    }
}
BENCHMARK(resultDetailedCreate);

void resultDetailedCopy(benchmark::State& state)
{
    // At 200 characters the text is well past any small-string buffer, so a copy that duplicated
    // it would show in the timing.
    const std::string long_text(200, 'x');
    const tessil::result::Result original(ERR_FAILED, long_text, __LINE__, __FILE__, "f()");
    for (auto _ : state) {
        tessil::result::Result copy = original;
        benchmark::DoNotOptimize(copy.getDescription());
    }
}
BENCHMARK(resultDetailedCopy);

void formatShort(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessil::strings::format("%s=%d", "element", 42));
    }
}
BENCHMARK(formatShort);

void formatLong(benchmark::State& state)
{
    // range(0) is 300 or 10000 characters, so the format is timed on outputs both shorter and much
    // longer than the pattern.
    const std::string text(static_cast<std::size_t>(state.range(0)), 'y');
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessil::strings::format("<%s>", text.c_str()));
    }
}
BENCHMARK(formatLong)->Arg(300)->Arg(10000);

void convertUInt32(benchmark::State& state)
{
    std::uint32_t value = 0;
    for (auto _ : state) {
        // The largest value a uint32 can hold: the conversion sits at the top edge of its range.
        benchmark::DoNotOptimize(tessil::strings::toUInt32("4294967295", value));
    }
}
BENCHMARK(convertUInt32);

void convertDouble(benchmark::State& state)
{
    double value = 0.0;
    for (auto _ : state) {
        // A negative value with a fraction and an exponent, so every part of the parser is
        // exercised.
        benchmark::DoNotOptimize(tessil::strings::toDouble("-1234.5678e-3", value));
    }
}
BENCHMARK(convertDouble);

} // namespace

// Supplies main(), which runs every registered benchmark.
BENCHMARK_MAIN();
