#ifndef TESSIL_FILESYSTEM_SAFE_SAVE_H
#define TESSIL_FILESYSTEM_SAFE_SAVE_H

#include <functional>
#include <string>

namespace tessil {
namespace filesystem {
namespace detail {

/// Replaces the file at @p path with @p content so that the file that was
/// there survives any failure: the content goes to a temporary file in the
/// same folder, is flushed and synced to disk, takes the old file's owner,
/// group and permission bits and is then renamed over the target. Through a
/// symbolic link the link's final target is replaced and the link stays.
///
/// When the process may not give a file the old owner and group (a member
/// of the file's group saving another user's file), the content is written
/// into the existing file instead, behind a complete, synced copy of its old
/// content beside it; a failure on the way writes the old content back.
/// A new file gets what creating it gives.
///
/// @return true on success; false with a readable text in @p error when any
///         step fails, in which case the old file is left as it was.
bool saveFileSafely(const std::string& path, const std::string& content, std::string& error);

/// The same for content that is produced piece by piece: @p write_content is
/// called once with the open temporary file and writes the whole content to
/// it, returning false (with errno set) when a write fails. Large documents
/// are thus saved without first being held in memory as one text.
bool saveFileSafely(const std::string& path, const std::function<bool(int fd)>& write_content,
                    std::string& error);

} // namespace detail
} // namespace filesystem
} // namespace tessil

#endif // TESSIL_FILESYSTEM_SAFE_SAVE_H
