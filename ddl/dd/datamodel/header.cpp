/*
 * Implements Header, whose string fields and language version are set through a private
 * setAndAnnounce that notifies only the model subject. Extension declarations live in a
 * TypeAccessMap with the header as its parent. Their item events come back through notifyChanged
 * and are forwarded to watchers as sub-item events. Copy construction reuses copy assignment, so
 * it runs every setter, and each move re-points the declaration map at the new header.
 */
#include <ddl/dd/datamodel/header.h>

#include <ddl/dd/datamodel/detail/item_events.h>

#include <utility>

namespace ddl {
namespace dd {
namespace datamodel {

namespace {
const char* const ext_declarations_container_name = "Header::ExtDeclarations";
}

Header::Header(const Version& language_version,
               const std::string& author,
               const std::string& date_creation,
               const std::string& date_change,
               const std::string& description,
               const std::vector<KeyValuePair>& ext_declarations)
    : m_language_version(language_version),
      m_author(author),
      m_date_creation(date_creation),
      m_date_change(date_change),
      m_description(description),
      m_ext_declarations(this, ext_declarations_container_name)
{
    for (const auto& ext_declaration : ext_declarations) {
        m_ext_declarations.add(ext_declaration);
    }
}

// The version gets a placeholder value and the declaration map gets this as its parent before
// assignment overwrites every field through the setters.
Header::Header(const Header& other)
    : utility::ModelSubjectUtility<Header, ModelEventCode>(),
      InfoMap(),
      m_language_version(Version::getLatestVersion()),
      m_ext_declarations(this, ext_declarations_container_name)
{
    *this = other;
}

Header::Header(Header&& other)
    : utility::ModelSubjectUtility<Header, ModelEventCode>(),
      InfoMap(),
      m_language_version(other.m_language_version),
      m_author(std::move(other.m_author)),
      m_date_creation(std::move(other.m_date_creation)),
      m_date_change(std::move(other.m_date_change)),
      m_description(std::move(other.m_description)),
      m_ext_declarations(std::move(other.m_ext_declarations))
{
    // The moved declaration map still points at the source header until it is re-parented here.
    m_ext_declarations.setParent(this);
}

// No move assignment is declared, so assigning from an rvalue Header also uses this copy
// assignment.
Header& Header::operator=(const Header& other)
{
    // The setters run before the self check. Self-assignment therefore still sends five
    // item_changed events, one per field, but skips copying the declarations onto themselves.
    setLanguageVersion(other.m_language_version);
    setAuthor(other.m_author);
    setDateCreation(other.m_date_creation);
    setDateChange(other.m_date_change);
    setDescription(other.m_description);
    if (this != &other) {
        other.m_ext_declarations.copyTo(m_ext_declarations, this);
    }
    return *this;
}

Header::~Header() = default;

Version Header::getLanguageVersion() const
{
    return m_language_version;
}

void Header::setLanguageVersion(const Version& language_version)
{
    setAndAnnounce(m_language_version, language_version, "version");
}

const std::string& Header::getAuthor() const
{
    return m_author;
}

void Header::setAuthor(const std::string& author)
{
    setAndAnnounce(m_author, author, "author");
}

const std::string& Header::getDateCreation() const
{
    return m_date_creation;
}

void Header::setDateCreation(const std::string& date_creation)
{
    setAndAnnounce(m_date_creation, date_creation, "date_creation");
}

const std::string& Header::getDateChange() const
{
    return m_date_change;
}

void Header::setDateChange(const std::string& date_change)
{
    setAndAnnounce(m_date_change, date_change, "date_change");
}

const std::string& Header::getDescription() const
{
    return m_description;
}

void Header::setDescription(const std::string& description)
{
    setAndAnnounce(m_description, description, "description");
}

const Header::ExtDeclarations& Header::getExtDeclarations() const
{
    return m_ext_declarations;
}

Header::ExtDeclarations& Header::getExtDeclarations()
{
    return m_ext_declarations;
}

bool Header::operator==(const Header& other) const
{
    // All six fields count, with the declarations compared by their map's equality.
    return m_language_version == other.m_language_version && m_author == other.m_author &&
           m_date_change == other.m_date_change && m_date_creation == other.m_date_creation &&
           m_description == other.m_description && m_ext_declarations == other.m_ext_declarations;
}

bool Header::operator!=(const Header& other) const
{
    return !(*this == other);
}

bool Header::validateContains(const KeyValuePair& ext_declaration) const
{
    return m_ext_declarations.contains(ext_declaration.getName());
}

void Header::notifyChanged(utility::TypeAccessMapEventCode event,
                           KeyValuePair&,
                           const std::string& info)
{
    // The header has no map subject; other codes say nothing about it.
    if (utility::isItemEvent(event)) {
        notify(utility::toSubItemModelEventCode(event), *this, info);
    }
}

// Unlike detail::setAndAnnounce, this notifies only the model subject with item_changed, because
// Header has no map subject to notify.
template <typename V>
void Header::setAndAnnounce(V& field, const V& value, const char* attribute_name)
{
    field = value;
    notify(item_changed, *this, attribute_name);
}

} // namespace datamodel
} // namespace dd
} // namespace ddl
