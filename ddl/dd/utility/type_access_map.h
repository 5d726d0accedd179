#ifndef DDL_DD_UTILITY_TYPE_ACCESS_MAP_H
#define DDL_DD_UTILITY_TYPE_ACCESS_MAP_H

#include <ddl/dd/dd_error.h>
#include <ddl/dd/utility/model_observer_utility.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/name_index.h>
#include <ddl/dd/utility/type_access_map_event_code.h>

#include <list>
#include <memory>
#include <string>
#include <utility>

namespace ddl {
namespace dd {
namespace utility {

/// The name-keyed container of the model: owns copies of its items through
/// shared pointers, keeps their names unique (within itself and, through the
/// parent's name check, within the parent's name space), follows renames, and
/// passes every event of its items on to its parent.
///
/// Requirements on T: `const std::string& getName() const`, `==` and `!=`, copy
/// and move constructors whose new object has no observers, a base
/// ModelSubjectUtility<T, TypeAccessMapEventCode>, and a name setter that
/// follows renameItem (rename_item.h).
///
/// Requirements on Parent (called only while the parent is set):
/// `bool validateContains(const T&) const` (true when the item's name is taken
/// in the parent's name space) and
/// `void notifyChanged(TypeAccessMapEventCode, T&, const std::string&)`.
///
/// Iteration visits the entries (name, shared pointer) in the order of adding;
/// a rename keeps an item's place. Callers change items only through their
/// setters and never touch the entries.
template <typename T, typename Parent>
class TypeAccessMap : public ModelObserverUtility<T, TypeAccessMapEventCode> {
public:
    using value_type = std::pair<const std::string, std::shared_ptr<T>>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    /// An empty map; container_name starts the context of the map's errors.
    TypeAccessMap(Parent* parent, const std::string& container_name)
        : m_parent(parent), m_container_name(container_name)
    {
    }
    /// A deep copy: new item objects, watched by this map only; no parent.
    TypeAccessMap(const TypeAccessMap& other) : ModelObserverUtility<T, TypeAccessMapEventCode>()
    {
        copyFrom(other);
    }
    /// Takes the very item objects over; no parent. The other map is left
    /// empty and keeps its parent.
    TypeAccessMap(TypeAccessMap&& other) : ModelObserverUtility<T, TypeAccessMapEventCode>()
    {
        moveFrom(other);
    }
    /// Copy assignment: as the copy constructor, after clearing; no parent.
    TypeAccessMap& operator=(const TypeAccessMap& other)
    {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    /// Move assignment: as the move constructor, after clearing; no parent.
    TypeAccessMap& operator=(TypeAccessMap&& other)
    {
        if (this != &other) {
            clear();
            moveFrom(other);
        }
        return *this;
    }
    ~TypeAccessMap() override { clear(); }

    /// Copy-assigns target from this map, then gives it the parent.
    void copyTo(TypeAccessMap& target, Parent* parent) const
    {
        target = *this;
        target.setParent(parent);
    }

    /// Sets the parent; owners call it after copying, moving or assigning.
    void setParent(Parent* parent) { m_parent = parent; }

    /// Stores a copy of item under its name and tells the parent (event 0). An
    /// equal item already stored under the name makes this a no-op; a
    /// different one, or a name the parent reports taken, throws Error
    /// (container name + "::add", "value with the given name already exists").
    void add(const T& item)
    {
        const std::string name = item.getName();
        if (isStoredEqual(name, item)) {
            return;
        }
        checkParentName(item, name);
        store(std::make_shared<T>(item));
    }

    /// Stores a new object moved from item. Unlike the copying form, an equal
    /// item stored under the name is replaced by the new object (in its place),
    /// and the parent hears event 0 again. Item is moved from only when the add
    /// succeeds its checks.
    void add(T&& item)
    {
        const std::string name = item.getName();
        if (isStoredEqual(name, item)) {
            replace(m_index.find(name)->second, std::make_shared<T>(std::move(item)));
            return;
        }
        checkParentName(item, name);
        store(std::make_shared<T>(std::move(item)));
    }

    /// Takes the item of that name out of the map and tells the parent
    /// (event 1). Throws Error (container name + "::remove", "value with the
    /// given name does not exist") when no item has the name.
    void remove(const std::string& name)
    {
        auto found = m_index.find(name);
        if (found == m_index.end()) {
            throw Error(m_container_name + "::remove", {name}, "value with the given name does not exist");
        }
        const iterator entry = found->second;
        std::shared_ptr<T> item = entry->second;
        m_index.erase(found);
        m_entries.erase(entry);
        subjectOf(*item).detachObserver(this);
        if (m_parent != nullptr) {
            m_parent->notifyChanged(map_item_removed, *item, item->getName());
        }
    }

    /// The stored item itself, or empty.
    std::shared_ptr<const T> get(const std::string& name) const
    {
        auto found = m_index.find(name);
        return found == m_index.end() ? std::shared_ptr<const T>() : found->second->second;
    }
    /// The stored item itself, writable, or empty. Changes go through the
    /// item's setters and so reach the map and its parent.
    std::shared_ptr<T> access(const std::string& name)
    {
        auto found = m_index.find(name);
        return found == m_index.end() ? std::shared_ptr<T>() : found->second->second;
    }

    bool contains(const std::string& name) const { return m_index.count(name) != 0; }
    /// True when an item equal to item is stored under its name.
    bool contains(const T& item) const
    {
        auto found = m_index.find(item.getName());
        return found != m_index.end() && *found->second->second == item;
    }
    /// True when every item of other is contained in the previous sense.
    bool contains(const TypeAccessMap& other) const
    {
        for (const value_type& entry : other.m_entries) {
            if (!contains(*entry.second)) {
                return false;
            }
        }
        return true;
    }

    size_t getSize() const { return m_entries.size(); }

    /// Same number of items, each of other contained here. Container names and
    /// parents are not compared, nor is the order.
    bool operator==(const TypeAccessMap& other) const
    {
        return getSize() == other.getSize() && contains(other);
    }
    bool operator!=(const TypeAccessMap& other) const { return !(*this == other); }

    /// Stops watching every item and empties the map; tells nobody.
    void clear()
    {
        for (value_type& entry : m_entries) {
            subjectOf(*entry.second).detachObserver(this);
        }
        m_index.clear();
        m_entries.clear();
    }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.cbegin(); }
    const_iterator cend() const { return m_entries.cend(); }

