#include "platform/store/profile_file.h"

#include <ctime>

#include "platform/store/data_folder.h"
#include "platform/store/file_moves.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

bool anyExists(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return true;
    for (const fs::path& companion : SqliteStore::companionFiles(path)) {
        if (fs::exists(fs::symlink_status(companion, ec))) return true;
    }
    return false;
}

std::string timestamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves the damaged file and whatever journal it left to `target`, keeping
// each journal's suffix so the pair still opens together.
bool moveAside(const fs::path& path, const fs::path& target, std::string& error) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec)) && !moveWithoutReplacing(path, target, error)) return false;
    const auto from = SqliteStore::companionFiles(path);
    const auto to = SqliteStore::companionFiles(target);
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (fs::exists(fs::symlink_status(from[i], ec)) && !moveWithoutReplacing(from[i], to[i], error)) return false;
    }
    syncFolder(path.parent_path());
    return true;
}

}  // namespace

fs::path setAsideName(const fs::path& path, std::chrono::system_clock::time_point now) {
    const std::string base = path.string() + ".damaged-" + timestamp(now);
    fs::path name = base;
    for (int n = 2; anyExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

GameProfile openOrRecoverProfile(const fs::path& path, std::chrono::system_clock::time_point now) {
    GameProfile profile;
    if (!createFolders(path.parent_path(), profile.error)) return profile;
    SqliteStore::OpenResult opened = SqliteStore::open(path, SqliteStore::Mode::CreateIfMissing);
    if (opened.status == SqliteStore::Status::Damaged) {
        const std::string reason = opened.problem;
        const fs::path target = setAsideName(path, now);
        std::string moveError;
        if (!moveAside(path, target, moveError)) {
            profile.error = "the profile at " + path.string() + " cannot be read (" + reason +
                            ") and could not be moved aside (" + moveError + "), so it was left as it is";
            return profile;
        }
        profile.setAsidePath = target;
        profile.notice = "Your saved profile at " + path.string() + " could not be read (" + reason +
                         "). It was kept, unchanged, as " + target.string() + ", and a new profile was started.";
        opened = SqliteStore::open(path, SqliteStore::Mode::CreateIfMissing);
    }
    profile.store = std::move(opened.store);
    if (!profile.store) profile.error = "cannot use the profile at " + path.string() + ": " + opened.problem;
    return profile;
}

SupportProfile openExistingForSupport(const fs::path& path, bool writable) {
    using Status = SqliteStore::Status;
    SqliteStore::OpenResult opened =
        SqliteStore::open(path, writable ? SqliteStore::Mode::ExistingOnly : SqliteStore::Mode::ReadOnly);
    switch (opened.status) {
        case Status::Opened:
        case Status::Created:
            return {std::move(opened.store), {}};
        case Status::Missing:
            return {nullptr, "no profile at " + path.string()};
        case Status::Damaged:
            return {nullptr, "the profile at " + path.string() + " is damaged: " + opened.problem +
                                 ". Nothing was changed; the game will set it aside and start a new profile."};
        case Status::Failed:
            break;
    }
    return {nullptr, "cannot use the profile at " + path.string() + ": " + opened.problem};
}

}  // namespace platform
