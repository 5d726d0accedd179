#ifndef DDL_DD_UTILITY_TYPE_ACCESS_LIST_H
#define DDL_DD_UTILITY_TYPE_ACCESS_LIST_H

#include <ddl/dd/dd_error.h>
#include <ddl/dd/utility/item_block.h>
#include <ddl/dd/utility/model_observer_utility.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/name_index.h>
#include <ddl/dd/utility/type_access_list_event_code.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {
namespace utility {

/// The ordered counterpart of TypeAccessMap, for struct elements and stream
/// structs: owns copies of its items in the order of adding, keeps their names
/// unique, follows renames and passes every event of its items on to its
/// parent.
///
/// While the list has a parent, look-ups go through a name index that the
/// parent keeps in its side information (NamedContainerInfo); without one they
/// scan the list.
///
/// Requirements on T: `const std::string& getName() const`, `==`, copy and
/// move constructors whose new object has no observers, a base
/// ModelSubjectUtility<T, TypeAccessListEventCode>, and a name setter that
/// follows renameItem (rename_item.h).
///
/// Requirements on Parent (called only while the parent is set):
/// `bool validateContains(const T&) const`,
/// `void notifyChanged(TypeAccessListEventCode, T&, const std::string&)`, and
/// `getNamedContainer()` with a const overload, giving the name index
/// (NameIndex<T>) by reference.
template <typename T, typename Parent>
class TypeAccessList : public ModelObserverUtility<T, TypeAccessListEventCode> {
public:
    using NameIndex = utility::NameIndex<T>;
    using iterator = typename std::vector<std::shared_ptr<T>>::iterator;
    using const_iterator = typename std::vector<std::shared_ptr<T>>::const_iterator;

    /// An empty list; the parent's name index is not touched.
    TypeAccessList(Parent* parent, const std::string& container_name)
        : m_parent(parent), m_container_name(container_name)
    {
    }
    /// A deep copy in list order; no parent, no index written.
    TypeAccessList(const TypeAccessList& other) : ModelObserverUtility<T, TypeAccessListEventCode>()
    {
        copyFrom(other);
    }
    /// Takes the very item objects over; no parent. The other list is left
    /// empty and keeps its parent.
    TypeAccessList(TypeAccessList&& other) : ModelObserverUtility<T, TypeAccessListEventCode>()
    {
        moveFrom(other);
    }
    TypeAccessList& operator=(const TypeAccessList& other)
    {
        if (this != &other) {
            clear();
            copyFrom(other);
        }
        return *this;
    }
    TypeAccessList& operator=(TypeAccessList&& other)
    {
        if (this != &other) {
            clear();
            moveFrom(other);
        }
        return *this;
    }
    /// Stops watching the items. The parent's index goes with the parent.
    ~TypeAccessList() override { detachAll(); }

    /// Takes the other list's items over as the move assignment does, then
    /// sets the parent without refilling its name index: for an owner that
    /// took the other owner's index along, which lists exactly these items.
    /// The other owner must have an index of its own by then.
    void adopt(TypeAccessList&& other, Parent* parent)
    {
        if (this == &other) {
            return;
        }
        detachAll();
        m_items.clear();
        m_block.reset();
        moveFrom(other);
        m_parent = parent;
    }

    /// Copy-assigns target from this list, then sets its parent.
    void copyTo(TypeAccessList& target, Parent* parent) const
    {
        target = *this;
        target.setParent(parent);
    }

    /// Sets the parent; a parent's name index is refilled from the list.
    void setParent(Parent* parent)
    {
        m_parent = parent;
        if (m_parent != nullptr) {
            NameIndex& index = getNameIndex();
            index.clear();
            index.reserve(m_items.size());
            for (const std::shared_ptr<T>& item : m_items) {
                index.emplace(item->getName(), item);
            }
        }
    }

    /// False when item may be added; true when an equal item already carries
    /// its name. Throws Error (container name + "::add", "value with the given
    /// name already exists") when a different item carries it.
    bool checkAdd(const T& item) const
    {
        const bool taken = m_parent != nullptr ? m_parent->validateContains(item)
                                               : contains(item.getName());
        if (!taken) {
            return false;
        }
        auto stored = get(item.getName());
        if (!stored || !(*stored == item)) {
            throw Error(m_container_name + "::add",
                        {item.getName()},
                        "value with the given name already exists");
        }
        return true;
    }

    /// Appends a copy of item and tells the parent (event 0); nothing when an
    /// equal item carries the name already.
    void add(const T& item)
    {
        if (!checkAdd(item)) {
            place(m_items.size(), makeItem(item), list_item_added);
        }
    }
    /// Appends a new object moved from item; as the copying form otherwise.
    void add(T&& item)
    {
        if (!checkAdd(item)) {
            place(m_items.size(), makeItem(std::move(item)), list_item_added);
        }
    }

