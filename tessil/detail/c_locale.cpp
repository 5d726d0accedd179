/*
 * Creates the process-wide "C" locale on the first call and returns that same handle afterwards. A
 * failed creation throws std::runtime_error, and the next call tries again.
 */
#include <tessil/detail/c_locale.h>

#include <stdexcept>

namespace tessil {
namespace detail {

locale_t cLocale()
{
    static const locale_t locale = [] {
        locale_t created = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (created == static_cast<locale_t>(0)) {
            throw std::runtime_error("cannot create the \"C\" locale");
        }
        return created;
    }();
    return locale;
}

} // namespace detail
} // namespace tessil
