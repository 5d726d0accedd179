#ifndef DDL_DD_UTILITY_NAME_INDEX_H
#define DDL_DD_UTILITY_NAME_INDEX_H

#include <ddl/dd/utility/position_table.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {
namespace utility {

/// A map from names to values, kept as one flat array of (name, value)
/// entries instead of a node per entry: the name index of an ordered item
/// list (NameIndex), and the index of the named containers.
///
/// The index owns copies of its keys, so an item that takes a new name before
/// the index is told still sits under its old key and can be moved without
/// comparing the stale text. Names of model items are short, so most keys
/// live inside their string without a text of their own on the heap.
///
/// Small indexes are searched by comparing keys one after the other; once an
/// index holds more than `scan_limit` entries it also keeps an open-addressing
/// table (linear probing) of entry positions. Entries are in no particular
/// order: erasing one moves the last entry into its place.
///
/// The operations that the containers and their users need follow the
/// standard unordered map: find, count, at, emplace, insert_or_assign, erase,
/// clear, size, empty and iteration over pairs of the name and the value.
template <typename Value>
class FlatNameMap {
public:
    using key_type = std::string;
    using mapped_type = Value;
    using value_type = std::pair<std::string, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    /// Up to this many entries an index is searched without a table.
    static constexpr size_t scan_limit = 4;

    FlatNameMap() = default;
    FlatNameMap(const FlatNameMap& other) : m_entries(other.m_entries) { rebuildTable(0); }
    FlatNameMap(FlatNameMap&& other) noexcept
        : m_entries(std::move(other.m_entries)), m_table(std::move(other.m_table))
    {
        other.clear();
    }
    FlatNameMap& operator=(const FlatNameMap& other)
    {
        if (this != &other) {
            m_entries = other.m_entries;
            rebuildTable(0);
        }
        return *this;
    }
    FlatNameMap& operator=(FlatNameMap&& other) noexcept
    {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_table = std::move(other.m_table);
            other.clear();
        }
        return *this;
    }

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.cbegin(); }
    const_iterator cend() const { return m_entries.cend(); }

    /// Room for count entries without growing again.
    void reserve(size_t count)
    {
        m_entries.reserve(count);
        if (count > scan_limit && m_table.needsGrowthFor(count)) {
            rebuildTable(count);
        }
    }

    void clear() noexcept
    {
        m_entries.clear();
        m_table.clear();
    }

    iterator find(const std::string& name) { return begin() + static_cast<std::ptrdiff_t>(position(name)); }
    const_iterator find(const std::string& name) const
    {
        return begin() + static_cast<std::ptrdiff_t>(position(name));
    }
    size_t count(const std::string& name) const { return position(name) != m_entries.size() ? 1 : 0; }

    /// The value under name; throws std::out_of_range when there is none.
    const Value& at(const std::string& name) const
    {
        const size_t found = position(name);
        if (found == m_entries.size()) {
            throw std::out_of_range("FlatNameMap::at");
        }
        return m_entries[found].second;
    }

    /// The value under name, entered value-initialised when the name is not
    /// there. The reference is valid until the next entry is made.
    Value& operator[](const std::string& name)
    {
        const size_t found = position(name);
        if (found != m_entries.size()) {
            return m_entries[found].second;
        }
        return append(name, Value())->second;
    }

    /// Enters value under name unless the name is there; true when entered.
    std::pair<iterator, bool> emplace(const std::string& name, Value item)
    {
        const size_t found = position(name);
        if (found != m_entries.size()) {
            return {begin() + static_cast<std::ptrdiff_t>(found), false};
        }
        return {append(name, std::move(item)), true};
    }

    /// Enters value under name, replacing the value there.
    void insert_or_assign(const std::string& name, Value item)
    {
        const size_t found = position(name);
        if (found != m_entries.size()) {
            m_entries[found].second = std::move(item);
            return;
        }
        append(name, std::move(item));
    }

    /// Takes the entry of name out; the number of entries taken (0 or 1).
    size_t erase(const std::string& name)
    {
        const size_t found = position(name);
        if (found == m_entries.size()) {
            return 0;
        }
        removeAt(found);
        return 1;
    }

    /// Takes the entry at position out; positions of the others may change.
    void erase(const_iterator position) { removeAt(static_cast<size_t>(position - cbegin())); }

    /// Moves the entry of from to the key to, keeping its value. Nothing when
    /// from is not a key or to is one already.
    void rekey(const std::string& from, const std::string& to)
    {
        const size_t found = position(from);
        if (found == m_entries.size() || position(to) != m_entries.size()) {
            return;
        }
        if (!m_table.empty()) {
            m_table.erase(PositionTable::hashOf(from), found);
            m_table.insert(PositionTable::hashOf(to), found);
        }
        m_entries[found].first = to;
    }

private:
    /// The position of the entry of name, or size() when there is none.
    size_t position(const std::string& name) const
    {
        if (m_table.empty()) {
            for (size_t index = 0; index < m_entries.size(); ++index) {
                if (m_entries[index].first == name) {
                    return index;
                }
            }
            return m_entries.size();
        }
        const size_t found = m_table.find(PositionTable::hashOf(name),
                                          [&](size_t entry) { return m_entries[entry].first == name; });
        return found == PositionTable::npos ? m_entries.size() : found;
    }

    iterator append(const std::string& name, Value item)
    {
        m_entries.emplace_back(name, std::move(item));
        const size_t added = m_entries.size() - 1;
        if (m_table.empty() ? m_entries.size() > scan_limit : m_table.needsGrowthFor(m_entries.size())) {
            rebuildTable(0);
        } else if (!m_table.empty()) {
            m_table.insert(PositionTable::hashOf(name), added);
        }
        return begin() + static_cast<std::ptrdiff_t>(added);
    }

    void removeAt(size_t found)
    {
        const size_t last = m_entries.size() - 1;
        if (!m_table.empty()) {
            m_table.erase(PositionTable::hashOf(m_entries[found].first), found);
            if (found != last) {
                // The last entry moves into the freed place.
                m_table.move(PositionTable::hashOf(m_entries[last].first), last, found);
            }
        }
        if (found != last) {
            m_entries[found] = std::move(m_entries[last]);
        }
        m_entries.pop_back();
    }

    /// A table for at least capacity entries, or none while the entries can
    /// be searched in turn.
    void rebuildTable(size_t capacity)
    {
        const size_t count = std::max(capacity, m_entries.size());
        if (count <= scan_limit) {
            m_table.clear();
            return;
        }
        m_table.reset(count);
        for (size_t entry = 0; entry < m_entries.size(); ++entry) {
            m_table.insert(PositionTable::hashOf(m_entries[entry].first), entry);
        }
    }

    std::vector<value_type> m_entries;
    PositionTable m_table;
};

/// The name index of an ordered item list: each item under its name.
template <typename Item>
using NameIndex = FlatNameMap<std::shared_ptr<Item>>;

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_NAME_INDEX_H
