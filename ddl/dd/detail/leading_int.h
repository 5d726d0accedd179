#ifndef DDL_DD_DETAIL_LEADING_INT_H
#define DDL_DD_DETAIL_LEADING_INT_H

namespace ddl {
namespace dd {
namespace detail {

/// Reads the leading decimal integer of `text` as the standard string-to-int
/// conversion does (leading white space, an optional sign, digits; trailing
/// text ignored). False when the text does not begin with a number or the
/// number leaves the 32-bit signed range. Independent of the locale.
bool readLeadingInt(const char* text, int& value);

} // namespace detail
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DETAIL_LEADING_INT_H
