#pragma once
// What one finished match adds up to, collected for headless runs, the
// autopilot and benchmarks. Battle code reports into the engine's
// MatchReporter service when one is provided; without it nothing is counted.
#include <functional>
#include <string>
#include <vector>

namespace game {

struct MatchResult {
    std::string scene;  // "1", "2", "3"
    std::string arena;  // "ice", "summer", "storm"
    int place = 0;
    int kills = 0;
    int ships = 0;       // ships afloat when the result was written
    std::string result;  // "win", "lose" or "leave"
    double seconds = 0;  // simulated
    unsigned long long frames = 0;
    long long shellsFired = 0;
    long long hits = 0;  // shells that struck a ship
    int level = 0;
    std::vector<std::string> skills;  // titles of skills taken, in order
    int goldBefore = -1;              // the profile's "Gold" at the start and after the results screen; -1 if unknown
    int goldAfter = -1;
    int stuckShips = -1;           // ships held against an island over 10 s; -1 when nobody watched
    long long overlapFrames = -1;  // frames with hulls overlapping each other or an island; -1 when nobody watched
    bool doubled = false;          // the doubled amount was paid on its results screen
    int goldVideos = -1;           // "gold" videos paid between gold_before and gold_after; -1 if unknown
    long long goldSpent = -1;      // gold the hangar took for purchases since the previous match's line; -1 if unknown
    int hangarVideos = -1;         // "gold" videos the hangar paid since the previous match's line; -1 if unknown
};

class MatchReporter {
public:
    void shellFired() { ++current_.shellsFired; }
    void shellHit() { ++current_.hits; }
    void skillTaken(const std::string& title) { current_.skills.push_back(title); }
    // Starts counting a new match.
    void matchStarted() {
        current_ = MatchResult{};
        if (onStarted) onStarted();
    }
    // The match director calls this once, when the result is written.
    void matchFinished(MatchResult result) {
        result.shellsFired = current_.shellsFired;
        result.hits = current_.hits;
        result.skills = current_.skills;
        finished_.push_back(result);
        if (onFinished) onFinished(finished_.back());
    }
    // Rewards paid on the results screens, counted over the whole run.
    void doubledRewardPaid() { ++doubledRewards_; }
    void goldVideoPaid() { ++goldVideos_; }
    // Purchases that landed, counted over the whole run.
    void goldSpent(int price) { goldSpent_ += price; }
    int doubledRewards() const { return doubledRewards_; }
    int goldVideos() const { return goldVideos_; }
    long long goldSpent() const { return goldSpent_; }

    const MatchResult& current() const { return current_; }
    const std::vector<MatchResult>& finished() const { return finished_; }
    std::function<void(const MatchResult&)> onFinished;
    std::function<void()> onStarted;

private:
    MatchResult current_;
    std::vector<MatchResult> finished_;
    int doubledRewards_ = 0;
    int goldVideos_ = 0;
    long long goldSpent_ = 0;
};

}  // namespace game
