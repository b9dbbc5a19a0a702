/*
 * Keeps analytics events in an SQLite file: one row in events for each event, its parameters in
 * params, and a batch that is null while the event waits and a number once it is sent. Opening
 * builds a missing file under a scratch name and hands out an outbox only after the file's marks,
 * tables and contents have passed. A damaged file can be moved aside and replaced by an empty one.
 * Adding and sending each run in one immediate transaction, which fail() rolls back, so neither
 * leaves half its work behind.
 */
#include "platform/sdk/sqlite_outbox.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/app_name.h"
#include "platform/store/damage_notice.h"
#include "platform/store/file_moves.h"
#include "platform/store/profile_file.h"
#include "platform/store/sqlite_file_checks.h"
#include "platform/store/sqlite_handles.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// The marks of an outbox file; kMarkScript writes these same two numbers.
constexpr std::uint32_t kApplicationId = 0x42524441;  // "BRDA"
constexpr std::uint32_t kFormatVersion = 1;
// 1112687681 is kApplicationId in decimal. The numbers must change together, or newly built files
// would carry other marks than those open() passes to the header check.
constexpr char kMarkScript[] = "PRAGMA application_id = 1112687681; PRAGMA user_version = 1;";
// A value is an integer of 32 bits or a text, never both; STRICT keeps
// another tool from storing anything else.
constexpr char kCreateEvents[] =
    "CREATE TABLE events (id INTEGER PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('event', 'progression')), "
    "name TEXT NOT NULL, batch INTEGER CHECK (batch > 0)) STRICT";
// position counts from 0 within an event and keeps the parameters in the order reported. No
// foreign key ties event_id to events, so code that deletes an event must delete its rows here
// too.
constexpr char kCreateParams[] =
    "CREATE TABLE params (event_id INTEGER NOT NULL, position INTEGER NOT NULL, key TEXT NOT NULL, "
    "int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647), text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL)), PRIMARY KEY (event_id, position)) STRICT, WITHOUT ROWID";
// Each send looks for the events still waiting.
constexpr char kCreateIndex[] = "CREATE INDEX events_by_batch ON events (batch)";
// How long a call waits for another connection's lock before it fails as busy; the calling thread
// is blocked meanwhile.
constexpr int kBusyTimeoutMs = 2000;

using Status = SqliteOutbox::Status;

using Check = sqlite::FileCheck;
using sqlite::damaged;
using sqlite::failed;

using sqlite::columnText;
using sqlite::Database;
using sqlite::Statement;

// On an SQL error the raw pointer stays null, so callers test the Statement and find the cause on
// the connection.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return Statement(raw);
}

// SQLITE_STATIC means SQLite makes no copy: the text must stay alive and unchanged until the
// statement has been stepped. The explicit size keeps zero bytes inside the text from ending it
// early.
int bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

constexpr std::string_view kRollbackAdvice = "the game's next start does it";

Check fromSqlite(sqlite3* db, int code) { return sqlite::fromSqlite(db, code, kRollbackAdvice); }

// Compares the stored CREATE texts with the constants above character by character. Even a changed
// space in a constant makes existing files count as damaged, and so does an extra table or index.
Check checkTables(sqlite3* db) {
    std::vector<std::array<std::string, 3>> found;
    Check check = sqlite::eachRow(db, "SELECT type, name, sql FROM sqlite_schema ORDER BY name", kRollbackAdvice,
                                  [&](sqlite3_stmt* row) {
                                      found.push_back({columnText(row, 0), columnText(row, 1), columnText(row, 2)});
                                  });
    // Listed by name, as the query orders its rows; a new entry has to go in its sorted place.
    const std::vector<std::array<std::string, 3>> wanted = {{"table", "events", kCreateEvents},
                                                            {"index", "events_by_batch", kCreateIndex},
                                                            {"table", "params", kCreateParams}};
    if (check.ok() && found != wanted) return damaged("its tables are not those of an analytics outbox");
    return check;
}

// Each check runs only if the one before it passed, so the first problem found is the one
// reported.
Check validate(sqlite3* db, const fs::path& path) {
    Check check = checkTables(db);
    if (check.ok()) check = sqlite::checkContents(db, kRollbackAdvice);
    if (check.ok()) check = sqlite::checkLength(db, path, kRollbackAdvice);
    return check;
}

SqliteOutbox::OpenResult refused(const Check& check) {
    return {sqlite::statusOf<Status>(check.verdict), nullptr, check.problem};
}

