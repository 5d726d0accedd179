#ifndef DDL_MAPPING_MAP_HEADER_H
#define DDL_MAPPING_MAP_HEADER_H

#include <tessil/result/result.h>
#include <tessil/xml/dom.h>

#include <string>
#include <vector>

namespace ddl {
namespace mapping {

/// The header of a mapping document: language version, author, dates, the
/// description-file paths and a free description. A plain value.
class MapHeader {
public:
    /// The defaults of reset().
    MapHeader();

    /// Language version "1.00", the current user as author, the description
    /// "Auto-generated with vorlan", no description files, and the current
    /// local time (strftime "%c") as creation and change date.
    void reset();

    /// Store the text unchanged; always success.
    tessil::result::Result setDescription(const std::string& description);
    tessil::result::Result setDdlPaths(const std::string& ddl_paths);

    const std::string& getLanguageVersion() const;
    const std::string& getAuthor() const;
    const std::string& getDescription() const;
    const std::string& getDdlPaths() const;
    const std::string& getCreationDate() const;
    const std::string& getChangeDate() const;

    /// Whether the text is a language version the library reads (1.0, with
    /// any number of zeros after the point). A failure appends one message to
    /// errors and returns ERR_INVALID_ARG; the header is not changed.
    tessil::result::Result checkLanguageVersion(const std::string& language_version,
                                                std::vector<std::string>& errors) const;

    /// Reading and writing the `header` element of a mapping file.
    tessil::result::Result loadFromDOM(const tessil::xml::DOMElement& header,
                                       std::vector<std::string>& errors);
    tessil::result::Result writeToDOM(tessil::xml::DOMElement& header);

private:
    std::string m_language_version;
    std::string m_author;
    std::string m_description;
    std::string m_ddl_paths;
    std::string m_creation_date;
    std::string m_change_date;
};

} // namespace mapping
} // namespace ddl

#endif // DDL_MAPPING_MAP_HEADER_H
