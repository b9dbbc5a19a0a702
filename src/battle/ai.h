#pragma once
// The bot pilot. A bot's controller attaches it when the ship starts and
// removes it when the ship sinks. The ship sails ahead at full speed by
// itself; the pilot only steers it and switches its automatic fire. It roams
// between waypoints, mills around a marker near its cannon target while the
// player's ship is close, and turns away from islands seen by three short
// rays.
//
// A bow blocked on all three rays (the end of a bay, a wall met head on)
// starts an escape: the bot swings hard toward the side with more open
// water (felt for with a few longer rays abeam), keeps swinging until it has come round and sees open water ahead,
// sails back out the way it came for a while, and then takes a different
// waypoint, so it does not sail straight back into the same bay.
//
// The rays see no ships, so a bot can also be held against another hull:
// a slow bot circling the ship it fights, its marker inside its own turning
// circle, or a scrum of bots milling round each other. Held like that it
// turns its stern to the hulls it touches and sails clear, then heads for
// its goal again.
//
// A waypoint behind an island's far side can also trap a bot without ever
// blocking all three rays: it turns away along the shore, heads for the
// waypoint again and circles in the bay. So a bot that has met obstacles
// and got no nearer its waypoint for kStallTime seconds gives that waypoint
// up for another.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/near_solids.h"
#include "battle/ship_driven.h"
#include "content/balance.h"
#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"

namespace game {

class Controll;

class AI : public platform::Behaviour {
public:
    // Rays pass through this layer: ships and shells stand on it.
    static constexpr int kIgnoredLayer = 8;
    // Nor do they see hulls, which stand on this one: a bot steers round
    // islands, not round other ships, which shove it aside instead.
    static constexpr int kIgnoredHullLayer = 12;
    static constexpr std::uint32_t kProbeMask =
        ~(platform::layerBit(kIgnoredLayer) | platform::layerBit(kIgnoredHullLayer));
    // The player's ship closer than this starts a fight.
    static constexpr float kBattleDistance = 40;
    // The least square distance whose root rounds to 40 or more: a
    // distance is below 40 exactly when its square is below this, and the
    // square root every bot took every frame is spared.
    static constexpr float kBattleDistanceSquared = 1599.99988f;
    // Seconds without getting nearer a waypoint, obstacles in the way, before it is given up.
    static constexpr float kStallTime = 6;

private:
    enum class EscapePhase { None, Turning, Leaving, Clearing };
    struct Escape {
        float side = 1;        // +1 swings to starboard (right), -1 to port
        float blockedYaw = 0;  // heading when the bow was found blocked
        float lastYaw = 0;
        float turned = 0;          // degrees swung so far toward `side`
        float clock = 0;           // seconds in the current phase
        platform::ObjectRef goal;  // the goal that led into the blockage
        float awayYaw = 0;         // clearing: the heading away from the hulls it touched
        platform::Vec3 heldAt{};   // clearing: where it was held
        float sinceLook = 0;       // clearing: seconds since it last felt for hulls
        bool swinging = false;     // clearing: swinging round toward `side`
    };
    struct Probe {
        int code = 0;
        float leftRoom = 0;  // how far the side rays ran before they hit
        float rightRoom = 0;
    };
    // Progress toward the current waypoint.
    struct Progress {
        platform::ObjectRef goal;
        float sinceLook = 0;   // seconds since the distance was last measured
        bool blocked = false;  // an obstacle was seen meanwhile
        float best = 0;        // nearest it has come
        float stalled = 0;     // seconds since it last came nearer
    };
    // The clocks of the looks at how it sails (held_ and spots_ below):
    // every frame moves them on, the looks come twice a second.
    struct LookClocks {
        float held = 0;
        float expected = 0;  // how far it would have sailed since the last held look
        float spots = 0;
        bool landNow = false;  // the rays met land since the last spot
    };

