#include "platform/store/sqlite_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/core/app_name.h"
#include "platform/store/file_moves.h"
#include "platform/store/sqlite_file_checks.h"
#include "platform/store/sqlite_handles.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The marks of a profile file; kMarkScript writes these same two numbers.
constexpr std::uint32_t kApplicationId = 0x42524453;  // "BRDS"
constexpr std::uint32_t kFormatVersion = 1;
constexpr char kMarkScript[] = "PRAGMA application_id = 1112687699; PRAGMA user_version = 1;";
// Each key holds exactly one of an integer or a text, and STRICT keeps
// another tool from storing, say, a float in int_value.
constexpr char kCreateTable[] =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL))) STRICT, WITHOUT ROWID";
// A second process (the support command beside a running game) waits this
// long for the other's write to finish instead of failing at once.
constexpr int kBusyTimeoutMs = 2000;
// The memory copy is trusted this long before the file is asked whether
// another program changed it: a support edit shows within a quarter second,
// and a frame's reads cost no file access at all.
constexpr std::chrono::milliseconds kRecheckInterval{250};

using Status = SqliteStore::Status;

using sqlite::columnText;
using sqlite::Database;
using sqlite::Statement;
using Check = sqlite::FileCheck;
using sqlite::damaged;
using sqlite::failed;

constexpr std::string_view kRollbackAdvice = "the game's next start or a write with the support command does it";

Check fromSqlite(sqlite3* db, int code) { return sqlite::fromSqlite(db, code, kRollbackAdvice); }

bool inWriteAheadMode(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<char, 20> header{};
    in.read(header.data(), header.size());
    return in.gcount() == static_cast<std::streamsize>(header.size()) && header[18] == 2 && header[19] == 2;
}

