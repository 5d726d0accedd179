#ifndef DDL_DD_OPTIONAL_SIZE_H
#define DDL_DD_OPTIONAL_SIZE_H

#include <ddl/dd/utility/optional.h>

#include <cstddef>

namespace ddl {
namespace dd {

/// An optional size: array sizes of data types, alignments, and the byte
/// position, bit position and bit count of struct elements and stream structs.
using OptionalSize = utility::Optional<size_t>;

} // namespace dd
} // namespace ddl

#endif // DDL_DD_OPTIONAL_SIZE_H
