#ifndef DDL_DD_ALIGNMENT_H
#define DDL_DD_ALIGNMENT_H

#include <cstddef>
#include <string>

namespace ddl {
namespace dd {

/// Alignments are byte counts. 255 marks an alignment that was not validly
/// given (the default alignment of a struct element); the layout replaces it
/// by the type's own alignment.
constexpr size_t invalid_alignment = 255;

/// Reads a decimal number from the start of text (leading blanks skipped,
/// anything after the number ignored): below 1 gives 1; 1, 2, 4, 8, 16, 32 and
/// 64 give themselves; any other number gives 255. A text that does not start
/// with a number, or whose number does not fit an int, gives
/// default_alignment.
size_t toAlignment(const std::string& text, size_t default_alignment);
/// The same for a text that ends at its first zero byte.
size_t toAlignment(const char* text, size_t default_alignment);

/// True for 0, 1, 2, 4, 8, 16, 32 and 64.
bool isValidAlignment(size_t alignment);

/// "" for 255, otherwise the decimal number.
std::string toString(size_t alignment);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_ALIGNMENT_H
