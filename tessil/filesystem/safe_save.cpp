#include <tessil/filesystem/safe_save.h>

#include <tessil/system/system.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessil {
namespace filesystem {
namespace detail {

namespace {

// Bounds the walk along a chain of symbolic links, like the kernel does.
constexpr int kMaxLinkDepth = 40;

constexpr size_t kCopyChunk = 64 * 1024;

std::string errnoText(int code)
{
    const std::string text = tessil::system::formatSystemError(code);
    return !text.empty() ? text : "unknown error";
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

/// Follows symbolic links so that the file behind them is replaced, not the link.
bool resolveTarget(const std::string& path, std::string& target, std::string& error)
{
    target = path;
    for (int depth = 0; depth < kMaxLinkDepth; ++depth) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return true;
        }
        std::vector<char> buffer(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = readlink(target.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            error = "cannot read the link " + target + ": " + errnoText(errno);
            return false;
        }
        std::string link(buffer.data(), static_cast<size_t>(length));
        if (!link.empty() && link[0] != '/') {
            link = folderOf(target) + "/" + link;
        }
        target = link;
    }
    error = "too many levels of symbolic links: " + path;
    return false;
}

/// The permission bits a new file gets: what open() would have given it.
mode_t newFilePermissions()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const char* data, size_t left)
{
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

/// Copies the whole content of @p from, from its start, to the current
/// position of @p to.
bool copyContent(int from, int to)
{
    std::vector<char> buffer(kCopyChunk);
    off_t offset = 0;
    for (;;) {
        const ssize_t got = pread(from, buffer.data(), buffer.size(), offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!writeAll(to, buffer.data(), static_cast<size_t>(got))) {
            return false;
        }
        offset += got;
    }
}

/// A file of our own beside the target; removed when done with unless kept.
struct Temporary {
    std::string path;
    int fd = -1;
    bool keep = false;

    Temporary() = default;
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    ~Temporary()
    {
        if (fd >= 0) {
            close(fd);
        }
        if (!keep && !path.empty()) {
            unlink(path.c_str());
        }
    }
};

bool createTemporary(const std::string& target, Temporary& temporary, std::string& error)
{
    const std::string folder = folderOf(target);
    const auto slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string pattern = folder + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    temporary.fd = mkostemp(buffer.data(), O_CLOEXEC);
    if (temporary.fd < 0) {
        error = "cannot create a temporary file in " + folder + ": " + errnoText(errno);
        return false;
    }
    temporary.path = buffer.data();
    return true;
}

enum class Ownership { kept, cannotKeep, failed };

/// Gives the temporary file the owner and group of the file it replaces.
/// Only a privileged process may give a file away, and an owner may only
/// choose among its own groups; anything else is refused.
Ownership takeOverOwnership(int fd, const struct stat& existing)
{
    struct stat own {};
    if (fstat(fd, &own) != 0) {
        return Ownership::failed;
    }
    const uid_t uid = own.st_uid == existing.st_uid ? static_cast<uid_t>(-1) : existing.st_uid;
    const gid_t gid = own.st_gid == existing.st_gid ? static_cast<gid_t>(-1) : existing.st_gid;
    if (uid == static_cast<uid_t>(-1) && gid == static_cast<gid_t>(-1)) {
        return Ownership::kept;
    }
    if (fchown(fd, uid, gid) == 0) {
        return Ownership::kept;
    }
    // EINVAL: an owner that this user namespace cannot name.
    return errno == EPERM || errno == EINVAL ? Ownership::cannotKeep : Ownership::failed;
}

bool replaceByRename(const std::string& target, Temporary& temporary, mode_t permissions,
                     const std::function<bool(int fd)>& write_content, std::string& error)
{
    auto fail = [&](const std::string& what) {
        error = what + " " + temporary.path + ": " + errnoText(errno);
        return false;
    };
    if (!write_content(temporary.fd)) {
        return fail("cannot write");
    }
    // After the ownership change, which may clear the set-user-ID bits.
    if (fchmod(temporary.fd, permissions) != 0) {
        return fail("cannot set the permissions of");
    }
    if (fsync(temporary.fd) != 0) {
        return fail("cannot sync");
    }
    const int fd = temporary.fd;
    temporary.fd = -1;
    if (close(fd) != 0) {
        return fail("cannot close");
    }
    if (rename(temporary.path.c_str(), target.c_str()) != 0) {
        return fail("cannot rename over " + target + " the file");
    }
    temporary.keep = true;
    // Make the rename itself durable; a failure here no longer endangers data.
    const int folderFd = open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

/// Puts the content of @p backup back into the target open as @p fd.
bool restoreContent(int fd, int backup)
{
    if (lseek(fd, 0, SEEK_SET) != 0 || !copyContent(backup, fd)) {
        return false;
    }
    const off_t size = lseek(fd, 0, SEEK_CUR);
    return size >= 0 && ftruncate(fd, size) == 0 && fsync(fd) == 0;
}

/// Writes the new content into the target itself, so that its owner, group,
/// hard links and extended attributes stay. The old content is first copied
/// completely to @p backup and synced; a failure afterwards writes it back.
bool writeInPlace(const std::string& target, Temporary& backup,
                  const std::function<bool(int fd)>& write_content, std::string& error)
{
    int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + target + ": " + errnoText(errno);
        return false;
    }
    if (!copyContent(fd, backup.fd) || fsync(backup.fd) != 0) {
        error = "cannot copy the old content of " + target + " to " + backup.path + ": " +
                errnoText(errno);
        close(fd);
        return false;
    }

    const char* failed = nullptr;
    if (lseek(fd, 0, SEEK_SET) != 0 || !write_content(fd)) {
        failed = "cannot write";
    } else {
        const off_t size = lseek(fd, 0, SEEK_CUR);
        if (size < 0 || ftruncate(fd, size) != 0) {
            failed = "cannot truncate";
        } else if (fsync(fd) != 0) {
            failed = "cannot sync";
        }
    }
    if (failed == nullptr) {
        const int written = fd;
        fd = -1;
        if (close(written) == 0) {
            return true;
        }
        failed = "cannot close";
    }
    error = std::string(failed) + " " + target + ": " + errnoText(errno);

    if (fd < 0) {
        fd = open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    }
    const bool restored = fd >= 0 && restoreContent(fd, backup.fd);
    if (fd >= 0) {
        close(fd);
    }
    if (!restored) {
        backup.keep = true;
        error += "; the old content is kept in " + backup.path;
    }
    return false;
}

} // namespace

bool saveFileSafely(const std::string& path, const std::string& content, std::string& error)
{
    return saveFileSafely(
        path, [&content](int fd) { return writeAll(fd, content.data(), content.size()); }, error);
}

bool saveFileSafely(const std::string& path, const std::function<bool(int fd)>& write_content,
                    std::string& error)
{
    if (path.empty()) {
        error = "cannot save: the file name is empty";
        return false;
    }
    std::string target;
    if (!resolveTarget(path, target, error)) {
        return false;
    }
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "cannot save " + path + ": not a regular file";
        return false;
    }

    Temporary temporary;
    if (!createTemporary(target, temporary, error)) {
        return false;
    }
    if (!exists) {
        return replaceByRename(target, temporary, newFilePermissions(), write_content, error);
    }
    switch (takeOverOwnership(temporary.fd, existing)) {
    case Ownership::kept:
        return replaceByRename(target, temporary, existing.st_mode & 07777, write_content, error);
    case Ownership::cannotKeep:
        // The temporary file becomes the copy of the old content.
        return writeInPlace(target, temporary, write_content, error);
    case Ownership::failed:
        break;
    }
    error = "cannot set the owner of " + temporary.path + ": " + errnoText(errno);
    return false;
}

} // namespace detail
} // namespace filesystem
} // namespace tessil
