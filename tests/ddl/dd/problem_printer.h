#ifndef TESTS_DDL_DD_PROBLEM_PRINTER_H
#define TESTS_DDL_DD_PROBLEM_PRINTER_H

#include <ddl/dd/problem.h>

#include <ostream>

namespace ddl {
namespace dd {

/// Readable problems in test failure messages.
inline void PrintTo(const Problem& problem, std::ostream* out)
{
    *out << "{" << problem.item_name << " | " << problem.message << "}";
}

} // namespace dd
} // namespace ddl

#endif // TESTS_DDL_DD_PROBLEM_PRINTER_H
