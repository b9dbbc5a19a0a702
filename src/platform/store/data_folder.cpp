/*
 * Works out the profile's path from the environment and makes folders on request. Finding the path
 * touches no file, so a caller runs createFolders on its parent before creating anything there.
 */
#include "platform/store/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace fs = std::filesystem;

DataPath defaultProfilePath(std::string_view appFolder) {
    return profilePathFrom(appFolder, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

DataPath profilePathFrom(std::string_view appFolder, const char* xdgDataHome, const char* home) {
    // A relative XDG path is invalid by the rules and is ignored.
    fs::path base;
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
        base = xdgDataHome;
    } else if (home && fs::path(home).is_absolute()) {
        base = fs::path(home) / ".local" / "share";
    } else {
        return {{},
                "cannot tell where the profile belongs: neither XDG_DATA_HOME nor HOME names a folder; "
                "use --profile PATH"};
    }
    // `appFolder` must be relative, since `/` drops the base before an absolute path. HOME=/home/u
    // and "game" give /home/u/.local/share/game/profile.sqlite.
    return {base / appFolder / "profile.sqlite", {}};
}

bool createFolders(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec)) return true;
    // Parents come first, as mkdir makes one level only; the root has no relative path and ends
    // the recursion.
    if (folder.has_relative_path() && folder.parent_path() != folder && !createFolders(folder.parent_path(), error)) {
        return false;
    }
    // EEXIST passes because another process may have made the folder meanwhile; the check below
    // tells that from a file.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the folder " + folder.string() + ": " + std::strerror(errno);
        return false;
    }
    if (!fs::is_directory(folder, ec)) {
        error = "cannot create the folder " + folder.string() + ": a file of that name is in the way";
        return false;
    }
    return true;
}

}  // namespace platform
