/*
 * Turns the settings' command templates into argument lists for the tools. fillCommandTemplate
 * splits a template into arguments and expands each list placeholder that stands alone into
 * several arguments. It fills all other "$NAME$" text through fillPlaceholders, which replaces
 * names in one left-to-right scan.
 */
#include <quessa/library/brantor/command_template.h>

#include <tessil/process/process.h>
#include <tessil/strings/strings.h>

namespace brantor {

std::string fillPlaceholders(const std::string& text, const std::map<std::string, std::string>& values)
{
    std::string filled;
    filled.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        // A "$" without a closing "$" ends the scan, and the rest is copied unchanged below.
        const std::size_t start = text.find('$', at);
        if (start == std::string::npos) {
            break;
        }
        const std::size_t end = text.find('$', start + 1);
        if (end == std::string::npos) {
            break;
        }
        const auto value = values.find(text.substr(start + 1, end - start - 1));
        if (value == values.end()) {
            // The closing "$" may open the next placeholder.
            filled.append(text, at, end - at);
            // For example, "a$x$HOST$b" with only HOST known copies "a$x", resumes at the second
            // "$", then fills "$HOST$", giving "a$x<value>b".
            at = end;
            continue;
        }
        filled.append(text, at, start - at);
        filled += value->second;
        // The scan resumes after the closing "$", so the inserted value is never scanned.
        at = end + 1;
    }
    filled.append(text, at, std::string::npos);
    return filled;
}

std::vector<std::string> fillCommandTemplate(const std::string& command_template,
                                             const std::map<std::string, std::string>& values,
                                             const std::map<std::string, ListPlaceholder>& lists)
{
    // Lists are joined with blanks for use inside longer arguments and override a plain value of
    // the same name.
    std::map<std::string, std::string> inline_values = values;
    for (const auto& list : lists) {
        inline_values[list.first] = tessil::strings::join(list.second.items, " ");
    }
    std::vector<std::string> arguments;
    for (const std::string& argument : tessil::process::splitCommandLine(command_template)) {
        // The "> 2" keeps "$$" from counting as a placeholder.
        const bool whole_placeholder = argument.size() > 2 && argument.front() == '$' && argument.back() == '$';
        auto list = whole_placeholder ? lists.find(argument.substr(1, argument.size() - 2)) : lists.end();
        if (list != lists.end()) {
            const std::string& option = list->second.option;
            // In "-I $INCLUDE_DIRS$" the lone "-I" is taken back and repeated per item. Items
            // {"/a","/b"} give "-I","/a","-I","/b", and an empty list leaves nothing.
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
        // Whole placeholders that are no list, such as "$CASTXML_FILE_PATH$", are filled here as
        // one argument.
        arguments.push_back(fillPlaceholders(argument, inline_values));
    }
    return arguments;
}

} // namespace brantor
