/*
 * Implements the stored error description and the single 64-bit word of a result: 0 for success, a
 * bare code with the top bit set, or the address of a description holder. The constructors and
 * assignments keep one reference on the holder for each word that points to it, and release gives
 * it back; a counted holder deletes itself when its count reaches 0, an uncounted one never does.
 * makeResultDescription allocates a counted holder and falls back to the bare code when it cannot.
 */
#include <tessil/result/detail/result_description_impl.h>

#include <cassert>
#include <cstdint>
#include <new>

namespace tessil {
namespace result {
namespace detail {

namespace {

// Keeps the getters from ever returning null.
const char* textOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Addresses of the user address space never have the top bit set; one that
// has it would be read as an error code.
constexpr const char* implausible_heap_pointer =
    "The MSB of the pointer to the heap allocated memory is set to 1, "
    "but it is reserved for the error code bit. This is inplausible and "
    "must not happen.";
constexpr const char* implausible_object_pointer =
    "The cast of the pointer to the internal error code set the MSB to 1, but it is reserved "
    "for the error code bit. This is inplausible and must not happen.";

using CountedDescription = ReferenceCountedObject<IErrorDescription, ErrorDescription>;

} // namespace

// The texts are copied into std::string members, so the caller's buffers may end right after
// construction.
ErrorDescription::ErrorDescription(std::int32_t error_code,
                                   const char* description,
                                   std::int32_t line,
                                   const char* file,
                                   const char* function,
                                   const char* error_name)
    : _error_code(error_code),
      _line(line),
      _description(textOrEmpty(description)),
      _file(textOrEmpty(file)),
      _function(textOrEmpty(function)),
      _error_name(textOrEmpty(error_name))
{
}

std::int32_t ErrorDescription::getErrorCode() const
{
    return _error_code;
}

std::int32_t ErrorDescription::getLine() const
{
    return _line;
}

const char* ErrorDescription::getDescription() const
{
    return _description.c_str();
}

const char* ErrorDescription::getFile() const
{
    return _file.c_str();
}

const char* ErrorDescription::getFunction() const
{
    return _function.c_str();
}

const char* ErrorDescription::getErrorName() const
{
    return _error_name.c_str();
}

// A null object gives the word 0, success, and takes no reference. An address with the top bit set
// would read as a bare code: no reference is taken, and since the string literal is non-null, the
// assert fails in debug builds and shows its text.
ResultDescription::ResultDescription(ObjectType* object) noexcept
    : _pointer_to_result_or_error_code(
          static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object)))
{
    if (isErrorCodeSet()) {
        assert(!implausible_object_pointer);
        return;
    }
    if (isDescriptionSet()) {
        object->addReference();
    }
}

// Starts at 0 so that the release inside operator= has nothing to drop.
ResultDescription::ResultDescription(const ResultDescription& other) noexcept
    : _pointer_to_result_or_error_code(0)
{
    *this = other;
}

ResultDescription::ResultDescription(ResultDescription&& other) noexcept
    : _pointer_to_result_or_error_code(0)
{
    swap(other);
}

// The old reference is dropped before the word is overwritten; the self check keeps an object from
// releasing the reference it is about to copy.
ResultDescription& ResultDescription::operator=(const ResultDescription& other) noexcept
{
    if (this != &other) {
        release();
        _pointer_to_result_or_error_code = other._pointer_to_result_or_error_code;
        if (isDescriptionSet()) {
            getObject()->addReference();
        }
    }
    return *this;
}

// Zeroed after release so the word never names a holder it no longer counts; the swap then leaves
// other at 0.
ResultDescription& ResultDescription::operator=(ResultDescription&& other) noexcept
{
    if (this != &other) {
        release();
        _pointer_to_result_or_error_code = 0;
        std::swap(_pointer_to_result_or_error_code, other._pointer_to_result_or_error_code);
    }
    return *this;
}

ResultDescription::~ResultDescription()
{
    release();
}

void ResultDescription::swap(ResultDescription& other) noexcept
{
    std::swap(_pointer_to_result_or_error_code, other._pointer_to_result_or_error_code);
}

const IErrorDescription* ResultDescription::getErrorDescription() const noexcept
{
    // The first getObject yields the holder; the second yields the description inside it.
    return isDescriptionSet() ? &getObject()->getObject() : nullptr;
}

std::int32_t ResultDescription::getErrorCode() const noexcept
{
    // Example: code -5 is stored as 0x80000000FFFFFFFB; OR-ing in the high half and clearing the
    // top bit gives 0x7FFFFFFFFFFFFFFB, whose low 32 bits read back as -5.
    return isErrorCodeSet() ? TraitsType::fromInternalErrorCode(_pointer_to_result_or_error_code)
                            : 0;
}

ResultDescription ResultDescription::makeResultDescription(std::int32_t error_code,
                                                           const char* description,
                                                           std::int32_t line,
                                                           const char* file,
                                                           const char* function,
                                                           const char* error_name) noexcept
{
    try {
        // The count starts at 0; the temporary's constructor takes the first reference, which the
        // return hands to the caller.
        auto* object = new CountedDescription(error_code, description, line, file, function,
                                              error_name);
        ResultDescription temporary(object);
        if (!temporary.isErrorCodeSet()) {
            return temporary;
        }
        // Not reachable on this platform: the object was never counted.
        assert(!implausible_heap_pointer);
        // The temporary took no reference and will not release, so counting up and down goes 0 to
        // 1 to 0, and the holder deletes itself.
        object->addReference();
        object->removeReference();
    }
    catch (const std::bad_alloc&) {
        // Fall through: the caller still sees the right code.
    }
    // Both failures end here with the same code, losing only the text and the place.
    return ResultDescription(error_code);
}

ResultDescription::ObjectType* ResultDescription::getObject() const noexcept
{
    // Called only when isDescriptionSet holds, so the word has its top bit clear and is a holder
    // address.
    return reinterpret_cast<ObjectType*>(
        static_cast<std::uintptr_t>(_pointer_to_result_or_error_code));
}

void ResultDescription::release() noexcept
{
    if (isDescriptionSet()) {
        // May delete the holder. The word is not cleared here; each caller either overwrites it or
        // is being destroyed.
        getObject()->removeReference();
    }
}

} // namespace detail
} // namespace result
} // namespace tessil
