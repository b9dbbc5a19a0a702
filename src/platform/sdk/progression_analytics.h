#pragma once
// The progression analytics service: started once per run, then told when a
// progression (a named stretch of play) starts, completes or fails. Game code
// reaches it as the engine's ProgressionAnalytics service; without one
// nothing is reported.
#include <string>
#include <vector>

namespace platform {

enum class ProgressionStatus { Start, Complete, Fail };

// "start", "complete", "fail": how a status is written down.
const char* progressionStatusName(ProgressionStatus status);

class ProgressionAnalytics {
public:
    virtual ~ProgressionAnalytics() = default;
    virtual void initialize() = 0;
    virtual void reportProgression(ProgressionStatus status, const std::string& progression) = 0;
};

// Keeps what was asked, for tests.
class RecordingProgressionAnalytics final : public ProgressionAnalytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string progression;
        bool afterInitialize;  // initialize() had been called when it was reported
    };
    void initialize() override { ++initializations_; }
    void reportProgression(ProgressionStatus status, const std::string& progression) override {
        events_.push_back({status, progression, initializations_ > 0});
    }
    int initializations() const { return initializations_; }
    const std::vector<Event>& events() const { return events_; }

private:
    int initializations_ = 0;
    std::vector<Event> events_;
};

}  // namespace platform