    /// Called by the stored items. A rename (event 3, info the old name) is
    /// checked and the item re-keyed before the event goes to the parent;
    /// every other event goes to the parent as it is.
    void modelChanged(TypeAccessMapEventCode event_code,
                      T& item,
                      const std::string& additional_info) override
    {
        if (event_code == map_item_renamed) {
            followRename(item, additional_info);
            return;
        }
        if (m_parent != nullptr) {
            m_parent->notifyChanged(event_code, item, additional_info);
        }
    }

    /// A rename accepted here was refused later on: put the item back under
    /// its (restored) name.
    void modelRenameReverted(T& item, const std::string& refused_name) override
    {
        auto found = m_index.find(refused_name);
        if (found != m_index.end() && found->second->second.get() == &item
            && !contains(item.getName())) {
            rekey(found->second, item.getName());
        }
    }

private:
    using Subject = ModelSubjectUtility<T, TypeAccessMapEventCode>;

    static Subject& subjectOf(T& item) { return static_cast<Subject&>(item); }

    /// True when an item equal to item is stored under name; throws the add
    /// error when a different one is.
    bool isStoredEqual(const std::string& name, const T& item) const
    {
        auto found = m_index.find(name);
        if (found == m_index.end()) {
            return false;
        }
        if (*found->second->second != item) {
            throw Error(m_container_name + "::add", {name}, "value with the given name already exists");
        }
        return true;
    }

