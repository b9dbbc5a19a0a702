#pragma once
// What every SQLite file of ours goes through before it is used, and the
// file handling around it: the header says what the file is before SQLite
// is let near it (so a foreign or garbage file is never opened for
// writing), then its tables, contents and length are checked; a fresh file
// is built whole under a scratch name; a file moves or goes together with
// the journals SQLite keeps beside it.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::sqlite {

// What marks a file as one of a kind, and how messages speak of it.
struct FileMarks {
    std::uint32_t applicationId = 0;
    std::uint32_t formatVersion = 0;
    std::string foreign;  // what a file with another application id is said to be
    std::string kind;     // "a profile": the file as messages name it
};

// What a look at a file found: nothing wrong, bad contents (the file's own
// fault), or a failure that is not the file's fault (locks, permissions, I/O).
struct FileCheck {
    enum class Verdict { Sound, Damaged, Failed };
    Verdict verdict = Verdict::Sound;
    std::string problem;  // in plain words, unless sound
    bool locked = false;  // failed only because another connection held the lock
    bool ok() const { return verdict == Verdict::Sound; }
};

// The opening status of a file kind whose Status names Opened, Damaged and Failed.
template <typename Status>
Status statusOf(FileCheck::Verdict verdict) {
    switch (verdict) {
        case FileCheck::Verdict::Sound:
            return Status::Opened;
        case FileCheck::Verdict::Damaged:
            return Status::Damaged;
        case FileCheck::Verdict::Failed:
            break;
    }
    return Status::Failed;
}

inline FileCheck damaged(std::string why) { return {FileCheck::Verdict::Damaged, std::move(why)}; }
inline FileCheck failed(std::string why) { return {FileCheck::Verdict::Failed, std::move(why)}; }

FileCheck checkHeader(const std::filesystem::path& path, const FileMarks& marks);

// An error from SQLite while looking at an existing file. `rollbackAdvice`
// tells the player who will roll back an interrupted write that a read-only
// look cannot.
FileCheck fromSqlite(sqlite3* db, int code, std::string_view rollbackAdvice);

// Runs a query and hands each row to `row`; errors as fromSqlite says them.
template <typename Row>
FileCheck eachRow(sqlite3* db, const char* sql, std::string_view rollbackAdvice, Row&& row) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (code != SQLITE_OK) {
        sqlite3_finalize(raw);
        return fromSqlite(db, code, rollbackAdvice);
    }
    while ((code = sqlite3_step(raw)) == SQLITE_ROW) row(raw);
    sqlite3_finalize(raw);
    if (code != SQLITE_DONE) return fromSqlite(db, code, rollbackAdvice);
    return {};
}

// SQLite's own check of every page, in one sentence when it fails.
FileCheck checkContents(sqlite3* db, std::string_view rollbackAdvice);
// A file cut at a page boundary, or inside a page of zeros, can pass the
// content check; the page count in the header still tells.
FileCheck checkLength(sqlite3* db, const std::filesystem::path& path, std::string_view rollbackAdvice);

// Writes a complete file at `path`, which must not exist yet, by running
// `script` (its marks and tables) in one transaction with full syncs.
FileCheck buildFresh(const std::filesystem::path& path, const std::vector<const char*>& script);

// The journals SQLite may keep beside a file: "-journal", "-wal", "-shm".
std::vector<std::filesystem::path> companionFiles(const std::filesystem::path& path);
// Removes a file of our own making and its journals.
void removeWithCompanions(const std::filesystem::path& path);
// Moves the file, if there, and each journal it left to `target`, keeping
// each journal's suffix so the pair still opens together; never replaces
// anything at the target. False with `error` at the first move that fails.
bool moveWithCompanions(const std::filesystem::path& path, const std::filesystem::path& target, std::string& error);

}  // namespace platform::sqlite
