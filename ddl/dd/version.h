#ifndef DDL_DD_VERSION_H
#define DDL_DD_VERSION_H

#include <cstdint>
#include <string>

namespace ddl {
namespace dd {

/// A description language version: major and minor number, compared as
/// unsigned numbers, major first. 4.1 is the latest; 0.0 stands for "not set".
class Version {
public:
    /// The latest version (4.1).
    Version();
    constexpr Version(uint32_t major, uint32_t minor) : m_major(major), m_minor(minor) {}
    /// fromString(text) with the latest version as the default; throws Error.
    explicit Version(const std::string& text);

    uint32_t getMajor() const { return m_major; }
    uint32_t getMinor() const { return m_minor; }

    /// One process-wide 4.1, created on first use.
    static const Version& getLatestVersion();

    /// Reads "major.minor": an empty text gives default_version; "0+" and "00+"
    /// as minor text give minor 1 ("1.0+" is 1.1). Throws Error with the
    /// context "Version::fromString" when a number is unreadable or the major
    /// number is 0.
    static Version fromString(const std::string& text,
                              const Version& default_version = getLatestVersion());

    /// "1.0+" for 1.1; otherwise major, ".", minor with at least two digits.
    std::string toString() const;

    friend constexpr bool operator==(const Version& left, const Version& right)
    {
        return left.m_major == right.m_major && left.m_minor == right.m_minor;
    }
    friend constexpr bool operator!=(const Version& left, const Version& right)
    {
        return !(left == right);
    }
    friend constexpr bool operator<(const Version& left, const Version& right)
    {
        return left.m_major < right.m_major
               || (left.m_major == right.m_major && left.m_minor < right.m_minor);
    }
    friend constexpr bool operator>(const Version& left, const Version& right)
    {
        return right < left;
    }
    friend constexpr bool operator<=(const Version& left, const Version& right)
    {
        return !(right < left);
    }
    friend constexpr bool operator>=(const Version& left, const Version& right)
    {
        return !(left < right);
    }

    static const Version version_1_0;
    static const Version version_1_1;
    static const Version version_1_2;
    static const Version version_2_0;
    static const Version version_3_0;
    static const Version version_4_0;
    static const Version version_4_1;
    static const Version version_current;
    static const Version version_not_set;
    static const Version version_zero;

private:
    uint32_t m_major;
    uint32_t m_minor;
};

// Constant-initialised, so they are usable from other static initialisers.
inline constexpr Version Version::version_1_0{1, 0};
inline constexpr Version Version::version_1_1{1, 1};
inline constexpr Version Version::version_1_2{1, 2};
inline constexpr Version Version::version_2_0{2, 0};
inline constexpr Version Version::version_3_0{3, 0};
inline constexpr Version Version::version_4_0{4, 0};
inline constexpr Version Version::version_4_1{4, 1};
inline constexpr Version Version::version_current{Version::version_4_1};
inline constexpr Version Version::version_not_set{0, 0};
inline constexpr Version Version::version_zero{0, 0};

/// The same as version.toString().
std::string toString(const Version& version);

/// True when 1.0 <= version <= the latest version.
bool isValidVersion(const Version& version);

} // namespace dd
} // namespace ddl

#endif // DDL_DD_VERSION_H
