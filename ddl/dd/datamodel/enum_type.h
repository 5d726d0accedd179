#ifndef DDL_DD_DATAMODEL_ENUM_TYPE_H
#define DDL_DD_DATAMODEL_ENUM_TYPE_H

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

/// Named values over a data type. Changes of the elements reach the
/// enumeration type's watchers as sub-item events (4 to 7).
class EnumType : public TypeBase,
                 public utility::ModelSubjectUtility<EnumType, ModelEventCode>,
                 public utility::ModelSubjectUtility<EnumType, utility::TypeAccessMapEventCode>,
                 public InfoMap {
public:
    using Elements = utility::TypeAccessMap<KeyValuePair, EnumType>;

    /// Adds the elements in list order; a name given twice with different
    /// values throws the element map's error.
    EnumType(const std::string& name,
             const std::string& data_type_name,
             const std::vector<KeyValuePair>& elements = {});
    /// Copies have their own elements and no watchers.
    EnumType(const EnumType& other);
    EnumType(EnumType&& other);
    /// Assignments announce nothing and keep the target's watchers.
    EnumType& operator=(const EnumType& other);
    EnumType& operator=(EnumType&& other);
    ~EnumType() override;

    TypeOfType getTypeOfType() const override;
    void setName(const std::string& name) override;

    const std::string& getDataTypeName() const;
    void setDataTypeName(const std::string& data_type_name);
    const Elements& getElements() const;
    Elements& getElements();

    /// Data type names, names and elements (in any order) count.
    bool operator==(const EnumType& other) const;
    bool operator!=(const EnumType& other) const;

    /// Name check of the element map: true when the name is taken.
    bool validateContains(const KeyValuePair& element) const;
    /// Element events of the element map, passed on as sub-item events.
    void notifyChanged(utility::TypeAccessMapEventCode event,
                       KeyValuePair& element,
                       const std::string& info);

private:
    std::string m_data_type_name;
    Elements m_elements;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_ENUM_TYPE_H
