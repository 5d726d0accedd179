#ifndef DDL_DD_UTILITY_ITEM_BLOCK_H
#define DDL_DD_UTILITY_ITEM_BLOCK_H

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace ddl {
namespace dd {
namespace utility {

/// Room for a known number of objects of T, built one after the other in one
/// allocation and owned by one control block: the elements of a struct type
/// read or copied together, or their layout information. Each object is
/// handed out as a shared pointer that shares the block's ownership, so the
/// objects need no allocation and no control block each, and lie next to
/// each other in memory.
///
/// An object lives as long as its block: one that all its own pointers have
/// let go of stays (unreachable) until the last pointer into the block goes.
/// The block destroys its objects in the reverse order of their building.
template <typename T>
class ItemBlock {
public:
    /// A block with room for capacity objects, none built yet.
    static std::shared_ptr<ItemBlock> create(size_t capacity)
    {
        return std::make_shared<ItemBlock>(capacity, Token());
    }

    /// Builds the next object of the block from args; null when the block is
    /// full. An exception of T's constructor leaves the room free.
    template <typename... Args>
    static std::shared_ptr<T> emplace(const std::shared_ptr<ItemBlock>& block, Args&&... args)
    {
        if (!block || block->m_built == block->m_capacity) {
            return nullptr;
        }
        T* object = ::new (static_cast<void*>(&block->m_room[block->m_built])) T(std::forward<Args>(args)...);
        ++block->m_built;
        return std::shared_ptr<T>(block, object);
    }

    /// Builds object from args in the block when it has room, or on its own
    /// otherwise.
    template <typename... Args>
    static std::shared_ptr<T> make(const std::shared_ptr<ItemBlock>& block, Args&&... args)
    {
        if (block && block->m_built < block->m_capacity) {
            return emplace(block, std::forward<Args>(args)...);
        }
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    size_t getCapacity() const { return m_capacity; }
    size_t getFreeRoom() const { return m_capacity - m_built; }

private:
    struct Token {};
    using Room = std::aligned_storage_t<sizeof(T), alignof(T)>;

public:
    /// Use create.
    ItemBlock(size_t capacity, Token) : m_room(new Room[capacity]), m_capacity(capacity) {}
    ItemBlock(const ItemBlock&) = delete;
    ItemBlock& operator=(const ItemBlock&) = delete;
    ~ItemBlock()
    {
        while (m_built > 0) {
            --m_built;
            std::launder(reinterpret_cast<T*>(&m_room[m_built]))->~T();
        }
    }

private:
    std::unique_ptr<Room[]> m_room;
    size_t m_capacity;
    size_t m_built = 0;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_ITEM_BLOCK_H