    void checkParentName(const T& item, const std::string& name) const
    {
        if (m_parent != nullptr && m_parent->validateContains(item)) {
            throw Error(m_container_name + "::add", {name}, "value with the given name already exists");
        }
    }

    void store(std::shared_ptr<T> item)
    {
        const std::string& name = item->getName();
        m_entries.emplace_back(name, item);
        try {
            m_index.emplace(name, std::prev(m_entries.end()));
            subjectOf(*item).attachObserver(this);
        } catch (...) {
            m_index.erase(name);
            m_entries.pop_back();
            throw;
        }
        if (m_parent != nullptr) {
            m_parent->notifyChanged(map_item_added, *item, item->getName());
        }
    }

    void replace(iterator entry, std::shared_ptr<T> item)
    {
        subjectOf(*item).attachObserver(this);
        // Stop watching the replaced item before anything else, so that it
        // can never call back into a map that no longer holds it.
        subjectOf(*entry->second).detachObserver(this);
        entry->second = std::move(item);
        if (m_parent != nullptr) {
            m_parent->notifyChanged(map_item_added, *entry->second, entry->second->getName());
        }
    }

    void followRename(T& item, const std::string& old_name)
    {
        const std::string new_name = item.getName();
        if (new_name == old_name) {
            // Not a rename: the key is right and nobody needs to hear of it.
            return;
        }
        auto found = m_index.find(old_name);
        if (found == m_index.end() || found->second->second.get() != &item) {
            // Not an item this map holds under that name: nothing to re-key.
            if (m_parent != nullptr) {
                m_parent->notifyChanged(map_item_renamed, item, old_name);
            }
            return;
        }
        if (contains(new_name) || (m_parent != nullptr && m_parent->validateContains(item))) {
            throw Error(m_container_name + "::modelChanged",
                        {new_name},
                        "Renaming not possible. Value with the given name already exists");
        }
        const iterator renamed = rekey(found->second, new_name);
        if (m_parent != nullptr) {
            try {
                m_parent->notifyChanged(map_item_renamed, item, old_name);
            } catch (...) {
                rekey(renamed, old_name);
                throw;
            }
        }
    }

    /// Moves the entry to the key new_name, keeping its place in the order.
    iterator rekey(iterator entry, const std::string& new_name)
    {
        const std::string old_key = entry->first;
        const iterator renamed = m_entries.emplace(entry, new_name, entry->second);
        try {
            m_index.emplace(new_name, renamed);
        } catch (...) {
            m_entries.erase(renamed);
            throw;
        }
        m_index.erase(old_key);
        m_entries.erase(entry);
        return renamed;
    }

    void copyFrom(const TypeAccessMap& other)
    {
        m_container_name = other.m_container_name;
        for (const value_type& entry : other.m_entries) {
            auto item = std::make_shared<T>(*entry.second);
            m_entries.emplace_back(entry.first, item);
            m_index.emplace(entry.first, std::prev(m_entries.end()));
            subjectOf(*item).attachObserver(this);
        }
        m_parent = nullptr;
    }

    void moveFrom(TypeAccessMap& other)
    {
        m_container_name = other.m_container_name;
        // Moving a list keeps the iterators into it valid, so the index stays
        // right.
        m_entries = std::move(other.m_entries);
        m_index = std::move(other.m_index);
        other.m_entries.clear();
        other.m_index.clear();
        for (value_type& entry : m_entries) {
            subjectOf(*entry.second).detachObserver(&other);
            subjectOf(*entry.second).attachObserver(this);
        }
        m_parent = nullptr;
    }

    std::list<value_type> m_entries;
    /// Each entry under its name, in one flat array.
    FlatNameMap<iterator> m_index;
    Parent* m_parent = nullptr;
    std::string m_container_name;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_TYPE_ACCESS_MAP_H
