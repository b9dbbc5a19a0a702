#pragma once
// The analytics outbox kept whole as one sealed text (platform/store/
// sealed_text.h) under one name of a NamedTextStorage, such as a browser's
// local storage. Each event kept and each batch marked sent is one storage
// write of the whole outbox, so a tab closed at any moment leaves the outbox
// as it was before or after, never half of an event.
//
// Bounds: besides the sent events it keeps (the oldest beyond keptSentEvents
// go at each send), the whole text stays under maxBytes: an event that would
// carry it past drops the oldest sent events first, and is refused, with
// lastError saying so, when only waiting events are left. The profile shares
// the storage, and analytics must never crowd it out.
//
// Another copy of the game sharing the storage (a second tab) adds to the
// same outbox: every change starts from what is stored. A stored outbox that
// turns into something unreadable mid-session is left alone, and nothing is
// kept for the rest of the session.
#include <chrono>
#include <memory>
#include <string>

#include "platform/sdk/analytics_outbox.h"
#include "platform/store/named_text_storage.h"
#include "platform/store/sealed_text.h"

namespace platform {

class StoredOutbox final : public AnalyticsOutbox {
public:
    // A match reports two events of about a dozen parameters, some 600
    // bytes as stored; this holds a few hundred matches.
    static constexpr std::size_t kMaxBytes = 192 * 1024;
    static constexpr SealedKind kKind{"analytics-outbox", "an analytics outbox", 1};

    enum class Status { Opened, Created, Damaged, Failed };
    struct OpenResult {
        Status status = Status::Failed;
        std::unique_ptr<StoredOutbox> outbox;  // set for Opened and Created
        std::string problem;
    };
    static OpenResult open(NamedTextStorage& storage, std::string name, int keptSentEvents,
                           std::size_t maxBytes = kMaxBytes);

    bool add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) override;
    std::vector<OutboxEvent> events() const override;
    bool sendWaiting(const BatchSender& sendBatch) override;

    struct Contents {
        long long nextId = 1;
        long long lastBatch = 0;
        std::vector<OutboxEvent> events;
    };
    static std::string encode(const Contents& contents);
    static bool decode(std::string_view text, Contents& contents, std::string& problem);

private:
    StoredOutbox(NamedTextStorage& storage, std::string name, int keptSent, std::size_t maxBytes)
        : storage_(storage), name_(std::move(name)), keptSent_(keptSent), maxBytes_(maxBytes) {}
    // Brings the memory copy up to what is stored; false when that fails.
    bool catchUp() const;
    // Writes `next` as the whole outbox; on success it becomes the copy.
    bool store(Contents next, const char* what);

    NamedTextStorage& storage_;
    std::string name_;
    int keptSent_;
    std::size_t maxBytes_;
    mutable Contents contents_;
    mutable std::string lastText_;
    mutable std::string broken_;  // why nothing more is kept, once the stored outbox turned unreadable
};

struct StoredOutboxOpening {
    std::unique_ptr<StoredOutbox> outbox;  // null when the storage cannot be used
    std::string notice;                    // when a damaged outbox was set aside
    std::string error;                     // when outbox is null: why
};
// Opens the outbox for the game; a damaged one is copied, exactly as it is,
// to another name and a fresh outbox takes its place.
StoredOutboxOpening openOrRecoverStoredOutbox(
    NamedTextStorage& storage, const std::string& name, int keptSentEvents,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now(),
    std::size_t maxBytes = StoredOutbox::kMaxBytes);

}  // namespace platform
