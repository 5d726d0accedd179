#ifndef TESTS_DDL_DD_CONTAINER_TEST_ITEMS_H
#define TESTS_DDL_DD_CONTAINER_TEST_ITEMS_H

// Small model items and owners that exercise the containers the way the real
// model items do: the name setter follows the rename protocol, attribute
// changes are announced, and the owners record what their containers tell
// them.

#include <ddl/dd/dd_error.h>
#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/datamodel/named_container_info.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/rename_item.h>
#include <ddl/dd/utility/type_access_list.h>
#include <ddl/dd/utility/type_access_map.h>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ddl_test {

using ddl::dd::datamodel::ModelEventCode;
using ddl::dd::utility::TypeAccessListEventCode;
using ddl::dd::utility::TypeAccessMapEventCode;

/// An event as an observer saw it; the name is the subject's name at that time.
template <typename T, typename EventCode>
struct SeenEvent {
    EventCode code;
    const T* subject;
    std::string subject_name;
    std::string info;
};

/// The text of the Error that action throws, or "no error".
inline std::string errorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ddl::dd::Error& error) {
        return error.what();
    }
    return "no error";
}

/// Exactly one event was recorded, with that code, subject (when given) and info.
template <typename Event, typename EventCode>
void expectSingleEvent(const std::vector<Event>& events,
                       EventCode code,
                       const std::string& info,
                       const void* subject = nullptr)
{
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, code);
    EXPECT_EQ(events[0].info, info);
    if (subject != nullptr) {
        EXPECT_EQ(events[0].subject, subject);
    }
}

/// Records what it is told; can refuse (throw) on a chosen event code.
template <typename T, typename EventCode>
class Recorder : public ddl::dd::utility::ModelObserverUtility<T, EventCode> {
public:
    void modelChanged(EventCode code, T& subject, const std::string& info) override
    {
        events.push_back({code, &subject, subject.getName(), info});
        if (refuse && code == refused_code) {
            throw ddl::dd::Error("Recorder", {subject.getName()}, "refused");
        }
    }
    std::vector<SeenEvent<T, EventCode>> events;
    bool refuse = false;
    EventCode refused_code{};
};

/// An item of the kind kept in named maps, with a map subject and a model
/// subject like the eight item kinds of the model.
class MapItem : public ddl::dd::utility::ModelSubjectUtility<MapItem, ModelEventCode>,
                public ddl::dd::utility::ModelSubjectUtility<MapItem, TypeAccessMapEventCode>,
                public ddl::dd::datamodel::InfoMap {
public:
    using ModelSubject = ddl::dd::utility::ModelSubjectUtility<MapItem, ModelEventCode>;
    using MapSubject = ddl::dd::utility::ModelSubjectUtility<MapItem, TypeAccessMapEventCode>;

    explicit MapItem(const std::string& name, const std::string& value = "", const std::string& note = "")
        : m_name(name), m_value(value), m_note(note)
    {
    }

    const std::string& getName() const { return m_name; }
    const std::string& getValue() const { return m_value; }
    const std::string& getNote() const { return m_note; }

    void setName(const std::string& name)
    {
        if (ddl::dd::utility::renameItem<TypeAccessMapEventCode, ModelEventCode>(*this, m_name, name)) {
            announce("name");
        }
    }
    void setValue(const std::string& value)
    {
        m_value = value;
        announce("value");
    }

    ModelSubject& modelSubject() { return *this; }
    MapSubject& mapSubject() { return *this; }

    /// The note is not part of the value.
    bool operator==(const MapItem& other) const { return m_name == other.m_name && m_value == other.m_value; }
    bool operator!=(const MapItem& other) const { return !(*this == other); }

private:
    void announce(const std::string& attribute)
    {
        ModelSubject::notify(ddl::dd::datamodel::item_changed, *this, attribute);
        MapSubject::notify(ddl::dd::utility::map_item_changed, *this, attribute);
    }

    std::string m_name;
    std::string m_value;
    std::string m_note;
};

/// An owner of a named map, with a name space that may reserve further names.
class MapOwner {
public:
    using Map = ddl::dd::utility::TypeAccessMap<MapItem, MapOwner>;

    MapOwner() : items(this, "Test::Items") {}

    bool validateContains(const MapItem& item) const
    {
        return reserved.count(item.getName()) != 0 || items.contains(item.getName());
    }
    void notifyChanged(TypeAccessMapEventCode code, MapItem& item, const std::string& info)
    {
        events.push_back({code, &item, item.getName(), info});
        if (refuse && code == refused_code) {
            throw ddl::dd::Error("MapOwner", {item.getName()}, "refused");
        }
    }

    Map items;
    std::set<std::string> reserved;
    std::vector<SeenEvent<MapItem, TypeAccessMapEventCode>> events;
    bool refuse = false;
    TypeAccessMapEventCode refused_code{};
};

/// An item of the kind kept in ordered lists, like a struct element.
class ListItem : public ddl::dd::utility::ModelSubjectUtility<ListItem, TypeAccessListEventCode>,
                 public ddl::dd::datamodel::InfoMap {
public:
    using ListSubject = ddl::dd::utility::ModelSubjectUtility<ListItem, TypeAccessListEventCode>;

    explicit ListItem(const std::string& name, const std::string& type = "")
        : m_name(name), m_type(type)
    {
    }

    const std::string& getName() const { return m_name; }
    const std::string& getType() const { return m_type; }

    void setName(const std::string& name)
    {
        if (ddl::dd::utility::renameItem<TypeAccessListEventCode>(*this, m_name, name)) {
            notify(ddl::dd::utility::list_item_changed, *this, "name");
        }
    }
    void setType(const std::string& type)
    {
        m_type = type;
        notify(ddl::dd::utility::list_item_changed, *this, "type");
    }

    bool operator==(const ListItem& other) const { return m_name == other.m_name && m_type == other.m_type; }

private:
    std::string m_name;
    std::string m_type;
};

/// An owner of an ordered list that keeps the list's name index in its side
/// information, like a struct type.
class ListOwner : public ddl::dd::datamodel::InfoMap {
public:
    using List = ddl::dd::utility::TypeAccessList<ListItem, ListOwner>;
    using IndexInfo = ddl::dd::datamodel::NamedContainerInfo<ListItem>;

    ListOwner() : items(this, "Test::Elements") { setInfo(std::make_shared<IndexInfo>()); }
    ListOwner(const ListOwner& other) : ddl::dd::datamodel::InfoMap(), items(other.items)
    {
        setInfo(std::make_shared<IndexInfo>());
        items.setParent(this);
    }

    IndexInfo::NameIndex& getNamedContainer() { return getInfo<IndexInfo>()->getNameIndex(); }
    const IndexInfo::NameIndex& getNamedContainer() const { return getInfo<IndexInfo>()->getNameIndex(); }

    bool validateContains(const ListItem& item) const { return items.contains(item.getName()); }
    void notifyChanged(TypeAccessListEventCode code, ListItem& item, const std::string& info)
    {
        events.push_back({code, &item, item.getName(), info});
        if (refuse && code == refused_code) {
            throw ddl::dd::Error("ListOwner", {item.getName()}, "refused");
        }
    }

    List items;
    std::vector<SeenEvent<ListItem, TypeAccessListEventCode>> events;
    bool refuse = false;
    TypeAccessListEventCode refused_code{};
};

} // namespace ddl_test

#endif // TESTS_DDL_DD_CONTAINER_TEST_ITEMS_H
