#pragma once
// Where the game keeps the player's files, by the XDG base-directory rules:
// $XDG_DATA_HOME when it holds an absolute path, otherwise ~/.local/share;
// then "broadside". The profile is "profile.sqlite" in that folder.
#include <filesystem>
#include <string>

namespace platform {

struct DataPath {
    std::filesystem::path path;  // empty when there is none
    std::string error;           // why not, in plain words
};

// The profile's usual place, from the environment. Creates nothing.
DataPath defaultProfilePath();
// The same from given variable values (null when unset), for tests.
DataPath profilePathFrom(const char* xdgDataHome, const char* home);

// Creates `folder` and any missing parents, each new one readable by the
// owner only, as the XDG rules ask. True when the folder exists afterwards.
bool createFolders(const std::filesystem::path& folder, std::string& error);

}  // namespace platform
