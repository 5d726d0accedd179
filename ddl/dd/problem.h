#ifndef DDL_DD_PROBLEM_H
#define DDL_DD_PROBLEM_H

#include <string>
#include <vector>

namespace ddl {
namespace dd {

/// One reported problem of the data definition library: the item it concerns
/// (or a label standing for it) and a readable message.
struct Problem {
    std::string item_name;
    std::string message;

    bool operator==(const Problem& other) const
    {
        return item_name == other.item_name && message == other.message;
    }
    bool operator!=(const Problem& other) const { return !(*this == other); }
};

/// One line per problem, in list order: the item name, ": " and the message.
std::vector<std::string> transformProblemList(const std::vector<Problem>& problems);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_PROBLEM_H
