#include <ddl/mapping/map_signal_name.h>

namespace ddl {
namespace mapping {

namespace {
// The point, the brackets and the white space of the "C" locale.
constexpr char refused_characters[] = ".[] \t\n\v\f\r";
} // namespace

bool isValidSignalName(const std::string& name)
{
    return !name.empty() && name.find_first_of(refused_characters) == std::string::npos;
}

std::string invalidSignalNameMessage(const std::string& name)
{
    return "'" + name + "' is not a valid signal name";
}

} // namespace mapping
} // namespace ddl
