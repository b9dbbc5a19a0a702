#pragma once
// Opening the player's profile file, for the game and for support tools.
// A damaged file is never overwritten or removed: the game gives it a new
// name beside the original, says so in plain words and goes on with the
// last-good copy of the profile, or a fresh one when there is none; support
// tools report the damage and change nothing. The replacement is made before
// anything is moved, so when it cannot be made (a full disk) nothing changes.
//
// The last-good copy, "<name>.last-good", is taken with SQLite's backup
// interface at safe moments: after every successful opening and when the
// game closes the profile while still saving. Restoring it loses at most
// what was saved since the last of those moments.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/store/sqlite_store.h"

namespace platform {

struct GameProfile {
    std::unique_ptr<SqliteStore> store;  // null only when no profile could be opened or made
    std::string notice;                  // when a damaged file was set aside: what happened, for the player and the log
    std::string error;                   // when store is null: why
    std::filesystem::path setAsidePath;  // where the damaged file went, if it did
    bool restored = false;               // the profile in use came from the last-good copy
    std::string backupProblem;           // why the last-good copy could not be taken, if it could not
};

// The last-good copy kept beside `path`.
std::filesystem::path lastGoodPath(const std::filesystem::path& path);

// Takes a new last-good copy of a profile that is still saving. False with
// `error` when it could not (the profile itself is not touched).
bool keepLastGood(const SqliteStore& store, const std::filesystem::path& path, std::string& error);

// Removes scratch files an earlier run of the game left beside `path` when
// it was stopped half-way (a profile or copy being built under a temporary
// name); files of a run still going are left alone.
void removeStaleScratch(const std::filesystem::path& path);

// Opens the profile at `path` for the game, creating its folder and a fresh
// profile as needed. `now` names a set-aside file.
GameProfile openOrRecoverProfile(const std::filesystem::path& path,
                                 std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

struct SupportProfile {
    std::unique_ptr<SqliteStore> store;  // null when the profile cannot be used
    std::string problem;                 // then why, naming the file
};

// Opens an existing profile for the support command. Creates nothing, moves
// nothing; `writable` false opens it read-only.
SupportProfile openExistingForSupport(const std::filesystem::path& path, bool writable);

// The new name for a damaged file: "<name>.damaged-YYYYMMDD-HHMMSS" in local
// time, then "-2", "-3" … while that name, or one of its journal names, is taken.
std::filesystem::path setAsideName(const std::filesystem::path& path, std::chrono::system_clock::time_point now);

}  // namespace platform
