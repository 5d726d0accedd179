#ifndef DDL_DD_UTILITY_EVENT_TRANSLATION_H
#define DDL_DD_UTILITY_EVENT_TRANSLATION_H

#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/utility/type_access_list_event_code.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

namespace ddl {
namespace dd {
namespace utility {

// How owners turn the events of the items they hold into events about
// themselves. The info text always travels on unchanged.

/// The plain data definition about one of its own items: 0 (added) becomes 2,
/// 1 stays 1, 2 (changed) becomes 0, 3 to 9 stay, any other value becomes 0.
inline datamodel::ModelEventCode toModelEventCode(TypeAccessMapEventCode event_code)
{
    switch (static_cast<unsigned>(event_code)) {
    case 0: return datamodel::item_added;
    case 1: return datamodel::item_removed;
    case 2: return datamodel::item_changed;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9:
        return static_cast<datamodel::ModelEventCode>(event_code);
    default: return datamodel::item_changed;
    }
}

/// True for the events of an item itself (map codes 0 to 3), the ones an owner
/// reports as events of a sub-item; the header passes on only these.
inline bool isItemEvent(TypeAccessMapEventCode event_code)
{
    return static_cast<unsigned>(event_code) <= 3;
}

/// True for list codes 0 to 3 and 9, the ones an owner reports as events of a
/// sub-item.
inline bool isItemEvent(TypeAccessListEventCode event_code)
{
    return static_cast<unsigned>(event_code) <= 3 || event_code == list_item_inserted;
}

/// An enumeration type or stream meta type about one of its pairs, on its model
/// subject: map codes 0, 1, 2, 3 become 4, 5, 6, 7; any other becomes 0.
inline datamodel::ModelEventCode toSubItemModelEventCode(TypeAccessMapEventCode event_code)
{
    return isItemEvent(event_code)
               ? static_cast<datamodel::ModelEventCode>(static_cast<unsigned>(event_code) + 4)
               : datamodel::item_changed;
}

/// The same on its map subject: map codes 0, 1, 2, 3 become 4, 5, 6, 7; any
/// other becomes 2.
inline TypeAccessMapEventCode toSubItemMapEventCode(TypeAccessMapEventCode event_code)
{
    return isItemEvent(event_code)
               ? static_cast<TypeAccessMapEventCode>(static_cast<unsigned>(event_code) + 4)
               : map_item_changed;
}

/// A struct type or stream about one of its list items, on its model subject:
/// list codes 0, 1, 2, 3, 9 become 4, 5, 6, 7, 9; any other becomes 0.
inline datamodel::ModelEventCode toSubItemModelEventCode(TypeAccessListEventCode event_code)
{
    if (event_code == list_item_inserted) {
        return datamodel::subitem_inserted;
    }
    return isItemEvent(event_code)
               ? static_cast<datamodel::ModelEventCode>(static_cast<unsigned>(event_code) + 4)
               : datamodel::item_changed;
}

/// The same on its map subject: list codes 0, 1, 2, 3, 9 become 4, 5, 6, 7, 9;
/// any other becomes 2.
inline TypeAccessMapEventCode toSubItemMapEventCode(TypeAccessListEventCode event_code)
{
    if (event_code == list_item_inserted) {
        return map_subitem_inserted;
    }
    return isItemEvent(event_code)
               ? static_cast<TypeAccessMapEventCode>(static_cast<unsigned>(event_code) + 4)
               : map_item_changed;
}

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_EVENT_TRANSLATION_H
