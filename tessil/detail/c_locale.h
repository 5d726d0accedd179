#ifndef TESSIL_DETAIL_C_LOCALE_H
#define TESSIL_DETAIL_C_LOCALE_H

#include <locale.h>

namespace tessil {
namespace detail {

/// The process-wide "C" locale handle, created on first use and never freed.
/// Number texts and date formats must not follow the user's locale (which the
/// editors' toolkit installs at start-up), so every conversion that the C
/// library makes locale-dependent goes through the `_l` variant with this handle.
locale_t cLocale();

} // namespace detail
} // namespace tessil

#endif // TESSIL_DETAIL_C_LOCALE_H
