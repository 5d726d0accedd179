/*
 * Holds the header values of a mapping document and checks a language version text. The
 * constructor fills defaults through reset(), and the setters and getters store and return the
 * strings as they are. checkLanguageVersion() splits the text at the first point, reads both
 * halves with toUnsigned32() and accepts only major 1 with minor 0.
 */
#include <ddl/mapping/map_header.h>

#include <tessil/datetime/datetime.h>
#include <tessil/system/system.h>

#include <cstdint>
#include <limits>

namespace ddl {
namespace mapping {

namespace {
TESSIL_RESULT_DECLARE_ERROR(ERR_INVALID_ARG)

const char* const default_language_version = "1.00";
const char* const default_description = "Auto-generated with vorlan";
const char* const date_format = "%c";

const char* const conversion_invalid = "invalid stoul argument";
const char* const conversion_out_of_range = "stoul argument out of range";

/// Reads a 32-bit unsigned number the way the C library's unsigned
/// conversion does in base 10: leading white space and one sign are skipped,
/// reading stops at the first non-digit, a minus wraps the value around.
/// Returns nullptr on success, else the failure text.
const char* toUnsigned32(const std::string& text, std::uint32_t& value)
{
    // Examples: " 42x" gives 42, "-5" gives 4294967291, "+" or "x" give the invalid text, and
    // "4294967296" gives the out-of-range text; on failure value is left as it was.
    std::size_t position = 0;
    while (position < text.size() &&
           (text[position] == ' ' || (text[position] >= '\t' && text[position] <= '\r'))) {
        ++position;
    }
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-')) {
        negative = text[position] == '-';
        ++position;
    }
    const std::size_t digits_start = position;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; position < text.size() && text[position] >= '0' && text[position] <= '9'; ++position) {
        // Once past the 32-bit limit the sum is frozen, so the remaining digits are still consumed
        // but cannot overflow the 64-bit accumulator; before that the sum is at most 4294967295,
        // and ten times that plus nine stays far below 2^64.
        if (!overflow) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(text[position] - '0');
            overflow = magnitude > std::numeric_limits<std::uint32_t>::max();
        }
    }
    // No digit after the optional sign, including an empty text, is the invalid case.
    if (position == digits_start) {
        return conversion_invalid;
    }
    if (overflow) {
        return conversion_out_of_range;
    }
    const auto number = static_cast<std::uint32_t>(magnitude);
    // Unsigned subtraction wraps modulo 2^32, so a minus gives the two's-complement value.
    value = negative ? static_cast<std::uint32_t>(0u - number) : number;
    return nullptr;
}

std::string currentDateText()
{
    return tessil::datetime::getCurrentLocalDateTime().format(date_format);
}

} // namespace

MapHeader::MapHeader()
{
    reset();
}

void MapHeader::reset()
{
    m_description = default_description;
    m_ddl_paths.clear();
    m_language_version = default_language_version;
    m_author = tessil::system::getUserName();
    // The change date copies the creation date, so both show the same instant rather than two
    // clock reads.
    m_creation_date = currentDateText();
    m_change_date = m_creation_date;
}

tessil::result::Result MapHeader::setDescription(const std::string& description)
{
    m_description = description;
    return tessil::result::SUCCESS;
}

tessil::result::Result MapHeader::setDdlPaths(const std::string& ddl_paths)
{
    m_ddl_paths = ddl_paths;
    return tessil::result::SUCCESS;
}

const std::string& MapHeader::getLanguageVersion() const
{
    return m_language_version;
}

const std::string& MapHeader::getAuthor() const
{
    return m_author;
}

const std::string& MapHeader::getDescription() const
{
    return m_description;
}

const std::string& MapHeader::getDdlPaths() const
{
    return m_ddl_paths;
}

const std::string& MapHeader::getCreationDate() const
{
    return m_creation_date;
}

const std::string& MapHeader::getChangeDate() const
{
    return m_change_date;
}

tessil::result::Result MapHeader::checkLanguageVersion(const std::string& language_version,
                                                       std::vector<std::string>& errors) const
{
    const std::string& text = language_version;
    // Every failure path goes through this helper, so each rejected call appends exactly one
    // message and the header itself is never touched.
    const auto fail = [&errors](std::string message) -> tessil::result::Result {
        errors.push_back(std::move(message));
        return ERR_INVALID_ARG;
    };

    if (text.empty()) {
        return fail("DDL mapping <language_version> is empty");
    }
    // "1.00" splits at position 1 into major "1" and minor "00"; "10.0" gives major 10 and fails
    // the major check below.
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return fail("DDL mapping, error converting <language_version> content: " + text +
                    ", could not find dot '.' separator");
    }
    const std::string major_text = text.substr(0, point);
    if (major_text.empty()) {
        return fail("DDL mapping, error parsing <language_version> content: " + text +
                    ", major version is empty");
    }
    // The minor part is cut to two characters more than stand before the
    // point, so "1.0001" reads as 1.000.
    const std::string minor_text = text.substr(point + 1, point + 2);

    std::uint32_t major = 0;
    // The major half is converted before the minor half is checked for emptiness, so "x." reports
    // the major conversion failure rather than the empty minor.
    if (const char* failure = toUnsigned32(major_text, major)) {
        return fail("DDL mapping, error converting <language_version> content: " + text +
                    ", major version: " + major_text + " invalid: " + failure + ".");
    }
    if (minor_text.empty()) {
        return fail("DDL mapping, error parsing <language_version> content: " + text +
                    ", minor version is empty");
    }
    std::uint32_t minor = 0;
    if (const char* failure = toUnsigned32(minor_text, minor)) {
        return fail("DDL mapping, error converting <language_version> content " + text +
                    ", minor version: " + minor_text + " invalid: " + failure + ".");
    }
    // Values are compared only after both conversions succeed; a signed major such as "-1" wraps
    // to 4294967295 and is rejected here, while leading blanks as in " 1.0" pass.
    if (major != 1) {
        return fail("DDL mapping, error converting <language_version> content " + text +
                    ", parsed major version: " + std::to_string(major) +
                    ", is not 1. No other language version exists.");
    }
    if (minor != 0) {
        return fail("DDL mapping, error converting <language_version> content " + text +
                    ", parsed minor version: " + std::to_string(minor) +
                    ", is not 0. No other language version exists.");
    }
    return tessil::result::SUCCESS;
}

} // namespace mapping
} // namespace ddl
