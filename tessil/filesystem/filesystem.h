#ifndef TESSIL_FILESYSTEM_FILESYSTEM_H
#define TESSIL_FILESYSTEM_FILESYSTEM_H

#include <tessil/filesystem/path.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tessil {
namespace filesystem {

/// Result codes of the functions that return an int.
enum Error {
    OK = 0,
    OPEN_FAILED = 1,      ///< the file cannot be opened (or is no regular file)
    GENERAL_FAILURE = 2,  ///< size unknown, listing failed, directory not changed
    IO_ERROR = 3,         ///< read, write, flush, sync or close failed
    INVALID_PATH = 4      ///< the path is not a directory
};

/// Bits of the listing filter of enumDirectory.
enum EnumType {
    ET_FILES = 1,
    ET_DIRECTORIES = 2
};

/// UTF-8 to UTF-16; invalid or truncated UTF-8 throws
/// std::invalid_argument("utf8_str").
std::u16string utf8ToUtf16(const std::string& utf8Text);
/// UTF-16 to UTF-8; invalid UTF-16 throws std::invalid_argument("utf16_str").
std::string utf16ToUtf8(const std::u16string& utf16Text);

/// True when the path names something (symbolic links are followed).
bool exists(const Path& path);
bool isDirectory(const Path& path);
/// True when the path exists and is not a directory.
bool isFile(const Path& path);

/// The whole file, byte for byte. 1 when it cannot be opened or is no
/// regular file (the text is then untouched), 2 when its size cannot be
/// determined, 3 on a read error (the text holds what was read so far).
int readTextFile(const Path& path, std::string& text);
/// The same; on failure the error also says why, in the system's words
/// ("Permission denied", "No such file or directory"), or that the path is
/// no regular file.
int readTextFile(const Path& path, std::string& text, std::string& error);
/// The whole file split at LF, CR LF and CR; a file that ends with a line
/// break yields a last empty line. Codes as readTextFile; the list is left
/// untouched on failure.
int readTextLines(const Path& path, std::vector<std::string>& lines);
/// Writes the text as the whole new content. A regular or new file is
/// replaced safely (the old file survives any failure); 1 when it cannot be
/// opened, 3 when a write, flush, sync or close fails.
int writeTextFile(const Path& path, const std::string& text);

/// Creates the directory and its missing parents; true when it exists as a
/// directory afterwards through this call, false for an existing file.
bool createDirectory(const Path& path);
/// Lists the entries (the directory's path joined with each name, without
/// "." and ".."), filtered by the EnumType bits; 4 when the path is not a
/// directory, 2 when it cannot be listed.
int enumDirectory(const Path& path, std::vector<Path>& entries,
                  int filter = ET_FILES | ET_DIRECTORIES);
/// Deletes a file, a symbolic link (never its target) or a directory with
/// everything in it; the result is that of the last deletion.
bool remove(const Path& path);
/// Moves a file or a directory; replaces an existing file but never an
/// existing directory; files also move across file systems.
bool rename(const Path& source, const Path& target);

/// 0 for identical contents (or equal path texts), else the 1-based
/// position of the first difference, the position behind the end of the
/// shorter file counting as one; -1 when either cannot be read.
std::int64_t compareFiles(const Path& first, const Path& second);
/// Mode 0 as above; any other mode is unknown and gives -1.
std::int64_t compareFiles(const Path& first, const Path& second, std::size_t mode);

/// The path as the system reaches it now: absolute, without "." and ".."
/// elements. What stands before the last ".." is resolved the way the system
/// resolves it (a ".." after a link to a folder leads to the parent of the
/// link's target); what follows it is kept as spelt, so a link named there
/// stays a link. Where that part does not exist, ".." simply cancels the
/// element before it. Relative paths start at the working directory.
Path getResolvedPath(const Path& path);

/// The empty path when it cannot be read.
Path getWorkingDirectory();
/// 4 when the path is not a directory, 2 when the change fails, else 0.
int setWorkingDirectory(const Path& path);
/// $TMPDIR when it names a directory, else "/tmp"; the empty path when
/// neither is a directory.
Path getTempDirectory();

} // namespace filesystem
} // namespace tessil

#endif // TESSIL_FILESYSTEM_FILESYSTEM_H
