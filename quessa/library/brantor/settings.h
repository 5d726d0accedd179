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
/// a string holding the value (empty when not set). A missing or broken file
/// leaves the values as they were; why a file could not be used is kept for
/// the caller to tell (getLoadProblem), and such a file is kept as
/// "<file>.broken" before a save writes over it.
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

    /// Sets the values found in the JSON file file_name. A file that exists
    /// but cannot be used (not JSON, nested too deep, a key too long, no
    /// object) changes no value; getLoadProblem then says why.
    void load(const std::string& file_name);
    /// Writes every entry's value, indented by 4, ending in a line end. The
    /// file that was there is replaced only by a complete new one. When it is
    /// the file the last load could not use, a copy of it is kept first as
    /// file_name + ".broken" (replacing an older copy); when no copy can be
    /// made, nothing is written.
    void save(const std::string& file_name);

    /// Why the last load left the values as they were although the file
    /// exists ("parse error at line 1, ..."); empty when it was read, or when
    /// there is no file or an empty one.
    const std::string& getLoadProblem() const { return m_load_problem; }
    /// The copy of the unusable file that the last save kept; empty when it
    /// kept none.
    const std::string& getKeptCopy() const { return m_kept_copy; }

    /// True when every named entry (every entry for an empty list) has a
    /// usable value: not empty and, for a path, an existing file or folder.
    bool isValid(const std::vector<std::string>& keys) const;

    /// The value, else the default; "" for a key without an entry.
    const std::string& getRawValue(const std::string& key) const;
    /// The raw value with each "$name$" of placeholders replaced, each value
    /// put in as it stands (fillPlaceholders); a relative path entry is made
    /// absolute against the working directory.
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
    std::string m_load_problem;
    /// The file of a failed load that no copy has been kept of yet.
    std::string m_unusable_file;
    std::string m_kept_copy;
};

} // namespace brantor

#endif // QUESSA_LIBRARY_BRANTOR_SETTINGS_H
