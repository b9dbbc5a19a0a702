#pragma once
// The analytics outbox as one SQLite file. Every event is written, with its
// parameters, in one transaction that is on disk before the call returns, so
// a crash loses no event already reported. The file's application id and
// user version mark it as an outbox of this format, so any other file is
// told apart and never written to.
//
// The file must be a regular file: a link, a device or a pipe in its place is
// refused and left alone. A damaged file is reported here and left as it is;
// openOrRecoverOutbox sets it aside.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sdk/analytics_outbox.h"

struct sqlite3;

namespace platform {

class SqliteOutbox final : public AnalyticsOutbox {
public:
    enum class Mode {
        CreateIfMissing,  // the game: a missing file becomes a fresh, empty outbox
        ReadOnly,         // support tools: a missing file is reported, never created
    };
    enum class Status { Opened, Created, Missing, Damaged, Failed };
    struct OpenResult {
        Status status = Status::Failed;
        std::unique_ptr<SqliteOutbox> outbox;  // set for Opened and Created
        std::string problem;                   // otherwise why not, in plain words
    };

    static OpenResult open(const std::filesystem::path& path, Mode mode, int keptSentEvents);

    ~SqliteOutbox() override;
    SqliteOutbox(const SqliteOutbox&) = delete;
    SqliteOutbox& operator=(const SqliteOutbox&) = delete;

    bool add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) override;
    std::vector<OutboxEvent> events() const override;
    bool sendWaiting(const BatchSender& sendBatch) override;

private:
    SqliteOutbox(sqlite3* db, int keptSentEvents) : db_(db), keptSent_(keptSentEvents) {}
    bool exec(const char* sql);
    bool fail(const char* what);

    sqlite3* db_;
    int keptSent_;
};

struct RecoveredOutbox {
    std::unique_ptr<SqliteOutbox> outbox;  // null when no outbox file could be opened or made
    std::string notice;                    // when a damaged file was set aside: what happened
    std::string error;                     // when outbox is null: why
};

// Opens the outbox at `path` for the game. A damaged file is given a new name
// beside it (as a damaged profile is) and a fresh outbox started; `now` names
// the set-aside file. The folder must exist.
RecoveredOutbox openOrRecoverOutbox(const std::filesystem::path& path, int keptSentEvents,
                                    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace platform
