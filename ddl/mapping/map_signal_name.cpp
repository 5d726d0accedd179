#include <ddl/mapping/map_signal_name.h>

#include <tessil/xml/dom.h>

namespace ddl {
namespace mapping {

namespace {
// The point, the brackets and the white space of the "C" locale.
constexpr char refused_characters[] = ".[] \t\n\v\f\r";
} // namespace

bool isValidSignalName(const std::string& name)
{
    return !name.empty() && name.find_first_of(refused_characters) == std::string::npos
           && tessil::xml::isCarriedByXml(name);
}

std::string invalidSignalNameMessage(const std::string& name)
{
    return "'" + tessil::xml::markCharactersXmlCannotCarry(name) + "' is not a valid signal name";
}

} // namespace mapping
} // namespace ddl
