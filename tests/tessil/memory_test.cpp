/*
 * Checks the byte helpers in tessil::memory and the MemoryBuffer class with GoogleTest. The
 * raw-pointer forms of copy, set and zero take a destination capacity. They return false and leave
 * the bytes as they were when a pointer is null or the count exceeds that capacity. The
 * MemoryBuffer forms grow the buffer only when it is too small. compare throws
 * std::invalid_argument on bad input instead of returning a value, and the MemoryBuffer tests
 * cover owned zero-filled storage, caller-attached storage that is not freed, deep copies, swap
 * and size-aware equality.
 */
#include <tessil/memory/memory.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

namespace memory = tessil::memory;
using memory::MemoryBuffer;

using Bytes4 = std::array<std::uint8_t, 4>;

TEST(MemoryTest, BoundedCopy)
{
    const std::uint8_t source[5] = {1, 2, 3, 4, 5};
    Bytes4 destination = {9, 9, 9, 9};
    // Five bytes into a four-byte destination are refused as a whole: no partial prefix is
    // written, so the 9s remain.
    EXPECT_FALSE(memory::copy(destination.data(), destination.size(), source, 5));
    EXPECT_EQ(destination, (Bytes4{9, 9, 9, 9}));
    EXPECT_TRUE(memory::copy(destination.data(), destination.size(), source, 4));
    EXPECT_EQ(destination, (Bytes4{1, 2, 3, 4}));
    // This overload takes no capacity; copying source[1..2] = {2,3} over the first two bytes turns
    // {1,2,3,4} into {2,3,3,4}.
    EXPECT_TRUE(memory::copy(destination.data(), source + 1, 2));
    EXPECT_EQ(destination, (Bytes4{2, 3, 3, 4}));
    EXPECT_FALSE(memory::copy(nullptr, 4, source, 4));
    EXPECT_FALSE(memory::copy(destination.data(), 4, nullptr, 4));
    // A zero capacity with a nonzero count fails, but a zero count with a zero capacity succeeds
    // and writes nothing, as the next check confirms.
    EXPECT_FALSE(memory::copy(destination.data(), 0, source, 1));
    EXPECT_TRUE(memory::copy(destination.data(), 0, source, 0));
    EXPECT_EQ(destination, (Bytes4{2, 3, 3, 4}));
}

TEST(MemoryTest, CopyIntoBufferGrowsOnlyWhenTooSmall)
{
    const std::uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    MemoryBuffer small(2);
    // The buffer is reallocated from 2 to exactly 8 bytes, the source length, not rounded up.
    EXPECT_TRUE(memory::copy(small, source, 8));
    ASSERT_EQ(small.getSize(), 8U);
    EXPECT_EQ(std::memcmp(small.getPtr(), source, 8), 0);

    MemoryBuffer large(16);
    // All 16 bytes get a marker value so that the check on bytes[8] shows the copy left the tail
    // alone.
    memory::set(large, 0xEE, 16);
    EXPECT_TRUE(memory::copy(large, source, 8));
    // Already large enough, so the size stays 16 instead of shrinking to the 8 copied bytes.
    ASSERT_EQ(large.getSize(), 16U);
    const auto* bytes = static_cast<const std::uint8_t*>(large.getPtr());
    EXPECT_EQ(std::memcmp(bytes, source, 8), 0);
    EXPECT_EQ(bytes[8], 0xEE);

    // A null source fails without resizing, so the size is still 16 afterwards.
    EXPECT_FALSE(memory::copy(large, nullptr, 4));
    EXPECT_EQ(large.getSize(), 16U);

    MemoryBuffer empty;
    // A zero count on an empty buffer succeeds for copy, set and zero and allocates nothing; only
    // a null source still fails, even with zero bytes.
    EXPECT_TRUE(memory::copy(empty, source, 0));
    EXPECT_TRUE(memory::set(empty, 0x11, 0));
    EXPECT_TRUE(memory::zero(empty, 0));
    EXPECT_EQ(empty.getSize(), 0U);
    EXPECT_FALSE(memory::copy(empty, nullptr, 0));
}

