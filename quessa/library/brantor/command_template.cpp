#include <quessa/library/brantor/command_template.h>

#include <tessil/process/process.h>
#include <tessil/strings/strings.h>

namespace brantor {

std::vector<std::string> fillCommandTemplate(const std::string& command_template,
                                             const std::map<std::string, std::string>& values,
                                             const std::map<std::string, ListPlaceholder>& lists)
{
    std::map<std::string, std::string> inline_values = values;
    for (const auto& list : lists) {
        inline_values[list.first] = tessil::strings::join(list.second.items, " ");
    }
    std::vector<std::string> arguments;
    for (std::string argument : tessil::process::splitCommandLine(command_template)) {
        const bool whole_placeholder = argument.size() > 2 && argument.front() == '$' && argument.back() == '$';
        auto list = whole_placeholder ? lists.find(argument.substr(1, argument.size() - 2)) : lists.end();
        if (list != lists.end()) {
            const std::string& option = list->second.option;
            if (!option.empty() && !arguments.empty() && arguments.back() == option) {
                arguments.pop_back();
            }
            for (const std::string& item : list->second.items) {
                if (!option.empty()) {
                    arguments.push_back(option);
                }
                arguments.push_back(item);
            }
            continue;
        }
        for (const auto& value : inline_values) {
            tessil::strings::replace(argument, "$" + value.first + "$", value.second);
        }
        arguments.push_back(argument);
    }
    return arguments;
}

} // namespace brantor
