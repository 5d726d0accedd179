#ifndef DDL_MAPPING_DETAIL_NAME_INDEX_H
#define DDL_MAPPING_DETAIL_NAME_INDEX_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>

namespace ddl {
namespace mapping {
namespace detail {

/// Name to position in one of the document's lists, so that looking a
/// signal or a transformation up by name does not walk the list. The list
/// stays the only owner of the items and of their order.
///
/// The document tells the index of every append and invalidates it when
/// items leave the list or are renamed (both walk the document anyway); the
/// index also rebuilds itself whenever its
/// count differs from the list's or an entry no longer names its item, so a
/// change it was not told about costs one rebuild, never a wrong answer for
/// a name it holds. Equal names keep the first position, as a walk of the
/// list would find it.
class NameIndex {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    /// The position of the first item of that name, or npos. `name_of`
    /// gives an item's name.
    template <typename List, typename NameOf>
    std::size_t find(const List& list, const std::string& name, NameOf name_of) const
    {
        if (m_count != list.size()) {
            rebuild(list, name_of);
        }
        std::size_t position = lookUp(list, name, name_of);
        if (position == stale) {
            rebuild(list, name_of);
            position = lookUp(list, name, name_of);
        }
        return position == stale ? npos : position;
    }

    /// The list has just got an item of that name at its end.
    void appended(const std::string& name, std::size_t position)
    {
        if (m_count == position) {
            m_positions.emplace(name, position);
            ++m_count;
        }
        else {
            invalidate();
        }
    }

    /// Items left the list, moved or were renamed: the next look-up rebuilds
    /// the index.
    void invalidate()
    {
        m_count = npos;
    }

    void swap(NameIndex& other) noexcept
    {
        m_positions.swap(other.m_positions);
        std::swap(m_count, other.m_count);
    }

private:
    static constexpr std::size_t stale = npos - 1;

    template <typename List, typename NameOf>
    void rebuild(const List& list, NameOf name_of) const
    {
        m_positions.clear();
        m_positions.reserve(list.size());
        for (std::size_t position = 0; position < list.size(); ++position) {
            m_positions.emplace(name_of(list[position]), position);
        }
        m_count = list.size();
    }

    /// npos when the name is not indexed, stale when its entry does not
    /// name the item it points at.
    template <typename List, typename NameOf>
    std::size_t lookUp(const List& list, const std::string& name, NameOf name_of) const
    {
        const auto found = m_positions.find(name);
        if (found == m_positions.end()) {
            return npos;
        }
        const std::size_t position = found->second;
        if (position >= list.size() || name_of(list[position]) != name) {
            return stale;
        }
        return position;
    }

    mutable std::unordered_map<std::string, std::size_t> m_positions;
    mutable std::size_t m_count = 0;
};

} // namespace detail
} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_DETAIL_NAME_INDEX_H
