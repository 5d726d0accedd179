#ifndef DDL_DD_DATAMODEL_BASE_UNIT_H
#define DDL_DD_DATAMODEL_BASE_UNIT_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/unit_base.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <string>

namespace ddl {
namespace dd {
namespace datamodel {

/// A fundamental unit: name, symbol and description. The setters store and
/// announce on every call, also when the value is unchanged.
class BaseUnit : public UnitBase,
                 public utility::ModelSubjectUtility<BaseUnit, ModelEventCode>,
                 public utility::ModelSubjectUtility<BaseUnit, utility::TypeAccessMapEventCode>,
                 public InfoMap {
public:
    BaseUnit(const std::string& name, const std::string& symbol, const std::string& description);
    /// Copies carry no watchers and no side information.
    BaseUnit(const BaseUnit& other);
    BaseUnit(BaseUnit&& other);
    /// Assignment would bypass the announcements and the holding map.
    BaseUnit& operator=(const BaseUnit&) = delete;
    BaseUnit& operator=(BaseUnit&&) = delete;
    ~BaseUnit() override;

    TypeOfUnit getTypeOfUnit() const override;
    /// Setting the current name again does nothing.
    void setName(const std::string& name) override;

    const std::string& getSymbol() const;
    void setSymbol(const std::string& symbol);
    const std::string& getDescription() const;
    void setDescription(const std::string& description);

    /// Names and symbols count; the description does not.
    bool operator==(const BaseUnit& other) const;
    bool operator!=(const BaseUnit& other) const;

private:
    std::string m_symbol;
    std::string m_description;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_BASE_UNIT_H
