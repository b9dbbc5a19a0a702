#pragma once
// Where an application keeps the user's files, by the XDG base-directory
// rules: $XDG_DATA_HOME when it holds an absolute path, otherwise
// ~/.local/share; then the application's own folder, which it names. The
// profile is "profile.sqlite" in that folder.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct DataPath {
    std::filesystem::path path;  // empty when there is none
    std::string error;           // why not, in plain words
};

// The profile's usual place, from the environment. Creates nothing.
DataPath defaultProfilePath(std::string_view appFolder);
// The same from given variable values (null when unset), for tests.
DataPath profilePathFrom(std::string_view appFolder, const char* xdgDataHome, const char* home);

// Creates `folder` and any missing parents, each new one readable by the
// owner only, as the XDG rules ask. True when the folder exists afterwards.
bool createFolders(const std::filesystem::path& folder, std::string& error);

}  // namespace platform
