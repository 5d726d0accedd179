/*
 * Tests the one-word error result type: how success, bare codes, declared errors and detailed
 * errors with text, line, file and function are encoded, compared, copied, moved and shared. The
 * global allocation functions are replaced by counting versions. Thread-local switches let a test
 * count heap traffic or make every allocation throw. With them the tests show that declared errors
 * do not allocate, that copies of a detailed error share one description, and that a failed
 * allocation still leaves the code. Counter and failure guards are scoped so that gtest's own
 * assertions, which also allocate, run outside them.
 */
#include <tessil/result/result.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

// Counting replacements of the global allocation functions, so the tests can
// see whether building a result allocates and can make an allocation fail.
// They only count or fail while a test asks for it.
namespace {

// All four are thread_local, so allocations made by gtest's or the test's other threads neither
// change a test's counts nor fail.
thread_local bool counting_allocations = false;
thread_local bool failing_allocations = false;
thread_local int allocations = 0;
thread_local int deallocations = 0;

void* allocateCounted(std::size_t size)
{
    // Failing is checked before counting, so a refused allocation is not counted.
    if (failing_allocations) {
        throw std::bad_alloc();
    }
    if (counting_allocations) {
        ++allocations;
    }
    // A zero-byte request still asks malloc for one byte, because operator new must return a
    // distinct non-null pointer even for size zero.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void freeCounted(void* memory) noexcept
{
    // Freeing null is not counted. Memory allocated before counting began is still counted when it
    // is freed during counting, which the detailed-result test relies on.
    if (memory != nullptr && counting_allocations) {
        ++deallocations;
    }
    std::free(memory);
}

/// Counts allocations and deallocations of the current thread while alive.
class AllocationCounter {
public:
    // Counters share the global counts: an inner counter would reset them, and its destructor
    // would stop counting for the outer one, so they must not be nested.
    AllocationCounter()
    {
        allocations = 0;
        deallocations = 0;
        counting_allocations = true;
    }
    ~AllocationCounter() { counting_allocations = false; }
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    int getAllocations() const { return allocations; }
    int getDeallocations() const { return deallocations; }
};

/// Makes every allocation of the current thread fail while alive.
class AllocationFailure {
public:
    AllocationFailure() { failing_allocations = true; }
    ~AllocationFailure() { failing_allocations = false; }
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;
};

} // namespace

// Every global form routes to the two helpers, so array, nothrow and sized forms are counted and
// failed in the same way.
void* operator new(std::size_t size)
{
    return allocateCounted(size);
}
void* operator new[](std::size_t size)
{
    return allocateCounted(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // Turns the helper's bad_alloc into a null return, as the nothrow form requires.
    try {
        return allocateCounted(size);
    }
    catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size, std::nothrow);
}
void operator delete(void* memory) noexcept
{
    freeCounted(memory);
}
void operator delete[](void* memory) noexcept
{
    freeCounted(memory);
}
void operator delete(void* memory, std::size_t) noexcept
{
    freeCounted(memory);
}
void operator delete[](void* memory, std::size_t) noexcept
{
    freeCounted(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept
{
    freeCounted(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept
{
    freeCounted(memory);
}

namespace {

// Each macro declares a named error; EveryNameHasItsCode below pins the codes they get.
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FLAGS)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_FILE)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_IMPL)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_SUPPORTED)
TESSIL_RESULT_DECLARE_ERROR(ERR_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_CANCELLED)
TESSIL_RESULT_DECLARE_ERROR(ERR_FILE_NOT_FOUND)
TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_STATE)
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_TYPE)

using tessil::result::Result;
using tessil::result::SUCCESS;
using Traits = tessil::result::detail::ResultDescription::TraitsType;

// Word of a bare code 0, which is only the top bit. The shared-description test also uses it as a
// mask, since a declared error's word lacks that bit.
constexpr std::uint64_t bare_code_zero_word = 0x8000000000000000ULL;

// A text would convert to bool and read as success.
static_assert(!std::is_constructible_v<Result, const char*>);
static_assert(!std::is_convertible_v<const char (&)[6], Result>);
// Pointers and null would convert to bool as well, so they are rejected too.
static_assert(!std::is_constructible_v<Result, int*>);
static_assert(!std::is_constructible_v<Result, std::nullptr_t>);
// The whole state is one 64-bit word, which getWord exposes and the tests compare directly.
static_assert(sizeof(Result) == sizeof(std::uint64_t));

