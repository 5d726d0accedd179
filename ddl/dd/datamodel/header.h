#ifndef DDL_DD_DATAMODEL_HEADER_H
#define DDL_DD_DATAMODEL_HEADER_H

#include <ddl/dd/datamodel/info_map.h>
#include <ddl/dd/datamodel/key_value_pair.h>
#include <ddl/dd/datamodel/model_event_code.h>
#include <ddl/dd/version.h>
#include <ddl/dd/utility/model_subject_utility.h>
#include <ddl/dd/utility/type_access_map.h>

#include <string>
#include <vector>

namespace ddl {
namespace dd {
namespace datamodel {

/// The header of a description. Every setter announces its attribute (model
/// code 0), also when the value is unchanged; changes of the extension
/// declarations are announced as sub-item events (4 to 7).
class Header : public utility::ModelSubjectUtility<Header, ModelEventCode>, public InfoMap {
public:
    using ExtDeclarations = utility::TypeAccessMap<KeyValuePair, Header>;

    /// A declaration key given twice with different values throws the
    /// declaration map's error.
    Header(const Version& language_version = Version::getLatestVersion(),
           const std::string& author = {},
           const std::string& date_creation = {},
           const std::string& date_change = {},
           const std::string& description = {},
           const std::vector<KeyValuePair>& ext_declarations = {});
    /// Copies have their own declarations and no watchers.
    Header(const Header& other);
    Header(Header&& other);
    /// Sets every field through its setter (each announces), then replaces the
    /// declarations by copies, which announces nothing.
    Header& operator=(const Header& other);
    ~Header() override;

    Version getLanguageVersion() const;
    /// Announced as "version".
    void setLanguageVersion(const Version& language_version);
    const std::string& getAuthor() const;
    void setAuthor(const std::string& author);
    const std::string& getDateCreation() const;
    void setDateCreation(const std::string& date_creation);
    const std::string& getDateChange() const;
    void setDateChange(const std::string& date_change);
    const std::string& getDescription() const;
    void setDescription(const std::string& description);
    const ExtDeclarations& getExtDeclarations() const;
    ExtDeclarations& getExtDeclarations();

    bool operator==(const Header& other) const;
    bool operator!=(const Header& other) const;

    /// Name check of the declaration map: true when the key is taken.
    bool validateContains(const KeyValuePair& ext_declaration) const;
    /// Declaration events, passed on as sub-item events.
    void notifyChanged(utility::TypeAccessMapEventCode event,
                       KeyValuePair& ext_declaration,
                       const std::string& info);

private:
    template <typename V>
    void setAndAnnounce(V& field, const V& value, const char* attribute_name);

    Version m_language_version;
    std::string m_author;
    std::string m_date_creation;
    std::string m_date_change;
    std::string m_description;
    ExtDeclarations m_ext_declarations;
};

} // namespace datamodel
} // namespace dd
} // namespace ddl

#endif // DDL_DD_DATAMODEL_HEADER_H
