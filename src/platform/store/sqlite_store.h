#pragma once
// The player's profile as one SQLite file: a single table in which each key
// holds either an integer or a text. The file's application id and user
// version mark it as a profile of this format, so any other file is told apart.
//
// Does: commit every write in its own transaction with a full sync before the
// call returns (rollback journal, synchronous=FULL), so a crash or a kill loses
// nothing already written; read the file on every call (no cache), so a change
// made by the support command is seen at once; tell a missing file, a damaged
// one and one it cannot reach apart when opening.
// Does not: repair, replace or rename a damaged file (see profile_file.h).
#include <filesystem>
#include <memory>
#include <string>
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
    };

    static OpenResult open(const std::filesystem::path& path, Mode mode = Mode::CreateIfMissing);

    // Files SQLite may keep beside a database while a write is under way or
    // after a crash; they belong to it and move with it.
    static std::vector<std::filesystem::path> companionFiles(const std::filesystem::path& path);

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

    // The interface has no error channel, so the most recent failed read or
    // write is described here (empty while none has failed) for the caller
    // to log or show. A failed read gives 0 or empty.
    const std::string& lastError() const { return lastError_; }

private:
    explicit SqliteStore(sqlite3* db);
    static OpenResult openExisting(const std::filesystem::path& path, Mode mode);
    static OpenResult createFresh(const std::filesystem::path& path, Mode mode);
    bool prepare();
    bool readRow(std::string_view key) const;
    void write(std::string_view key, const int* number, const std::string_view* text);
    void fail(const char* what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    mutable std::string lastError_;
    int groupDepth_ = 0;
    bool groupFailed_ = false;
};

}  // namespace platform
