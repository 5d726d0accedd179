#ifndef DDL_DD_ARRAY_SIZE_H
#define DDL_DD_ARRAY_SIZE_H

#include <cstddef>
#include <memory>
#include <string>

namespace ddl {
namespace dd {

/// The array size of a struct element: a fixed number of elements, or the name
/// of the sibling element that holds the number at run time (a dynamic array).
class ArraySize {
public:
    /// Size 1, not dynamic.
    ArraySize() = default;
    /// A fixed size.
    ArraySize(size_t size) : m_size(size) {}
    /// A dynamic size counted by the named element (size 0).
    explicit ArraySize(const std::string& element_name)
        : m_size(0), m_element_name(element_name.empty() ? nullptr : new std::string(element_name))
    {
    }
    ArraySize(const ArraySize& other)
        : m_size(other.m_size),
          m_element_name(other.m_element_name ? new std::string(*other.m_element_name) : nullptr)
    {
    }
    ArraySize(ArraySize&& other) noexcept = default;
    ArraySize& operator=(const ArraySize& other)
    {
        if (this != &other) {
            *this = ArraySize(other);
        }
        return *this;
    }
    ArraySize& operator=(ArraySize&& other) noexcept = default;
    ~ArraySize() = default;

    size_t getArraySizeValue() const { return m_size; }
    const std::string& getArraySizeElementName() const
    {
        static const std::string none;
        return m_element_name ? *m_element_name : none;
    }
    bool isDynamic() const { return m_element_name != nullptr; }

    /// Two dynamic sizes are equal when they name the same element, two fixed
    /// ones when their sizes are equal; a fixed size never equals a dynamic one.
    bool operator==(const ArraySize& other) const
    {
        if (isDynamic() || other.isDynamic()) {
            return isDynamic() && other.isDynamic() && *m_element_name == *other.m_element_name;
        }
        return m_size == other.m_size;
    }
    bool operator!=(const ArraySize& other) const { return !(*this == other); }

private:
    size_t m_size = 1;
    // Only dynamic sizes have a name, and most sizes are fixed: the name
    // lives on the heap, and a fixed size takes two words.
    std::unique_ptr<std::string> m_element_name;
};

} // namespace dd
} // namespace ddl

#endif // DDL_DD_ARRAY_SIZE_H
