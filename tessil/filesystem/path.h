#ifndef TESSIL_FILESYSTEM_PATH_H
#define TESSIL_FILESYSTEM_PATH_H

#include <ostream>
#include <stdexcept>
#include <string>

namespace tessil {
namespace filesystem {

/// Thrown by the path algebra: "path is absolute", "Empty path is neither
/// relative nor absolute" and "Paths have different roots".
class PathException : public std::runtime_error {
public:
    explicit PathException(const std::string& message);
};

/// Separator style of Path::toString. There is only one separator, "/", so
/// every style yields the stored text.
enum PathSeparator {
    ps_forward_slash = 0,
    ps_backward_slash = 1,
    ps_native = 2
};

/// A file-system path in POSIX normal form: "/" is the only separator, runs
/// of "/" are collapsed, no "/" ends a text longer than one character and the
/// root is "/". "\" and ":" are ordinary characters of a file name. The path
/// algebra works on the text alone; only the forms that need the working
/// directory touch the file system.
class Path {
public:
    Path();
    Path(const std::string& path);
    Path(const char* path);  ///< null gives the empty path
    Path(const Path& other);
    Path(Path&& other) noexcept;
    Path& operator=(const Path& other);
    Path& operator=(Path&& other) noexcept;
    ~Path();

    /// Replaces the text by the normalised argument; always true.
    bool set(const std::string& path);
    std::string toString(PathSeparator separator = ps_native) const;
    operator std::string() const;

    bool isEmpty() const;
    void clear();

    /// Appends a relative path with "/" in between; an empty argument
    /// changes nothing; an absolute one throws "path is absolute".
    Path& append(const Path& path);

    /// "/" for an absolute path, else the empty path.
    Path getRoot() const;
    Path getRootWithSeparator() const;
    /// Both throw "Empty path is neither relative nor absolute" for the
    /// empty path.
    bool isAbsolute() const;
    bool isRelative() const;

    /// The text before the last "/"; the parent of "/x" and of "/" is "/";
    /// a single relative element has the empty parent.
    Path getParent() const;
    /// The text after the last "/"; empty for "/".
    Path getLastElement() const;
    /// Leaves what getParent gives.
    Path& removeLastElement();

    /// The text after the last "." of the last element, else "".
    std::string getExtension() const;
    /// Replaces the text after the last "." of the last element, or appends
    /// "." and the extension; "/" and the empty path stay as they are.
    Path& replaceExtension(const std::string& extension);
    /// Inserts the text before the last "." of the last element, or appends
    /// it; the empty path becomes the text itself.
    Path& appendToStem(const std::string& text);

    /// Drops "." elements and lets ".." cancel the element before it. A
    /// leading "./" stays; surplus ".." stay at the start of a relative path
    /// and vanish at the root of an absolute one.
    Path& makeCanonical();
    /// Puts a relative path behind the working directory, then makes the
    /// path canonical (an absolute path is made canonical as well).
    Path& makeAbsolute();
    /// An empty path becomes the base; a relative one is put behind it; the
    /// result is made canonical.
    Path& makeAbsolute(const Path& base);
    /// Relative to the working directory.
    Path& makeRelativeTo();
    /// Makes both paths absolute and canonical, then describes this path
    /// relative to the base, element by element ("../ab/c"). A path relative
    /// to itself becomes empty. Throws "Paths have different roots".
    Path& makeRelativeTo(const Path& base);

private:
    std::string m_path;
};

/// A copy of the left path with the right one appended; the empty path when
/// the append fails.
Path operator/(const Path& left, const Path& right);
bool operator==(const Path& left, const Path& right);
bool operator!=(const Path& left, const Path& right);
std::ostream& operator<<(std::ostream& stream, const Path& path);

} // namespace filesystem
} // namespace tessil

#endif // TESSIL_FILESYSTEM_PATH_H
