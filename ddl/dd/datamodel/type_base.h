#ifndef DDL_DD_DATAMODEL_TYPE_BASE_H
#define DDL_DD_DATAMODEL_TYPE_BASE_H

#include <cstdint>
#include <string>

namespace ddl {
namespace dd {

/// The kind of a named type. `none` answers a look-up that found no type.
enum class TypeOfType : uint8_t {
    none = 0,
    data_type = 1,
    enum_type = 2,
    struct_type = 3,
    stream_meta_type = 4
};

namespace datamodel {

/// Common base of the named types: data, enumeration, struct and stream meta
/// types.
class TypeBase {
public:
    TypeBase() = default;
    explicit TypeBase(const std::string& name);
    TypeBase(const TypeBase&) = default;
    TypeBase(TypeBase&&) = default;
    TypeBase& operator=(const TypeBase&) = default;
    TypeBase& operator=(TypeBase&&) = default;
    virtual ~TypeBase() = default;

    virtual TypeOfType getTypeOfType() const = 0;
    /// Only assigns; the derived types announce the rename.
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

#endif // DDL_DD_DATAMODEL_TYPE_BASE_H
