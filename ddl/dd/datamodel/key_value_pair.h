#ifndef DDL_DD_DATAMODEL_KEY_VALUE_PAIR_H
#define DDL_DD_DATAMODEL_KEY_VALUE_PAIR_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <string>

namespace ddl {
namespace dd {
namespace datamodel {

/// A name and a value text: an enumeration element (name, value), a header
/// extension declaration (key, value) or a stream meta type property (name,
/// type). Changes are announced to the map that holds the pair as attribute
/// changes (map code 2), renames as map code 3.
class KeyValuePair : public utility::ModelSubjectUtility<KeyValuePair, utility::TypeAccessMapEventCode>,
                     public InfoMap {
public:
    KeyValuePair(const std::string& name, const std::string& value);
    /// Copies carry no watchers and no side information.
    KeyValuePair(const KeyValuePair& other);
    KeyValuePair(KeyValuePair&& other);
    /// Assignment would bypass the holding map's name bookkeeping.
    KeyValuePair& operator=(const KeyValuePair&) = delete;
    KeyValuePair& operator=(KeyValuePair&&) = delete;
    ~KeyValuePair() override;

    const std::string& getName() const;
    const std::string& getKey() const;
    const std::string& getValue() const;
    const std::string& getType() const;

    /// A changed name is announced as a rename, which the holding map may
    /// refuse (the old name is then restored), then as attribute "name".
    void setName(const std::string& name);
    /// As setName, announcing the attribute "key".
    void setKey(const std::string& key);
    void setValue(const std::string& value);
    void setType(const std::string& type);

    bool operator==(const KeyValuePair& other) const;
    bool operator!=(const KeyValuePair& other) const;

private:
    void rename(const std::string& name, const char* attribute);
    void changeValue(const std::string& value, const char* attribute);

    std::string m_name;
    std::string m_value;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_KEY_VALUE_PAIR_H