    /// Appends a new item built from args, as the moving add does with an item
    /// built from them; the built item is dropped when an equal item carries
    /// its name, or when the name is taken (then with the add error).
    template <typename... Args>
    void emplace(Args&&... args)
    {
        auto item = makeItem(std::forward<Args>(args)...);
        if (!checkAdd(*item)) {
            place(m_items.size(), std::move(item), list_item_added);
        }
    }

    /// Inserts a copy of item so that it gets index pos_idx, and tells the
    /// parent (event 9; event 0 when pos_idx is the end). Throws Error
    /// (container name + "::insert", "given pos_idx is invalid") beyond the
    /// end, and the add error when another item carries the name.
    void insert(size_t pos_idx, const T& item)
    {
        if (pos_idx > m_items.size()) {
            throw Error(m_container_name + "::insert", {item.getName()}, "given pos_idx is invalid");
        }
        if (pos_idx == m_items.size()) {
            add(item);
            return;
        }
        if (!checkAdd(item)) {
            place(pos_idx, makeItem(item), list_item_inserted);
        }
    }

    /// Takes the first item of that name out of the list and tells the parent
    /// (event 1). Throws Error (container name + "::remove", "value with the
    /// given name does not exist") when no item has the name.
    void remove(const std::string& name)
    {
        auto found = std::find_if(m_items.begin(), m_items.end(), [&name](const std::shared_ptr<T>& item) {
            return item->getName() == name;
        });
        if (found == m_items.end()) {
            throw Error(m_container_name + "::remove", {name}, "value with the given name does not exist");
        }
        std::shared_ptr<T> item = *found;
        m_items.erase(found);
        if (m_parent != nullptr) {
            getNameIndex().erase(item->getName());
        }
        subjectOf(*item).detachObserver(this);
        if (m_parent != nullptr) {
            m_parent->notifyChanged(list_item_removed, *item, item->getName());
        }
    }

    /// The stored item itself, or empty.
    std::shared_ptr<const T> get(const std::string& name) const { return find(name); }
    /// The stored item itself, writable, or empty.
    std::shared_ptr<T> access(const std::string& name) { return find(name); }

    bool contains(const std::string& name) const { return find(name) != nullptr; }

    /// The number of stored items that carry name, by a scan.
    size_t count(const std::string& name) const
    {
        return static_cast<size_t>(
            std::count_if(m_items.begin(), m_items.end(), [&name](const std::shared_ptr<T>& item) {
                return item->getName() == name;
            }));
    }

    size_t getSize() const { return m_items.size(); }

    /// Room for count items, in the list and in the parent's index, so that
    /// adding up to that many grows neither; the items added up to that
    /// count are built together in one block (see ItemBlock).
    void reserve(size_t count)
    {
        m_items.reserve(count);
        if (m_parent != nullptr) {
            getNameIndex().reserve(count);
        }
        if (count > m_items.size() + 1) {
            m_block = ItemBlock<T>::create(count - m_items.size());
        }
    }

    /// The parent's name index. Throws Error when the list has no parent.
    NameIndex& getNameIndex()
    {
        requireParent();
        return m_parent->getNamedContainer();
    }
    const NameIndex& getNameIndex() const
    {
        requireParent();
        return static_cast<const Parent*>(m_parent)->getNamedContainer();
    }

    /// Stops watching every item, empties the parent's index (when there is a
    /// parent) and the list; tells nobody.
    void clear()
    {
        detachAll();
        if (m_parent != nullptr) {
            getNameIndex().clear();
        }
        m_items.clear();
        m_block.reset();
    }

    /// Same length and pairwise equal in list order.
    bool operator==(const TypeAccessList& other) const
    {
        if (m_items.size() != other.m_items.size()) {
            return false;
        }
        for (size_t index = 0; index < m_items.size(); ++index) {
            if (!(*m_items[index] == *other.m_items[index])) {
                return false;
            }
        }
        return true;
    }
    bool operator!=(const TypeAccessList& other) const { return !(*this == other); }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }
    const_iterator cbegin() const { return m_items.cbegin(); }
    const_iterator cend() const { return m_items.cend(); }

    /// Called by the stored items. A rename (event 3, info the old name) is
    /// checked and the index re-keyed before the event goes to the parent;
    /// every other event goes to the parent as it is.
    void modelChanged(TypeAccessListEventCode event_code,
                      T& item,
                      const std::string& additional_info) override
    {
        if (event_code == list_item_renamed) {
            followRename(item, additional_info);
            return;
        }
        if (m_parent != nullptr) {
            m_parent->notifyChanged(event_code, item, additional_info);
        }
    }

