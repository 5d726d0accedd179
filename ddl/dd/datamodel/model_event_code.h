#ifndef DDL_DD_DATAMODEL_MODEL_EVENT_CODE_H
#define DDL_DD_DATAMODEL_MODEL_EVENT_CODE_H

#include <cstdint>

namespace ddl {
namespace dd {
namespace datamodel {

/// Events of model objects as the data definition and its watchers see them.
/// The values are fixed: the translations between the event enumerations are
/// written in numbers. Note that 0 and 2 are swapped with respect to the map
/// code. 8 is sent by nobody.
enum ModelEventCode : uint8_t {
    item_changed = 0,     ///< attribute changed; info: the attribute name
    item_removed = 1,     ///< removed from its definition; info: its name
    item_added = 2,       ///< added to its definition; info: its name
    item_renamed = 3,     ///< renamed; info: the old name
    subitem_added = 4,    ///< info: as the sub-item's event, "ref_unit" for a reference unit
    subitem_removed = 5,  ///< info: as the sub-item's event, "ref_unit" for a reference unit
    subitem_changed = 6,  ///< info: as the sub-item's event
    subitem_renamed = 7,  ///< info: as the sub-item's event
    subitem_inserted = 9  ///< info: as the sub-item's event
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_MODEL_EVENT_CODE_H
