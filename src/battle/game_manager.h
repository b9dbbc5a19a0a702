#pragma once
// The match director on the scene object "GameManager", which every battle
// behaviour finds by that name. It names the arena, counts the match, places
// and shrinks the danger zone, spawns one ship per spawn point, keeps the ship
// and kill counts and the player's experience and level, writes the result
// and moves on to the results scene. It also owns the automatic-fire toggle
// and the fire button.
//
// With GameScene false (the hangar) it does nothing by itself and only
// serves as the catalogue of templates: ShipController, skinShip, skinCapitan.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/effect_kind.h"
#include "battle/ship_index.h"
#include "battle/ship_list.h"
#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace platform {
class Camera;
}

namespace game {

class GameManager : public platform::Behaviour {
public:
    // Scene values.
    bool GameScene = false;
    bool Tutorial = false;                        // no experience, no automatic end
    platform::Template ShipController;            // every ship is built from it
    std::vector<platform::Template> Effects;      // by EffectKind
    std::vector<platform::Template> skinShip;     // hull models by hull index
    std::vector<platform::Template> skinCapitan;  // captain models by captain index
    platform::Template SkillPanel;                // the level-up panel
    platform::ObjectRef Character;                // the player's ship
    platform::Template dangeonZone;               // the zone's template...
    platform::ObjectRef dangeonZoneInstance;      // ...and its instance at the origin
    float startRadial = 0;
    float minRadial = 0;
    float speedZone = 0;  // radius units per second

    // Running state.
    float zoneRadial = 0;  // ships farther from the origin take zone damage
    int numerPlayers = 0;  // ships afloat, the player's included
    int numerKills = 0;    // ships the player sank
    ShipList allPlayers;   // every ship reads this one list (see ShipList)
    platform::ObjectRef Canvas;
    platform::ObjectRef levelProgress;
    platform::ObjectRef textLevel;
    platform::ObjectRef pivotEnemy;
    bool endStart = false;  // the result has been written
    std::string levelName;  // "ice", "summer", "storm"; empty elsewhere
    float timerEnd = 0;     // above 0 once the end is triggered, then counts seconds
    int numBigShips = 0;    // bots given a big hull this match
    float exp = 0;          // toward the next level, below 100
    int level = 0;
    float timer = 0;   // seconds since the match started
    int leave = 0;     // 1 when the player left by the exit button
    int grandExp = 0;  // 1: every gain of experience completes a level

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void Respawn();
    void SetPlayers(int n);
    void SetKills(int n);
    void GetExp(float ex);
    // "SaveParams", "EndScene" or "EndTutorial"; other texts do nothing.
    void LevelFinish(const std::string& stage);
    void CheckAuto();
    void ButtonAutoAttack();
    void ButtonFire();

    // What every ship's bar and pilot look up as they start: the main camera
    // and the waypoints (objects tagged "Pivot"). Each is looked up once a
    // frame; a match spawns all its ships in one frame and changes neither
    // in between, so every ship gets what its own lookup would have found.
    platform::Camera* mainCamera();
    const std::vector<platform::ObjectRef>& waypoints();
    // The index of a ship list for the ships' target scans; one for all the
    // ships whose list is the same.
    std::shared_ptr<const ShipIndex> shipIndex(const ShipList& ships);
    // The template of an effect; null when the scene has none for it.
    const platform::Template* effect(EffectKind kind) const {
        return indexOf(kind) < Effects.size() ? &Effects[indexOf(kind)] : nullptr;
    }

private:
    void shrinkZone(float dt);
    void saveParams();
    void levelUp();
    void setText(const char* objectName, const std::string& text) const;

    std::uint64_t firstFrame_ = 0;
    static constexpr std::uint64_t kNotYet = ~std::uint64_t{0};
    std::uint64_t cameraFrame_ = kNotYet;
    platform::Handle<platform::Camera> camera_;
    std::uint64_t waypointsFrame_ = kNotYet;
    std::vector<platform::ObjectRef> waypoints_;
    ShipList indexedShips_;
    std::shared_ptr<const ShipIndex> shipIndex_;
};

// Analytics progress of a lost or left match at `place` (2 or worse):
// 110 + (place / -9) x 100 in single precision, truncated toward zero, so
// 2 gives 87 and 11 gives -12. A place below 2 reports 100.
int progressForPlace(int place);

}  // namespace game
