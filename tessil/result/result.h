#ifndef TESSIL_RESULT_RESULT_H
#define TESSIL_RESULT_RESULT_H

// The result value that fallible operations return instead of throwing.
//
// A translation unit declares the error names it uses in its own anonymous
// namespace:
//
//     namespace {
//     TESSIL_RESULT_DECLARE_ERROR(ERR_FAILED)
//     TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)
//     }
//
//     tessil::result::Result load()
//     {
//         if (...) return ERR_INVALID_ARG;                      // no allocation
//         if (...) return TESSIL_RESULT_ERROR(ERR_FAILED, "cannot read '%s'", path.c_str());
//         return tessil::result::SUCCESS;
//     }

#include <tessil/result/detail/result_description_impl.h>
#include <tessil/strings/strings.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tessil {
namespace result {

/// The code of every error name; the same name has the same code everywhere.
namespace error_codes {
constexpr std::int32_t ERR_INVALID_ARG = -5;
constexpr std::int32_t ERR_INVALID_FLAGS = -9;
constexpr std::int32_t ERR_INVALID_FILE = -11;
constexpr std::int32_t ERR_NOT_IMPL = -16;
constexpr std::int32_t ERR_NOT_SUPPORTED = -19;
constexpr std::int32_t ERR_NOT_FOUND = -20;
constexpr std::int32_t ERR_CANCELLED = -21;
constexpr std::int32_t ERR_FILE_NOT_FOUND = -23;
constexpr std::int32_t ERR_FAILED = -38;
constexpr std::int32_t ERR_INVALID_STATE = -40;
constexpr std::int32_t ERR_INVALID_TYPE = -42;
} // namespace error_codes

/// An error type: forwards to the struct that names the error.
template <typename ErrorType>
class ResultInfo {
public:
    static constexpr std::int32_t getCode() { return ErrorType::getCode(); }
    static constexpr const char* getName() { return ErrorType::getName(); }
};

/// The type of SUCCESS.
struct SuccessType {
};

/// Success: code 0, nothing attached. Each translation unit has its own.
constexpr SuccessType SUCCESS{};

class Result {
public:
    /// Success.
    Result() noexcept = default;
    /// Success.
    Result(SuccessType) noexcept {}
    /// A bare code, whatever the code: Result(0) holds the bare code 0.
    Result(std::int32_t error_code) noexcept : _result_handle(error_code) {}
    /// true gives the bare code 0, false the bare code -1.
    Result(bool value) noexcept : _result_handle(value ? 0 : -1) {}
    /// The shared description of the error type; allocates nothing.
    template <typename ErrorType>
    Result(const ResultInfo<ErrorType>&) noexcept
        : _result_handle(detail::ResultDescription::fromErrorType<ErrorType>())
    {
    }
    /// A detailed result with the reporting place; allocates once and is
    /// shared by every copy. Null texts read as "".
    template <typename ErrorType>
    Result(const ResultInfo<ErrorType>&,
           const char* description,
           std::int32_t line,
           const char* file,
           const char* function) noexcept
        : _result_handle(detail::ResultDescription::makeResultDescription(
              ResultInfo<ErrorType>::getCode(), description, line, file, function,
              ResultInfo<ErrorType>::getName()))
    {
    }
    template <typename ErrorType>
    Result(const ResultInfo<ErrorType>& error,
           const std::string& description,
           std::int32_t line,
           const char* file,
           const char* function) noexcept
        : Result(error, description.c_str(), line, file, function)
    {
    }

    // A text or other pointer would silently convert to bool and read as
    // success.
    template <typename T>
    Result(T*) = delete;
    Result(std::nullptr_t) = delete;

    Result(const Result&) noexcept = default;
    /// The source is left holding success.
    Result(Result&& other) noexcept;
    Result& operator=(Result other) noexcept;
    ~Result() = default;

    void swap(Result& other) noexcept { _result_handle.swap(other._result_handle); }

    /// 0 for success.
    std::int32_t getErrorCode() const noexcept;
    /// "No error occurred" without an error, "" for a bare code, else the
    /// description's text.
    const char* getDescription() const noexcept;
    /// The reporting place and error name of a detailed or typed result;
    /// -1 and "" when the result holds no description.
    std::int32_t getLine() const noexcept;
    const char* getFile() const noexcept;
    const char* getFunction() const noexcept;
    const char* getErrorName() const noexcept;

    /// true means success.
    explicit operator bool() const noexcept { return getErrorCode() == 0; }

    /// The word itself, for diagnostics and tests.
    std::uint64_t getWord() const noexcept { return _result_handle.getWord(); }

private:
    detail::ResultDescription _result_handle;
};

inline void swap(Result& left, Result& right) noexcept
{
    left.swap(right);
}

inline bool isOk(const Result& result) noexcept
{
    return result.getErrorCode() == 0;
}

inline bool isFailed(const Result& result) noexcept
{
    return !isOk(result);
}

// Results compare by code only.
template <typename ErrorType>
bool operator==(const Result& result, const ResultInfo<ErrorType>&) noexcept
{
    return result.getErrorCode() == ResultInfo<ErrorType>::getCode();
}
template <typename ErrorType>
bool operator==(const ResultInfo<ErrorType>& error, const Result& result) noexcept
{
    return result == error;
}
template <typename ErrorType>
bool operator!=(const Result& result, const ResultInfo<ErrorType>& error) noexcept
{
    return !(result == error);
}
template <typename ErrorType>
bool operator!=(const ResultInfo<ErrorType>& error, const Result& result) noexcept
{
    return !(result == error);
}

inline bool operator==(const Result& result, SuccessType) noexcept
{
    return result.getErrorCode() == 0;
}
inline bool operator==(SuccessType, const Result& result) noexcept
{
    return result.getErrorCode() == 0;
}
inline bool operator!=(const Result& result, SuccessType) noexcept
{
    return result.getErrorCode() != 0;
}
inline bool operator!=(SuccessType, const Result& result) noexcept
{
    return result.getErrorCode() != 0;
}

} // namespace result
} // namespace tessil

/// Declares, in the current (anonymous) namespace, the error type
/// ResultType_<name> and the constant <name> with the given code.
#define TESSIL_RESULT_DEFINE_ERROR(name, code)                                   \
    struct ResultType_##name {                                                   \
        static constexpr std::int32_t getCode() { return (code); }               \
        static constexpr const char* getName() { return #name; }                 \
    };                                                                           \
    constexpr ::tessil::result::ResultInfo<ResultType_##name> name{};

/// Declares one of the system's error names with its fixed code.
#define TESSIL_RESULT_DECLARE_ERROR(name)                                        \
    TESSIL_RESULT_DEFINE_ERROR(name, ::tessil::result::error_codes::name)

/// A detailed result of the error type with a printf-formatted text and the
/// place of the reporting code.
#define TESSIL_RESULT_ERROR(error, ...)                                          \
    ::tessil::result::Result((error), ::tessil::strings::format(__VA_ARGS__).c_str(), \
                             __LINE__, __FILE__, __PRETTY_FUNCTION__)

#endif // TESSIL_RESULT_RESULT_H