// These words must match the CHECK on events.kind, which refuses others, and the comparison in
// readEvents.
const char* kindName(OutboxKind kind) { return kind == OutboxKind::Progression ? "progression" : "event"; }

// Reads events and their parameters from a query whose columns are id, kind,
// name, batch, key, int_value, text_value, ordered by id and position.
bool readEvents(sqlite3_stmt* query, std::vector<OutboxEvent>& out) {
    int code = SQLITE_OK;
    // The join gives one row for each parameter, so an event 7 with two parameters arrives as two
    // rows: the first adds the event and its first parameter, the second only a parameter. This
    // needs the rows of one event to be next to each other.
    while ((code = sqlite3_step(query)) == SQLITE_ROW) {
        const long long id = sqlite3_column_int64(query, 0);
        if (out.empty() || out.back().id != id) {
            const OutboxKind kind = columnText(query, 1) == "progression" ? OutboxKind::Progression : OutboxKind::Event;
            // A null batch reads as 0, which no sent event can have because the table demands a
            // batch above 0.
            out.push_back({id, kind, columnText(query, 2), {}, sqlite3_column_int64(query, 3)});
        }
        if (sqlite3_column_type(query, 4) == SQLITE_NULL) continue;  // an event with no parameters
        AnalyticsValue value;
        if (sqlite3_column_type(query, 5) == SQLITE_INTEGER) {
            // The table already holds the number to 32 bits; the clamp keeps the cast in range
            // regardless.
            value = static_cast<int>(std::clamp<long long>(sqlite3_column_int64(query, 5), INT_MIN, INT_MAX));
        } else {
            value = columnText(query, 6);
        }
        out.back().params.emplace_back(columnText(query, 4), std::move(value));
    }
    // Any other code means the reading broke off, and out then holds only the rows read so far.
    return code == SQLITE_DONE;
}

// The left join keeps events without parameters, giving them a null key. The column order is what
// readEvents indexes by, and callers append their own WHERE and ORDER BY.
constexpr char kSelectEvents[] =
    "SELECT e.id, e.kind, e.name, e.batch, p.key, p.int_value, p.text_value FROM events e "
    "LEFT JOIN params p ON p.event_id = e.id ";

}  // namespace

// ---- opening ----

SqliteOutbox::OpenResult SqliteOutbox::open(const fs::path& path, Mode mode, int keptSentEvents) {
    std::error_code ec;
    // Does not follow links, so a link to nowhere is refused further down as a link and not taken
    // for a missing file.
    const fs::file_status state = fs::symlink_status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory)
        return refused(failed("cannot reach it (" + ec.message() + ")"));
    if (!fs::exists(state)) {
        // SQLite could play a leftover journal back into a new database of the same name, so none
        // is created beside one.
        for (const fs::path& companion : sqlite::companionFiles(path)) {
            if (fs::exists(fs::symlink_status(companion, ec))) {
                return refused(damaged("the file is missing but its journal " + companion.filename().string() +
                                       " is still there"));
            }
        }
        if (mode != Mode::CreateIfMissing) return {Status::Missing, nullptr, "there is no file"};
        // The scratch file is in the same folder and carries the process id, such as
        // "outbox.db.new-4321" for "outbox.db". The real name appears only once the database is
        // complete.
        fs::path scratch = path;
        scratch += ".new-" + std::to_string(::getpid());
        sqlite::removeWithCompanions(scratch);  // our own leftover, never player data
        if (Check built = sqlite::buildFresh(scratch, {kMarkScript, kCreateEvents, kCreateParams, kCreateIndex});
            !built.ok()) {
            sqlite::removeWithCompanions(scratch);
            return refused(built);
        }
        std::string moveError;
        const bool moved = moveWithoutReplacing(scratch, path, moveError);
        sqlite::removeWithCompanions(scratch);
        // A failed move is no error if the path exists by now: another process created its file
        // first, and that one is opened instead.
        if (!moved && !fs::exists(fs::symlink_status(path, ec))) return refused(failed(moveError));
        syncFolder(path.parent_path());
        // The path now exists, so this call goes through the same checks as for any older file.
        // Created is reported only when the file built here was the one moved in.
        OpenResult made = open(path, mode, keptSentEvents);  // made now, or by another start just before
        if (moved && made.status == Status::Opened) made.status = Status::Created;
        return made;
    }
    if (fs::is_symlink(state)) return refused(failed("it is a link, not a regular file"));
    if (!fs::is_regular_file(state)) return refused(failed("it is not a regular file"));
    const sqlite::FileMarks marks{kApplicationId, kFormatVersion,
                                  "it is a database of some other kind, not " + aNamed("analytics outbox"),
                                  "an outbox"};
    // The marks are checked before SQLite opens the file, so a database of another kind is refused
    // without a connection to it.
    if (Check header = sqlite::checkHeader(path, marks); !header.ok()) return refused(header);

    const bool readOnly = mode == Mode::ReadOnly;
    sqlite3* raw = nullptr;
    // Without the create flag, a file that vanishes after the checks gives an error and not an
    // empty database. NOFOLLOW likewise refuses a link put there in the meantime.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOFOLLOW;
    const int opened = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    // SQLite can return a handle even when opening fails, so the owner takes it before the result
    // is looked at.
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
    // release() hands the connection to the outbox, whose destructor closes it.
    return {Status::Opened, std::unique_ptr<SqliteOutbox>(new SqliteOutbox(db.release(), keptSentEvents)), {}};
}

