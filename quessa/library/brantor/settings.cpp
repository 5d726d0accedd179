#include <quessa/library/brantor/settings.h>

#include <quessa/library/brantor/command_template.h>

#include <tessil/filesystem/filesystem.h>
#include <tessil/filesystem/path.h>
#include <tessil/filesystem/safe_save.h>
#include <tessil/strings/strings.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace brantor {

namespace {

/// CastXML emulates the compiler named here; the compiler's own options go
/// between the parentheses.
const char* const default_castxml_args =
    "--castxml-output=1 --castxml-cc-$COMPILER_HOST$ \"(\" \"$COMPILER_EXECUTABLE$\" -std=c++17 "
    "-fsized-deallocation \")\" -o \"$CASTXML_FILE_PATH$\" -I $INCLUDE_DIRS$ -x c++ -Wno-everything "
    "\"$HEADER_FILE_PATH$\"";
const char* const default_brantor_args =
    " from_xml -x $CASTXML_FILE_PATH$ -d $DESCRIPTION_FILE_PATH$ -s $HEADER_FILE_PATH$";

/// Objects and arrays nested deeper than this (the document's own object is
/// the first level), or a key whose parts would nest as deep when saved,
/// make the file unusable, like a file that is no JSON.
constexpr size_t max_nesting = 64;

/// Longer keys make the file unusable too. Every member of an object gets
/// its own key with the names of all objects around it, so without a bound
/// a long chain of names above many members would make the table grow with
/// the square of the file's size; with it, a member of a few bytes in the
/// file costs at most this much. Real keys are a few dozen characters.
constexpr size_t max_key_length = 256;

/// Thrown by readJson for a key that nests too deep or is too long; load
/// keeps the values it had.
struct KeyRefused {
    std::string reason;
};

/// The start of a key that may be very long, for a message.
std::string keyForMessage(const std::string& key)
{
    constexpr size_t shown = 40;
    return "'" + (key.size() > shown ? key.substr(0, shown) + "..." : key) + "'";
}

/// The parser's message without the library's "[json.exception...] " tag.
std::string parseProblem(const std::exception& error)
{
    const std::string text = error.what();
    const size_t tag_end = text.find("] ");
    return text.rfind('[', 0) == 0 && tag_end != std::string::npos ? text.substr(tag_end + 2) : text;
}

/// Writes everything the descriptor `source` still has to read into `target`.
bool copyRest(int source, int target)
{
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(source, buffer, sizeof buffer);
        if (count == 0) {
            return true;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        for (ssize_t written = 0; written < count;) {
            const ssize_t step = ::write(target, buffer + written, static_cast<size_t>(count - written));
            if (step < 0 && errno != EINTR) {
                return false;
            }
            written += step < 0 ? 0 : step;
        }
    }
}

/// Replaces `copy` by a copy of `file` through a safe save. False when the
/// file is no regular file, cannot be read or the copy cannot be written.
bool keepCopy(const std::string& file, const std::string& copy)
{
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) {
        return false;
    }
    const int source = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        return false;
    }
    std::string error;
    const bool saved = tessil::filesystem::detail::saveFileSafely(
        copy, [source](int target) { return copyRest(source, target); }, error);
    ::close(source);
    return saved;
}

/// Whether the first JSON value in the stream nests objects and arrays
/// deeper than max_nesting. One pass over the characters up to that value's
/// end; whether the text is valid JSON is left to the parser.
bool nestsTooDeep(std::istream& stream)
{
    std::streambuf& buffer = *stream.rdbuf();
    size_t depth = 0;
    bool in_string = false;
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof(); c = buffer.sbumpc()) {
        if (in_string) {
            if (c == '\\') {
                buffer.sbumpc();
            } else if (c == '"') {
                in_string = false;
            }
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > max_nesting) {
                return true;
            }
        } else if ((c == '}' || c == ']') && (depth == 0 || --depth == 0)) {
            break;
        }
    }
    return false;
}

/// The number of non-empty "_" parts of a key: the levels of objects it
/// takes in the file.
size_t keyDepth(const std::string& key)
{
    size_t parts = 0;
    bool in_part = false;
    for (const char c : key) {
        if (c == '_') {
            in_part = false;
        } else if (!in_part) {
            in_part = true;
            ++parts;
        }
    }
    return parts;
}

} // namespace

Settings::Settings()
{
    m_settings["castxml_executable"] = {"", "CastXML executable", "/usr/bin/castxml", true};
    m_settings["compiler_host"] = {"", "Compiler Host", "gnu", false};
    m_settings["compiler_executable"] = {"", "Compiler Executable", "/usr/bin/c++", true};
    // Empty by default, so that the first import asks the compiler.
    m_settings["compiler_includedirs"] = {"", "Compiler Default SDK includes", "", false};
    m_settings["brantor_executable"] = {"", "brantor executable", "brantor", true};
    m_settings["castxml_args"] = {"", "CastXML arguments call", default_castxml_args, false};
    m_settings["brantor_args"] = {"", "brantor arguments", default_brantor_args, false};
}

Settings::~Settings() = default;

