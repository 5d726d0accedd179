#ifndef DDL_DD_DATAMODEL_DETAIL_ITEM_EVENTS_H
#define DDL_DD_DATAMODEL_DETAIL_ITEM_EVENTS_H

// Announcement helpers shared by the model items, so that every item announces
// its changes in one and the same way. Not part of the public interface.

#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/utility/event_translation.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/rename_item.h>
#include <ddl/dd/utility/type_access_list_event_code.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <string>

namespace ddl {
namespace dd {
namespace datamodel {
namespace detail {

template <typename T>
using ModelSubject = utility::ModelSubjectUtility<T, ModelEventCode>;
template <typename T>
using MapSubject = utility::ModelSubjectUtility<T, utility::TypeAccessMapEventCode>;

/// Announces one event on both subjects of an item that a named map holds:
/// first to the direct watchers of the item, then to the map.
template <typename T>
void announceOnBoth(T& item,
                    ModelEventCode model_event,
                    utility::TypeAccessMapEventCode map_event,
                    const std::string& info)
{
    static_cast<ModelSubject<T>&>(item).notify(model_event, item, info);
    static_cast<MapSubject<T>&>(item).notify(map_event, item, info);
}

/// Announces a changed attribute of an item that a named map holds.
template <typename T>
void announceAttribute(T& item, const std::string& attribute)
{
    announceOnBoth(item, item_changed, utility::map_item_changed, attribute);
}

/// Stores a changed value of an item that a named map holds and announces it;
/// an unchanged value does nothing.
template <typename T, typename V>
void setIfChanged(T& item, V& field, const V& value, const char* attribute)
{
    if (field != value) {
        field = value;
        announceAttribute(item, attribute);
    }
}

/// Stores a value of an item that a named map holds and announces it, also
/// when it is unchanged.
template <typename T, typename V>
void setAndAnnounce(T& item, V& field, const V& value, const char* attribute)
{
    field = value;
    announceAttribute(item, attribute);
}

/// Renames an item that a named map holds: the map hears the rename first and
/// may refuse it, then the item's watchers; a refused rename is taken back
/// whole. Only a completed rename announces the attribute "name". Setting the
/// current name again does nothing.
template <typename T>
void renameInMap(T& item, std::string& name_field, const std::string& new_name)
{
    if (utility::renameItem<utility::TypeAccessMapEventCode, ModelEventCode>(item, name_field,
                                                                               new_name)) {
        announceAttribute(item, "name");
    }
}

/// Renames an item with a single subject over EventCode (struct element,
/// stream struct, key-value pair); a completed rename is announced as a
/// changed attribute (code 2 in both container codes).
template <typename EventCode, typename T>
void renameInContainer(T& item,
                       std::string& name_field,
                       const std::string& new_name,
                       const char* attribute)
{
    if (utility::renameItem<EventCode>(item, name_field, new_name)) {
        static_cast<utility::ModelSubjectUtility<T, EventCode>&>(item).notify(
            static_cast<EventCode>(2), item, attribute);
    }
}

/// Passes an event of an owned container's entry (enumeration element, stream
/// meta type property, struct element, stream struct) on as an event of the
/// owner.
template <typename Owner, typename ContainerEventCode>
void forwardEntryEvent(Owner& owner, ContainerEventCode event, const std::string& info)
{
    announceOnBoth(owner, utility::toSubItemModelEventCode(event),
                   utility::toSubItemMapEventCode(event), info);
}

} // namespace detail
} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_DETAIL_ITEM_EVENTS_H
