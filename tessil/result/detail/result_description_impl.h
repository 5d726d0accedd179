#ifndef TESSIL_RESULT_DETAIL_RESULT_DESCRIPTION_IMPL_H
#define TESSIL_RESULT_DETAIL_RESULT_DESCRIPTION_IMPL_H

// The machinery behind tessil::result::Result. Callers use result.h; nothing
// here is meant to be used directly.

#include <atomic>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

namespace tessil {
namespace result {

template <typename ErrorType>
class ResultInfo;

namespace detail {

/// A readable error description. Only its holders destroy it, hence the
/// protected, non-virtual destructor.
class IErrorDescription {
public:
    virtual std::int32_t getErrorCode() const = 0;
    virtual std::int32_t getLine() const = 0;
    virtual const char* getDescription() const = 0;
    virtual const char* getFile() const = 0;
    virtual const char* getFunction() const = 0;
    virtual const char* getErrorName() const = 0;

protected:
    IErrorDescription() = default;
    IErrorDescription(const IErrorDescription&) = default;
    IErrorDescription& operator=(const IErrorDescription&) = default;
    ~IErrorDescription() = default;
};

/// The description of a detailed result: code, place and text.
class ErrorDescription final : public IErrorDescription {
public:
    /// Null texts are stored as "".
    ErrorDescription(std::int32_t error_code,
                     const char* description,
                     std::int32_t line,
                     const char* file,
                     const char* function,
                     const char* error_name);

    std::int32_t getErrorCode() const override;
    std::int32_t getLine() const override;
    const char* getDescription() const override;
    const char* getFile() const override;
    const char* getFunction() const override;
    const char* getErrorName() const override;

private:
    std::int32_t _error_code;
    std::int32_t _line;
    std::string _description;
    std::string _file;
    std::string _function;
    std::string _error_name;
};

/// Holder of a description that results point to.
template <typename Interface>
class ReferenceCountedObjectInterface {
public:
    /// Returns the new count.
    virtual std::int32_t addReference() = 0;
    /// Returns the new count; the holder that reaches 0 deletes itself.
    virtual std::int32_t removeReference() = 0;
    virtual const Interface& getObject() const = 0;
    virtual Interface& getObject() = 0;

protected:
    ReferenceCountedObjectInterface() = default;
    ReferenceCountedObjectInterface(const ReferenceCountedObjectInterface&) = default;
    ReferenceCountedObjectInterface& operator=(const ReferenceCountedObjectInterface&) = default;
    ~ReferenceCountedObjectInterface() = default;
};

/// A heap description shared by every copy of a result.
template <typename Interface, typename Implementation>
class ReferenceCountedObject final : public ReferenceCountedObjectInterface<Interface> {
public:
    template <typename... Args>
    explicit ReferenceCountedObject(Args&&... args)
        : _reference_count(0), _object(std::forward<Args>(args)...)
    {
    }
    ReferenceCountedObject(const ReferenceCountedObject&) = delete;
    ReferenceCountedObject& operator=(const ReferenceCountedObject&) = delete;

    std::int32_t addReference() override
    {
        return _reference_count.fetch_add(1, std::memory_order_relaxed) + 1;
    }

    std::int32_t removeReference() override
    {
        // acq_rel: the thread that deletes must see every write of the others.
        const std::int32_t count = _reference_count.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (count == 0) {
            delete this;
        }
        return count;
    }

    const Interface& getObject() const override { return _object; }
    Interface& getObject() override { return _object; }

    virtual ~ReferenceCountedObject() = default;

private:
    std::atomic<std::int32_t> _reference_count;
    Implementation _object;
};

/// The description of an error type without details.
template <typename ErrorType>
class ResultInfoDescription final : public IErrorDescription {
public:
    constexpr ResultInfoDescription() = default;

    std::int32_t getErrorCode() const override { return ResultInfo<ErrorType>::getCode(); }
    std::int32_t getLine() const override { return -1; }
    const char* getDescription() const override { return ""; }
    const char* getFile() const override { return ""; }
    const char* getFunction() const override { return ""; }
    const char* getErrorName() const override { return ResultInfo<ErrorType>::getName(); }
};

/// A description that lives as long as the program; references are not
/// counted.
template <typename Interface, typename Implementation>
class UncountedObject final : public ReferenceCountedObjectInterface<Interface> {
public:
    constexpr UncountedObject() = default;
    UncountedObject(const UncountedObject&) = delete;
    UncountedObject& operator=(const UncountedObject&) = delete;