// Opens the outbox and, only when the file is damaged, moves it aside with its companions and
// tries once more. With any other status the file stays in place and the result carries an error.
// A result without an outbox always has its error set.
RecoveredOutbox openOrRecoverOutbox(const fs::path& path, int keptSentEvents,
                                    std::chrono::system_clock::time_point now) {
    RecoveredOutbox result;
    SqliteOutbox::OpenResult opened = SqliteOutbox::open(path, SqliteOutbox::Mode::CreateIfMissing, keptSentEvents);
    if (opened.status == Status::Damaged) {
        const fs::path target = setAsideName(path, now);
        std::string moveError;
        if (!sqlite::moveWithCompanions(path, target, moveError)) {
            result.error = damagedOutboxLeftAlone("at " + path.string(), opened.problem,
                                                  "could not be moved aside (" + moveError + ")");
            return result;
        }
        result.notice = damagedOutboxNotice("at " + path.string(), opened.problem, target.string());
        // Nothing is left at the path, so this builds an empty outbox. Should that fail, the
        // result holds both the notice of the move and an error.
        opened = SqliteOutbox::open(path, SqliteOutbox::Mode::CreateIfMissing, keptSentEvents);
    }
    result.outbox = std::move(opened.outbox);
    if (!result.outbox) result.error = "cannot use the analytics outbox at " + path.string() + ": " + opened.problem;
    return result;
}

// ---- the outbox ----

SqliteOutbox::~SqliteOutbox() { sqlite3_close(db_); }

bool SqliteOutbox::exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Copies SQLite's message first, because the rollback would replace it. Autocommit being on means
// no transaction is open, either because BEGIN failed or because SQLite has already rolled back.
bool SqliteOutbox::fail(const char* what) {
    lastError_ = std::string(what) + " failed: " + sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
    return false;
}

bool SqliteOutbox::add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) {
    // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
    // halfway through the inserts.
    if (!exec("BEGIN IMMEDIATE")) return fail("keeping an event");
    // No batch is given, and the null left there is what marks the event as waiting.
    Statement event = prepare(db_, "INSERT INTO events (kind, name) VALUES (?1, ?2)");
    if (!event || sqlite3_bind_text(event.get(), 1, kindName(kind), -1, SQLITE_STATIC) != SQLITE_OK ||
        bindText(event.get(), 2, name) != SQLITE_OK || sqlite3_step(event.get()) != SQLITE_DONE) {
        return fail("keeping an event");
    }
    // The id column is the table's rowid, so this is the id of the event just inserted.
    const long long id = sqlite3_last_insert_rowid(db_);
    Statement param =
        prepare(db_, "INSERT INTO params (event_id, position, key, int_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5)");
    if (!param) return fail("keeping an event");
    for (std::size_t i = 0; i < params.size(); ++i) {
        const auto& [key, value] = params[i];
        sqlite3_reset(param.get());
        // A reset keeps the old bindings. Without clearing them, {"level", 3} followed by
        // {"result", "win"} would store the second row with both 3 and "win", and the table's
        // CHECK would refuse it.
        sqlite3_clear_bindings(param.get());
        const bool bound =
            sqlite3_bind_int64(param.get(), 1, id) == SQLITE_OK &&
            sqlite3_bind_int64(param.get(), 2, static_cast<long long>(i)) == SQLITE_OK &&
            bindText(param.get(), 3, key) == SQLITE_OK &&
            (std::holds_alternative<int>(value) ? sqlite3_bind_int(param.get(), 4, std::get<int>(value))
                                                : bindText(param.get(), 5, std::get<std::string>(value))) == SQLITE_OK;
        if (!bound || sqlite3_step(param.get()) != SQLITE_DONE) return fail("keeping an event");
    }
    if (!exec("COMMIT")) return fail("keeping an event");
    return true;
}

