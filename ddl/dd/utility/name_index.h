#ifndef DDL_DD_UTILITY_NAME_INDEX_H
#define DDL_DD_UTILITY_NAME_INDEX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ddl {
namespace dd {
namespace utility {

/// The name index of an ordered item list: each item under a name, kept as
/// one flat array of (name, item) entries instead of a node per entry.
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
/// clear, size, empty and iteration over pairs whose `second` is the item.
template <typename Item>
class NameIndex {
public:
    using key_type = std::string;
    using mapped_type = std::shared_ptr<Item>;
    using value_type = std::pair<std::string, std::shared_ptr<Item>>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    /// Up to this many entries an index is searched without a table.
    static constexpr size_t scan_limit = 16;

    NameIndex() = default;
    NameIndex(const NameIndex& other) : m_entries(other.m_entries) { rebuildTable(); }
    NameIndex(NameIndex&& other) noexcept
        : m_entries(std::move(other.m_entries)), m_slots(std::move(other.m_slots))
    {
        other.clear();
    }
    NameIndex& operator=(const NameIndex& other)
    {
        if (this != &other) {
            m_entries = other.m_entries;
            rebuildTable();
        }
        return *this;
    }
    NameIndex& operator=(NameIndex&& other) noexcept
    {
        if (this != &other) {
            m_entries = std::move(other.m_entries);
            m_slots = std::move(other.m_slots);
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
        if (count > scan_limit && tableSizeFor(count) > m_slots.size()) {
            rebuildTable(count);
        }
    }

    void clear() noexcept
    {
        m_entries.clear();
        m_slots.clear();
    }

    iterator find(const std::string& name) { return m_entries.begin() + static_cast<std::ptrdiff_t>(position(name)); }
    const_iterator find(const std::string& name) const
    {
        return m_entries.begin() + static_cast<std::ptrdiff_t>(position(name));
    }
    size_t count(const std::string& name) const { return position(name) != m_entries.size() ? 1 : 0; }

    /// The item under name; throws std::out_of_range when there is none.
    const std::shared_ptr<Item>& at(const std::string& name) const
    {
        const size_t found = position(name);
        if (found == m_entries.size()) {
            throw std::out_of_range("NameIndex::at");
        }
        return m_entries[found].second;
    }

    /// Enters item under name unless the name is there; true when entered.
    std::pair<iterator, bool> emplace(const std::string& name, std::shared_ptr<Item> item)
    {
        const size_t found = position(name);
        if (found != m_entries.size()) {
            return {begin() + static_cast<std::ptrdiff_t>(found), false};
        }
        return {append(name, std::move(item)), true};
    }

    /// Enters item under name, replacing the item there.
    void insert_or_assign(const std::string& name, std::shared_ptr<Item> item)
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

    /// Moves the entry of from to the key to, keeping its item. Nothing when
    /// from is not a key or to is one already.
    void rekey(const std::string& from, const std::string& to)
    {
        const size_t found = position(from);
        if (found == m_entries.size() || position(to) != m_entries.size()) {
            return;
        }
        if (!m_slots.empty()) {
            unslot(found, hashOf(from));
        }
        m_entries[found].first = to;
        if (!m_slots.empty()) {
            slot(found, hashOf(to));
        }
    }

private:
    struct Slot {
        uint32_t hash;
        uint32_t position_plus_one; ///< 0: empty
    };

    /// FNV-1a: item names are short, where it is quicker than the standard
    /// string hash.
    static uint32_t hashOf(const std::string& name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }

    /// A power of two at least twice the count.
    static size_t tableSizeFor(size_t count)
    {
        size_t size = 64;
        while (size < 2 * count) {
            size *= 2;
        }
        return size;
    }

    size_t mask() const { return m_slots.size() - 1; }

    /// The position of the entry of name, or size() when there is none.
    size_t position(const std::string& name) const
    {
        if (m_slots.empty()) {
            for (size_t index = 0; index < m_entries.size(); ++index) {
                if (m_entries[index].first == name) {
                    return index;
                }
            }
            return m_entries.size();
        }
        const uint32_t hash = hashOf(name);
        for (size_t index = hash & mask();; index = (index + 1) & mask()) {
            const Slot& candidate = m_slots[index];
            if (candidate.position_plus_one == 0) {
                return m_entries.size();
            }
            if (candidate.hash == hash && m_entries[candidate.position_plus_one - 1].first == name) {
                return candidate.position_plus_one - 1;
            }
        }
    }

    iterator append(const std::string& name, std::shared_ptr<Item> item)
    {
        m_entries.emplace_back(name, std::move(item));
        const size_t added = m_entries.size() - 1;
        if (m_slots.empty() ? m_entries.size() > scan_limit : 2 * m_entries.size() > m_slots.size()) {
            rebuildTable();
        } else if (!m_slots.empty()) {
            slot(added, hashOf(name));
        }
        return begin() + static_cast<std::ptrdiff_t>(added);
    }

    void removeAt(size_t found)
    {
        const size_t last = m_entries.size() - 1;
        if (!m_slots.empty()) {
            unslot(found, hashOf(m_entries[found].first));
            if (found != last) {
                // The last entry moves into the freed place.
                unslot(last, hashOf(m_entries[last].first));
                slot(found, hashOf(m_entries[last].first));
            }
        }
        if (found != last) {
            m_entries[found] = std::move(m_entries[last]);
        }
        m_entries.pop_back();
    }

    void slot(size_t entry, uint32_t hash)
    {
        size_t index = hash & mask();
        while (m_slots[index].position_plus_one != 0) {
            index = (index + 1) & mask();
        }
        m_slots[index] = Slot{hash, static_cast<uint32_t>(entry + 1)};
    }

    /// Frees the slot of the entry at that position, moving later slots of
    /// the probe run back so that no search stops early.
    void unslot(size_t entry, uint32_t hash)
    {
        size_t index = hash & mask();
        while (m_slots[index].position_plus_one != entry + 1) {
            index = (index + 1) & mask();
        }
        size_t hole = index;
        for (size_t next = (hole + 1) & mask(); m_slots[next].position_plus_one != 0; next = (next + 1) & mask()) {
            const size_t home = m_slots[next].hash & mask();
            // The slot at next may fill the hole unless its home lies
            // cyclically in (hole, next].
            const bool home_after_hole = hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!home_after_hole) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = Slot{0, 0};
    }

    void rebuildTable(size_t capacity = 0)
    {
        const size_t count = std::max(capacity, m_entries.size());
        if (count <= scan_limit) {
            m_slots.clear();
            return;
        }
        m_slots.assign(tableSizeFor(count), Slot{0, 0});
        for (size_t entry = 0; entry < m_entries.size(); ++entry) {
            slot(entry, hashOf(m_entries[entry].first));
        }
    }

    std::vector<value_type> m_entries;
    std::vector<Slot> m_slots;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_NAME_INDEX_H