std::string percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '.' || c == '-' || c == '_') {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

// How a read-only look opens the file without leaving anything beside it.
// A profile in write-ahead-log mode would get "-wal" and "-shm" files from
// any ordinary opening; with no log there, every page is in the file itself
// and it can be read as unchanging. With a log but no index, reading would
// have to create the index, so the look is refused.
struct ReadOnlyOpening {
    std::string name;
    int flags = SQLITE_OPEN_READONLY;
    std::string refusal;
};

ReadOnlyOpening readOnlyOpening(const fs::path& path) {
    std::error_code ec;
    if (!inWriteAheadMode(path)) return {path.string(), SQLITE_OPEN_READONLY, {}};
    const bool log = fs::exists(path.string() + "-wal", ec);
    const bool index = fs::exists(path.string() + "-shm", ec);
    if (!log)
        return {"file:" + percentEncoded(path.string()) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, {}};
    if (index) return {path.string(), SQLITE_OPEN_READONLY, {}};
    return {{},
            0,
            "it is in write-ahead-log mode with changes still in its log, which cannot be read without creating a "
            "file beside it; the game's next start folds the log into the file"};
}

Check checkTables(sqlite3* db) {
    int rows = 0;
    bool ours = false;
    Check check =
        sqlite::eachRow(db, "SELECT type, name, sql FROM sqlite_schema", kRollbackAdvice, [&](sqlite3_stmt* row) {
            ++rows;
            ours =
                columnText(row, 0) == "table" && columnText(row, 1) == "entries" && columnText(row, 2) == kCreateTable;
        });
    if (check.ok() && (rows != 1 || !ours)) return damaged("its tables are not those of a profile");
    return check;
}

Check validate(sqlite3* db, const fs::path& path) {
    Check check = checkTables(db);
    if (check.ok()) check = sqlite::checkContents(db, kRollbackAdvice);
    std::error_code ec;
    // With a write-ahead log beside it, pages may live in the log, not the file.
    if (check.ok() && !fs::exists(path.string() + "-wal", ec)) check = sqlite::checkLength(db, path, kRollbackAdvice);
    return check;
}

SqliteStore::OpenResult refused(const Check& check) {
    return {sqlite::statusOf<Status>(check.verdict), nullptr, check.problem, check.locked};
}

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would take for NULL.
    return sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

// Leaves a statement ready for its next use however the current one ends.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

int clampToInt(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// A journal still there once this connection holds the write lock is no
// one's: SQLite rolls a live one back when it takes the lock, and no other
// writer can hold it now. Such a leftover (from a tool that keeps its
// journals, or a crash at the wrong moment) would only confuse the next look.
void removeStaleJournal(sqlite3* db, const fs::path& path) {
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    std::error_code ec;
    const fs::path journal = path.string() + "-journal";
    if (fs::is_regular_file(fs::symlink_status(journal, ec))) fs::remove(journal, ec);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

}  // namespace

// ---- opening ----

SqliteStore::OpenResult SqliteStore::open(const fs::path& path, Mode mode) {
    std::error_code ec;
    // The profile is written only as a regular file of its own, never
    // through a link; a support look may follow one to read.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
        const fs::path target = fs::read_symlink(path, ec);
        if (!fs::exists(fs::status(path, ec))) {
            return refused(failed("it is a symbolic link to " + target.string() + ", which does not exist"));
        }
        if (mode != Mode::ReadOnly) {
            return refused(failed("it is a symbolic link (to " + target.string() +
                                  "), and the game writes only to a regular file"));
        }
    }
    const fs::file_status state = fs::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) {
        return refused(failed("cannot reach it (" + ec.message() + ")"));
    }
    if (!fs::exists(state)) {
        if (mode != Mode::CreateIfMissing) return {Status::Missing, nullptr, "there is no file"};
        return createFresh(path, mode);
    }
    if (!fs::is_regular_file(state)) return refused(failed("it is not a regular file"));
    // SQLite answers "locked" at once, without waiting, when waiting could
    // deadlock (a read lock meeting another program's commit); the opening
    // then tries again for as long as a write would wait.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        OpenResult opened = openExisting(path, mode);
        if (!opened.locked || std::chrono::steady_clock::now() > giveUp) return opened;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

SqliteStore::OpenResult SqliteStore::openExisting(const fs::path& path, SqliteStore::Mode mode) {
    const sqlite::FileMarks marks{kApplicationId, kFormatVersion,
                                  "it is a database of some other program, not " + aNamed("profile"), "a profile"};
    if (Check header = sqlite::checkHeader(path, marks); !header.ok()) return refused(header);
    const bool readOnly = mode == SqliteStore::Mode::ReadOnly;
    const ReadOnlyOpening look =
        readOnly ? readOnlyOpening(path) : ReadOnlyOpening{path.string(), SQLITE_OPEN_READWRITE, {}};
    if (!look.refusal.empty()) return refused(failed(look.refusal));
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(look.name.c_str(), &raw, look.flags, nullptr);
    Database db(raw);
    if (opened != SQLITE_OK) return refused(failed("cannot open it (" + std::string(sqlite3_errstr(opened)) + ")"));
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (Check check = validate(db.get(), path); !check.ok()) return refused(check);
    // Only now that the file is known to be ours may the settings touch it.
    if (!readOnly && (sqlite3_exec(db.get(), "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) != SQLITE_OK ||
                      sqlite3_exec(db.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK)) {
        return refused(fromSqlite(db.get(), sqlite3_errcode(db.get())));
    }
    if (!readOnly) removeStaleJournal(db.get(), path);
    std::unique_ptr<SqliteStore> store(new SqliteStore(db.release(), readOnly));
    // The version is taken before the copy, so a change made in between
    // shows at the next look instead of being missed.
    if (store->prepare()) store->recheck(true);
    if (!store->saving() || !store->load()) {
        Check check = failed("cannot read it (" + store->problem() + ")");
        const int code = sqlite3_errcode(store->db_) & 0xff;
        check.locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        return refused(check);
    }
    if (!readOnly && sqlite3_db_readonly(store->db_, "main") == 1) {
        store->stopSaving("the profile file " + path.string() + " is read-only");
    }
    return {Status::Opened, std::move(store), {}};
}

// The fresh profile is built under a scratch name and then given its real
// name, so a crash during creation never leaves a half-made file that the
// next start would take for a damaged profile.
SqliteStore::OpenResult SqliteStore::createFresh(const fs::path& path, SqliteStore::Mode mode) {
    std::error_code ec;
    for (const fs::path& companion : sqlite::companionFiles(path)) {
        if (fs::exists(companion, ec)) {
            return refused(
                damaged("the file is missing but its journal " + companion.filename().string() + " is still there"));
        }
    }
    fs::path scratch = path;
    scratch += ".new-" + std::to_string(::getpid());
    sqlite::removeWithCompanions(scratch);  // our own leftover, never player data
    if (Check built = sqlite::buildFresh(scratch, {kMarkScript, kCreateTable}); !built.ok()) {
        sqlite::removeWithCompanions(scratch);
        return refused(built);
    }
    std::string moveError;
    if (!moveWithoutReplacing(scratch, path, moveError)) {
        sqlite::removeWithCompanions(scratch);
        if (fs::exists(path, ec)) return openExisting(path, mode);  // another start made it first
        return refused(failed(moveError));
    }
    syncFolder(path.parent_path());
    OpenResult opened = openExisting(path, mode);
    if (opened.status == Status::Opened) opened.status = Status::Created;
    return opened;
}

// ---- the store ----

SqliteStore::SqliteStore(sqlite3* db, bool readOnly)
    : db_(db), readOnly_(readOnly), recheckInterval_(kRecheckInterval) {}

SqliteStore::~SqliteStore() {
    for (sqlite3_stmt* statement : {upsert_, add_, selectAll_, dataVersion_}) sqlite3_finalize(statement);
    sqlite3_close(db_);
}

void SqliteStore::setLockWait(std::chrono::milliseconds wait) {
    sqlite3_busy_timeout(db_, static_cast<int>(wait.count()));
}

bool SqliteStore::prepare() {
    const auto make = [this](const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    // A stored value outside [low, high] is brought inside before the delta
    // is added, so the sum of two values that fit int never leaves 64 bits.
    if (make("INSERT OR REPLACE INTO entries (key, int_value, text_value) VALUES (?1, ?2, ?3)", &upsert_) &&
        make("INSERT INTO entries (key, int_value, text_value) VALUES (?1, max(?3, min(?4, max(?3, min(?4, 0)) + ?2)), "
             "NULL) ON CONFLICT (key) DO UPDATE SET "
             "int_value = max(?3, min(?4, max(?3, min(?4, coalesce(int_value, 0))) + ?2)), text_value = NULL "
             "RETURNING int_value",
             &add_) &&
        make("SELECT key, int_value, text_value FROM entries ORDER BY key", &selectAll_) &&
        make("PRAGMA data_version", &dataVersion_)) {
        return true;
    }
    fail("prepare");
    return false;
}

void SqliteStore::fail(const char* what) const {
    if (groupDepth_ > 0) groupFailed_ = true;
    stopSaving(std::string(what) + " failed: " + sqlite3_errmsg(db_));
}

// Reads every key into memory: the profile is a few hundred small rows.
bool SqliteStore::load() const {
    ResetOnExit reset{selectAll_};
    std::map<std::string, Value, std::less<>> fresh;
    int code = SQLITE_OK;
    while ((code = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        std::string key = columnText(selectAll_, 0);
        if (sqlite3_column_type(selectAll_, 1) == SQLITE_INTEGER) {
            fresh.emplace(std::move(key), sqlite3_column_int64(selectAll_, 1));
        } else {
            fresh.emplace(std::move(key), columnText(selectAll_, 2));
        }
    }
    if (code != SQLITE_DONE) {
        fail("reading the profile");
        return false;
    }
    cache_ = std::move(fresh);
    return true;
}

// Asks the file whether another program has changed it since it was last
// read, and reads it again if so. `now` skips the interval (groups).
void SqliteStore::recheck(bool now) const {
    if (!saving()) return;
    const auto time = std::chrono::steady_clock::now();
    if (!now && seenVersion_ >= 0 && time - lastCheck_ < recheckInterval_) return;
    lastCheck_ = time;
    ++fileChecks_;
    long long version = -1;
    {
        ResetOnExit reset{dataVersion_};
        if (sqlite3_step(dataVersion_) != SQLITE_ROW) {
            fail("checking the profile for changes");
            return;
        }
        version = sqlite3_column_int64(dataVersion_, 0);
    }
    // The copy made at opening predates the first look at the version.
    if (version != seenVersion_ && seenVersion_ >= 0 && !load()) return;
    seenVersion_ = version;
}

const SqliteStore::Value* SqliteStore::find(std::string_view key) const {
    recheck(false);
    const auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

void SqliteStore::remember(std::string_view key, Value value) {
    cache_.insert_or_assign(std::string(key), std::move(value));
}

int SqliteStore::getInt(std::string_view key) const {
    const Value* value = find(key);
    const long long* number = value ? std::get_if<long long>(value) : nullptr;
    return number ? clampToInt(*number) : 0;
}

std::string SqliteStore::getText(std::string_view key) const {
    const Value* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string();
}

// A lone write is a group of one: a statement left to take the write lock by
// itself, while it already holds a read lock, gets "busy" at once instead of
// waiting when another game is writing (SQLite's guard against deadlock);
// BEGIN IMMEDIATE waits its turn. It costs no extra sync.
void SqliteStore::setInt(std::string_view key, int value) {
    if (groupDepth_ > 0 || readOnly_) return write(key, &value, nullptr);
    writeGroup([&] { write(key, &value, nullptr); });
}

void SqliteStore::setText(std::string_view key, std::string_view value) {
    if (groupDepth_ > 0 || readOnly_) return write(key, nullptr, &value);
    writeGroup([&] { write(key, nullptr, &value); });
}

// Always inside a group (a lone write is a group of one), so it lands at the
// group's commit. The memory copy takes the write either way.
void SqliteStore::write(std::string_view key, const int* number, const std::string_view* text) {
    if (readOnly_) {
        stopSaving("the profile was opened read-only");
        return;
    }
    remember(key, number ? Value(static_cast<long long>(*number)) : Value(std::string(*text)));
    if (!saving() || groupFailed_) return;
    ResetOnExit reset{upsert_};
    const bool bound = bindText(upsert_, 1, key) == SQLITE_OK &&
                       (number ? sqlite3_bind_int(upsert_, 2, *number) : bindText(upsert_, 3, *text)) == SQLITE_OK;
    if (!bound || sqlite3_step(upsert_) != SQLITE_DONE) fail("write");
}

std::optional<int> SqliteStore::addInt(std::string_view key, int delta, int low, int high) {
    if (readOnly_) {
        stopSaving("the profile was opened read-only");
        return std::nullopt;
    }
    if (groupDepth_ == 0) {
        std::optional<int> sum;
        const bool landed = writeGroup([&] { sum = addInt(key, delta, low, high); });
        return landed ? sum : std::nullopt;
    }
    if (saving() && !groupFailed_) {
        ResetOnExit reset{add_};
        const bool bound = bindText(add_, 1, key) == SQLITE_OK && sqlite3_bind_int(add_, 2, delta) == SQLITE_OK &&
                           sqlite3_bind_int(add_, 3, low) == SQLITE_OK && sqlite3_bind_int(add_, 4, high) == SQLITE_OK;
        if (bound && sqlite3_step(add_) == SQLITE_ROW) {
            const int sum = clampToInt(sqlite3_column_int64(add_, 0));
            remember(key, Value(static_cast<long long>(sum)));
            if (sqlite3_step(add_) == SQLITE_DONE) return sum;
        }
        fail("adding to a value");
    }
    // Not saving: the session goes on counting in memory.
    const Value* held = find(key);
    const long long* number = held ? std::get_if<long long>(held) : nullptr;
    const long long base = std::clamp<long long>(number ? *number : 0, low, high);
    const int sum = static_cast<int>(std::clamp<long long>(base + delta, low, high));
    remember(key, Value(static_cast<long long>(sum)));
    return std::nullopt;
}

bool SqliteStore::writeGroup(const std::function<void()>& writes) {
    if (groupDepth_ > 0) {
        writes();
        return saving() && !groupFailed_;
    }
    if (readOnly_) {
        stopSaving("the profile was opened read-only");
        return false;
    }
    // IMMEDIATE takes the write lock now, so no other process can slip a
    // write in between this group's reads and its writes; the copy in
    // memory is brought up to date under that lock.
    bool open = false;
    if (saving()) {
        open = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (open) {
            recheck(true);
        } else {
            fail("starting a group of writes");
        }
    }
    groupDepth_ = 1;
    groupFailed_ = !saving();
    writes();
    groupDepth_ = 0;
    const bool landed =
        open && saving() && !groupFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (open && !landed) {
        if (saving() && !groupFailed_) fail("committing a group of writes");
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    groupFailed_ = false;
    return landed;
}

std::vector<KeyValueStore::Entry> SqliteStore::entries() const {
    recheck(false);
    std::vector<Entry> result;
    result.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        Entry entry{key, false, 0, {}};
        if (const long long* number = std::get_if<long long>(&value)) {
            entry.intValue = *number;
        } else {
            entry.isText = true;
            entry.textValue = std::get<std::string>(value);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

bool SqliteStore::backupTo(const fs::path& target, std::string& error) const {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(target, ec)) && !fs::is_regular_file(fs::symlink_status(target, ec))) {
        error = target.string() + " is not a regular file";
        return false;
    }
    fs::path scratch = target;
    scratch += ".new-" + std::to_string(::getpid());
    sqlite::removeWithCompanions(scratch);
    sqlite3* raw = nullptr;
    int code = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database copy(raw);
    if (code == SQLITE_OK) code = sqlite3_exec(copy.get(), "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy.get(), "main", db_, "main");
        if (!backup) {
            code = sqlite3_errcode(copy.get());
        } else {
            code = sqlite3_backup_step(backup, -1);
            const int finished = sqlite3_backup_finish(backup);
            code = code == SQLITE_DONE ? finished : code;
        }
    }
    if (code != SQLITE_OK) {
        error = "cannot copy the profile to " + scratch.string() + " (" +
                std::string(copy ? sqlite3_errmsg(copy.get()) : sqlite3_errstr(code)) + ")";
        copy.reset();
        sqlite::removeWithCompanions(scratch);
        return false;
    }
    copy.reset();
    fs::rename(scratch, target, ec);  // replaces only our own earlier copy
    if (ec) {
        error = "cannot rename " + scratch.string() + " to " + target.string() + " (" + ec.message() + ")";
        sqlite::removeWithCompanions(scratch);
        return false;
    }
    syncFolder(target.parent_path());
    return true;
}

}  // namespace platform
