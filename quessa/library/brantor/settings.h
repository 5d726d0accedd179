#ifndef QUESSA_LIBRARY_BRANTOR_SETTINGS_H
#define QUESSA_LIBRARY_BRANTOR_SETTINGS_H

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

namespace brantor {

/// The settings of the header import: where CastXML, the compiler and brantor
/// are, the compiler's default include folders, and the argument templates of
/// the CastXML and brantor calls. Each key has a built-in default that an
/// empty value leaves in force. Templates hold placeholders "$NAME$" that
/// getValue fills in.
///
/// The file is JSON: each key is split at "_" into nested objects, each leaf
/// a string holding the value (empty when not set). Nothing here reports a
/// failure: a missing or broken file leaves the values as they were.
class Settings {
public:
    struct Entry {
        std::string value;          ///< the user's value; empty: the default applies
        std::string label;          ///< display text
        std::string default_value;
        bool is_path = false;       ///< names a file: made absolute, must exist
    };

    /// The seven built-in entries, all values empty.
    Settings();
    ~Settings();

    /// Sets the values found in the JSON file file_name.
    void load(const std::string& file_name);
    /// Writes every entry's value, indented by 4, ending in a line end. The
    /// file that was there is replaced only by a complete new one.
    void save(const std::string& file_name) const;

    /// True when every named entry (every entry for an empty list) has a
    /// usable value: not empty and, for a path, an existing file or folder.
    bool isValid(const std::vector<std::string>& keys) const;

    /// The value, else the default; "" for a key without an entry.
    const std::string& getRawValue(const std::string& key) const;
    /// The raw value with each "$name$" of placeholders replaced (names in
    /// ascending order); a relative path entry is made absolute against the
    /// working directory.
    std::string getValue(const std::string& key,
                         const std::map<std::string, std::string>& placeholders = {}) const;
    /// The entry's path flag; false for a key without an entry.
    bool isPath(const std::string& key) const;
    /// Sets the value, creating a plain entry for an unknown key; the empty
    /// text makes the default apply again.
    void setValue(const std::string& key, const std::string& value);

    /// The whole table, in key order.
    const std::map<std::string, Entry>& getSettings() const { return m_settings; }

private:
    void readJson(const nlohmann::json& object, const std::string& prefix);
    void writeJson(nlohmann::json& root) const;
    static void writeJsonValue(size_t depth,
                               const std::vector<std::string>& parts,
                               nlohmann::json& object,
                               const nlohmann::json& value);
    static bool isValidValue(const std::string& value, bool is_path);

    std::map<std::string, Entry> m_settings;
};

} // namespace brantor

#endif // QUESSA_LIBRARY_BRANTOR_SETTINGS_H