    std::int32_t addReference() override { return 1; }
    std::int32_t removeReference() override { return 1; }
    const Interface& getObject() const override { return _object; }
    Interface& getObject() override { return _object; }

    virtual ~UncountedObject() = default;

private:
    Implementation _object;
};

/// The one word of a result: 0 for success, a bare error code with the top
/// bit set, or the address of a description holder.
class ResultDescription {
public:
    using ObjectType = ReferenceCountedObjectInterface<IErrorDescription>;

    struct TraitsType {
        static constexpr std::uint64_t error_code_bit = 0x8000000000000000ULL;

        static constexpr bool isErrorCodeSet(std::uint64_t word)
        {
            return (word & error_code_bit) == error_code_bit;
        }
        static constexpr bool isDescriptionSet(std::uint64_t word)
        {
            return !isErrorCodeSet(word) && (word & 0x7FFFFFFFFFFFFFFFULL) != 0;
        }
        static constexpr std::uint64_t toInternalErrorCode(std::int32_t code)
        {
            return (static_cast<std::uint64_t>(static_cast<std::int64_t>(code)) & 0xFFFFFFFFULL) |
                   error_code_bit;
        }
        static constexpr std::int32_t fromInternalErrorCode(std::uint64_t word)
        {
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(
                (word | 0xFFFFFFFF00000000ULL) & 0x7FFFFFFFFFFFFFFFULL));
        }
    };

    constexpr ResultDescription() noexcept : _pointer_to_result_or_error_code(0) {}
    explicit constexpr ResultDescription(std::int32_t error_code) noexcept
        : _pointer_to_result_or_error_code(TraitsType::toInternalErrorCode(error_code))
    {
    }
    /// Takes a reference on the holder.
    explicit ResultDescription(ObjectType* object) noexcept;
    ResultDescription(const ResultDescription& other) noexcept;
    ResultDescription(ResultDescription&& other) noexcept;
    ResultDescription& operator=(const ResultDescription& other) noexcept;
    ResultDescription& operator=(ResultDescription&& other) noexcept;
    ~ResultDescription();

    void swap(ResultDescription& other) noexcept;

    bool isErrorCodeSet() const noexcept
    {
        return TraitsType::isErrorCodeSet(_pointer_to_result_or_error_code);
    }
    bool isDescriptionSet() const noexcept
    {
        return TraitsType::isDescriptionSet(_pointer_to_result_or_error_code);
    }
    std::uint64_t getWord() const noexcept { return _pointer_to_result_or_error_code; }

    /// The held description, or null.
    const IErrorDescription* getErrorDescription() const noexcept;
    /// The bare code when one is set, else 0.
    std::int32_t getErrorCode() const noexcept;

    /// The shared description of an error type without details; allocates
    /// nothing.
    template <typename ErrorType>
    static ResultDescription fromErrorType() noexcept;

    /// A new counted description; degrades to the bare code when memory is
    /// exhausted.
    static ResultDescription makeResultDescription(std::int32_t error_code,
                                                   const char* description,
                                                   std::int32_t line,
                                                   const char* file,
                                                   const char* function,
                                                   const char* error_name) noexcept;

private:
    ObjectType* getObject() const noexcept;
    void release() noexcept;

    std::uint64_t _pointer_to_result_or_error_code;
};

template <typename ErrorType>
ResultDescription ResultDescription::fromErrorType() noexcept
{
    using Object = UncountedObject<IErrorDescription, ResultInfoDescription<ErrorType>>;
    // Built in static storage and never destroyed: results held by other
    // statics may still point here while the program shuts down.
    alignas(Object) static unsigned char storage[sizeof(Object)];
    static Object* const object = ::new (static_cast<void*>(storage)) Object();

    ResultDescription temporary(object);
    if (temporary.isErrorCodeSet()) {
        return ResultDescription(ResultInfo<ErrorType>::getCode());
    }
    return temporary;
}

} // namespace detail
} // namespace result
} // namespace tessil

#endif // TESSIL_RESULT_DETAIL_RESULT_DESCRIPTION_IMPL_H
