/*
 * Provides QuessaCore's description-file and header-file generation. Both methods ignore every
 * argument and return the code of the ERR_NOT_IMPL error declared just below.
 */
#include <quessa/library/quessa_core.h>

#include <quessa/library/brantor/settings.h>

namespace quessa {
namespace oo {
namespace {
// Declared in an anonymous namespace, so the error is visible only in this translation unit; both
// methods below return its code.
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_IMPL)
} // namespace
} // namespace oo
} // namespace quessa

using namespace quessa::oo;

tessil::result::Result QuessaCore::generateDescriptionFile(const std::vector<std::string>&,
                                                           const tessil::filesystem::Path&,
                                                           const brantor::Settings&,
                                                           const std::vector<std::string>&,
                                                           const std::string&)
{
    return ERR_NOT_IMPL.getCode();
}

tessil::result::Result QuessaCore::generateHeaderFile(const tessil::filesystem::Path&,
                                                      const tessil::filesystem::Path&,
                                                      const std::string&)
{
    return ERR_NOT_IMPL.getCode();
}