    // What every frame reads comes first, in about the order it reads it:
    // with thousands of bots each frame waits on every cache line a pilot
    // touches, and these take five (the behaviour's own first line among
    // them). What only the slower looks read, and the waypoint list, come last.
    ShipDriven drive_;

public:
    platform::ObjectRef Character;  // the player's ship
    float timer = 0;                // until a new waypoint may be picked
    float timerMove = 0;            // until the battle marker moves again
    float timerBattle = 0;          // battle clock; below 0 is a pause
    float timerRay = 0;             // obstacle probe gate
    platform::ObjectRef Target;     // the steering goal: a waypoint or pivotHero

private:
    // Found once: every bot asks for them every frame.
    platform::Handle<Controll> ship_;
    const platform::PhysicsWorld* physics_ = nullptr;

public:
    platform::Vec2 targetPos{};  // steering vector: world x, world z
    int wayway = 0;              // code of the last probe, 0 to 9

private:
    EscapePhase escapePhase_ = EscapePhase::None;

public:
    platform::ObjectRef pivotHero;  // this bot's battle marker "PivotAI"

private:
    Progress progress_;
    LookClocks clocks_;
    // The islands round the ship at its last look, so that the next probes
    // need test only those; its list comes last, read only near islands.
    mutable NearSolids nearSolids_;

public:
    // Picks a random waypoint and holds it for 6 to 19 s.
    void FindTarget();

    bool escaping() const { return escapePhase_ != EscapePhase::None; }

    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    // Its ship's controller runs it from its own frame (see ShipDriven).
    void drivenBy(Controll* driver);
    void keepUp(const Controll& ship);

private:
    void think();
    void learnPlayer();
    void chooseGoal(bool playerNear);
    void placeBattleMarker();
    // From `origin`, where the ship is.
    void castProbe(Probe& probe, platform::Vec3 origin) const;
    void steerByProbe(const Probe& probe, const platform::SceneObject& goal, platform::Vec3 own);
    void startEscape(const Probe& probe);
    float openSide(const Probe& probe) const;
    void steerEscape(const Probe& probe, float dt);
    void endEscape();
    // Forgets any escape, its phase and all it kept.
    void dropEscape() {
        escape_ = Escape{};
        escapePhase_ = EscapePhase::None;
    }
    // The heading that turns the stern to every other hull touching this
    // one; none when no hull touches it.
    std::optional<float> awayFromHulls() const;
    // The heading nearest `yaw` with open water ahead, or the one with most.
    float openWayNear(float yaw) const;
    void startClearing(float awayYaw);
    void steerClearing(const Probe& probe, float dt);
    void pickOtherWaypoint(const platform::ObjectRef& avoid);
    void watchProgress(const Probe& probe, float dt, const platform::SceneObject& goal);
    // A bow held against a shore that the ahead ray alone sees, or against
    // another hull that no ray sees, would keep the last steering for ever:
    // held long enough, the bot sails clear of the hulls it touches, or
    // else escapes as from a blocked bow.
    void watchHeld(const Probe& probe, float dt, const Controll& ship);
    // Milling round a marker in open water is what a fight looks like; kept
    // near one spot for long while touching a hull, or with land in sight,
    // the bot is held there however it sails.
    // Confined: every look of the last few seconds within the confining
    // reach of the first of them.
    bool confined() const;
    void trackSpots(const Probe& probe, float dt);
    void restartHeldWatch(platform::Vec3 at);
    platform::Vec2 turnVector(float side) const;
    // A side ray that hits turns the bow away from it; false when neither did.
    bool shyFromSide(int code);

    Escape escape_;
    // How far the ship has sailed since the last look, against how far it would have.
    struct Held {
        platform::Vec3 from{};
        float seconds = 0;            // held, looks in a row
        platform::Vec3 windowFrom{};  // where it was at the start of the circling window
        float windowClock = 0;
    };
    Held held_;
    // How it sails is looked at twice a second.
    static constexpr float kHeldLook = 0.5f;
    // Where it was at each look of the last few seconds, escapes included.
    static constexpr int kSpotLooks = static_cast<int>(balance::pilotConfinedTime / kHeldLook) + 1;
    struct Spots {
        std::array<platform::Vec2, kSpotLooks> at{};
        int next = 0, count = 0;
        std::uint32_t land = 0;  // one bit a look: the rays met land
    };
    Spots spots_;

public:
    std::vector<platform::ObjectRef> Pivots;  // every "Pivot" at the first frame
};

}  // namespace game