// If the reading fails, the list holds what was read until then and lastError_ says why.
std::vector<OutboxEvent> SqliteOutbox::events() const {
    std::vector<OutboxEvent> out;
    const std::string sql = std::string(kSelectEvents) + "ORDER BY e.id, p.position";
    Statement query = prepare(db_, sql.c_str());
    if (!query || !readEvents(query.get(), out)) {
        lastError_ = std::string("reading the events failed: ") + sqlite3_errmsg(db_);
    }
    return out;
}

// Marks the waiting events as the next batch, drops the oldest sent ones, hands the batch to
// sendBatch and commits if that returns true. With nothing waiting it returns true without calling
// sendBatch. If the commit itself fails, the batch has already been handed on, and its events go
// out again with the same ids on a later send.
bool SqliteOutbox::sendWaiting(const BatchSender& sendBatch) {
    // One transaction: the batch is marked sent only once `sendBatch` has it, and a
    // kill before the commit leaves every event waiting, to go with the next send.
    if (!exec("BEGIN IMMEDIATE")) return fail("sending");
    long long batch = 0;
    // After batch 4 this gives 5; with no sent events MAX is null and the first batch is 1.
    Statement last = prepare(db_, "SELECT COALESCE(MAX(batch), 0) + 1 FROM events");
    if (!last || sqlite3_step(last.get()) != SQLITE_ROW) return fail("sending");
    batch = sqlite3_column_int64(last.get(), 0);

    std::vector<OutboxEvent> waiting;
    const std::string sql = std::string(kSelectEvents) + "WHERE e.batch IS NULL ORDER BY e.id, p.position";
    Statement query = prepare(db_, sql.c_str());
    if (!query || !readEvents(query.get(), waiting)) return fail("sending");
    // Nothing was changed, but the transaction still has to be ended.
    if (waiting.empty()) return exec("COMMIT") || fail("sending");
    // The events were read with batch 0, and the receiver gets them with the number they are about
    // to be stored under.
    for (OutboxEvent& e : waiting) e.batch = batch;

    // The write lock has been held since BEGIN, so no event can have been added after the read:
    // the rows marked here are exactly those in waiting.
    Statement mark = prepare(db_, "UPDATE events SET batch = ?1 WHERE batch IS NULL");
    if (!mark || sqlite3_bind_int64(mark.get(), 1, batch) != SQLITE_OK || sqlite3_step(mark.get()) != SQLITE_DONE) {
        return fail("sending");
    }
    // LIMIT -1 OFFSET n skips the n newest sent events and takes all the others: with 130 sent and
    // 100 kept, the 30 oldest go. Parameters are deleted first, since they are found through the
    // events. The new batch counts as sent here, but waiting is already in memory and is handed on
    // whole.
    for (const char* dropSql : {"DELETE FROM params WHERE event_id IN (SELECT id FROM events WHERE batch IS NOT NULL "
                                "ORDER BY id DESC LIMIT -1 OFFSET ?1)",
                                "DELETE FROM events WHERE id IN (SELECT id FROM events WHERE batch IS NOT NULL "
                                "ORDER BY id DESC LIMIT -1 OFFSET ?1)"}) {
        Statement drop = prepare(db_, dropSql);
        if (!drop || sqlite3_bind_int(drop.get(), 1, keptSent_) != SQLITE_OK ||
            sqlite3_step(drop.get()) != SQLITE_DONE) {
            return fail("dropping old events");
        }
    }
    // Comes after the other database steps, so a failure in any of them hands nothing on. The
    // error is set directly because SQLite's own message would not describe a refusal by the
    // receiver.
    if (!sendBatch(batch, waiting)) {
        exec("ROLLBACK");
        lastError_ = "the batch could not be handed on";
        return false;
    }
    return exec("COMMIT") || fail("marking the batch sent");
}

}  // namespace platform
