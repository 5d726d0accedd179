#ifndef BENCH_SUPPORT_SYNTHETIC_MAPPING_H
#define BENCH_SUPPORT_SYNTHETIC_MAPPING_H

#include <cstddef>
#include <string>

namespace bench {

/// Shape of a synthetic mapping and the description it needs.
///
/// The description holds one struct type "tSignal" of ten scalar elements
/// "e0" .. "e9" (tFloat64, tFloat32, tInt32 and tUInt16). The mapping has
/// `signal_count` sources "S0" .. and as many targets "T0" .., all of type
/// "tSignal", and one polynomial transformation "scale". Target k holds five
/// assignments and two triggers:
/// - e0 from S<k>.e0, e1 from S<k+1>.e1 through "scale", e2 from S<k+2>.e2
///   (indexes wrap around), e3 the constant 1.5, e4 the function
///   simulation_time;
/// - a signal trigger on S<k> and a data trigger "S<k+1>.e3 > 30".
/// So every source feeds three targets and every element e0 .. e9 of every
/// source is found by the same suffix: automatic connection has work to do
/// but nothing unambiguous to connect.
struct SyntheticMappingShape {
    std::size_t signal_count = 1000;
};

/// Elements of "tSignal".
constexpr std::size_t synthetic_signal_elements = 10;
constexpr std::size_t synthetic_assignments_per_target = 5;

/// The description as XML text (language 4.01).
std::string makeSyntheticMappingDescription();

/// The mapping as XML text.
std::string makeSyntheticMapping(const SyntheticMappingShape& shape);

/// Writes `<folder>/<base>.map` and its companion `<folder>/<base>.description`
/// (replacing them); throws std::runtime_error when a file cannot be written.
/// Returns the path of the mapping file.
std::string writeSyntheticMapping(const SyntheticMappingShape& shape,
                                  const std::string& folder,
                                  const std::string& base);

/// "S<index>" and "T<index>".
std::string syntheticSourceName(std::size_t index);
std::string syntheticTargetName(std::size_t index);

} // namespace bench

#endif // BENCH_SUPPORT_SYNTHETIC_MAPPING_H
