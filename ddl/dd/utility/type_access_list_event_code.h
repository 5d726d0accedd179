#ifndef DDL_DD_UTILITY_TYPE_ACCESS_LIST_EVENT_CODE_H
#define DDL_DD_UTILITY_TYPE_ACCESS_LIST_EVENT_CODE_H

#include <cstdint>

namespace ddl {
namespace dd {
namespace utility {

/// Events of items held in an ordered list and of a list's content. The values
/// are fixed; 4 to 8 are sent by nobody.
enum TypeAccessListEventCode : uint8_t {
    list_item_added = 0,    ///< appended; info: the item's name
    list_item_removed = 1,  ///< info: the item's name
    list_item_changed = 2,  ///< info: the attribute name
    list_item_renamed = 3,  ///< info: the old name (the item carries the new one)
    list_item_inserted = 9  ///< inserted before a given position; info: the item's name
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_TYPE_ACCESS_LIST_EVENT_CODE_H