TEST(MemoryTest, SetAndZero)
{
    Bytes4 bytes = {1, 2, 3, 4};
    EXPECT_TRUE(memory::set(bytes.data(), bytes.size(), 0xAB, 3));
    EXPECT_EQ(bytes, (Bytes4{0xAB, 0xAB, 0xAB, 4}));
    // Count 3 over capacity 2 is refused and nothing is written.
    EXPECT_FALSE(memory::set(bytes.data(), 2, 0x11, 3));
    EXPECT_EQ(bytes, (Bytes4{0xAB, 0xAB, 0xAB, 4}));
    EXPECT_FALSE(memory::set(nullptr, 4, 0x11, 1));
    // The overload without a capacity still rejects a null destination.
    EXPECT_FALSE(memory::set(nullptr, 0x11, 1));
    // Zeroing 2 of 4 bytes turns {0xAB,0xAB,0xAB,4} into {0,0,0xAB,4}.
    EXPECT_TRUE(memory::zero(bytes.data(), 4, 2));
    EXPECT_EQ(bytes, (Bytes4{0, 0, 0xAB, 4}));
    EXPECT_TRUE(memory::zero(bytes.data(), 4));
    EXPECT_EQ(bytes, (Bytes4{0, 0, 0, 0}));
    EXPECT_FALSE(memory::zero(nullptr, 1));

    MemoryBuffer buffer(1);
    // set on a MemoryBuffer grows it from 1 to 3 bytes, and the new last byte holds the fill
    // value.
    EXPECT_TRUE(memory::set(buffer, 0x7F, 3));
    ASSERT_EQ(buffer.getSize(), 3U);
    EXPECT_EQ(static_cast<const std::uint8_t*>(buffer.getPtr())[2], 0x7F);
    EXPECT_TRUE(memory::zero(buffer, 3));
    EXPECT_TRUE(memory::isZero(buffer.getPtr(), buffer.getSize()));
}

TEST(MemoryTest, Compare)
{
    EXPECT_LT(memory::compare("abc", 3, "abd", 3), 0);
    EXPECT_GT(memory::compare("abd", 3, "abc", 3), 0);
    EXPECT_EQ(memory::compare("abc", 3, "abc", 3), 0);
    // Zero-length buffers compare equal whatever their pointers show.
    EXPECT_EQ(memory::compare("a", 0, "b", 0), 0);
    try {
        // A size mismatch throws rather than comparing the common prefix, and the message text is
        // part of the checked behaviour.
        memory::compare("abc", 3, "abcd", 4);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "different buffer sizes");
    }
    try {
        // The null pointer is reported before the sizes.
        memory::compare(nullptr, 3, "abcd", 4);
        FAIL() << "no exception";
    }
    catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "buffer is NULL");
    }
    // A null second buffer also throws, even when the sizes agree.
    EXPECT_THROW(memory::compare("abc", 3, nullptr, 3), std::invalid_argument);
}

TEST(MemoryTest, IsZero)
{
    const std::uint8_t zeros[4] = {0, 0, 0, 0};
    const std::uint8_t one[4] = {0, 0, 1, 0};
    EXPECT_TRUE(memory::isZero(zeros, 4));
    EXPECT_FALSE(memory::isZero(one, 4));
    // Only the first two bytes are read, so the 1 at index 2 is not seen.
    EXPECT_TRUE(memory::isZero(one, 2));
    // Size 0 reads nothing, not even through a pointer that may not be read.
    EXPECT_TRUE(memory::isZero(one + 4, 0));
    EXPECT_TRUE(memory::isZero(nullptr, 0));
    // A null pointer with a nonzero size gives false instead of throwing.
    EXPECT_FALSE(memory::isZero(nullptr, 4));
}

TEST(MemoryTest, SwapByteOrder)
{
    // Each fixed-width integer type has its bytes reversed, so 0x1234 becomes 0x3412.
    EXPECT_EQ(memory::swapByteOrder(std::uint16_t(0x1234)), 0x3412);
    EXPECT_EQ(memory::swapByteOrder(std::int16_t(0x1234)), 0x3412);
    EXPECT_EQ(memory::swapByteOrder(std::uint32_t(0x11223344)), 0x44332211U);
    EXPECT_EQ(memory::swapByteOrder(std::int32_t(0x11223344)), 0x44332211);
    EXPECT_EQ(memory::swapByteOrder(std::uint64_t(0x0102030405060708)), 0x0807060504030201U);
    EXPECT_EQ(memory::swapByteOrder(std::int64_t(0x0102030405060708)), 0x0807060504030201);
    // One-byte values come back unchanged.
    EXPECT_EQ(memory::swapByteOrder(std::uint8_t(0x7F)), 0x7F);
    EXPECT_EQ(memory::swapByteOrder(std::int8_t(-2)), -2);
    // For signed types the bit pattern is reversed regardless of sign: -2 is 0xFFFE, which becomes
    // 0xFEFF.
    EXPECT_EQ(memory::swapByteOrder(std::int16_t(-2)), std::int16_t(0xFEFF));
    EXPECT_EQ(memory::swapByteOrder(std::int32_t(0x000000FF)), std::int32_t(0xFF000000));
}

TEST(MemoryBufferTest, OwnedBuffersAreZeroFilled)
{
    const MemoryBuffer empty;
    EXPECT_EQ(empty.getPtr(), nullptr);
    EXPECT_EQ(empty.getSize(), 0U);

    MemoryBuffer buffer(32);
    ASSERT_NE(buffer.getPtr(), nullptr);
    EXPECT_EQ(buffer.getSize(), 32U);
    EXPECT_TRUE(memory::isZero(buffer.getPtr(), 32));

    // allocate(0) releases the storage and leaves a null pointer, the same state as a
    // default-constructed buffer.
    EXPECT_TRUE(buffer.allocate(0));
    EXPECT_EQ(buffer.getPtr(), nullptr);
    EXPECT_EQ(buffer.getSize(), 0U);
    EXPECT_TRUE(buffer.allocate(5));
    EXPECT_EQ(buffer.getSize(), 5U);
    buffer.deallocate();
    EXPECT_EQ(buffer.getSize(), 0U);
}

