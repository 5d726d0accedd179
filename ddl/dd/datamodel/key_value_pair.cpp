/*
 * Holds one name text and one value text, read and written under two sets of names: name and key
 * share m_name, value and type share m_value. Renames go through the shared container rename
 * helper with the map event code. Value changes are stored and announced only when the text
 * differs, tagged with the attribute the caller used.
 */
#include <ddl/dd/datamodel/key_value_pair.h>

#include <ddl/dd/datamodel/detail/item_events.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
using PairSubject = utility::ModelSubjectUtility<KeyValuePair, utility::TypeAccessMapEventCode>;
}

KeyValuePair::KeyValuePair(const std::string& name, const std::string& value)
    : m_name(name), m_value(value)
{
}

KeyValuePair::KeyValuePair(const KeyValuePair& other)
    : PairSubject(), InfoMap(), m_name(other.m_name), m_value(other.m_value)
{
}

KeyValuePair::KeyValuePair(KeyValuePair&& other)
    : PairSubject(), InfoMap(), m_name(std::move(other.m_name)), m_value(std::move(other.m_value))
{
}

KeyValuePair::~KeyValuePair() = default;

const std::string& KeyValuePair::getName() const
{
    return m_name;
}

const std::string& KeyValuePair::getKey() const
{
    return m_name;
}

const std::string& KeyValuePair::getValue() const
{
    return m_value;
}

const std::string& KeyValuePair::getType() const
{
    return m_value;
}

void KeyValuePair::setName(const std::string& name)
{
    // The attribute tag passed along lets watchers tell a setName call from a setKey call,
    // although both change the same field.
    rename(name, "name");
}

void KeyValuePair::setKey(const std::string& key)
{
    rename(key, "key");
}

void KeyValuePair::setValue(const std::string& value)
{
    changeValue(value, "value");
}

void KeyValuePair::setType(const std::string& type)
{
    changeValue(type, "type");
}

void KeyValuePair::rename(const std::string& name, const char* attribute)
{
    detail::renameInContainer<utility::TypeAccessMapEventCode>(*this, m_name, name, attribute);
}

void KeyValuePair::changeValue(const std::string& value, const char* attribute)
{
    // Setting the current value again stores nothing and announces nothing.
    if (m_value != value) {
        m_value = value;
        notify(utility::map_item_changed, *this, attribute);
    }
}

bool KeyValuePair::operator==(const KeyValuePair& other) const
{
    return m_name == other.m_name && m_value == other.m_value;
}

bool KeyValuePair::operator!=(const KeyValuePair& other) const
{
    return !(*this == other);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
