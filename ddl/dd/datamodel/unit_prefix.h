#ifndef DDL_DD_DATAMODEL_UNIT_PREFIX_H
#define DDL_DD_DATAMODEL_UNIT_PREFIX_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <cstdint>
#include <string>

namespace ddl {
namespace dd {
namespace datamodel {

/// A named power of ten with a symbol ("kilo", "k", 3). The setters store and
/// announce on every call, also when the value is unchanged.
class UnitPrefix : public utility::ModelSubjectUtility<UnitPrefix, ModelEventCode>,
                   public utility::ModelSubjectUtility<UnitPrefix, utility::TypeAccessMapEventCode>,
                   public InfoMap {
public:
    UnitPrefix(const std::string& name, const std::string& symbol, int32_t power);
    /// Copies carry no watchers and no side information.
    UnitPrefix(const UnitPrefix& other);
    UnitPrefix(UnitPrefix&& other);
    /// Assignment would bypass the announcements and the holding map.
    UnitPrefix& operator=(const UnitPrefix&) = delete;
    UnitPrefix& operator=(UnitPrefix&&) = delete;
    ~UnitPrefix() override;

    const std::string& getName() const;
    /// Setting the current name again does nothing.
    void setName(const std::string& name);
    const std::string& getSymbol() const;
    void setSymbol(const std::string& symbol);
    int32_t getPower() const;
    void setPower(int32_t power);

    /// Powers, names and symbols count.
    bool operator==(const UnitPrefix& other) const;
    bool operator!=(const UnitPrefix& other) const;

private:
    std::string m_name;
    std::string m_symbol;
    int32_t m_power = 0;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_UNIT_PREFIX_H
