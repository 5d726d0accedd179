#include <quessa/library/brantor/castxml.h>

namespace brantor {

int detectCompilerSettings(const std::string&, Settings&, std::string&)
{
    return -1;
}

int runCastXml(ImportJob&, const Settings&, std::string&)
{
    return -1;
}

} // namespace brantor
