#ifndef DDL_DD_DATAMODEL_UNIT_BASE_H
#define DDL_DD_DATAMODEL_UNIT_BASE_H

#include <cstdint>
#include <string>

namespace ddl {
namespace dd {

/// The kind of a unit. `none` answers a look-up that found no unit.
enum class TypeOfUnit : uint8_t {
    none = 0,
    unit = 1,
    base_unit = 2
};

namespace datamodel {

/// Common base of base units and units, which share one name space in a
/// data definition.
class UnitBase {
public:
    UnitBase() = default;
    explicit UnitBase(const std::string& name);
    UnitBase(const UnitBase&) = default;
    UnitBase(UnitBase&&) = default;
    UnitBase& operator=(const UnitBase&) = default;
    UnitBase& operator=(UnitBase&&) = default;
    virtual ~UnitBase() = default;

    virtual TypeOfUnit getTypeOfUnit() const = 0;
    /// Only assigns; base units and units announce the rename.
    virtual void setName(const std::string& name);
    const std::string& getName() const;

protected:
    /// The derived types' name setters rename this field through the rename
    /// protocol.
    std::string m_name;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_UNIT_BASE_H
