/*
 * Judges SQLite files and does the file work around them. checkHeader reads raw bytes without
 * SQLite, while checkContents and checkLength query an open connection through eachRow, whose
 * errors fromSqlite sorts into damaged or failed. That split matters to callers, since only a
 * damaged verdict blames the file itself. buildFresh creates a file in one transaction, and the
 * last functions treat a file and its journals as one unit.
 */
#include "platform/store/sqlite_file_checks.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/store/file_moves.h"
#include "platform/store/sqlite_handles.h"

namespace platform::sqlite {
namespace fs = std::filesystem;

FileCheck checkHeader(const fs::path& path, const FileMarks& marks) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return failed(std::string("cannot read it (") + std::strerror(errno) + ")");
    std::array<unsigned char, 100> header{};
    // A short file makes this read fail, but gcount still gives the bytes that arrived, and the
    // checks below rest on that count.
    in.read(reinterpret_cast<char*>(header.data()), header.size());
    const auto length = in.gcount();
    constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL
    if (length == 0) return damaged("the file is empty");
    if (length < 16 || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
        return damaged("its contents are not a database at all");
    }
    // Reached only with the right opening bytes, so a file of 16 to 99 bytes is called cut short,
    // not foreign.
    if (length < static_cast<std::streamsize>(header.size())) return damaged("the file is cut short");
    // The application id comes before the format, because the format number means something only
    // in a file of this kind.
    if (bigEndian32(&header[68]) != marks.applicationId) return damaged(marks.foreign);
    const std::uint32_t format = bigEndian32(&header[60]);
    if (format != marks.formatVersion) {
        return damaged("it is " + marks.kind + " of format " + std::to_string(format) +
                       ", and this game reads format " + std::to_string(marks.formatVersion));
    }
    return {};
}

// Bad contents mean a damaged file; anything else is not the file's fault.
FileCheck fromSqlite(sqlite3* db, int code, std::string_view rollbackAdvice) {
    const std::string message = sqlite3_errmsg(db);
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT, 517,
    // gives 5, SQLITE_BUSY.
    const int primary = code & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        return damaged("its contents are corrupt (" + message + ")");
    }
    // Compared whole, since the primary code SQLITE_READONLY covers other causes too. SQLite
    // reports this code only on a connection with extended result codes turned on.
    if (code == SQLITE_READONLY_ROLLBACK) {
        return failed("an interrupted write waits to be rolled back, which a read-only look cannot do; " +
                      std::string(rollbackAdvice));
    }
    FileCheck check = failed("cannot read it (" + message + ")");
    check.locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return check;
}

FileCheck checkContents(sqlite3* db, std::string_view rollbackAdvice) {
    std::string verdict;
    FileCheck check =
        eachRow(db, "PRAGMA quick_check(1)", rollbackAdvice, [&](sqlite3_stmt* row) { verdict = columnText(row, 0); });
    // A query that failed keeps its own error. One that ran but gave anything other than "ok",
    // even no row, falls through to damaged.
    if (!check.ok() || verdict == "ok") return check;
    // Make SQLite's multi-line report fit one sentence.
    constexpr std::string_view kBanner = "*** in database main ***\n";
    if (verdict.rfind(kBanner, 0) == 0) verdict.erase(0, kBanner.size());
    std::replace(verdict.begin(), verdict.end(), '\n', ';');
    return damaged("its contents are corrupt (" + verdict + ")");
}

FileCheck checkLength(sqlite3* db, const fs::path& path, std::string_view rollbackAdvice) {
    long long pageSize = 0;
    long long pageCount = 0;
    FileCheck check = eachRow(db, "PRAGMA page_size", rollbackAdvice,
                              [&](sqlite3_stmt* row) { pageSize = sqlite3_column_int64(row, 0); });
    if (check.ok()) {
        check = eachRow(db, "PRAGMA page_count", rollbackAdvice,
                        [&](sqlite3_stmt* row) { pageCount = sqlite3_column_int64(row, 0); });
    }
    if (!check.ok()) return check;
    std::error_code ec;
    const auto length = static_cast<long long>(fs::file_size(path, ec));
    if (ec) return failed("cannot read it (" + ec.message() + ")");
    // With 4096-byte pages and a count of 10, a length of 40000 is not whole pages, and 36864 is
    // whole but only 9 pages; both are cut short. Extra whole pages pass. Testing pageSize first
    // keeps the remainder from dividing by zero.
    if (pageSize <= 0 || length % pageSize != 0 || length < pageSize * pageCount) {
        return damaged("the file is cut short");
    }
    return {};
}

FileCheck buildFresh(const fs::path& path, const std::vector<const char*>& script) {
    sqlite3* raw = nullptr;
    // Never through a link: the scratch name is ours alone.
    const int opened =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // Wrapped before the result is looked at, because SQLite can hand back a handle that needs
    // closing even when opening fails.
    Database db(raw);
    if (opened != SQLITE_OK) return failed("cannot create it (" + std::string(sqlite3_errstr(opened)) + ")");
    // The sync setting goes before BEGIN, as SQLite does not change it inside a transaction. The
    // script must not hold its own BEGIN or COMMIT.
    std::vector<const char*> steps = {"PRAGMA synchronous = FULL", "BEGIN"};
    steps.insert(steps.end(), script.begin(), script.end());
    steps.push_back("COMMIT");
    for (const char* sql : steps) {
        if (sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            return failed("cannot create it (" + std::string(sqlite3_errmsg(db.get())) + ")");
        }
    }
    // Closed by hand so that a failure is seen; release keeps the wrapper from closing it a second
    // time.
    if (sqlite3_close(db.release()) != SQLITE_OK) return failed("cannot create it (closing failed)");
    return {};
}

std::vector<fs::path> companionFiles(const fs::path& path) {
    std::vector<fs::path> files;
    // The suffix follows the whole name, extension included: "a.db" gives "a.db-wal".
    for (const char* suffix : {"-journal", "-wal", "-shm"}) files.emplace_back(path.string() + suffix);
    return files;
}

void removeWithCompanions(const fs::path& path) {
    // Errors are dropped: a file that is not there is fine, and one that cannot be removed goes
    // unreported.
    std::error_code ec;
    fs::remove(path, ec);
    for (const fs::path& companion : companionFiles(path)) fs::remove(companion, ec);
}

bool moveWithCompanions(const fs::path& path, const fs::path& target, std::string& error) {
    std::error_code ec;
    // A missing main file counts as moved, so journals left behind still go. symlink_status looks
    // at a link itself, so a dangling one is moved too.
    bool moved = !fs::exists(fs::symlink_status(path, ec)) || moveWithoutReplacing(path, target, error);
    const auto from = companionFiles(path);
    const auto to = companionFiles(target);
    // Both lists have the same suffix order, so equal indexes pair up. The first failure ends the
    // loop, and what has already moved is not moved back.
    for (std::size_t i = 0; moved && i < from.size(); ++i) {
        if (fs::exists(fs::symlink_status(from[i], ec))) moved = moveWithoutReplacing(from[i], to[i], error);
    }
    // Whatever did move stays moved after a crash.
    syncFolder(path.parent_path());
    return moved;
}

}  // namespace platform::sqlite
