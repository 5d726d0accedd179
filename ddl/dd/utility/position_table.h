#ifndef DDL_DD_UTILITY_POSITION_TABLE_H
#define DDL_DD_UTILITY_POSITION_TABLE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace utility {

/// An open-addressing hash table (linear probing) of positions into an array
/// of names that its owner keeps: the flat look-up behind the name indexes
/// and name sets of the model, which need no node per entry.
///
/// The table stores each position with the hash of its name; the owner hands
/// in a hash and, for finding, a test of the name at a position, so the table
/// never reads the names itself. Kept at most half full.
class PositionTable {
public:
    /// Names are mostly short, where FNV-1a is quicker than the standard
    /// string hash.
    static uint32_t hashOf(const std::string& name)
    {
        uint64_t hash = 14695981039346656037ull;
        for (const char c : name) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        return static_cast<uint32_t>(hash ^ (hash >> 32));
    }

    bool empty() const { return m_slots.empty(); }
    void clear() noexcept { m_slots.clear(); }

    /// Whether a table for count positions must grow first.
    bool needsGrowthFor(size_t count) const { return 2 * count > m_slots.size(); }

    /// An empty table with room for count positions.
    void reset(size_t count)
    {
        size_t size = 64;
        while (size < 2 * count) {
            size *= 2;
        }
        m_slots.assign(size, Slot{0, 0});
    }

    /// The position whose hash is hash and for which matches(position) holds,
    /// or npos.
    template <typename Matches>
    size_t find(uint32_t hash, Matches matches) const
    {
        for (size_t index = hash & mask();; index = (index + 1) & mask()) {
            const Slot& candidate = m_slots[index];
            if (candidate.position_plus_one == 0) {
                return npos;
            }
            if (candidate.hash == hash && matches(static_cast<size_t>(candidate.position_plus_one - 1))) {
                return candidate.position_plus_one - 1;
            }
        }
    }

    /// Enters a position; the table must have room (see needsGrowthFor).
    void insert(uint32_t hash, size_t position)
    {
        size_t index = hash & mask();
        while (m_slots[index].position_plus_one != 0) {
            index = (index + 1) & mask();
        }
        m_slots[index] = Slot{hash, static_cast<uint32_t>(position + 1)};
    }

    /// Takes a position entered with that hash out, moving later slots of
    /// the probe run back so that no search stops early.
    void erase(uint32_t hash, size_t position)
    {
        size_t index = hash & mask();
        while (m_slots[index].position_plus_one != position + 1) {
            index = (index + 1) & mask();
        }
        size_t hole = index;
        for (size_t next = (hole + 1) & mask(); m_slots[next].position_plus_one != 0;
             next = (next + 1) & mask()) {
            const size_t home = m_slots[next].hash & mask();
            // The slot at next may fill the hole unless its home lies
            // cyclically in (hole, next].
            const bool home_after_hole =
                hole <= next ? (home > hole && home <= next) : (home > hole || home <= next);
            if (!home_after_hole) {
                m_slots[hole] = m_slots[next];
                hole = next;
            }
        }
        m_slots[hole] = Slot{0, 0};
    }

    /// The position entered with that hash as from now stands at to.
    void move(uint32_t hash, size_t from, size_t to)
    {
        for (size_t index = hash & mask();; index = (index + 1) & mask()) {
            if (m_slots[index].position_plus_one == from + 1) {
                m_slots[index].position_plus_one = static_cast<uint32_t>(to + 1);
                return;
            }
        }
    }

    static constexpr size_t npos = static_cast<size_t>(-1);

private:
    struct Slot {
        uint32_t hash;
        uint32_t position_plus_one; ///< 0: empty
    };

    size_t mask() const { return m_slots.size() - 1; }

    std::vector<Slot> m_slots;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_POSITION_TABLE_H