// Builds an ERR_FAILED result carrying text, a line, and fixed file and function names, which
// gives it a shared description.
Result detailedFailure(const char* text, std::int32_t line)
{
    return Result(ERR_FAILED, text, line, "worker.cpp", "Result work(int)");
}

TEST(ResultTest, SuccessForms)
{
    struct Case {
        const char* name;
        Result result;
        std::uint64_t word;
    };
    // Default and SUCCESS hold word 0, while 0 and true go through the bare-code form and carry
    // the top bit; all four still read as success with the same description text.
    const Case cases[] = {
        {"default", Result(), 0},
        {"SUCCESS", Result(SUCCESS), 0},
        {"0", Result(0), bare_code_zero_word},
        {"true", Result(true), bare_code_zero_word},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.getErrorCode(), 0) << c.name;
        EXPECT_TRUE(c.result == SUCCESS) << c.name;
        EXPECT_FALSE(c.result != SUCCESS) << c.name;
        EXPECT_TRUE(static_cast<bool>(c.result)) << c.name;
        EXPECT_TRUE(isOk(c.result)) << c.name;
        EXPECT_STREQ(c.result.getDescription(), "No error occurred") << c.name;
        EXPECT_EQ(c.result.getWord(), c.word) << c.name;
    }
}

TEST(ResultTest, FalseIsMinusOne)
{
    // false maps to code -1, a failure with neither description nor name.
    const Result result(false);
    EXPECT_EQ(result.getErrorCode(), -1);
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_TRUE(isFailed(result));
    EXPECT_STREQ(result.getDescription(), "");
    EXPECT_TRUE(result != SUCCESS);
    EXPECT_TRUE(SUCCESS != result);
}

