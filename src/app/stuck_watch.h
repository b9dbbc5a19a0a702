#pragma once
// Watches every ship of a match for getting stuck against an island or
// jammed against another hull: a ship that stays within reach of an
// island's shore, or of another ship's hull, without getting anywhere
// (never more than kProgress units from where it was) for more than
// kStuckSeconds is a fault of the steering or of the arena, and is recorded.
// Bots always sail; the player's ship counts only while it is under way,
// since a player may stop anywhere on purpose.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace game {

struct StuckShip {
    std::string name;
    bool againstHull = false;   // jammed against another ship rather than a shore
    platform::Vec3 position{};  // where it was held
    double since = 0;           // match seconds when it stopped getting anywhere
    double seconds = 0;         // how long it had been held when recorded
};

class StuckWatch final : public platform::EngineSystem {
public:
    static constexpr double kStuckSeconds = 10;
    static constexpr float kProgress = 5;      // units a ship must cover to count as going somewhere
    static constexpr float kShoreReach = 4;    // island colliders this close count as touching
    static constexpr float kHullReach = 0.5f;  // another hull this close to one's own counts as touching
    static constexpr double kSampleEvery = 0.5;
    static constexpr float kTryingThrottle = 0.5f;  // the player's throttle above which it is under way

    explicit StuckWatch(platform::Engine& engine);
    ~StuckWatch() override;
    StuckWatch(const StuckWatch&) = delete;
    StuckWatch& operator=(const StuckWatch&) = delete;

    void afterFrame(platform::Engine& engine) override;

    // Every ship found stuck since the watch began, once per stretch.
    const std::vector<StuckShip>& stuck() const { return stuck_; }
    // "ship 'Name' stuck against an island at (x, z) for 10.5 s from 31.0 s",
    // or "... jammed against another hull at ..."
    static std::string describe(const StuckShip& s);

private:
    struct Track {
        platform::ObjectRef ship;
        platform::Vec3 anchor{};  // where it was when it last got somewhere
        double anchorTime = 0;
        double touchingSince = -1;  // -1 while clear of every island and hull
        bool reported = false;
    };
    enum class Touching { Nothing, Island, Hull };
    void sample(platform::Engine& engine, double now);
    Touching touching(platform::Engine& engine, const platform::SceneObject& ship) const;
    bool touchingIsland(platform::Engine& engine, platform::Vec3 at) const;
    bool hullTouches(platform::Engine& engine, const platform::SceneObject& ship, std::uint32_t mask) const;

    platform::Engine& engine_;
    std::unordered_map<const platform::SceneObject*, Track> tracks_;
    std::vector<StuckShip> stuck_;
    std::uint64_t scene_ = ~0ull;
    double sceneStart_ = 0;
    double nextSample_ = 0;
};

}  // namespace game
