#ifndef DDL_DD_UTILITY_OPTIONAL_H
#define DDL_DD_UTILITY_OPTIONAL_H

#include <cstddef>
#include <utility>

namespace ddl {
namespace dd {
namespace utility {

/// A value that may be absent. An empty optional holds the value-initialised T
/// (0, the empty text), and reading its value yields exactly that: layout
/// arithmetic counts an unset size as 0.
template <typename T>
class Optional {
public:
    Optional() : m_valid(false), m_value() {}
    Optional(const T& value) : m_valid(true), m_value(value) {}
    Optional(T&& value) : m_valid(true), m_value(std::move(value)) {}
    Optional(const Optional&) = default;
    Optional(Optional&&) = default;
    Optional& operator=(const Optional&) = default;
    Optional& operator=(Optional&&) = default;
    Optional& operator=(const T& value)
    {
        m_valid = true;
        m_value = value;
        return *this;
    }
    Optional& operator=(T&& value)
    {
        m_valid = true;
        m_value = std::move(value);
        return *this;
    }

    bool isValid() const { return m_valid; }
    explicit operator bool() const { return m_valid; }
    /// The held value, without a validity test.
    const T& getValue() const { return m_value; }
    const T& operator*() const { return m_value; }

    /// Two empty optionals are equal whatever they store; an empty one never
    /// equals a set one; two set ones compare their values.
    friend bool operator==(const Optional& left, const Optional& right)
    {
        if (left.m_valid != right.m_valid) {
            return false;
        }
        return !left.m_valid || left.m_value == right.m_value;
    }
    friend bool operator!=(const Optional& left, const Optional& right)
    {
        return !(left == right);
    }

private:
    bool m_valid;
    T m_value;
};

/// N optional values kept as N plain values and one set of validity flags:
/// half the size of N Optional objects, which pad each flag to a word. An
/// unset value reads as an empty Optional, as it was stored.
template <typename T, size_t N>
class PackedOptionals {
    static_assert(N <= 8, "one byte of flags");

public:
    Optional<T> get(size_t index) const
    {
        return (m_valid >> index) & 1u ? Optional<T>(m_values[index]) : Optional<T>();
    }
    void set(size_t index, const Optional<T>& value)
    {
        m_values[index] = value.isValid() ? value.getValue() : T();
        m_valid = static_cast<unsigned char>(value.isValid() ? m_valid | (1u << index) : m_valid & ~(1u << index));
    }

private:
    T m_values[N] = {};
    unsigned char m_valid = 0;
};

} // namespace utility
} // namespace dd
} // namespace ddl

#endif // DDL_DD_UTILITY_OPTIONAL_H
