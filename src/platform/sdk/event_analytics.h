#pragma once
// The event analytics service: events with a parameter map, buffered by the
// service and sent in batches, or at once when asked. Game code reaches it as
// the engine's EventAnalytics service; without one nothing is reported.
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::string, int>;
// Parameters in the order they were added.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

class EventAnalytics {
public:
    virtual ~EventAnalytics() = default;
    virtual void reportEvent(const std::string& name, const AnalyticsParams& params) = 0;
    // Sends the buffered events now instead of with the next batch.
    virtual void sendBuffered() = 0;
};

// Keeps what was reported, for tests and headless runs.
class RecordingEventAnalytics final : public EventAnalytics {
public:
    struct Event {
        std::string name;
        AnalyticsParams params;
        int sendsBefore = 0;  // send requests made before this event was reported
    };
    void reportEvent(const std::string& name, const AnalyticsParams& params) override {
        events_.push_back({name, params, sends_});
    }
    void sendBuffered() override { ++sends_; }
    const std::vector<Event>& events() const { return events_; }
    int sends() const { return sends_; }

private:
    std::vector<Event> events_;
    int sends_ = 0;
};

}  // namespace platform