void Settings::load(const std::string& file_name)
{
    m_load_problem.clear();
    m_unusable_file.clear();
    const auto refuse = [&](const std::string& reason) {
        m_load_problem = reason;
        m_unusable_file = file_name;
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file_name, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return; // no settings yet
    }
    if (error) {
        refuse(error.message());
        return;
    }
    // Only a regular file is read: opening a FIFO would wait for a writer.
    if (!std::filesystem::is_regular_file(status)) {
        refuse("it is not a regular file");
        return;
    }
    if (std::filesystem::file_size(file_name, error) == 0 && !error) {
        return; // holds no settings, so nothing is lost
    }
    std::ifstream stream(file_name, std::ios::binary);
    if (!stream.good()) {
        refuse(std::string("it cannot be opened: ") + std::strerror(errno));
        return;
    }
    // Refused before it is parsed: walking a deep document would take as
    // deep a recursion.
    if (nestsTooDeep(stream)) {
        refuse("objects and arrays are nested deeper than " + std::to_string(max_nesting) + " levels");
        return;
    }
    stream.clear();
    stream.seekg(0);
    nlohmann::json document;
    try {
        // One value from the start of the file; what follows it is not read.
        stream >> document;
    } catch (const std::exception& parse_error) {
        refuse(parseProblem(parse_error));
        return;
    }
    if (!document.is_object()) {
        refuse("it holds no JSON object");
        return;
    }
    const std::map<std::string, Entry> kept = m_settings;
    try {
        readJson(document, std::string());
    } catch (const KeyRefused& refused) {
        m_settings = kept;
        refuse(refused.reason);
    }
}

void Settings::save(const std::string& file_name)
{
    m_kept_copy.clear();
    try {
        // A file that could not be used is the user's all the same: it is
        // written over only once a copy of it is kept.
        if (!m_unusable_file.empty() && m_unusable_file == file_name) {
            std::error_code ignored;
            const std::string copy = file_name + ".broken";
            if (std::filesystem::symlink_status(file_name, ignored).type() != std::filesystem::file_type::not_found) {
                if (!keepCopy(file_name, copy)) {
                    return;
                }
                m_kept_copy = copy;
            }
        }
        nlohmann::json root;
        writeJson(root);
        // Values that are not valid UTF-8 get replacement characters, so the
        // file stays a complete JSON document.
        const std::string text =
            root.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        std::string error;
        if (tessil::filesystem::detail::saveFileSafely(file_name, text, error) && m_unusable_file == file_name) {
            m_unusable_file.clear();
        }
    } catch (const std::exception&) {
        // A save that cannot be done leaves the old file; nobody is told.
    }
}

bool Settings::isValid(const std::vector<std::string>& keys) const
{
    std::vector<std::string> tested = keys;
    if (tested.empty()) {
        for (const auto& entry : m_settings) {
            tested.push_back(entry.first);
        }
    }
    for (const std::string& key : tested) {
        if (!isValidValue(getValue(key), isPath(key))) {
            return false;
        }
    }
    return true;
}

const std::string& Settings::getRawValue(const std::string& key) const
{
    static const std::string empty;
    auto found = m_settings.find(key);
    if (found == m_settings.end()) {
        return empty;
    }
    return found->second.value.empty() ? found->second.default_value : found->second.value;
}

std::string Settings::getValue(const std::string& key,
                               const std::map<std::string, std::string>& placeholders) const
{
    std::string text = fillPlaceholders(getRawValue(key), placeholders);
    if (isPath(key) && !text.empty()) {
        try {
            tessil::filesystem::Path path(text);
            if (!path.isAbsolute()) {
                text = path.makeAbsolute().toString();
            }
        } catch (const std::exception&) {
            // An unusable path text is returned as it is; it is not valid.
        }
    }
    return text;
}

bool Settings::isPath(const std::string& key) const
{
    auto found = m_settings.find(key);
    return found != m_settings.end() && found->second.is_path;
}

void Settings::setValue(const std::string& key, const std::string& value)
{
    m_settings[key].value = value;
}

void Settings::readJson(const nlohmann::json& object, const std::string& prefix)
{
    if (!object.is_object()) {
        return;
    }
    for (const auto& member : object.items()) {
        const std::string key = prefix.empty() ? member.key() : prefix + "_" + member.key();
        if (key.size() > max_key_length) {
            throw KeyRefused{"the key " + keyForMessage(key) + " is longer than " + std::to_string(max_key_length) +
                             " characters"};
        }
        if (keyDepth(key) > max_nesting) {
            throw KeyRefused{"the key " + keyForMessage(key) + " has more than " + std::to_string(max_nesting) +
                             " parts"};
        }
        if (member.value().is_object()) {
            readJson(member.value(), key);
        } else if (member.value().is_string()) {
            setValue(key, member.value().get<std::string>());
        }
        // Arrays, numbers, booleans and null are no setting values: skipped.
    }
}

void Settings::writeJson(nlohmann::json& root) const
{
    for (const auto& entry : m_settings) {
        const std::vector<std::string> parts = tessil::strings::split(entry.first, "_");
        if (!parts.empty()) {
            writeJsonValue(0, parts, root, nlohmann::json(entry.second.value));
        }
    }
}

void Settings::writeJsonValue(size_t depth,
                              const std::vector<std::string>& parts,
                              nlohmann::json& object,
                              const nlohmann::json& value)
{
    nlohmann::json* current = &object;
    for (; depth < parts.size(); ++depth) {
        if (!current->is_object()) {
            // A key that is the leading part of another ("castxml" next to
            // "castxml_args") cannot keep its value in the nested layout: the
            // longer key wins.
            *current = nlohmann::json::object();
        }
        if (depth + 1 == parts.size()) {
            (*current)[parts[depth]] = value;
            return;
        }
        current = &(*current)[parts[depth]];
    }
}

bool Settings::isValidValue(const std::string& value, bool is_path)
{
    if (value.empty()) {
        return false;
    }
    return !is_path || tessil::filesystem::exists(tessil::filesystem::Path(value));
}

} // namespace brantor
