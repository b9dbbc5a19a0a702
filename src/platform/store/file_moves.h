#pragma once
// Renames for the profile file that never replace an existing file, and the
// folder sync that makes a rename survive a power cut.
#include <filesystem>
#include <string>

namespace platform {

// Gives the file `from` the name `to` unless a file named `to` already exists.
// The bytes themselves are never copied or touched. On failure returns false
// and says why in `error`; `from` is then still where it was.
bool moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

// Flushes a folder's entries to disk so that files created, renamed or
// removed in it stay so after a crash. Best effort.
void syncFolder(const std::filesystem::path& folder);

}  // namespace platform
