/*
 * Opens a profile, and for the game also replaces a damaged one. openOrRecoverProfile makes the
 * folder, clears dead runs' scratch files and opens the store; on damage, replaceDamaged builds a
 * replacement under a scratch name, moves the old file aside and renames the replacement into
 * place, after which the store is opened again. A sound opening ends with a new last-good copy,
 * the source for a later restore. openExistingForSupport only opens and reports.
 */
#include "platform/store/profile_file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/store/damage_notice.h"
#include "platform/store/data_folder.h"
#include "platform/store/file_moves.h"
#include "platform/store/sqlite_file_checks.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// symlink_status does not follow links, so a dangling link also counts as taken. Companions count
// because the damaged file's journals move along under the new name.
bool anyExists(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return true;
    for (const fs::path& companion : sqlite::companionFiles(path)) {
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

}  // namespace

fs::path setAsideName(const fs::path& path, std::chrono::system_clock::time_point now) {
    const std::string base = path.string() + ".damaged-" + timestamp(now);
    fs::path name = base;
    for (int n = 2; anyExists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

fs::path lastGoodPath(const fs::path& path) { return path.string() + ".last-good"; }

// A store that has stopped saving is refused before the existing copy is touched.
bool keepLastGood(const SqliteStore& store, const fs::path& path, std::string& error) {
    if (!store.saving()) {
        error = "the profile is not being saved";
        return false;
    }
    return store.backupTo(lastGoodPath(path), error);
}

namespace {

// "<name>.new-<pid>" and "<name>.last-good.new-<pid>", with any journal.
bool scratchOfADeadRun(const std::string& file, const std::string& name) {
    // For the name "profile.sqlite", the file "profile.sqlite.last-good.new-4321-journal" matches
    // the second prefix, is cut to "4321", and is stale if no process has that number.
    for (const std::string& prefix : {name + ".new-", name + ".last-good.new-", name + ".restore-"}) {
        if (file.rfind(prefix, 0) != 0) continue;
        std::string rest = file.substr(prefix.size());
        for (const char* suffix : {"-journal", "-wal", "-shm", ".new-"}) {
            const std::size_t at = rest.find(suffix);
            if (at != std::string::npos) rest.resize(at);
        }
        // At most nine digits keep stol and a 32-bit pid_t from overflowing.
        if (rest.empty() || rest.size() > 9 || rest.find_first_not_of("0123456789") != std::string::npos) return false;
        const pid_t pid = static_cast<pid_t>(std::stol(rest));
        // Signal 0 sends nothing and only tests for the process. Failing with EPERM means it
        // exists under another user, so only ESRCH proves it gone.
        return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
    }
    return false;
}

// Makes the file that replaces a damaged profile, under a scratch name:
// a copy of the last-good profile when there is a sound one, else a fresh,
// empty profile. Nothing else is touched.
bool makeReplacement(const fs::path& path, const fs::path& scratch, bool& fromCopy, std::string& error) {
    fromCopy = false;
    // A missing or unsound copy gives no store, and a failed backup falls through as well, so both
    // lead to a fresh profile. The stores close on return, before the caller renames the scratch
    // file.
    SqliteStore::OpenResult copy = SqliteStore::open(lastGoodPath(path), SqliteStore::Mode::ReadOnly);
    if (copy.store && copy.store->backupTo(scratch, error)) {
        fromCopy = true;
        return true;
    }
    std::error_code ec;
    // CreateIfMissing would open whatever a failed backup left here, so that goes first.
    fs::remove(scratch, ec);
    SqliteStore::OpenResult fresh = SqliteStore::open(scratch, SqliteStore::Mode::CreateIfMissing);
    if (fresh.store) return true;
    error = fresh.problem;
    return false;
}

// Reads the copy's time before openOrRecoverProfile replaces that copy with a new one, so the
// player sees the age of what was restored.
std::string describeCopy(const fs::path& path) {
    std::error_code ec;
    const auto written = fs::last_write_time(lastGoodPath(path), ec);
    if (ec) return "the copy kept at an earlier start";
    const auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return std::string("the copy kept on ") + text;
}

// The damaged file goes aside and the replacement takes its name; if the
// second step fails the first is undone.
void replaceDamaged(const fs::path& path, const std::string& reason, std::chrono::system_clock::time_point now,
                    GameProfile& profile) {
    // The process number in the name lets a later removeStaleScratch tell whether its maker still
    // runs.
    fs::path scratch = path.string() + ".restore-" + std::to_string(::getpid());
    bool fromCopy = false;
    std::string error;
    // Failure reaches the caller through profile.error alone, as this function returns nothing.
    const auto cannot = [&](const std::string& why) {
        std::error_code ec;
        fs::remove(scratch, ec);
        profile.error = damagedProfileLeftAlone("at " + path.string(), reason, why);
    };
    if (!makeReplacement(path, scratch, fromCopy, error))
        return cannot("no new profile can be made beside it (" + error + ")");
    const fs::path target = setAsideName(path, now);
    // SQLite finds journals by the database's name, so one left behind could be applied to the
    // replacement.
    if (!sqlite::moveWithCompanions(path, target, error)) return cannot("could not be moved aside (" + error + ")");
    // Refuses when another process has created `path` since the move.
    if (!moveWithoutReplacing(scratch, path, error)) {
        std::string undo;
        moveWithoutReplacing(target, path, undo);
        return cannot("its replacement could not be put in its place (" + error + ")");
    }
    // Both renames are in this one folder, so one sync covers them.
    syncFolder(path.parent_path());
    profile.setAsidePath = target;
    profile.restored = fromCopy;
    profile.notice = damagedProfileNotice("at " + path.string(), reason, target.string(),
                                          fromCopy ? describeCopy(path) : std::string());
}

}  // namespace

void removeStaleScratch(const fs::path& path) {
    std::error_code ec;
    // A bare file name has an empty parent, which directory_iterator cannot open.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string name = path.filename().string();
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        const std::string file = item.path().filename().string();
        if (scratchOfADeadRun(file, name) && fs::is_regular_file(fs::symlink_status(item.path(), ec))) {
            fs::remove(item.path(), ec);
        }
    }
}

GameProfile openOrRecoverProfile(const fs::path& path, std::chrono::system_clock::time_point now) {
    GameProfile profile;
    if (!createFolders(path.parent_path(), profile.error)) return profile;
    removeStaleScratch(path);
    SqliteStore::OpenResult opened = SqliteStore::open(path, SqliteStore::Mode::CreateIfMissing);
    if (opened.status == SqliteStore::Status::Damaged) {
        replaceDamaged(path, opened.problem, now, profile);
        // The second opening must be of the replacement; with an error set, `path` may still name
        // the damaged file.
        if (!profile.error.empty()) return profile;
        opened = SqliteStore::open(path, SqliteStore::Mode::CreateIfMissing);
    }
    profile.store = std::move(opened.store);
    if (!profile.store) {
        profile.error = "cannot use the profile at " + path.string() + ": " + opened.problem;
        return profile;
    }
    // A profile that has just opened soundly is the safest copy there is.
    if (profile.store->saving()) keepLastGood(*profile.store, path, profile.backupProblem);
    return profile;
}

SupportProfile openExistingForSupport(const fs::path& path, bool writable) {
    using Status = SqliteStore::Status;
    // Neither mode creates a file, so a mistyped path is reported as missing.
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
                                 ". Nothing was changed; the game will set it aside and go on with its last-good copy, "
                                 "or a new profile when there is none."};
        case Status::Failed:
            break;
    }
    return {nullptr, "cannot use the profile at " + path.string() + ": " + opened.problem};
}

}  // namespace platform
