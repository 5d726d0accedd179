#ifndef BENCH_SUPPORT_PEAK_MEMORY_H
#define BENCH_SUPPORT_PEAK_MEMORY_H

#include <cstddef>
#include <functional>

namespace bench {

/// The growth of the peak resident set while `run` runs in a child process
/// (forked from this one), in kilobytes: memory the benchmark program itself
/// holds does not count, and what earlier benchmarks freed is given back to
/// the system first. 0 when the child did not report.
std::size_t peakGrowthInChild(const std::function<void()>& run);

} // namespace bench

#endif // BENCH_SUPPORT_PEAK_MEMORY_H
