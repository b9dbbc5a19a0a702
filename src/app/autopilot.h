#pragma once
// A built-in player for headless runs. It looks at a match as a player sees
// the screen (its own ship and hit points, the ships, barrels and islands
// around it, the zone's edge on the water) and plays through the inputs a
// person has: the joystick axes "Horizontal" and "Vertical" with the pointer
// held, the "space" key, and the on-screen automatic-fire, fire and skill
// buttons. It makes up its mind a few times a second, not every frame,
// steers and judges distances imperfectly, and sometimes fires by hand.
#include <cstdint>

#include "app/autopilot_hangar.h"
#include "app/autopilot_screens.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/input/input.h"

namespace game {

class Controll;
class GameManager;

class Autopilot final : public platform::EngineSystem {
public:
    // Joins the engine's systems after `input`, so that what it feeds at the
    // end of one frame is there for the next frame's fixed steps.
    Autopilot(platform::Engine& engine, platform::Input& input, std::uint64_t seed);
    ~Autopilot() override;
    Autopilot(const Autopilot&) = delete;
    Autopilot& operator=(const Autopilot&) = delete;

    void afterFrame(platform::Engine& engine) override;
    // Over a full-screen ad only the screens are played; the match waits as it stood.
    void whilePaused(platform::Engine& engine) override { screens_.whilePaused(engine); }

    // How this player plays, drawn once from the seed. Players range from
    // beginners (skill 0: slow to react, wild on the stick, late to see the
    // zone and to find the fire controls, charging into every fight, blind to
    // which skill cards are strong) to practised ones (skill 1).
    struct Style {
        float skill = 0.5f;
        bool manualFire = false;  // fires with "space" and the fire button, automatic fire left off
        float fireGap = 0.5f;     // mean seconds between taps when firing by hand
        float aggression = 1;     // pull toward enemies against the pull toward barrels
        float keepRange = 0.7f;   // share of its attack range it likes to fight at
        float aimNoise = 10;      // degrees of error in each chosen heading
        float thinkMin = 0.25f;   // seconds between looks at the screen
        float thinkMax = 0.5f;
        float zoneMargin = 12;     // how far inside the zone's edge it starts heading back
        float cautiousHp = 0.35f;  // below this share of hit points it runs for health
        float wanderChance = 0;    // per look, chance of drifting off for a few seconds
        float standChance = 0;     // per look in a fight, chance of letting go to "stand and shoot"
        float firesAfter = 0;      // seconds into a match before it first touches the fire controls
    };
    const Style& style() const { return style_; }
    int hangarPurchases() const { return hangar_.purchases(); }
    // A player of the given style (tests pin the style this way).
    Autopilot(platform::Engine& engine, platform::Input& input, std::uint64_t seed, const Style& style);
    // Draws a player from the population of an early arena match.
    static Style drawStyle(platform::Random& random);

private:
    struct Seen;
    void playMatch(platform::Engine& engine, GameManager& director, platform::SceneObject& ship, Controll& own);
    void think(platform::Engine& engine, GameManager& director, platform::SceneObject& ship, Controll& own);
    platform::Vec3 wantedDirection(const Seen& seen, GameManager& director, platform::SceneObject& ship, Controll& own);
    float clearHeading(platform::Engine& engine, platform::Vec3 from, float yaw);
    float roomAlong(platform::Engine& engine, platform::Vec3 from, float yaw) const;
    void handleFire(platform::Engine& engine, Controll& own);
    void pickSkillCard(platform::Engine& engine);
    void letGo();
    bool clickButton(platform::Engine& engine, const char* objectName);

    platform::Engine& engine_;
    platform::Input& input_;
    platform::Random random_;
    Style style_;
    AutopilotScreens screens_;  // results screen and full-screen ads
    AutopilotHangar hangar_;    // the hangar: its tutorial, shopping and Play

    std::uint64_t scene_ = ~0ull;  // load count of the scene being played
    double sceneStart_ = 0;
    double nextThink_ = 0;
    double nextFire_ = 0;
    double nextAutoCheck_ = 0;
    double skillPanelSeen_ = -1;
    double nextPanelLook_ = 0;
    double nextDirectorLook_ = 0;
    platform::Handle<GameManager> director_;
    platform::Handle<Controll> own_;  // the player's ship controller, looked up when the ship changes
    float heading_ = 0;               // the yaw the stick points at
    float wobble_ = 0;                // slow drift of the thumb on the stick
    float orbitSide_ = 1;             // which way it circles an enemy
    float detourSide_ = 0;            // which way round it is passing an island; 0 when the way is clear
    double orbitUntil_ = 0;
    double wanderUntil_ = 0;
    float wanderYaw_ = 0;
    bool holding_ = false;
    bool spaceDown_ = false;
};

}  // namespace game