TEST(ResultTest, EveryNameHasItsCode)
{
    struct Case {
        Result result;
        std::int32_t code;
        const char* name;
    };
    // Declared errors carry their name but have no line (-1) and an empty description, file and
    // function.
    const Case cases[] = {
        {ERR_INVALID_ARG, -5, "ERR_INVALID_ARG"},
        {ERR_INVALID_FLAGS, -9, "ERR_INVALID_FLAGS"},
        {ERR_INVALID_FILE, -11, "ERR_INVALID_FILE"},
        {ERR_NOT_IMPL, -16, "ERR_NOT_IMPL"},
        {ERR_NOT_SUPPORTED, -19, "ERR_NOT_SUPPORTED"},
        {ERR_NOT_FOUND, -20, "ERR_NOT_FOUND"},
        {ERR_CANCELLED, -21, "ERR_CANCELLED"},
        {ERR_FILE_NOT_FOUND, -23, "ERR_FILE_NOT_FOUND"},
        {ERR_FAILED, -38, "ERR_FAILED"},
        {ERR_INVALID_STATE, -40, "ERR_INVALID_STATE"},
        {ERR_INVALID_TYPE, -42, "ERR_INVALID_TYPE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result.getErrorCode(), c.code) << c.name;
        EXPECT_STREQ(c.result.getErrorName(), c.name) << c.name;
        EXPECT_STREQ(c.result.getDescription(), "") << c.name;
        EXPECT_EQ(c.result.getLine(), -1) << c.name;
        EXPECT_STREQ(c.result.getFile(), "") << c.name;
        EXPECT_STREQ(c.result.getFunction(), "") << c.name;
        EXPECT_FALSE(static_cast<bool>(c.result)) << c.name;
    }
    EXPECT_STREQ(ERR_FAILED.getName(), "ERR_FAILED");
    EXPECT_EQ(ERR_FAILED.getCode(), -38);
}

TEST(ResultTest, PlainErrorTypeSharesOneStaticDescriptionWithoutAllocating)
{
    const Result first = ERR_NOT_FOUND;
    AllocationCounter counter;
    std::vector<Result> results;
    results.reserve(1000);
    // Reserving first keeps the vector's own growth out of the count; this baseline must not
    // change through 1000 constructions, copies and assignments.
    const int allocations_after_reserve = counter.getAllocations();
    for (int index = 0; index < 1000; ++index) {
        results.emplace_back(ERR_NOT_FOUND);
        Result copy = results.back();
        Result assigned;
        assigned = copy;
    }
    EXPECT_EQ(counter.getAllocations(), allocations_after_reserve);
    // Every ERR_NOT_FOUND holds the same word, and that word lacks the bare-code bit, so it is the
    // shared description rather than a bare code.
    EXPECT_EQ(results.back().getWord(), first.getWord());
    EXPECT_EQ(first.getWord() & bare_code_zero_word, 0U);
}

TEST(ResultTest, DetailedResultIsSharedByItsCopies)
{
    // The result is held in a unique_ptr so that destroying it frees a block the counter sees
    // separately from the description.
    auto first = std::make_unique<Result>(detailedFailure("x", 118));
    EXPECT_EQ(first->getErrorCode(), -38);
    EXPECT_STREQ(first->getDescription(), "x");
    EXPECT_EQ(first->getLine(), 118);
    EXPECT_STREQ(first->getFile(), "worker.cpp");
    EXPECT_STREQ(first->getFunction(), "Result work(int)");
    EXPECT_STREQ(first->getErrorName(), "ERR_FAILED");
    EXPECT_TRUE(*first == ERR_FAILED);

    // Counts are read before the next assertion: assertions allocate too.
    int allocations_by_copies = 0;
    int deallocations_by_first_reset = 0;
    int deallocations_by_last_release = 0;
    Result copy;
    Result assigned;
    {
        AllocationCounter counter;
        // Copying and copy-assigning only add holders of the description; no allocation is
        // expected.
        copy = *first;
        assigned = copy;
        allocations_by_copies = counter.getAllocations();
    }
    EXPECT_EQ(allocations_by_copies, 0);
    EXPECT_EQ(copy.getDescription(), first->getDescription()); // the same object

    {
        AllocationCounter counter;
        // Destroying the original and moving assigned to SUCCESS leaves copy as the only holder.
        // The single deallocation is the unique_ptr's block, so the description survives, as the
        // next check shows.
        first.reset();
        assigned = SUCCESS;
        deallocations_by_first_reset = counter.getDeallocations();
    }
    EXPECT_EQ(deallocations_by_first_reset, 1); // only the unique_ptr's own Result
    EXPECT_STREQ(copy.getDescription(), "x");

    {
        AllocationCounter counter;
        copy = ERR_NOT_FOUND; // the last holder lets go
        deallocations_by_last_release = counter.getDeallocations();
    }
    // Only that the last release frees memory is checked, not how many blocks.
    EXPECT_GE(deallocations_by_last_release, 1);
}

TEST(ResultTest, DetailedResultWithNullTextsReadsEmpty)
{
    const Result result(ERR_INVALID_ARG, static_cast<const char*>(nullptr), 7, nullptr, nullptr);
    EXPECT_EQ(result.getErrorCode(), -5);
    EXPECT_STREQ(result.getDescription(), "");
    EXPECT_STREQ(result.getFile(), "");
    EXPECT_STREQ(result.getFunction(), "");
    EXPECT_EQ(result.getLine(), 7);
}

TEST(ResultTest, FormattedErrorRecordsThePlace)
{
    // The macro records the line it is written on, which is the next line.
    const int line = __LINE__ + 1;
    const Result result = TESSIL_RESULT_ERROR(ERR_FILE_NOT_FOUND, "cannot open '%s' (%d)", "a.map", 2);
    EXPECT_EQ(result.getErrorCode(), -23);
    EXPECT_STREQ(result.getDescription(), "cannot open 'a.map' (2)");
    EXPECT_EQ(result.getLine(), line);
    // Only a substring is checked, since the recorded path and function signature contain more
    // than the bare names.
    EXPECT_NE(std::strstr(result.getFile(), "result_test.cpp"), nullptr);
    EXPECT_NE(std::strstr(result.getFunction(), "FormattedErrorRecordsThePlace"), nullptr);
    EXPECT_STREQ(result.getErrorName(), "ERR_FILE_NOT_FOUND");
}

TEST(ResultTest, AllocationFailureKeepsTheCode)
{
    Result result;
    {
        // While the guard lives, allocating the description throws. The result falls back to the
        // bare code, so text, line and name are lost but the comparison with ERR_FAILED still
        // holds.
        AllocationFailure failure;
        result = Result(ERR_FAILED, "lost text", 5, "file.cpp", "f()");
    }
    EXPECT_EQ(result.getErrorCode(), -38);
    EXPECT_TRUE(result == ERR_FAILED);
    EXPECT_STREQ(result.getDescription(), "");
    EXPECT_EQ(result.getLine(), -1);
    EXPECT_STREQ(result.getErrorName(), "");
}

TEST(ResultTest, MovedFromResultIsSuccess)
{
    // A detailed result, a declared error, a bare negative code and false, so each encoding is
    // moved.
    const Result sources[] = {detailedFailure("moved", 1), Result(ERR_INVALID_STATE), Result(-7),
                              Result(false)};
    for (const Result& source : sources) {
        Result original = source;
        // A moved-from result reads as success, and the target takes the source's exact word.
        Result target(std::move(original));
        EXPECT_EQ(original.getErrorCode(), 0);
        EXPECT_TRUE(original == SUCCESS);
        EXPECT_EQ(target.getErrorCode(), source.getErrorCode());
        EXPECT_EQ(target.getWord(), source.getWord());

        Result assigned;
        assigned = std::move(target);
        EXPECT_TRUE(target == SUCCESS);
        EXPECT_EQ(assigned.getWord(), source.getWord());
    }
}

TEST(ResultTest, SelfAssignmentAndSwapKeepValues)
{
    Result result = detailedFailure("kept", 2);
    Result& alias = result;
    result = alias;
    EXPECT_STREQ(result.getDescription(), "kept");
    // Move-assigning an object to itself must keep its description.
    result = std::move(alias);
    EXPECT_STREQ(result.getDescription(), "kept");

    Result other = ERR_NOT_IMPL;
    // swap is called unqualified, so it is found through the result type's namespace.
    swap(result, other);
    EXPECT_TRUE(result == ERR_NOT_IMPL);
    EXPECT_STREQ(other.getDescription(), "kept");
}

TEST(ResultTest, ComparisonIsByCodeOnly)
{
    // A bare -38 equals both the declared and a detailed ERR_FAILED: equality looks only at the
    // code, never at text or name.
    const Result bare(-38);
    EXPECT_TRUE(bare == ERR_FAILED);
    EXPECT_TRUE(ERR_FAILED == bare);
    EXPECT_TRUE(bare != SUCCESS);
    EXPECT_TRUE(bare != ERR_NOT_FOUND);
    EXPECT_STREQ(bare.getDescription(), "");
    EXPECT_TRUE(Result(ERR_FAILED) == ERR_FAILED);
    EXPECT_TRUE(detailedFailure("d", 3) == ERR_FAILED);
    EXPECT_FALSE(detailedFailure("d", 3) != ERR_FAILED);
}

TEST(ResultTest, WordOperations)
{
    // -38 becomes the top bit plus 0xFFFFFFDA in the low half, which is -38 as a 32-bit two's
    // complement value.
    EXPECT_EQ(Traits::toInternalErrorCode(-38), 0x80000000FFFFFFDAULL);
    EXPECT_EQ(Traits::toInternalErrorCode(0), bare_code_zero_word);
    // The int32 extremes check that the round trip through the word loses no bit.
    const std::int32_t codes[] = {0, -1, -38, 1, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t code : codes) {
        const std::uint64_t word = Traits::toInternalErrorCode(code);
        EXPECT_TRUE(Traits::isErrorCodeSet(word)) << code;
        EXPECT_FALSE(Traits::isDescriptionSet(word)) << code;
        EXPECT_EQ(Traits::fromInternalErrorCode(word), code);
        EXPECT_EQ(Result(code).getErrorCode(), code);
    }
    // A zero word has neither flag. A nonzero word without the top bit, such as 0x1000, counts as
    // a description.
    EXPECT_FALSE(Traits::isDescriptionSet(0));
    EXPECT_FALSE(Traits::isErrorCodeSet(0));
    EXPECT_TRUE(Traits::isDescriptionSet(0x1000));
}

TEST(ResultTest, CopiesOnManyThreadsFreeTheDescriptionOnce)
{
    Result shared = detailedFailure("threads", 9);
    std::vector<std::thread> threads;
    // Each thread captures its own copy of shared and then copies and reassigns it 2000 times, so
    // the holder count changes concurrently; the description must still read correctly after every
    // join.
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([shared] {
            for (int index = 0; index < 2000; ++index) {
                Result copy = shared;
                Result other;
                other = copy;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_STREQ(shared.getDescription(), "threads");
}

} // namespace