TEST(MemoryBufferTest, FailedAllocationLeavesAnEmptyBuffer)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer stops the program on an impossible allocation";
#else
    MemoryBuffer buffer(8);
    // Asking for the largest size_t fails, and the old 8 bytes are not kept: the buffer ends empty
    // with a null pointer.
    EXPECT_FALSE(buffer.allocate(std::numeric_limits<std::size_t>::max()));
    EXPECT_EQ(buffer.getPtr(), nullptr);
    EXPECT_EQ(buffer.getSize(), 0U);
    // The constructor also absorbs the failure and yields a zero-size buffer rather than throwing.
    const MemoryBuffer huge(std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(huge.getSize(), 0U);
#endif
}

TEST(MemoryBufferTest, AttachedBytesBelongToTheCaller)
{
    // Freeing the caller's array would be reported by the address sanitizer.
    std::uint8_t bytes[4] = {1, 2, 3, 4};
    {
        MemoryBuffer attached(bytes, sizeof bytes);
        EXPECT_EQ(attached.getPtr(), bytes);
        EXPECT_EQ(attached.getSize(), 4U);
        // allocate on an attached buffer switches to owned storage without writing to or releasing
        // the caller's array.
        EXPECT_TRUE(attached.allocate(2));
        EXPECT_NE(attached.getPtr(), static_cast<void*>(bytes));
        // Re-attaching drops the owned block; leaving the scope must then not free the caller's
        // bytes, and bytes[0] still being 1 shows they were not written.
        attached.attach(bytes, 2);
        EXPECT_EQ(attached.getPtr(), bytes);
    }
    EXPECT_EQ(bytes[0], 1);

    MemoryBuffer null_attached;
    // Attaching a null pointer with size 10 records size 0.
    null_attached.attach(nullptr, 10);
    EXPECT_EQ(null_attached.getSize(), 0U);
}

TEST(MemoryBufferTest, CopiesOwnTheirBytes)
{
    std::uint8_t bytes[3] = {7, 8, 9};
    const MemoryBuffer attached(bytes, sizeof bytes);
    // Copying an attached buffer allocates separate storage, so later changes to bytes do not show
    // in copy.
    MemoryBuffer copy(attached);
    EXPECT_NE(copy.getPtr(), attached.getPtr());
    EXPECT_EQ(copy.getSize(), 3U);
    EXPECT_TRUE(copy == attached);
    bytes[0] = 0;
    EXPECT_EQ(static_cast<const std::uint8_t*>(copy.getPtr())[0], 7);

    MemoryBuffer assigned(10);
    assigned = copy;
    EXPECT_EQ(assigned.getSize(), 3U);
    EXPECT_TRUE(assigned == copy);
    // Self-assignment keeps size and contents.
    assigned = assigned;
    EXPECT_EQ(assigned.getSize(), 3U);

    // Assigning from a temporary empty buffer leaves a null pointer.
    assigned = MemoryBuffer();
    EXPECT_EQ(assigned.getPtr(), nullptr);
}

TEST(MemoryBufferTest, SwapExchangesContents)
{
    MemoryBuffer left(2);
    MemoryBuffer right(5);
    const void* left_data = left.getPtr();
    // The unqualified call finds memory::swap through argument-dependent lookup; pointers and
    // sizes change hands, so right ends up with left's former block.
    swap(left, right);
    EXPECT_EQ(left.getSize(), 5U);
    EXPECT_EQ(right.getSize(), 2U);
    EXPECT_EQ(right.getPtr(), left_data);
    memory::swap(left, right);
    EXPECT_EQ(left.getPtr(), left_data);
}

TEST(MemoryBufferTest, Equality)
{
    const MemoryBuffer empty_a;
    const MemoryBuffer empty_b;
    EXPECT_TRUE(empty_a == empty_b);

    std::uint8_t bytes[4] = {1, 2, 3, 4};
    const MemoryBuffer four(bytes, 4);
    const MemoryBuffer same_data_shorter(bytes, 2);
    // The same pointer with different sizes compares unequal, so equality looks at size as well as
    // bytes.
    EXPECT_FALSE(four == same_data_shorter);
    EXPECT_FALSE(empty_a == four);
    EXPECT_TRUE(empty_a != four);

    MemoryBuffer copy(four);
    EXPECT_TRUE(copy == four);
    // Writing through getPtr on the copy changes only the copy.
    static_cast<std::uint8_t*>(copy.getPtr())[3] = 0;
    EXPECT_TRUE(copy != four);

    // Different sizes compare unequal instead of throwing.
    const MemoryBuffer three(bytes, 3);
    MemoryBuffer other_four(4);
    EXPECT_NO_THROW(EXPECT_FALSE(three == other_four));
    EXPECT_TRUE(three != other_four);
}

} // namespace
