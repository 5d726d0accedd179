#ifndef DDL_DD_DATAMODEL_STREAM_META_TYPE_H
#define DDL_DD_DATAMODEL_STREAM_META_TYPE_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/key_value_pair.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/type_base.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map.h>

#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// A named kind of stream with a version, an optional parent kind and typed
/// properties (each pair's value is the property's type name). Property
/// changes reach the watchers as sub-item events (4 to 7).
class StreamMetaType : public TypeBase,
                       public utility::ModelSubjectUtility<StreamMetaType, ModelEventCode>,
                       public utility::ModelSubjectUtility<StreamMetaType, utility::TypeAccessMapEventCode>,
                       public InfoMap {
public:
    using Properties = utility::TypeAccessMap<KeyValuePair, StreamMetaType>;

    /// Adds the properties in list order; a name given twice with different
    /// types throws the property map's error.
    StreamMetaType(const std::string& name,
                   const std::string& version = {},
                   const std::string& parent = {},
                   const std::vector<KeyValuePair>& properties = {});
    /// Copies have their own properties and no watchers.
    StreamMetaType(const StreamMetaType& other);
    /// Leaves the source with empty texts and no properties.
    StreamMetaType(StreamMetaType&& other);
    /// Assignments announce nothing and keep the target's watchers.
    StreamMetaType& operator=(const StreamMetaType& other);
    StreamMetaType& operator=(StreamMetaType&& other);
    ~StreamMetaType() override;

    TypeOfType getTypeOfType() const override;
    void setName(const std::string& name) override;

    const std::string& getVersion() const;
    void setVersion(const std::string& version);
    const std::string& getParent() const;
    void setParent(const std::string& parent);
    const Properties& getProperties() const;
    Properties& getProperties();

    /// Names, versions, parents and properties (in any order) count.
    bool operator==(const StreamMetaType& other) const;
    bool operator!=(const StreamMetaType& other) const;

    /// Name check of the property map: true when the name is taken.
    bool validateContains(const KeyValuePair& property) const;
    /// Property events, passed on as sub-item events.
    void notifyChanged(utility::TypeAccessMapEventCode event,
                       KeyValuePair& property,
                       const std::string& info);

private:
    std::string m_version;
    std::string m_parent;
    Properties m_properties;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_STREAM_META_TYPE_H
