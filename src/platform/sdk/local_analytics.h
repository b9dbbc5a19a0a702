#pragma once
// The local analytics back-end: events and progressions go into an outbox;
// "send now" hands the waiting batch to the sent-batch log and marks it sent.
// Nothing leaves the machine. A failure to keep or send is written to the
// debug log (what failed and why; never the parameters) and the game goes on.
#include <string>

#include "platform/core/log.h"
#include "platform/sdk/analytics_outbox.h"
#include "platform/sdk/event_analytics.h"
#include "platform/sdk/progression_analytics.h"
#include "platform/sdk/sent_batch_log.h"

namespace platform {

// Writes each distinct failure once, so a full disk does not flood the log.
class FailureNotes {
public:
    explicit FailureNotes(Log* log) : log_(log) {}
    void note(const std::string& what);
    void clear() { last_.clear(); }

private:
    Log* log_;
    std::string last_;
};

class LocalEventAnalytics final : public EventAnalytics {
public:
    LocalEventAnalytics(AnalyticsOutbox& outbox, SentBatchLog& sent, Log* log)
        : outbox_(outbox), sent_(sent), notes_(log) {}
    // A key given twice keeps its first place and its last value, as a map would.
    void reportEvent(const std::string& name, const AnalyticsParams& params) override;
    void sendBuffered() override;

private:
    AnalyticsOutbox& outbox_;
    SentBatchLog& sent_;
    FailureNotes notes_;
};

// Progressions are kept in the same outbox as events of their own kind, named
// "progression" with the parameters "status" and "progression". Before
// initialize() nothing is kept: the service has not been started.
class LocalProgressionAnalytics final : public ProgressionAnalytics {
public:
    LocalProgressionAnalytics(AnalyticsOutbox& outbox, Log* log) : outbox_(outbox), log_(log), notes_(log) {}
    void initialize() override;
    void reportProgression(ProgressionStatus status, const std::string& progression) override;
    bool initialized() const { return initialized_; }

private:
    AnalyticsOutbox& outbox_;
    Log* log_;
    FailureNotes notes_;
    bool initialized_ = false;
};

}  // namespace platform
