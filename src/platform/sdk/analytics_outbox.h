#pragma once
// Where reported analytics wait to be sent, and stay once sent, until the
// outbox grows past its limit. Events keep their parameters in the order
// reported; each send numbers the events it takes as one batch.
#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/event_analytics.h"

namespace platform {

enum class OutboxKind { Event, Progression };

struct OutboxEvent {
    long long id = 0;  // grows in reporting order
    OutboxKind kind = OutboxKind::Event;
    std::string name;
    AnalyticsParams params;
    long long batch = 0;  // the send it left with; 0 while it waits
};

class AnalyticsOutbox {
public:
    // Hands a batch on; true once it is safely wherever it goes.
    using BatchSender = std::function<bool(long long batch, const std::vector<OutboxEvent>& events)>;

    virtual ~AnalyticsOutbox() = default;
    // Keeps one event; false, with lastError() saying why, when it could not.
    virtual bool add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) = 0;
    // Every event kept, in reporting order.
    virtual std::vector<OutboxEvent> events() const = 0;
    // Numbers the waiting events as the next batch and hands them to `sendBatch`;
    // they count as sent only when it returns true. Then the oldest sent
    // events beyond the outbox's limit are dropped. With nothing waiting,
    // `sendBatch` is not called. False when the batch could not be marked.
    virtual bool sendWaiting(const BatchSender& sendBatch) = 0;
    const std::string& lastError() const { return lastError_; }

protected:
    mutable std::string lastError_;  // reads report their failures here too
};

// An outbox that lives in memory only: for runs that must not touch the
// player's files, and for when the outbox file cannot be used.
class MemoryOutbox final : public AnalyticsOutbox {
public:
    explicit MemoryOutbox(int keptSentEvents) : keptSent_(keptSentEvents) {}
    bool add(OutboxKind kind, const std::string& name, const AnalyticsParams& params) override;
    std::vector<OutboxEvent> events() const override { return events_; }
    bool sendWaiting(const BatchSender& sendBatch) override;

private:
    int keptSent_;
    long long nextId_ = 1;
    long long lastBatch_ = 0;
    std::vector<OutboxEvent> events_;
};

}  // namespace platform
