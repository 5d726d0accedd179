#ifndef DDL_DD_DD_ERROR_H
#define DDL_DD_DD_ERROR_H

#include <ddl/dd/problem.h>

#include <exception>
#include <string>
#include <vector>

namespace ddl {
namespace dd {

/// The exception of the data definition library, thrown by value.
///
/// Its text names the throwing operation (the context, for example a container
/// name followed by "::add"), the affected item names in parentheses, and the
/// message. It also carries a problem list, so a caller can show the failure in
/// the same form as validation problems. Nothing in it changes after
/// construction.
class Error : public std::exception {
public:
    /// Text: context + ": " + message; one problem (context, message).
    Error(const std::string& context, const std::string& message);
    /// Text: context + "(" + joinNames(items) + "): " + message; one problem
    /// (context + "(" + joinNames(items) + ")", message). An empty item list
    /// still writes the parentheses.
    Error(const std::string& context,
          const std::vector<std::string>& items,
          const std::string& message);
    /// As the previous form, but the problem list is a copy of problems.
    Error(const std::string& context,
          const std::vector<std::string>& items,
          const std::string& message,
          const std::vector<Problem>& problems);
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
    ~Error() override;

    /// The composed text; valid as long as the exception object lives.
    const char* what() const noexcept override;
    /// The problems, in the order in which they were given.
    const std::vector<Problem>& problems() const;

private:
    std::string m_text;
    std::vector<Problem> m_problems;
};

/// The texts in list order with ", " between neighbours; "" for an empty list.
std::string joinNames(const std::vector<std::string>& names);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_DD_ERROR_H
