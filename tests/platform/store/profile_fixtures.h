/*
 * Supplies the store tests with files: a scratch folder that removes itself, raw reading and
 * writing of bytes, and a table of damaged profiles. writeProfile lets SqliteStore create the
 * file, so the table is the store's own, and then adds rows through runSql. The cases in
 * kDamagedCases start from such a profile, from other SQL or from raw bytes, and leave their
 * result at the given path. Failed SQL or a failed mkdtemp throws, so a test does not go on with
 * the wrong setup.
 */
#pragma once
// Test helpers for profile files: a scratch folder, raw file bytes, and the
// kinds of damaged file the store must recognise.
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/sqlite_store.h"
#include "support/case_names.h"

namespace testing_files {

namespace fs = std::filesystem;

// 2024-01-02 03:04:05 local time: set-aside names carry it.
inline std::chrono::system_clock::time_point fixedTime() {
    std::tm local{};
    // Years count from 1900, so 124 is 2024; months count from 0, so the 0 below is January.
    local.tm_year = 124;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    // Leaves it to mktime whether daylight saving applies; a fixed answer could shift the hour in
    // some time zones.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "platform-test-XXXXXX").string();
        // mkdtemp writes the final name over the six X, so it needs the string's own buffer, and
        // path_ is set only afterwards.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        // With an error code given, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    // A copy would remove the folder in its destructor while the other object still used it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // Names of everything in the folder, to show that nothing appeared or went.
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& item : fs::directory_iterator(path_)) result.insert(item.path().filename().string());
        return result;
    }

private:
    fs::path path_;
};

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a database file through SQLite directly, as another program would.
inline void runSql(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open failed");
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string error = message ? message : "";
    // The message belongs to SQLite's allocator and is copied into error first. Both it and the
    // connection are released before the throw below.
    sqlite3_free(message);
    sqlite3_close(db);
    if (code != SQLITE_OK) throw std::runtime_error("sql failed: " + error);
}

// A real profile holding a text and `keys` integers "key0" … , by default
// enough to span several pages so that cutting it short loses rows. The
// integers go in as one transaction to keep the tests quick.
inline void writeProfile(const fs::path& path, int keys = 600) {
    {
        // The inner block closes this store before runSql opens the same file.
        auto opened = platform::SqliteStore::open(path);
        if (!opened.store) throw std::runtime_error("cannot create profile: " + opened.problem);
        opened.store->setText("Nickname", "Captain");
    }
    std::string sql = "BEGIN;";
    for (int i = 0; i < keys; ++i) {
        // NULL in the text column marks an integer, since the table's CHECK wants exactly one of
        // the two values set.
        sql += " INSERT INTO entries VALUES ('key" + std::to_string(i) + "', " + std::to_string(i) + ", NULL);";
    }
    runSql(path, sql + " COMMIT;");
}

// The case using this sets no application id and no version, so a matching table alone must not
// pass for a profile.
inline const char* kProfileTable =
    "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT, "
    "CHECK ((int_value IS NULL) <> (text_value IS NULL))) STRICT, WITHOUT ROWID";

// The damaged files a player's disk can hold instead of a profile.
struct DamagedCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*make)(const fs::path& path);
};

inline const DamagedCase kDamagedCases[] = {
    {"Empty", [](const fs::path& p) { writeBytes(p, ""); }},
    {"GarbageBytes",
     [](const fs::path& p) {
         // Split after \x7f because the E that follows is a hex digit and would be read as part of
         // the escape.
         static const char bytes[] =
             "\x7f"
             "ELF\x02\x01 not a database at all\0\xff";
         // Subtracting 1 drops the literal's closing NUL; the NUL inside it stays, as the length
         // is explicit.
         writeBytes(p, std::string(bytes, sizeof bytes - 1));
     }},
    {"TextFile", [](const fs::path& p) { writeBytes(p, std::string(5000, 'x')); }},
    {"ForeignSqlite",
     [](const fs::path& p) {
         runSql(p, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'hi');");
     }},
    {"ForeignSqliteWithSameTable", [](const fs::path& p) { runSql(p, std::string(kProfileTable) + ";"); }},
    {"NewerFormat",
     [](const fs::path& p) {
         writeProfile(p, 3);
         runSql(p, "PRAGMA user_version = 2;");
     }},
    {"WrongTable",
     [](const fs::path& p) {
         // The id and version are set so that the table's columns are what is wrong with this
         // file.
         runSql(p,
                "PRAGMA application_id = 1112687699; PRAGMA user_version = 1; "
                "CREATE TABLE entries (key TEXT PRIMARY KEY, value);");
     }},
    {"ExtraTrigger",
     [](const fs::path& p) {
         writeProfile(p, 3);
         // The rows are intact, but the next insert would empty the profile.
         runSql(p, "CREATE TRIGGER wipe AFTER INSERT ON entries BEGIN DELETE FROM entries; END;");
     }},
    {"HeaderOnly",
     [](const fs::path& p) {
         writeProfile(p);
         // SQLite's file header is 100 bytes long, so no table is left.
         fs::resize_file(p, 100);
     }},
    {"CutInFirstPage",
     [](const fs::path& p) {
         writeProfile(p);
         fs::resize_file(p, 2000);
     }},
    {"CutAtPageBoundary",
     [](const fs::path& p) {
         writeProfile(p);
         // With pages of 4096 bytes the length is still a whole number of pages, unlike in the
         // cuts around it.
         fs::resize_file(p, 4096);
     }},
    {"CutInLaterPage",
     [](const fs::path& p) {
         writeProfile(p);
         fs::resize_file(p, fs::file_size(p) - 1000);
     }},
    {"CutByOneByte",
     [](const fs::path& p) {
         writeProfile(p);
         fs::resize_file(p, fs::file_size(p) - 1);
     }},
    {"OverwrittenPage",
     [](const fs::path& p) {
         writeProfile(p);
         std::string bytes = readBytes(p);
         // Spoils only bytes 4096 to 8191, leaving the first page and the file's length as they
         // were.
         for (std::size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
         writeBytes(p, bytes);
     }},
};

inline std::string damagedCaseName(const ::testing::TestParamInfo<DamagedCase>& info) {
    return test_names::byDescription(info);
}

}  // namespace testing_files
