/*
 * Implements the Path class as pure string work on POSIX text. Every constructor and set pass
 * their input through normalise, so every method can rely on the normal form: no empty elements
 * and no trailing "/" except for the root itself. splitElements, joinElements and extensionDot do
 * the element and extension arithmetic. makeAbsolute and makeRelativeTo read the working directory
 * when they are given no base. makeRelativeTo builds on makeAbsolute, which ends in makeCanonical,
 * so both sides are compared element by element in canonical form.
 */
#include <tessil/filesystem/path.h>

#include <tessil/filesystem/filesystem.h>

#include <utility>
#include <vector>

namespace tessil {
namespace filesystem {

namespace {

const char separator = '/';

const char* const errorPathIsAbsolute = "path is absolute";
const char* const errorEmptyPath = "Empty path is neither relative nor absolute";
const char* const errorDifferentRoots = "Paths have different roots";

// Skips a "/" whenever the last kept character is already one, then drops a trailing "/" only if
// more remains, so "a//b/" gives "a/b" and "//" gives "/".
std::string normalise(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == separator && !result.empty() && result.back() == separator) {
            continue;
        }
        result.push_back(c);
    }
    if (result.size() > 1 && result.back() == separator) {
        result.pop_back();
    }
    return result;
}

/// Splits a normal-form text into its elements; the root gives no element.
std::vector<std::string> splitElements(const std::string& text)
{
    std::vector<std::string> elements;
    // The root slash is skipped, so "/a/b" yields {"a","b"} and both "/" and "" yield no elements;
    // normal form guarantees no empty element appears.
    std::size_t start = (!text.empty() && text[0] == separator) ? 1 : 0;
    while (start < text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        elements.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return elements;
}

// Adds no leading "/"; callers that need the root put it back themselves.
std::string joinElements(const std::vector<std::string>& elements, std::size_t first = 0)
{
    std::string result;
    for (std::size_t i = first; i < elements.size(); ++i) {
        if (i > first) {
            result.push_back(separator);
        }
        result += elements[i];
    }
    return result;
}

/// Position of the last element's first character.
std::size_t lastElementStart(const std::string& text)
{
    const std::size_t slash = text.rfind(separator);
    return slash == std::string::npos ? 0 : slash + 1;
}

/// Position of the last "." inside the last element, or npos.
std::size_t extensionDot(const std::string& text)
{
    const std::size_t dot = text.rfind('.');
    // A dot in a parent folder does not count: "/a.b/c" has no extension. A leading dot does:
    // ".bashrc" gives the extension "bashrc".
    if (dot == std::string::npos || dot < lastElementStart(text)) {
        return std::string::npos;
    }
    return dot;
}

} // namespace

PathException::PathException(const std::string& message) : std::runtime_error(message)
{
}

Path::Path() = default;

Path::Path(const std::string& path) : m_path(normalise(path))
{
}

// A null pointer gives the empty path instead of constructing a std::string from null.
Path::Path(const char* path) : m_path(path ? normalise(path) : std::string())
{
}

Path::Path(const Path& other) = default;
Path::Path(Path&& other) noexcept = default;
Path& Path::operator=(const Path& other) = default;
Path& Path::operator=(Path&& other) noexcept = default;
Path::~Path() = default;

bool Path::set(const std::string& path)
{
    m_path = normalise(path);
    return true;
}

std::string Path::toString(PathSeparator) const
{
    return m_path;
}

Path::operator std::string() const
{
    return m_path;
}

bool Path::isEmpty() const
{
    return m_path.empty();
}

void Path::clear()
{
    m_path.clear();
}

Path& Path::append(const Path& path)
{
    if (path.isEmpty()) {
        return *this;
    }
    if (path.isAbsolute()) {
        throw PathException(errorPathIsAbsolute);
    }
    // No separator follows an empty path or the root, so "/" plus "a" gives "/a" and the empty
    // path plus "b" gives "b".
    if (!m_path.empty() && m_path != "/") {
        m_path.push_back(separator);
    }
    m_path += path.m_path;
    return *this;
}

Path Path::getRoot() const
{
    return (!m_path.empty() && m_path[0] == separator) ? Path("/") : Path();
}

Path Path::getRootWithSeparator() const
{
    // The root is the separator itself.
    return getRoot();
}

bool Path::isAbsolute() const
{
    if (m_path.empty()) {
        // Empty paths have no kind, so every caller of isAbsolute, isRelative or makeAbsolute()
        // can throw on an empty path.
        throw PathException(errorEmptyPath);
    }
    return m_path[0] == separator;
}

bool Path::isRelative() const
{
    return !isAbsolute();
}

Path Path::getParent() const
{
    const std::size_t slash = m_path.rfind(separator);
    if (slash == std::string::npos) {
        return Path();
    }
    // A slash at position 0 means "/x" or "/" itself, whose parent is the root.
    if (slash == 0) {
        return Path("/");
    }
    Path parent;
    parent.m_path = m_path.substr(0, slash);
    return parent;
}

Path Path::getLastElement() const
{
    Path last;
    last.m_path = m_path.substr(lastElementStart(m_path));
    return last;
}

Path& Path::removeLastElement()
{
    *this = getParent();
    return *this;
}

std::string Path::getExtension() const
{
    const std::size_t dot = extensionDot(m_path);
    return dot == std::string::npos ? std::string() : m_path.substr(dot + 1);
}

Path& Path::replaceExtension(const std::string& extension)
{
    if (m_path.empty() || m_path == "/") {
        return *this;
    }
    const std::size_t dot = extensionDot(m_path);
    if (dot == std::string::npos) {
        // "a/b" with "txt" becomes "a/b.txt".
        return *this = Path(m_path + "." + extension);
    }
    // Only the last dot is replaced: "b.tar.gz" with "zip" becomes "b.tar.zip".
    return *this = Path(m_path.substr(0, dot + 1) + extension);
}

Path& Path::appendToStem(const std::string& text)
{
    if (m_path.empty()) {
        return *this = Path(text);
    }
    if (m_path == "/") {
        return *this;
    }
    const std::size_t dot = extensionDot(m_path);
    if (dot == std::string::npos) {
        return *this = Path(m_path + text);
    }
    // "a/b.txt" with "_1" becomes "a/b_1.txt".
    return *this = Path(m_path.substr(0, dot) + text + m_path.substr(dot));
}

Path& Path::makeCanonical()
{
    if (m_path.empty()) {
        return *this;
    }
    const bool absolute = m_path[0] == separator;
    const std::vector<std::string> elements = splitElements(m_path);
    // A leading "." of a relative path stays: it keeps "./tool" apart from
    // "tool".
    const bool leadingDot = !absolute && !elements.empty() && elements[0] == ".";

    std::vector<std::string> kept;
    for (std::size_t i = leadingDot ? 1 : 0; i < elements.size(); ++i) {
        const std::string& element = elements[i];
        if (element == ".") {
            continue;
        }
        if (element == "..") {
            // A ".." cancels the element before it only if that element is not itself a kept "..";
            // for example "a/../../b" becomes "../b".
            if (!kept.empty() && kept.back() != "..") {
                kept.pop_back();
            } else if (!absolute) {
                kept.push_back(element);
            }
            // Above the root there is nothing: the ".." vanishes.
            continue;
        }
        kept.push_back(element);
    }

    std::string result = joinElements(kept);
    if (absolute) {
        // An absolute path with nothing left becomes "/": "/.." gives "/".
        result.insert(result.begin(), separator);
    } else if (leadingDot) {
        // "./a/.." becomes "." and "./.." stays "./..".
        result = result.empty() ? std::string(".") : "./" + result;
    }
    m_path = std::move(result);
    return *this;
}

Path& Path::makeAbsolute()
{
    if (isAbsolute()) {
        return makeCanonical();
    }
    // When the working directory cannot be read, it comes back empty, and the path then stays
    // relative, although canonical.
    return makeAbsolute(getWorkingDirectory());
}

Path& Path::makeAbsolute(const Path& base)
{
    // An empty base with an empty path leaves this empty, and the isAbsolute call below then
    // throws.
    if (m_path.empty()) {
        *this = base;
    }
    if (!isAbsolute()) {
        Path joined = base;
        joined.append(*this);
        *this = std::move(joined);
    }
    return makeCanonical();
}

Path& Path::makeRelativeTo()
{
    return makeRelativeTo(getWorkingDirectory());
}

Path& Path::makeRelativeTo(const Path& base)
{
    Path absoluteBase = base;
    absoluteBase.makeAbsolute();
    makeAbsolute();
    // This can only trigger when one side stayed relative because the working directory was
    // unreadable.
    if (getRoot() != absoluteBase.getRoot()) {
        throw PathException(errorDifferentRoots);
    }

    const std::vector<std::string> elements = splitElements(m_path);
    const std::vector<std::string> baseElements = splitElements(absoluteBase.m_path);
    std::size_t common = 0;
    while (common < elements.size() && common < baseElements.size()
           && elements[common] == baseElements[common]) {
        ++common;
    }

    // For "/a/b/c" relative to "/a/x/y", common is 1, giving two ".." followed by "b/c", that is
    // "../../b/c".
    std::vector<std::string> relative(baseElements.size() - common, "..");
    relative.insert(relative.end(), elements.begin() + common, elements.end());
    m_path = joinElements(relative);
    return *this;
}

Path operator/(const Path& left, const Path& right)
{
    try {
        Path result = left;
        result.append(right);
        return result;
    } catch (...) {
        return Path();
    }
}

bool operator==(const Path& left, const Path& right)
{
    // Compares normalised text only, so "a//b" equals "a/b", but "a/./b" does not, since no
    // canonical form is taken.
    return left.toString() == right.toString();
}

bool operator!=(const Path& left, const Path& right)
{
    return !(left == right);
}

std::ostream& operator<<(std::ostream& stream, const Path& path)
{
    return stream << path.toString(ps_native);
}

} // namespace filesystem
} // namespace tessil
