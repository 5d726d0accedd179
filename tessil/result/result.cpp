/*
 * Defines Result's out-of-line members. Moves and assignment pass the word by swapping, and the
 * accessors read the shared description when there is one, otherwise falling back to fixed values
 * for success and for bare codes.
 */
#include <tessil/result/result.h>

namespace tessil {
namespace result {

namespace {

constexpr const char* no_error_text = "No error occurred";

} // namespace

Result::Result(Result&& other) noexcept
{
    // After the swap, other holds the word 0 this object started with, which reads as success.
    _result_handle.swap(other._result_handle);
    if (other != SUCCESS) {
        other = Result();
    }
}

// The by-value parameter makes the copy or move at the call; the old word leaves with the
// parameter and is released by its destructor.
Result& Result::operator=(Result other) noexcept
{
    _result_handle.swap(other._result_handle);
    return *this;
}

std::int32_t Result::getErrorCode() const noexcept
{
    const detail::IErrorDescription* description = _result_handle.getErrorDescription();
    // The description's own code wins; a typed result reports the code of its ResultInfo.
    return description != nullptr ? description->getErrorCode() : _result_handle.getErrorCode();
}

const char* Result::getDescription() const noexcept
{
    // A bare code 0, from Result(0) or Result(true), passes here, holds no description and reads
    // "No error occurred", like success.
    if (_result_handle.isErrorCodeSet() && _result_handle.getErrorCode() != 0) {
        return "";
    }
    const detail::IErrorDescription* description = _result_handle.getErrorDescription();
    return description != nullptr ? description->getDescription() : no_error_text;
}

std::int32_t Result::getLine() const noexcept
{
    const detail::IErrorDescription* description = _result_handle.getErrorDescription();
    return description != nullptr ? description->getLine() : -1;
}

const char* Result::getFile() const noexcept
{
    const detail::IErrorDescription* description = _result_handle.getErrorDescription();
    return description != nullptr ? description->getFile() : "";
}

const char* Result::getFunction() const noexcept
{
    const detail::IErrorDescription* description = _result_handle.getErrorDescription();
    return description != nullptr ? description->getFunction() : "";
}

const char* Result::getErrorName() const noexcept
{
    const detail::IErrorDescription* description = _result_handle.getErrorDescription();
    return description != nullptr ? description->getErrorName() : "";
}

} // namespace result
} // namespace tessil
