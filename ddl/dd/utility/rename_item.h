#ifndef DDL_DD_UTILITY_RENAME_ITEM_H
#define DDL_DD_UTILITY_RENAME_ITEM_H

#include <ddl/dd/utility/model_subject_utility.h>

#include <cstddef>
#include <string>

namespace ddl {
namespace dd {
namespace utility {

/// The rename protocol of the model items, for the name setters.
///
/// Assigns new_name to name (the item's name field), then announces the rename
/// (event 3, the old name as info) on the item's subjects over EventCodes, in
/// the given order: the subject that the holding container watches comes
/// first, so a container can refuse a taken name before anybody else hears of
/// the rename. When an announcement throws, the item takes its old name back,
/// every subject that had announced the rename, the failing one included,
/// tells its observers to revert it (a container that followed the rename puts
/// the item back under its old key), and the exception goes on. A rename is
/// therefore all or nothing.
///
/// Returns false, announcing nothing, when new_name equals the current name;
/// returns true after a completed rename, upon which the caller announces the
/// attribute "name" with its own attribute codes.
///
/// Use: renameItem<TypeAccessMapEventCode, datamodel::ModelEventCode>(*this, m_name, name)
/// for the eight item kinds; renameItem<TypeAccessMapEventCode>(...) for a
/// key-value pair; renameItem<TypeAccessListEventCode>(...) for a struct
/// element or a stream struct.
template <typename... EventCodes, typename T>
bool renameItem(T& item, std::string& name, const std::string& new_name)
{
    static_assert(sizeof...(EventCodes) > 0, "name the event codes to announce the rename in");
    if (name == new_name) {
        return false;
    }
    const std::string taken_name = new_name;
    std::string old_name = name;
    name = taken_name;
    size_t started = 0;
    try {
        ((++started,
          static_cast<ModelSubjectUtility<T, EventCodes>&>(item).notify(
              static_cast<EventCodes>(3), item, old_name)),
         ...);
    } catch (...) {
        name = old_name;
        size_t index = 0;
        ((index++ < started
              ? static_cast<ModelSubjectUtility<T, EventCodes>&>(item).notifyRenameReverted(
                    item, taken_name)
              : void()),
         ...);
        throw;
    }
    return true;
}

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_RENAME_ITEM_H
