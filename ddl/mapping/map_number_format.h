#ifndef DDL_MAPPING_MAP_NUMBER_FORMAT_H
#define DDL_MAPPING_MAP_NUMBER_FORMAT_H

#include <string>

namespace ddl {
namespace mapping {

/// The text of a number as the mapping file holds it (a data trigger's
/// value, a polynomial coefficient), in the "C" locale: the six-digit "%g"
/// form when that reads back to the same value, so files written before keep
/// their texts; otherwise the "%g" form with the fewest further digits that
/// reads back exactly. Opening and saving a file never changes a number.
std::string formatNumber(double value);

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_NUMBER_FORMAT_H
