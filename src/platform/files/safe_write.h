#pragma once
// Writing a whole file so that what was at its name is either kept or
// replaced by the complete new bytes. Only a regular file is ever replaced:
// a path naming a link, a device, a pipe, a socket or a folder is refused,
// so a tool asked to write to /dev/null or to a link planted in its way
// never replaces or writes through it.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to a new file beside `path` (created exclusively, never
// through a link), syncs it and renames it over `path`. On failure returns
// false with the reason in plain words in `error` (a full disk, a size
// limit, no permission, a path that is not a regular file) and leaves
// whatever was at `path` as it was.
bool writeFileReplacing(const std::filesystem::path& path, std::string_view bytes, std::string& error);

// Why `path` may not be written ("it is a symbolic link", ...), or empty when
// it names a regular file or nothing yet.
std::string whyNotWritable(const std::filesystem::path& path);

}  // namespace platform
