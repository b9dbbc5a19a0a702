/*
 * Puts what the game reports into the outbox and moves the waiting events to the sent log on
 * request. A report touches only the outbox. A send runs inside the outbox's sendWaiting, whose
 * callback appends the lines to the log and whose answer decides whether the batch stays marked.
 * Failures end as notes, so no caller gets an error back.
 */
#include "platform/sdk/local_analytics.h"

#include <algorithm>

#include "platform/sdk/outbox_json.h"

namespace platform {
namespace {

// Searches the output so far for each key, so {a: 1, b: 2, a: 3} becomes {a: 3, b: 2}.
AnalyticsParams withoutRepeatedKeys(const AnalyticsParams& params) {
    AnalyticsParams out;
    for (const auto& param : params) {
        auto same = std::find_if(out.begin(), out.end(), [&](const auto& p) { return p.first == param.first; });
        if (same == out.end()) {
            out.push_back(param);
        } else {
            same->second = param.second;
        }
    }
    return out;
}

}  // namespace

void FailureNotes::note(const std::string& what) {
    // Only the latest text is remembered: failures A, A, B, A come out as A, B, A.
    if (what == last_) return;
    last_ = what;
    if (log_) log_->debug("analytics: " + what);
}

void LocalEventAnalytics::reportEvent(const std::string& name, const AnalyticsParams& params) {
    if (outbox_.add(OutboxKind::Event, name, withoutRepeatedKeys(params))) return;
    notes_.note("could not keep an event \"" + name + "\": " + outbox_.lastError());
}

void LocalEventAnalytics::sendBuffered() {
    bool sendFailed = false;
    const bool sent = outbox_.sendWaiting([&](long long, const std::vector<OutboxEvent>& batch) {
        std::vector<std::string> lines;
        lines.reserve(batch.size());
        for (const OutboxEvent& e : batch) lines.push_back(sentEventLine(e));
        // A false answer makes the outbox roll back; the flag remembers which of the two objects
        // holds the cause.
        sendFailed = !sent_.append(lines);
        return !sendFailed;
    });
    // Also true when nothing was waiting. Forgetting the last failure lets the same one be written
    // again if it comes back.
    if (sent) {
        notes_.clear();
        return;
    }
    // The events stay in the outbox and leave with the next send that works.
    const std::string why = sendFailed ? sent_.lastError() : outbox_.lastError();
    notes_.note("could not send the waiting events: " + why);
}

void LocalProgressionAnalytics::initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (log_) log_->debug("analytics: progression analytics started");
}

void LocalProgressionAnalytics::reportProgression(ProgressionStatus status, const std::string& progression) {
    if (!initialized_) {
        notes_.note("a progression was reported before the service was started; it was not kept");
        return;
    }
    const AnalyticsParams params = {{"status", std::string(progressionStatusName(status))},
                                    {"progression", progression}};
    if (!outbox_.add(OutboxKind::Progression, "progression", params))
        notes_.note("could not keep a progression: " + outbox_.lastError());
}

}  // namespace platform
