#ifndef TESSIL_STRINGS_LOCALE_SCOPE_H
#define TESSIL_STRINGS_LOCALE_SCOPE_H

#include <tessil/detail/c_locale.h>

#include <locale.h>

namespace tessil {
namespace strings {
namespace detail {

/// Switches the calling thread to the "C" locale for the printf family,
/// which has no _l variants, and restores the previous locale on exit.
class CLocaleScope {
public:
    CLocaleScope() : _previous(uselocale(::tessil::detail::cLocale())) {}
    ~CLocaleScope()
    {
        if (_previous != static_cast<locale_t>(0)) {
            uselocale(_previous);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t _previous;
};

} // namespace detail
} // namespace strings
} // namespace tessil

#endif // TESSIL_STRINGS_LOCALE_SCOPE_H
