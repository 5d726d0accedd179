/*
 * Composes the exception's text and problem list from a context, optional item names and a
 * message, and formats names and problems for display. itemLabel builds the one label that the
 * text and the single problem share, so both show the same item. The form with an explicit problem
 * list keeps that list instead. transformProblemList turns problems into "item: message" lines, in
 * list order.
 */
#include <ddl/dd/dd_error.h>

namespace ddl {
namespace dd {

namespace {

std::string itemLabel(const std::string& context, const std::vector<std::string>& items)
{
    // Example: context "Units::add" with items {"m", "s"} gives "Units::add(m, s)".
    return context + "(" + joinNames(items) + ")";
}

} // namespace

Error::Error(const std::string& context, const std::string& message)
    : std::exception(), m_text(context + ": " + message), m_problems{Problem{context, message}}
{
}

Error::Error(const std::string& context,
             const std::vector<std::string>& items,
             const std::string& message)
    : std::exception(),
      m_text(itemLabel(context, items) + ": " + message),
      m_problems{Problem{itemLabel(context, items), message}}
{
}

Error::Error(const std::string& context,
             const std::vector<std::string>& items,
             const std::string& message,
             const std::vector<Problem>& problems)
    : std::exception(), m_text(itemLabel(context, items) + ": " + message), m_problems(problems)
{
}

Error::~Error() = default;

const char* Error::what() const noexcept
{
    return m_text.c_str();
}

const std::vector<Problem>& Error::problems() const
{
    return m_problems;
}

std::string joinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (size_t index = 0; index < names.size(); ++index) {
        // The separator goes before every name but the first, so a single name gets none.
        if (index > 0) {
            joined += ", ";
        }
        joined += names[index];
    }
    return joined;
}

std::vector<std::string> transformProblemList(const std::vector<Problem>& problems)
{
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const Problem& problem : problems) {
        lines.push_back(problem.item_name + ": " + problem.message);
    }
    return lines;
}

} // namespace dd
} // namespace ddl
