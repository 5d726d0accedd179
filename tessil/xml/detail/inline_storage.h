#ifndef TESSIL_XML_DETAIL_INLINE_STORAGE_H
#define TESSIL_XML_DETAIL_INLINE_STORAGE_H

#include <cstddef>
#include <new>

namespace tessil {
namespace xml {
namespace detail {

/// Raw room for an implementation object kept inside its owner, so that
/// creating, copying and destroying the owner never allocates. The owner
/// constructs and destroys the object in its own source file, where the type
/// is complete and a static_assert checks that it fits.
template <std::size_t Size, std::size_t Align>
class InlineStorage {
public:
    static constexpr std::size_t size = Size;
    static constexpr std::size_t alignment = Align;

    template <typename T>
    T* as() noexcept
    {
        return std::launder(reinterpret_cast<T*>(m_bytes));
    }

    template <typename T>
    const T* as() const noexcept
    {
        return std::launder(reinterpret_cast<const T*>(m_bytes));
    }

    void* raw() noexcept { return m_bytes; }

private:
    alignas(Align) unsigned char m_bytes[Size];
};

} // namespace detail
} // namespace xml
} // namespace tessil

#endif // TESSIL_XML_DETAIL_INLINE_STORAGE_H
