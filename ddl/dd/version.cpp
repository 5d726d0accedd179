/*
 * Converts description language versions to and from text and checks them against the supported
 * range. fromString splits at the first point, reads each part through readNumber, which rethrows
 * conversion failures as Error, and maps "0+" minors to 1; toString reverses this.
 */
#include <ddl/dd/version.h>

#include <ddl/dd/dd_error.h>

#include <stdexcept>

namespace ddl {
namespace dd {

namespace {

const char* const from_string_context = "Version::fromString";

/// std::stoul, with its own failure text appended to the message on failure.
unsigned long readNumber(const std::string& part, const std::string& whole, const char* which)
{
    try {
        // std::invalid_argument and std::out_of_range both derive from std::logic_error, so one
        // handler covers both.
        return std::stoul(part, nullptr, 10);
    } catch (const std::logic_error& conversion_error) {
        throw Error(from_string_context,
                    {whole},
                    std::string(which) + " version " + part + " invalid" + conversion_error.what());
    }
}

} // namespace

Version::Version() : Version(getLatestVersion()) {}

Version::Version(const std::string& text) : Version(fromString(text)) {}

const Version& Version::getLatestVersion()
{
    static const Version latest(4, 1);
    return latest;
}

Version Version::fromString(const std::string& text, const Version& default_version)
{
    if (text.empty()) {
        return default_version;
    }
    const size_t point = text.find('.');
    const std::string major_text = text.substr(0, point);
    // With no point the whole text is the major number and minor stays 0, so "4" gives 4.0.
    const std::string minor_text = point == std::string::npos ? std::string() : text.substr(point + 1);

    const auto major = static_cast<uint32_t>(readNumber(major_text, text, "Major"));
    if (major == 0) {
        throw Error(from_string_context, {text}, "Major version " + major_text + " invalid");
    }
    uint32_t minor = 0;
    if (minor_text == "0+" || minor_text == "00+") {
        minor = 1;
    } else if (!minor_text.empty()) {
        minor = static_cast<uint32_t>(readNumber(minor_text, text, "Minor"));
    }
    return Version(major, minor);
}

std::string Version::toString() const
{
    if (*this == version_1_1) {
        return "1.0+";
    }
    // A minor under 10 gets a leading 0, so 4.1 prints "4.01", which fromString reads back as 4.1.
    return std::to_string(m_major) + (m_minor < 10 ? ".0" : ".") + std::to_string(m_minor);
}

std::string toString(const Version& version)
{
    return version.toString();
}

bool isValidVersion(const Version& version)
{
    // The not-set 0.0 falls below 1.0, so it is invalid.
    return Version::version_1_0 <= version && version <= Version::getLatestVersion();
}

} // namespace dd
} // namespace ddl