    /// A rename accepted here was refused later on: put the index entry back
    /// under the item's (restored) name.
    void modelRenameReverted(T& item, const std::string& refused_name) override
    {
        if (m_parent == nullptr) {
            return;
        }
        NameIndex& index = getNameIndex();
        auto found = index.find(refused_name);
        if (found != index.end() && found->second.get() == &item && index.count(item.getName()) == 0) {
            index.rekey(refused_name, item.getName());
        }
    }

private:
    using Subject = ModelSubjectUtility<T, TypeAccessListEventCode>;

    static Subject& subjectOf(T& item) { return static_cast<Subject&>(item); }

    void requireParent() const
    {
        if (m_parent == nullptr) {
            throw Error(m_container_name + "::getNameIndex", "the list has no parent");
        }
    }

    std::shared_ptr<T> find(const std::string& name) const
    {
        if (m_parent != nullptr) {
            const NameIndex& index = getNameIndex();
            auto found = index.find(name);
            return found == index.end() ? std::shared_ptr<T>() : found->second;
        }
        for (const std::shared_ptr<T>& item : m_items) {
            if (item->getName() == name) {
                return item;
            }
        }
        return std::shared_ptr<T>();
    }

    void place(size_t pos_idx, std::shared_ptr<T> item, TypeAccessListEventCode event_code)
    {
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(pos_idx), item);
        try {
            if (m_parent != nullptr) {
                getNameIndex().insert_or_assign(item->getName(), item);
            }
            subjectOf(*item).attachObserver(this);
        } catch (...) {
            if (m_parent != nullptr) {
                getNameIndex().erase(item->getName());
            }
            m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(pos_idx));
            throw;
        }
        if (m_parent != nullptr) {
            m_parent->notifyChanged(event_code, *item, item->getName());
        }
    }

    void followRename(T& item, const std::string& old_name)
    {
        const std::string new_name = item.getName();
        if (new_name == old_name) {
            // Not a rename: the index is right and nobody needs to hear of it.
            return;
        }
        const bool taken = m_parent != nullptr ? m_parent->validateContains(item) : count(new_name) >= 2;
        if (taken) {
            throw Error(m_container_name + "::modelChanged",
                        {new_name},
                        "Renaming not possible. Value with the given name already exists");
        }
        if (m_parent == nullptr) {
            return;
        }
        NameIndex& index = getNameIndex();
        auto found = index.find(old_name);
        const bool indexed = found != index.end() && found->second.get() == &item;
        if (indexed) {
            index.rekey(old_name, new_name);
        }
        try {
            m_parent->notifyChanged(list_item_renamed, item, old_name);
        } catch (...) {
            if (indexed) {
                index.rekey(new_name, old_name);
            }
            throw;
        }
    }

    void detachAll()
    {
        for (const std::shared_ptr<T>& item : m_items) {
            subjectOf(*item).detachObserver(this);
        }
    }

    void copyFrom(const TypeAccessList& other)
    {
        m_container_name = other.m_container_name;
        m_items.reserve(other.m_items.size());
        // The copies are built together.
        const auto block = other.m_items.size() > 1 ? ItemBlock<T>::create(other.m_items.size()) : nullptr;
        for (const std::shared_ptr<T>& source : other.m_items) {
            auto item = ItemBlock<T>::make(block, *source);
            m_items.push_back(item);
            subjectOf(*item).attachObserver(this);
        }
        m_parent = nullptr;
    }

    void moveFrom(TypeAccessList& other)
    {
        m_container_name = other.m_container_name;
        m_items = std::move(other.m_items);
        other.m_items.clear();
        m_block = std::move(other.m_block);
        other.m_block.reset();
        // The other list keeps its parent, whose index must not go on naming
        // items that the other list no longer holds.
        if (other.m_parent != nullptr) {
            other.getNameIndex().clear();
        }
        for (const std::shared_ptr<T>& item : m_items) {
            subjectOf(*item).detachObserver(&other);
            subjectOf(*item).attachObserver(this);
        }
        m_parent = nullptr;
    }

    /// A new item, built in the block of reserved room while it has some.
    template <typename... Args>
    std::shared_ptr<T> makeItem(Args&&... args)
    {
        auto item = ItemBlock<T>::make(m_block, std::forward<Args>(args)...);
        if (m_block && m_block->getFreeRoom() == 0) {
            m_block.reset();
        }
        return item;
    }

    std::vector<std::shared_ptr<T>> m_items;
    /// Room reserved for items still to come, or null.
    std::shared_ptr<ItemBlock<T>> m_block;
    Parent* m_parent = nullptr;
    std::string m_container_name;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_TYPE_ACCESS_LIST_H
