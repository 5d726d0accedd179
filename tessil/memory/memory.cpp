/*
 * Provides bounded wrappers over memcpy, memset and memcmp that check pointers and sizes before
 * touching memory, plus MemoryBuffer overloads that first grow a buffer that is too small.
 * MemoryBuffer keeps its pointer, size and ownership flag in a heap Implementation that every
 * constructor creates, so the destructor and swap can always dereference it. Every change of
 * content passes through Implementation::release, which frees only owned bytes. The buffer keeps
 * the rule that a non-zero size always comes with a non-null pointer, and operator== relies on it.
 */
#include <tessil/memory/memory.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace tessil {
namespace memory {

namespace {

constexpr const char* null_buffer_text = "buffer is NULL";
constexpr const char* different_sizes_text = "different buffer sizes";

} // namespace

// owned tells release whether data may be freed. It is true even for an empty buffer, so bytes
// later set by allocate are freed.
struct MemoryBuffer::Implementation {
    void* data = nullptr;
    std::size_t size = 0;
    bool owned = true;

    // Returns to the empty owned state. attach calls this before clearing owned, so bytes the
    // buffer owned are still freed.
    void release()
    {
        if (owned) {
            std::free(data);
        }
        data = nullptr;
        size = 0;
        owned = true;
    }
};

bool copy(void* destination, std::size_t destination_size, const void* source, std::size_t source_size)
{
    if (destination == nullptr || source == nullptr || destination_size < source_size) {
        return false;
    }
    if (source_size != 0) {
        std::memcpy(destination, source, source_size);
    }
    return true;
}

bool copy(void* destination, const void* source, std::size_t size)
{
    return copy(destination, size, source, size);
}

// A large-enough buffer is not reallocated. Copying 8 bytes into a 16-byte buffer leaves bytes 8
// to 15 unchanged and the size at 16, and into an attached buffer it writes the caller's memory. A
// 4-byte buffer is first replaced by 8 zeroed owned bytes.
bool copy(MemoryBuffer& destination, const void* source, std::size_t size)
{
    if (source == nullptr) {
        return false;
    }
    if (destination.getSize() < size && !destination.allocate(size)) {
        return false;
    }
    // Nothing to copy is a success, also into an empty buffer.
    return size == 0 || copy(destination.getPtr(), destination.getSize(), source, size);
}

bool set(void* destination, std::size_t destination_size, std::uint8_t fill, std::size_t count)
{
    if (destination == nullptr || destination_size < count) {
        return false;
    }
    if (count != 0) {
        std::memset(destination, fill, count);
    }
    return true;
}

bool set(void* destination, std::uint8_t fill, std::size_t count)
{
    return set(destination, count, fill, count);
}

// Grows the buffer as the copy overload does: a smaller buffer loses its old bytes, while a larger
// one keeps the bytes past count.
bool set(MemoryBuffer& destination, std::uint8_t fill, std::size_t count)
{
    if (destination.getSize() < count && !destination.allocate(count)) {
        return false;
    }
    return count == 0 || set(destination.getPtr(), destination.getSize(), fill, count);
}

bool zero(void* destination, std::size_t destination_size, std::size_t count)
{
    return set(destination, destination_size, 0, count);
}

bool zero(void* destination, std::size_t count)
{
    return set(destination, 0, count);
}

bool zero(MemoryBuffer& destination, std::size_t count)
{
    return set(destination, 0, count);
}

int compare(const void* left, std::size_t left_size, const void* right, std::size_t right_size)
{
    if (left == nullptr || right == nullptr) {
        throw std::invalid_argument(null_buffer_text);
    }
    if (left_size != right_size) {
        throw std::invalid_argument(different_sizes_text);
    }
    return left_size == 0 ? 0 : std::memcmp(left, right, left_size);
}

// Scans from the last byte to the first. The order does not change the result, and the first
// non-zero byte ends the scan.
bool isZero(const void* buffer, std::size_t size)
{
    if (size == 0) {
        return true;
    }
    if (buffer == nullptr) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    for (std::size_t index = size; index != 0; --index) {
        if (bytes[index - 1] != 0) {
            return false;
        }
    }
    return true;
}

std::int8_t swapByteOrder(std::int8_t value)
{
    return value;
}

std::uint8_t swapByteOrder(std::uint8_t value)
{
    return value;
}

// Signed values go through the unsigned overload, so the bit pattern is reversed unchanged: int16
// -2 (0xFFFE) becomes 0xFEFF, which is -257.
std::int16_t swapByteOrder(std::int16_t value)
{
    return static_cast<std::int16_t>(swapByteOrder(static_cast<std::uint16_t>(value)));
}

std::uint16_t swapByteOrder(std::uint16_t value)
{
    return __builtin_bswap16(value);
}

std::int32_t swapByteOrder(std::int32_t value)
{
    return static_cast<std::int32_t>(swapByteOrder(static_cast<std::uint32_t>(value)));
}

std::uint32_t swapByteOrder(std::uint32_t value)
{
    return __builtin_bswap32(value);
}

std::int64_t swapByteOrder(std::int64_t value)
{
    return static_cast<std::int64_t>(swapByteOrder(static_cast<std::uint64_t>(value)));
}

std::uint64_t swapByteOrder(std::uint64_t value)
{
    return __builtin_bswap64(value);
}

MemoryBuffer::MemoryBuffer() : _implementation(std::make_unique<Implementation>())
{
}

// The result of allocate is dropped, so a failed allocation leaves an empty buffer with getSize()
// 0.
MemoryBuffer::MemoryBuffer(std::size_t size) : MemoryBuffer()
{
    allocate(size);
}

MemoryBuffer::MemoryBuffer(void* data, std::size_t size) : MemoryBuffer()
{
    attach(data, size);
}

// Copying an attached buffer gives owned bytes. With an empty source, allocate(0) succeeds and
// copy returns false on the null destination, which leaves an empty buffer.
MemoryBuffer::MemoryBuffer(const MemoryBuffer& other) : MemoryBuffer()
{
    if (allocate(other.getSize())) {
        copy(getPtr(), getSize(), other.getPtr(), other.getSize());
    }
}

// Copy and swap: the old content ends up in the local copy and is released by its destructor. A
// failed allocation leaves this buffer empty.
MemoryBuffer& MemoryBuffer::operator=(const MemoryBuffer& other)
{
    if (this != &other) {
        MemoryBuffer copy(other);
        swap(*this, copy);
    }
    return *this;
}

MemoryBuffer::~MemoryBuffer()
{
    _implementation->release();
}

bool MemoryBuffer::allocate(std::size_t size)
{
    _implementation->release();
    if (size == 0) {
        return true;
    }
    // calloc gives the zero-filled bytes. The old content is already released at this point, so a
    // failure leaves the buffer empty and owned.
    void* data = std::calloc(size, 1);
    if (data == nullptr) {
        return false;
    }
    _implementation->data = data;
    _implementation->size = size;
    return true;
}

void MemoryBuffer::attach(void* data, std::size_t size)
{
    _implementation->release();
    _implementation->owned = false;
    // Keep "no bytes without data".
    _implementation->data = data;
    _implementation->size = data != nullptr ? size : 0;
}

void MemoryBuffer::deallocate()
{
    allocate(0);
}

void* MemoryBuffer::getPtr()
{
    return _implementation->data;
}

const void* MemoryBuffer::getPtr() const
{
    return _implementation->data;
}

std::size_t MemoryBuffer::getSize() const
{
    return _implementation->size;
}

void swap(MemoryBuffer& left, MemoryBuffer& right) noexcept
{
    std::swap(left._implementation, right._implementation);
}

// The same pointer also covers two empty null buffers. The zero-size check means compare, which
// throws on null, never sees a null pointer.
bool operator==(const MemoryBuffer& left, const MemoryBuffer& right)
{
    if (left.getPtr() == right.getPtr()) {
        return left.getSize() == right.getSize();
    }
    if (left.getSize() == 0 || right.getSize() == 0 || left.getSize() != right.getSize()) {
        return false;
    }
    return compare(left.getPtr(), left.getSize(), right.getPtr(), right.getSize()) == 0;
}

bool operator!=(const MemoryBuffer& left, const MemoryBuffer& right)
{
    return !(left == right);
}

} // namespace memory
} // namespace tessil
