/*
 * Holds one input signal of a mapping document: a name and a type, both trimmed on construction.
 * The setters do not change the fields themselves; they ask the owning MapConfiguration to rename
 * or retype the signal, which lets the document update references and rerun its checks. Without an
 * owner they are refused.
 */
#include <ddl/mapping/map_source.h>

#include <ddl/mapping/map_configuration.h>

#include <tessil/strings/strings.h>

#include <utility>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
} // namespace

MapSource::MapSource(MapConfiguration* config) : m_config(config)
{
}

MapSource::MapSource(MapConfiguration* config, std::string name, std::string type)
    : m_config(config), m_name(std::move(name)), m_type(std::move(type))
{
    tessil::strings::trim(m_name);
    tessil::strings::trim(m_type);
}

const std::string& MapSource::getName() const
{
    return m_name;
}

const std::string& MapSource::getType() const
{
    return m_type;
}

bool MapSource::isValid() const
{
    return m_valid;
}

tessil::result::Result MapSource::setName(std::string name)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    // true asks the document to rename the references in targets as well; MapTarget passes false
    // for its own names.
    return m_config->renameSignal(m_name, std::move(name), true);
}

tessil::result::Result MapSource::setType(std::string type)
{
    if (m_config == nullptr) {
        return ERR_INVALID_STATE;
    }
    return m_config->retypeSignal(m_type, std::move(type));
}

bool MapSource::operator==(const MapSource& other) const
{
    return m_name == other.m_name && m_type == other.m_type;
}

bool MapSource::operator!=(const MapSource& other) const
{
    return !(*this == other);
}

} // namespace mapping
} // namespace ddl
