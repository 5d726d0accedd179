#ifndef TESSIL_MEMORY_MEMORY_H
#define TESSIL_MEMORY_MEMORY_H

// Bounded byte functions, byte-order reversal and a byte buffer that owns
// its memory or refers to someone else's.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tessil {
namespace memory {

class MemoryBuffer;

/// Copies source_size bytes when both pointers are set and the destination
/// is large enough; otherwise writes nothing and returns false.
bool copy(void* destination, std::size_t destination_size, const void* source, std::size_t source_size);
bool copy(void* destination, const void* source, std::size_t size);
/// Copies size bytes to the start of the buffer; a smaller buffer is first
/// reallocated to size (its content is not kept). false for a null source or
/// when the allocation fails.
bool copy(MemoryBuffer& destination, const void* source, std::size_t size);

/// Writes count fill bytes when the destination is set and large enough;
/// otherwise writes nothing and returns false.
bool set(void* destination, std::size_t destination_size, std::uint8_t fill, std::size_t count);
bool set(void* destination, std::uint8_t fill, std::size_t count);
/// As copy into a buffer, then fills.
bool set(MemoryBuffer& destination, std::uint8_t fill, std::size_t count);

bool zero(void* destination, std::size_t destination_size, std::size_t count);
bool zero(void* destination, std::size_t count);
bool zero(MemoryBuffer& destination, std::size_t count);

/// memcmp of two blocks of the same size. Throws std::invalid_argument
/// "buffer is NULL" for a null pointer and "different buffer sizes" when the
/// sizes differ.
int compare(const void* left, std::size_t left_size, const void* right, std::size_t right_size);

/// Whether every byte is 0; true for size 0 (nothing is read), false for a
/// null buffer of a non-zero size.
bool isZero(const void* buffer, std::size_t size);

/// The value with its bytes in reverse order.
std::int8_t swapByteOrder(std::int8_t value);
std::uint8_t swapByteOrder(std::uint8_t value);
std::int16_t swapByteOrder(std::int16_t value);
std::uint16_t swapByteOrder(std::uint16_t value);
std::int32_t swapByteOrder(std::int32_t value);
std::uint32_t swapByteOrder(std::uint32_t value);
std::int64_t swapByteOrder(std::int64_t value);
std::uint64_t swapByteOrder(std::uint64_t value);

/// A byte buffer. Owned bytes are zero-filled on allocation and freed by the
/// buffer; attached bytes belong to the caller. An allocation failure leaves
/// an empty buffer, never an exception.
class MemoryBuffer {
public:
    /// Empty and owned.
    MemoryBuffer();
    /// size zero bytes, owned.
    explicit MemoryBuffer(std::size_t size);
    /// Refers to the caller's bytes, which must outlive the buffer.
    MemoryBuffer(void* data, std::size_t size);
    /// An owned copy of the other buffer's bytes.
    MemoryBuffer(const MemoryBuffer& other);
    MemoryBuffer& operator=(const MemoryBuffer& other);
    ~MemoryBuffer();

    /// Drops the content and becomes an owned buffer of size zero bytes;
    /// false (and empty) when the allocation fails.
    bool allocate(std::size_t size);
    /// Drops the content and refers to the caller's bytes.
    void attach(void* data, std::size_t size);
    /// The same as allocate(0).
    void deallocate();

    void* getPtr();
    const void* getPtr() const;
    std::size_t getSize() const;

    friend void swap(MemoryBuffer& left, MemoryBuffer& right) noexcept;

private:
    struct Implementation;
    std::unique_ptr<Implementation> _implementation;
};

/// Exchanges the contents of two buffers.
void swap(MemoryBuffer& left, MemoryBuffer& right) noexcept;

/// Equal sizes and equal bytes; buffers of different sizes are not equal.
bool operator==(const MemoryBuffer& left, const MemoryBuffer& right);
bool operator!=(const MemoryBuffer& left, const MemoryBuffer& right);

} // namespace memory
} // namespace tessil

#endif // TESSIL_MEMORY_MEMORY_H
