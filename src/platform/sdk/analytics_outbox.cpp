/*
 * Keeps analytics events in one list in reporting order, with the batch number as the only mark of
 * their state: 0 waits, any other number was sent.
 */
#include "platform/sdk/analytics_outbox.h"

#include <algorithm>
#include <utility>

namespace platform {

bool MemoryOutbox::add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) {
    events_.push_back({nextId_++, kind, name, params, 0});
    return true;
}

bool MemoryOutbox::sendWaiting(const BatchSender& sendBatch) {
    std::vector<OutboxEvent> waiting;
    for (const OutboxEvent& e : events_)
        if (e.batch == 0) waiting.push_back(e);
    if (waiting.empty()) return true;
    const long long batch = lastBatch_ + 1;
    // Only the copies are numbered yet: if the sender refuses, the originals still hold 0 and go
    // again under the same number.
    for (OutboxEvent& e : waiting) e.batch = batch;
    if (!sendBatch(batch, waiting)) {
        lastError_ = "the batch could not be handed on";
        return false;
    }
    lastBatch_ = batch;
    for (OutboxEvent& e : events_)
        if (e.batch == 0) e.batch = batch;
    // Sent events past the limit go, oldest first; waiting ones never do.
    long long excess =
        std::count_if(events_.begin(), events_.end(), [](const OutboxEvent& e) { return e.batch != 0; }) - keptSent_;
    std::vector<OutboxEvent> kept;
    for (OutboxEvent& e : events_) {
        // With a limit of 2 and events 1 to 5 sent, excess is 3, so 1 to 3 go.
        if (e.batch != 0 && excess > 0) {
            --excess;
            continue;
        }
        kept.push_back(std::move(e));
    }
    events_ = std::move(kept);
    return true;
}

}  // namespace platform
