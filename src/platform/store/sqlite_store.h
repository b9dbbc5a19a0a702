#pragma once
// The player's profile as one SQLite file: a single table in which each key
// holds either an integer or a text. The file's application id and user
// version mark it as a profile of this format, so any other file is told apart.
//
// Does: commit every write in its own transaction with a full sync before the
// call returns (rollback journal, synchronous=FULL), so a crash or a kill loses
// nothing already written; keep a copy of every key in memory, written
// through, so the many reads of a frame never wait on the file; notice a
// change made by another program (the support command) through SQLite's data
// version, looked at no more often than recheckInterval and always at the
// start of a group of writes; tell a missing file, a damaged one and one it
// cannot reach apart when opening; remove a journal left over from a crash
// once SQLite has rolled it back. The error rules are those of
// KeyValueStore: after the first failure nothing more touches the file.
// Does not: repair, replace or rename a damaged file (see profile_file.h).
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/key_value_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStore final : public KeyValueStore {
public:
    enum class Mode {
        CreateIfMissing,  // the game: a missing file becomes a fresh, empty profile
        ExistingOnly,     // support tools: a missing file is reported, never created
        ReadOnly,         // as ExistingOnly, and the file is opened read-only
    };
    enum class Status {
        Opened,   // an existing profile
        Created,  // there was no file; there is a fresh, empty profile now
        Missing,  // there is no file and the mode does not create one
        Damaged,  // the file is not a readable profile; it was left as it was
        Failed,   // the file could not be reached (permissions, I/O, locked); left as it was
    };
    struct OpenResult {
        Status status = Status::Failed;
        std::unique_ptr<SqliteStore> store;  // set for Opened and Created
        std::string problem;                 // otherwise why not, in plain words ("the file is empty")
        bool locked = false;                 // Failed because another program held the file locked
    };

    static OpenResult open(const std::filesystem::path& path, Mode mode = Mode::CreateIfMissing);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    int getInt(std::string_view key) const override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key) const override;
    void setText(std::string_view key, std::string_view value) override;
    std::vector<Entry> entries() const override;
    // One immediate transaction: its writes are journalled and synced once,
    // at the commit, and a kill before the commit leaves none of them.
    bool writeGroup(const std::function<void()>& writes) override;
    // One statement in an immediate transaction, committed and synced
    // before it returns.
    std::optional<int> addInt(std::string_view key, int delta, int low = INT_MIN, int high = INT_MAX) override;

    // How long a read may trust the memory copy before asking the file
    // whether another program changed it. Zero asks on every read.
    void setRecheckInterval(std::chrono::milliseconds interval) { recheckInterval_ = interval; }
    // How long a read or write waits for another program's lock before it
    // counts as failed.
    void setLockWait(std::chrono::milliseconds wait);
    // Times the file was asked for its data version, for tests and benches.
    long long fileChecks() const { return fileChecks_; }
    // Copies the whole profile to `target` through SQLite's backup interface,
    // into a scratch name first, then renamed over `target`, so a crash leaves
    // the previous copy whole. False with `error` when it could not.
    bool backupTo(const std::filesystem::path& target, std::string& error) const;

private:
    using Value = std::variant<long long, std::string>;
    SqliteStore(sqlite3* db, bool readOnly);
    static OpenResult openExisting(const std::filesystem::path& path, Mode mode);
    static OpenResult createFresh(const std::filesystem::path& path, Mode mode);
    bool prepare();
    bool load() const;
    void recheck(bool now) const;
    const Value* find(std::string_view key) const;
    void remember(std::string_view key, Value value);
    void write(std::string_view key, const int* number, const std::string_view* text);
    void fail(const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* add_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    sqlite3_stmt* dataVersion_ = nullptr;
    bool readOnly_ = false;
    mutable std::map<std::string, Value, std::less<>> cache_;
    mutable long long seenVersion_ = -1;
    mutable std::chrono::steady_clock::time_point lastCheck_{};
    mutable long long fileChecks_ = 0;
    std::chrono::milliseconds recheckInterval_;
    int groupDepth_ = 0;
    mutable bool groupFailed_ = false;
};

}  // namespace platform
