// Reading and writing a `source` element of a mapping file.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_configuration.h>
#include <ddl/mapping/map_source.h>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
} // namespace

tessil::result::Result MapSource::loadFromDOM(const tessil::xml::DOMElement& source)
{
    const std::string name = detail::attribute(source, "name");
    if (name.empty()) {
        m_config->appendError("Missing or empty name attribute for a <source>");
        return ERR_INVALID_ARG;
    }
    m_name = detail::trimmed(name);

    const std::string type = detail::attribute(source, "type");
    if (type.empty()) {
        // The long run of blanks is part of the message as users know it.
        m_config->appendError("Missing or empty type attribute for" + detail::blanks(42) +
                              "<source> '" + name + "'");
        return ERR_INVALID_ARG;
    }
    m_type = detail::trimmed(type);
    return tessil::result::SUCCESS;
}

tessil::result::Result MapSource::writeToDOM(tessil::xml::DOMElement& source) const
{
    source.setName("source");
    source.setAttribute("name", m_name);
    source.setAttribute("type", m_type);
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
