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

mode_t permissionsFor(const std::string& target)
{
    struct stat info {};
    if (stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    // A new file gets what open() would have given it.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& content)
{
    const char* data = content.data();
    size_t left = content.size();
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

} // namespace

bool saveFileSafely(const std::string& path, const std::string& content, std::string& error)
{
    return saveFileSafely(path, [&content](int fd) { return writeAll(fd, content); }, error);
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
    if (stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error = "cannot save " + path + ": not a regular file";
        return false;
    }

    const std::string folder = folderOf(target);
    const auto slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temporary = folder + "/." + name + ".XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create a temporary file in " + folder + ": " + errnoText(errno);
        return false;
    }
    temporary = pattern.data();

    auto fail = [&](const std::string& what) {
        error = what + " " + temporary + ": " + errnoText(errno);
        unlink(temporary.c_str());
        return false;
    };
    if (!write_content(fd)) {
        close(fd);
        return fail("cannot write");
    }
    if (fchmod(fd, permissionsFor(target)) != 0) {
        close(fd);
        return fail("cannot set the permissions of");
    }
    if (fsync(fd) != 0) {
        close(fd);
        return fail("cannot sync");
    }
    if (close(fd) != 0) {
        return fail("cannot close");
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        return fail("cannot rename over " + target + " the file");
    }
    // Make the rename itself durable; a failure here no longer endangers data.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    return true;
}

} // namespace detail
} // namespace filesystem
} // namespace tessil
