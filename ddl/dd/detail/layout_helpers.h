#ifndef DDL_DD_DETAIL_LAYOUT_HELPERS_H
#define DDL_DD_DETAIL_LAYOUT_HELPERS_H

// Small rules shared by the type sizes, the element layout and the element
// access. Not part of the public interface.

#include <ddl/dd/optional_size.h>
#include <ddl/dd/version.h>

#include <cstddef>

namespace ddl {
namespace dd {
namespace datamodel {
class DataDefinition;
class DataType;
class StructType;
} // namespace datamodel
namespace detail {

/// Alignment that stands for "not validly given".
constexpr size_t invalid_alignment = 255;

inline bool isSet(const OptionalSize& value)
{
    return value.isValid();
}

/// The held value; an unset optional counts as 0 in every layout formula.
inline size_t valueOf(const OptionalSize& value)
{
    return value.isValid() ? static_cast<size_t>(value.getValue()) : 0;
}

/// A data type's alignment: its own default alignment, else the predefined
/// one of its name, else its byte size.
size_t dataTypeAlignment(const datamodel::DataType& data_type, size_t byte_size);

/// A struct type's alignment attribute, 0 when unset or not validly given.
size_t structTypeAlignment(const datamodel::StructType& struct_type);

/// While one lives, this thread's layouts remember which struct types contain
/// themselves, instead of walking a struct type's whole content again for
/// every element of that type. Only for a stretch in which no type or element
/// type name changes; a nested scope shares the outer one's memory.
class StructCycleMemoScope {
public:
    StructCycleMemoScope();
    ~StructCycleMemoScope();
    StructCycleMemoScope(const StructCycleMemoScope&) = delete;
    StructCycleMemoScope& operator=(const StructCycleMemoScope&) = delete;

private:
    bool m_owner = false;
};

/// The language version a layout uses: the given one, else the model's, else
/// the latest.
Version effectiveVersion(const Version& version, const datamodel::DataDefinition& model);

} // namespace detail
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DETAIL_LAYOUT_HELPERS_H
