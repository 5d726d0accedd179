/*
 * Implements the filesystem helpers on top of POSIX calls. These cover existence and type tests,
 * whole-file reading and line splitting, writing, directory creation, listing and recursive
 * removal, renaming with a copy fallback across file systems, byte comparison of files, working
 * and temporary directory lookup, and UTF-8/UTF-16 conversion. Paths are turned into native text
 * by native() before they reach the system. Most descriptors are held in FileDescriptor, so they
 * close on every return. Functions report either a bool or one of the status codes OK,
 * OPEN_FAILED, IO_ERROR, INVALID_PATH and GENERAL_FAILURE, and some also give an error text.
 */
#include <tessil/filesystem/filesystem.h>

#include <tessil/filesystem/safe_save.h>
#include <tessil/system/system.h>

#include <utf8.h>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tessil {
namespace filesystem {

namespace {

// Messages of the std::invalid_argument thrown by the UTF conversions.
const char* const errorInvalidUtf8 = "utf8_str";
const char* const errorInvalidUtf16 = "utf16_str";

// Native separator form of a path, as the system calls below need it.
std::string native(const Path& path)
{
    return path.toString(ps_native);
}

/// Closes a descriptor on every way out of a scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        // A negative value means there is nothing to close, so a failed open can be wrapped
        // directly.
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    /// Closes now and tells whether the close succeeded.
    bool close()
    {
        // Marks the object empty first, so the destructor does not close the descriptor a second
        // time.
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Falls back to a fixed text when formatSystemError yields nothing.
std::string systemErrorText(int code)
{
    const std::string text = tessil::system::formatSystemError(code);
    return !text.empty() ? text : "unknown error";
}

bool statPath(const Path& path, struct stat& status)
{
    // stat follows symbolic links, so a link counts only if its target exists. An empty path is
    // never looked up.
    return !path.isEmpty() && ::stat(native(path).c_str(), &status) == 0;
}

/// Reads up to size bytes; the count read, or -1 on a read error. Stops
/// early only at the end of the file.
ssize_t readFully(int fd, char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n < 0) {
            // A signal interrupting the read is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool writeFully(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write of 0 bytes with data left counts as failure, so the loop cannot spin.
        if (n == 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

/// Opens for reading without blocking on a FIFO and without becoming the
/// controlling terminal; the caller checks what it opened.
int openForReading(const Path& path)
{
    if (path.isEmpty()) {
        return -1;
    }
    // O_NONBLOCK keeps a FIFO with no writer from hanging the open; regular files ignore the flag.
    return ::open(native(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

/// Reads the whole regular file behind fd into text, beginning with the
/// size the file reports and going on until its end.
int readOpenFile(int fd, std::string& text)
{
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        return GENERAL_FAILURE;
    }
    // Directories, FIFOs and devices give OPEN_FAILED, which readTextFile reports as "not a
    // regular file".
    if (!S_ISREG(status.st_mode)) {
        return OPEN_FAILED;
    }
    // Refuses, before allocating, a size that a string could not hold.
    if (status.st_size < 0
        || static_cast<std::uint64_t>(status.st_size) >= std::string().max_size()) {
        return GENERAL_FAILURE;
    }

    // Zero-filled to the reported size and then read into in place.
    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    ssize_t n = readFully(fd, &content[0], content.size());
    // Only a file read up to its reported size is read further. A shorter read means the file
    // shrank, and the text is cut to n below.
    if (n >= 0 && static_cast<std::size_t>(n) == content.size()) {
        // Some files (those of /proc) report less than they hold.
        char more[4096];
        while ((n = readFully(fd, more, sizeof(more))) > 0) {
            content.append(more, static_cast<std::size_t>(n));
        }
        if (n == 0) {
            n = static_cast<ssize_t>(content.size());
        }
    }
    // On a read error the partial content still reaches the caller, together with IO_ERROR.
    if (n < 0) {
        text = std::move(content);
        return IO_ERROR;
    }
    content.resize(static_cast<std::size_t>(n));
    text = std::move(content);
    return OK;
}

// "\n", "\r" and "\r\n" each end a line, and a trailing ending yields a last empty line. So
// "a\r\nb\n" gives "a", "b" and "", while an empty text gives no lines at all.
void splitLines(const std::string& text, std::vector<std::string>& lines)
{
    lines.clear();
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            line.push_back(c);
        }
    }
    if (!text.empty()) {
        lines.push_back(line);
    }
}

/// Devices and FIFOs cannot be replaced, only written to.
int writeInPlace(const Path& path, const std::string& text)
{
    // Opened with O_NONBLOCK so that a FIFO without a reader makes the open fail, giving
    // OPEN_FAILED, instead of blocking.
    FileDescriptor fd(::open(native(path).c_str(),
                             O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.isOpen()) {
        return OPEN_FAILED;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // The flag is cleared again so that writes wait until everything is accepted instead of
    // failing with EAGAIN.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return IO_ERROR;
    }
    const bool written = writeFully(fd.get(), text.data(), text.size());
    const bool closed = fd.close();
    // Both the write and the close must succeed.
    return written && closed ? OK : IO_ERROR;
}

/// The folder a new file of this path goes into.
Path containingFolder(const Path& path)
{
    const Path parent = path.getParent();
    // A bare file name lives in the working directory.
    return parent.isEmpty() ? Path(".") : parent;
}

/// Whether opening the path for writing would be allowed: the file itself
/// when it exists, else its folder.
bool mayWrite(const Path& path, bool exists)
{
    // An existing file needs write permission on itself. A new one needs write and search
    // permission on a folder that exists.
    if (exists) {
        return ::access(native(path).c_str(), W_OK) == 0;
    }
    const Path folder = containingFolder(path);
    return isDirectory(folder) && ::access(native(folder).c_str(), W_OK | X_OK) == 0;
}

bool isDots(const char* name)
{
    // Only "." and ".." exactly; ".x" and "..." are ordinary names.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

/// Classifies an entry as a directory, following a symbolic link to what
/// it names.
bool entryIsDirectory(int dirFd, const dirent& entry)
{
    // d_type can be DT_UNKNOWN on file systems that do not fill it. Only links and unknown entries
    // cost an fstatat call.
    if (entry.d_type == DT_DIR) {
        return true;
    }
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) {
        return false;
    }
    struct stat status;
    // With flags 0, fstatat follows a link, so a link to a directory counts as a directory and a
    // dangling link as a file.
    return ::fstatat(dirFd, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

/// The names in a directory without "." and "..".
bool readNames(DIR* dir, std::vector<std::string>& names)
{
    for (;;) {
        // errno is cleared so that a null from readdir tells the end of the directory (errno 0)
        // apart from an error.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            return errno == 0;
        }
        if (!isDots(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
}

/// Removes everything inside the directory open as dirFd (which this
/// function closes). Works on descriptors and never follows a symbolic
/// link, so nothing outside the directory can be reached, even when the
/// tree changes meanwhile. Failures below do not stop the walk.
void removeContents(int dirFd)
{
    // fdopendir takes over the descriptor, so closedir below closes it; when fdopendir fails, it
    // must be closed by hand.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    std::vector<std::string> names;
    readNames(dir, names);
    const int fd = ::dirfd(dir);
    for (const std::string& name : names) {
        struct stat status;
        // AT_SYMLINK_NOFOLLOW makes a link count as itself, and unlinkat then removes the link
        // without touching its target.
        if (::fstatat(fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (!S_ISDIR(status.st_mode)) {
            ::unlinkat(fd, name.c_str(), 0);
            continue;
        }
        // O_NOFOLLOW with O_DIRECTORY opens nothing but a real directory, even if the entry was
        // replaced after fstatat.
        const int child = ::openat(fd, name.c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0) {
            // Recursion depth follows the tree depth. The emptied directory is then removed with
            // AT_REMOVEDIR, which fails quietly if anything is left.
            removeContents(child);
        }
        ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
    }
    ::closedir(dir);
}

/// Moves a regular file to another file system: copy into a temporary file
/// beside the target, make it durable, rename it over the target, and only
/// then delete the source.
bool moveAcrossFileSystems(const Path& source, const Path& target)
{
    // O_NOFOLLOW makes a symbolic link as source fail the move.
    FileDescriptor in(::open(native(source).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status;
    if (!in.isOpen() || ::fstat(in.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    // Example: target /b/c.txt gives the template /b/.c.txt.XXXXXX, whose last six characters
    // mkostemp replaces.
    std::string temporary = native(containingFolder(target)) + "/."
                            + native(target.getLastElement()) + ".XXXXXX";
    FileDescriptor out(::mkostemp(&temporary[0], O_CLOEXEC));
    if (!out.isOpen()) {
        return false;
    }

    bool ok = true;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        // Copies in 64 KiB blocks; a block shorter than the buffer is the last one.
        const ssize_t n = readFully(in.get(), buffer.data(), buffer.size());
        if (n < 0 || !writeFully(out.get(), buffer.data(), static_cast<std::size_t>(n))) {
            ok = false;
            break;
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            break;
        }
    }
    // Takes over the permission bits, setuid, setgid and sticky included, but not the owner.
    ok = ok && ::fchmod(out.get(), status.st_mode & 07777) == 0;
    // Flushed to disk before the rename, so the target is replaced only by complete content.
    ok = ok && ::fsync(out.get()) == 0;
    // close runs even when ok is already false, so the descriptor is released before the unlink
    // below.
    ok = out.close() && ok;
    ok = ok && ::rename(temporary.c_str(), native(target).c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The source is removed only once the target is in place, and the result reports that removal.
    return ::unlink(native(source).c_str()) == 0;
}

// Returns the 1-based position of the first differing byte, 0 for equal contents and -1 on a read
// error. For example, "abc" against "abd" gives 3, and "ab" against "abc" also gives 3.
std::int64_t compareOpenFiles(int first, int second)
{
    std::vector<char> bufferFirst(64 * 1024);
    std::vector<char> bufferSecond(bufferFirst.size());
    std::int64_t position = 0;
    for (;;) {
        const ssize_t a = readFully(first, bufferFirst.data(), bufferFirst.size());
        const ssize_t b = readFully(second, bufferSecond.data(), bufferSecond.size());
        if (a < 0 || b < 0) {
            return -1;
        }
        const std::size_t common = static_cast<std::size_t>(std::min(a, b));
        for (std::size_t i = 0; i < common; ++i) {
            if (bufferFirst[i] != bufferSecond[i]) {
                return position + static_cast<std::int64_t>(i) + 1;
            }
        }
        if (a != b) {
            // The shorter file ended: the position behind its end differs.
            return position + static_cast<std::int64_t>(common) + 1;
        }
        // Equal full blocks mean both files may go on; an equal short block means both ended at
        // the same byte.
        if (static_cast<std::size_t>(a) < bufferFirst.size()) {
            return 0;
        }
        position += a;
    }
}

} // namespace

// The text is returned only when the whole input converted; no partial result escapes.
std::u16string utf8ToUtf16(const std::string& utf8Text)
{
    try {
        std::u16string result;
        utf8::utf8to16(utf8Text.begin(), utf8Text.end(), std::back_inserter(result));
        return result;
    } catch (const utf8::exception&) {
        // Every failure of the converter, a truncated sequence included.
        throw std::invalid_argument(errorInvalidUtf8);
    }
}

// Converter failures are reported as std::invalid_argument with errorInvalidUtf16 as the message.
std::string utf16ToUtf8(const std::u16string& utf16Text)
{
    try {
        std::string result;
        utf8::utf16to8(utf16Text.begin(), utf16Text.end(), std::back_inserter(result));
        return result;
    } catch (const utf8::exception&) {
        throw std::invalid_argument(errorInvalidUtf16);
    }
}

bool exists(const Path& path)
{
    struct stat status;
    return statPath(path, status);
}

bool isDirectory(const Path& path)
{
    struct stat status;
    return statPath(path, status) && S_ISDIR(status.st_mode);
}

// Anything that exists and is not a directory counts, devices and FIFOs included.
bool isFile(const Path& path)
{
    struct stat status;
    return statPath(path, status) && !S_ISDIR(status.st_mode);
}

int readTextFile(const Path& path, std::string& text)
{
    FileDescriptor fd(openForReading(path));
    if (!fd.isOpen()) {
        return OPEN_FAILED;
    }
    return readOpenFile(fd.get(), text);
}

int readTextFile(const Path& path, std::string& text, std::string& error)
{
    FileDescriptor fd(openForReading(path));
    if (!fd.isOpen()) {
        // An empty path is never opened, so errno would not describe it; it is reported as ENOENT.
        error = systemErrorText(path.isEmpty() ? ENOENT : errno);
        return OPEN_FAILED;
    }
    // Cleared so that a GENERAL_FAILURE without a system error, such as an oversized file, gets
    // the fixed text below rather than an old errno.
    errno = 0;
    const int result = readOpenFile(fd.get(), text);
    if (result == OPEN_FAILED) {
        error = "not a regular file";
    } else if (result != OK) {
        error = errno != 0 ? systemErrorText(errno) : std::string("the file could not be read whole");
    }
    return result;
}

int readTextLines(const Path& path, std::vector<std::string>& lines)
{
    std::string text;
    // lines is left untouched on failure.
    const int result = readTextFile(path, text);
    if (result == OK) {
        splitLines(text, lines);
    }
    return result;
}

int writeTextFile(const Path& path, const std::string& text)
{
    if (path.isEmpty()) {
        return OPEN_FAILED;
    }
    struct stat status;
    // stat follows links, so a link is judged by its target.
    const bool present = statPath(path, status);
    if (present && S_ISDIR(status.st_mode)) {
        return OPEN_FAILED;
    }
    // Anything present that is neither a directory nor a regular file, such as a FIFO or device,
    // is written in place.
    if (present && !S_ISREG(status.st_mode)) {
        return writeInPlace(path, text);
    }
    if (!mayWrite(path, present)) {
        return OPEN_FAILED;
    }
    std::string error;
    // The error text from saveFileSafely is dropped; only IO_ERROR is returned.
    return detail::saveFileSafely(native(path), text, error) ? OK : IO_ERROR;
}

bool createDirectory(const Path& path)
{
    struct stat status;
    // An existing path succeeds only if it is a directory; an existing file makes this fail.
    if (statPath(path, status)) {
        return S_ISDIR(status.st_mode);
    }
    if (path.isEmpty()) {
        return false;
    }
    // The parent of "/" is "/" itself: stopping at the root ends the
    // recursion.
    const Path parent = path.getParent();
    // Missing parents are created first, top down through the recursion. A failure there surfaces
    // as mkdir failing below.
    if (parent != path.getRoot() && !isDirectory(parent)) {
        createDirectory(parent);
    }
    // Mode 0777 is reduced by the process umask.
    if (::mkdir(native(path).c_str(), 0777) == 0) {
        return true;
    }
    // EEXIST still counts as success when a directory appeared there after the check above.
    return errno == EEXIST && isDirectory(path);
}

int enumDirectory(const Path& path, std::vector<Path>& entries, int filter)
{
    // entries is cleared even when the path is not a directory.
    entries.clear();
    if (!isDirectory(path)) {
        return INVALID_PATH;
    }
    DIR* dir = ::opendir(native(path).c_str());
    if (!dir) {
        return GENERAL_FAILURE;
    }
    int result = OK;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            result = errno == 0 ? OK : GENERAL_FAILURE;
            break;
        }
        if (isDots(entry->d_name)) {
            continue;
        }
        const bool directory = entryIsDirectory(::dirfd(dir), *entry);
        // filter is a bit set, so ET_DIRECTORIES | ET_FILES returns both kinds. Each entry is the
        // listed path joined with the name.
        if ((directory && (filter & ET_DIRECTORIES)) || (!directory && (filter & ET_FILES))) {
            entries.push_back(path / Path(entry->d_name));
        }
    }
    ::closedir(dir);
    // A readdir error ends the listing with GENERAL_FAILURE but keeps the entries already
    // collected.
    return result;
}

bool remove(const Path& path)
{
    if (path.isEmpty()) {
        return false;
    }
    const std::string text = native(path);
    struct stat status;
    // lstat makes a symbolic link get removed itself, even one pointing at a directory.
    if (::lstat(text.c_str(), &status) != 0) {
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        return ::unlink(text.c_str()) == 0;
    }
    // If the directory cannot be opened, its contents stay and rmdir fails unless it was already
    // empty. Leftovers from failed removals inside make rmdir fail as well.
    const int fd = ::open(text.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        removeContents(fd);
    }
    return ::rmdir(text.c_str()) == 0;
}

bool rename(const Path& source, const Path& target)
{
    if (!exists(source)) {
        return false;
    }
    // Decided by Path comparison only, so two spellings of one file go on to the rename below.
    if (source == target) {
        return true;
    }
    // A directory target is never replaced, whatever the source.
    if (isDirectory(target)) {
        return false;
    }
    const std::string from = native(source);
    const std::string to = native(target);
    if (isDirectory(source)) {
        // A directory never replaces anything, not even a file.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return true;
        }
        // EINVAL or ENOSYS mean the flag or the call is not supported here; any other error is a
        // real failure.
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        struct stat status;
        // The fallback renames only when nothing at all, not even a dangling link, is at the
        // target.
        return ::lstat(to.c_str(), &status) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
    }
    if (::rename(from.c_str(), to.c_str()) == 0) {
        return true;
    }
    // EXDEV means source and target lie on different file systems; only then is the file copied.
    return errno == EXDEV && moveAcrossFileSystems(source, target);
}

std::int64_t compareFiles(const Path& first, const Path& second)
{
    // Identical paths compare equal without opening anything.
    if (first == second) {
        return 0;
    }
    if (isDirectory(first) || isDirectory(second)) {
        return -1;
    }
    FileDescriptor a(openForReading(first));
    FileDescriptor b(openForReading(second));
    struct stat statusA;
    struct stat statusB;
    // Both must be regular files once opened; FIFOs and devices give -1.
    if (!a.isOpen() || !b.isOpen() || ::fstat(a.get(), &statusA) != 0
        || ::fstat(b.get(), &statusB) != 0 || !S_ISREG(statusA.st_mode)
        || !S_ISREG(statusB.st_mode)) {
        return -1;
    }
    return compareOpenFiles(a.get(), b.get());
}

std::int64_t compareFiles(const Path& first, const Path& second, std::size_t mode)
{
    // Only mode 0 is supported; any other mode gives -1.
    if (mode != 0) {
        return -1;
    }
    return compareFiles(first, second);
}

Path getWorkingDirectory()
{
    // The buffer doubles from 256 bytes until getcwd fits or the size passes 2^24 bytes; ERANGE is
    // the only error retried.
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(&buffer[0], buffer.size())) {
            // Constructing from c_str() stops at the terminator, dropping the unused zero bytes.
            return Path(buffer.c_str());
        }
        if (errno != ERANGE || buffer.size() > (std::size_t(1) << 24)) {
            return Path();
        }
        buffer.assign(buffer.size() * 2, '\0');
    }
}

Path getResolvedPath(const Path& path)
{
    if (path.isEmpty()) {
        return Path();
    }
    std::string text = native(path);
    if (!path.isAbsolute()) {
        // A relative path is placed behind the working directory first.
        text = native(getWorkingDirectory()) + "/" + text;
    }
    // Ends of "/.." elements; the last one marks where the spelt part begins.
    std::size_t spelt = std::string::npos;
    // Example: "/a/b/../c" has "/.." at 4, so spelt becomes 7. realpath then resolves "/a/b/.." on
    // disk, and the rest "/c" is appended after it. "/a/..x" does not count, because the character
    // after ".." must be "/" or the end.
    for (std::size_t at = text.find("/.."); at != std::string::npos; at = text.find("/..", at + 1)) {
        const std::size_t end = at + 3;
        if (end == text.size() || text[end] == '/') {
            spelt = end;
        }
    }
    Path resolved(text);
    if (spelt != std::string::npos) {
        // The prefix is resolved on disk because ".." after a symbolic link leads to the parent of
        // the link's target, not to the spelt parent.
        char* real = ::realpath(text.substr(0, spelt).c_str(), nullptr);
        // If realpath fails, e.g. because the prefix does not exist, the text is kept and only
        // canonicalised.
        if (real) {
            resolved = Path(std::string(real) + "/" + text.substr(spelt));
            std::free(real);
        }
    }
    return resolved.makeCanonical();
}

int setWorkingDirectory(const Path& path)
{
    if (!isDirectory(path)) {
        return INVALID_PATH;
    }
    return ::chdir(native(path).c_str()) == 0 ? OK : GENERAL_FAILURE;
}

Path getTempDirectory()
{
    const char* variable = std::getenv("TMPDIR");
    // TMPDIR must be set, non-empty and an existing directory. Otherwise /tmp is used, and an
    // empty Path is returned if that is missing too.
    if (variable && *variable && isDirectory(Path(variable))) {
        return Path(variable);
    }
    return isDirectory(Path("/tmp")) ? Path("/tmp") : Path();
}

} // namespace filesystem
} // namespace tessil
