// Reading and writing the `header` element of a mapping file.

#include <ddl/mapping/detail/map_file_format.h>
#include <ddl/mapping/map_header.h>

#include <tessil/datetime/datetime.h>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)

const char* const missing_header_element =
    "Missing <language_version>, <author>, <date_creation>, <date_change> or <description> "
    "element in header";
} // namespace

tessil::result::Result MapHeader::loadFromDOM(const tessil::xml::DOMElement& header,
                                              std::vector<std::string>& errors)
{
    // All five elements are looked up before anything is stored, so a file missing any of them
    // adds a single message naming all five and leaves the header unchanged.
    const auto language_version = header.getChild("language_version");
    const auto author = header.getChild("author");
    const auto date_creation = header.getChild("date_creation");
    const auto date_change = header.getChild("date_change");
    const auto description = header.getChild("description");
    if (language_version.isNull() || author.isNull() || date_creation.isNull() ||
        date_change.isNull() || description.isNull()) {
        errors.push_back(missing_header_element);
        return ERR_INVALID_ARG;
    }

    const std::string version_text = language_version.getData();
    // The version is checked before any field is assigned, so a rejected version also leaves every
    // member as it was; checkLanguageVersion() appends its own message.
    const tessil::result::Result version_check = checkLanguageVersion(version_text, errors);
    if (!version_check) {
        return version_check;
    }

    // From here on nothing can fail, and the texts are taken verbatim, so dates written under
    // another locale are kept as read rather than parsed.
    m_language_version = version_text;
    m_author = author.getData();
    m_creation_date = date_creation.getData();
    m_change_date = date_change.getData();
    setDescription(description.getData());
    // A missing element and an empty one both leave no description files.
    setDdlPaths(header.getChild("ddl").getData());
    return tessil::result::SUCCESS;
}

tessil::result::Result MapHeader::writeToDOM(tessil::xml::DOMElement& header)
{
    header.setName("header");
    // Every save stamps the document; the stamp stays in memory as well.
    m_change_date = tessil::datetime::getCurrentLocalDateTime().format("%c");

    header.createChild("language_version").setData(m_language_version);
    header.createChild("author").setData(m_author);
    header.createChild("date_creation").setData(m_creation_date);
    header.createChild("date_change").setData(m_change_date);
    header.createChild("description").setData(m_description);
    // Writing ddl only when it is non-empty matches the load, where a missing ddl element gives
    // empty paths, so a save followed by a reload keeps the value.
    if (!m_ddl_paths.empty()) {
        header.createChild("ddl").setData(m_ddl_paths);
    }
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
