#ifndef DDL_DD_DATAMODEL_DETAIL_LAYOUT_INFO_COPY_H
#define DDL_DD_DATAMODEL_DETAIL_LAYOUT_INFO_COPY_H

// Copies of enumeration and struct types keep the layout computed for their
// source, so that a copied type need not be laid out again before its element
// types are relinked. Other side information never travels with a copy.

#include <ddl/dd/datamodel/info_map.h>

#include <memory>

namespace ddl {
namespace dd {
namespace datamodel {
namespace detail {

/// Gives target a copy of source's information of class Info, when source
/// has one; otherwise target keeps what it has.
template <typename Info>
void copyInfo(const InfoMap& source, InfoMap& target)
{
    if (const Info* info = source.getInfo<Info>()) {
        target.setInfo(std::make_shared<Info>(*info));
    }
}

} // namespace detail
} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_DETAIL_LAYOUT_INFO_COPY_H
