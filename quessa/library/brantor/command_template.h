#ifndef QUESSA_LIBRARY_BRANTOR_COMMAND_TEMPLATE_H
#define QUESSA_LIBRARY_BRANTOR_COMMAND_TEMPLATE_H

#include <map>
#include <string>
#include <vector>

namespace brantor {

/// A placeholder that stands for several arguments, such as the header files
/// or the include folders.
struct ListPlaceholder {
    std::vector<std::string> items;
    /// Put before each item as an argument of its own ("-I"); empty: none.
    std::string option;
};

/// The text with every "$NAME$" of the values replaced by its value, in one
/// pass from left to right: a value is put in as it stands, so a path that
/// holds "$NAME$" text is not filled again. A placeholder without a value
/// stays as it is.
std::string fillPlaceholders(const std::string& text, const std::map<std::string, std::string>& values);

/// Turns a command template into arguments. The template is split first
/// (blanks separate, double quotes group and are removed); then the
/// placeholders of each argument are filled (fillPlaceholders), so a filled
/// value is never split again. A list placeholder that is a whole argument
/// becomes one argument per item, each behind its option; a lone option
/// argument right before it is taken into it, so that an empty list leaves no
/// dangling option. Inside a longer argument a list reads as its items joined
/// by one blank.
std::vector<std::string> fillCommandTemplate(const std::string& command_template,
                                             const std::map<std::string, std::string>& values,
                                             const std::map<std::string, ListPlaceholder>& lists);

} // namespace brantor

#endif // QUESSA_LIBRARY_BRANTOR_COMMAND_TEMPLATE_H
