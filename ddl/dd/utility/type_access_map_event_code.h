#ifndef DDL_DD_UTILITY_TYPE_ACCESS_MAP_EVENT_CODE_H
#define DDL_DD_UTILITY_TYPE_ACCESS_MAP_EVENT_CODE_H

#include <cstdint>

namespace ddl {
namespace dd {
namespace utility {

/// Events of items held in a named map and of a map's content. The values are
/// fixed; 8 is sent by nobody.
enum TypeAccessMapEventCode : uint8_t {
    map_item_added = 0,       ///< info: the item's name
    map_item_removed = 1,     ///< info: the item's name
    map_item_changed = 2,     ///< info: the attribute name
    map_item_renamed = 3,     ///< info: the old name (the item carries the new one)
    map_subitem_added = 4,    ///< info: as the sub-item's event, "ref_unit" for a reference unit
    map_subitem_removed = 5,  ///< info: as the sub-item's event, "ref_unit" for a reference unit
    map_subitem_changed = 6,  ///< info: as the sub-item's event
    map_subitem_renamed = 7,  ///< info: as the sub-item's event
    map_subitem_inserted = 9  ///< info: as the sub-item's event
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_TYPE_ACCESS_MAP_EVENT_CODE_H
