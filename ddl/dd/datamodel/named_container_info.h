#ifndef DDL_DD_DATAMODEL_NAMED_CONTAINER_INFO_H
#define DDL_DD_DATAMODEL_NAMED_CONTAINER_INFO_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/utility/name_index.h>


namespace ddl {
namespace dd {
namespace datamodel {

/// The name index of an ordered item list (TypeAccessList), kept in the side
/// information of the list's owner: each stored item under its current name.
/// The index owns its keys, so a renamed item never leaves a stale key behind.
///
/// A struct type carries NamedContainerInfo<StructType::Element> (known as
/// NamedContainerInfoStructType), a stream NamedContainerInfo<Stream::Struct>
/// (NamedContainerInfoStream); both use the info type 3.
template <typename Item>
class NamedContainerInfo : public Info<NamedContainerInfo<Item>> {
public:
    static constexpr uint8_t INFO_TYPE = info_type::named_container_info;
    using NameIndex = utility::NameIndex<Item>;

    NameIndex& getNameIndex() { return m_name_index; }
    const NameIndex& getNameIndex() const { return m_name_index; }

private:
    NameIndex m_name_index;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_NAMED_CONTAINER_INFO_H
