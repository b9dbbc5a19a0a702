#pragma once
// The behaviour every ship in a match carries, player and bots alike: its
// combat statistics and running state. It moves the ship every physics step,
// picks the enemy the cannons aim at, gives fire orders, takes damage, sinks
// the ship, and reacts to shells and barrels entering its trigger volume.
//
// Ships are told apart by their object name: the player's ship bears the
// profile's nickname, each bot a random one, and every shell the name of the
// ship that fired it. Protection from one's own shells and kill credit both
// rest on that name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/effect_kind.h"
#include "battle/heading.h"
#include "battle/hull_spheres.h"
#include "battle/ship_index.h"
#include "battle/ship_list.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {

class GameManager;
class InfoBar;
class AI;

// killerName between hits: a control character no typed nickname contains,
// so zone damage and healing never match the player's name, even an empty one.
inline constexpr const char* kNoKiller = "\x1f(none)";

class Controll : public platform::Behaviour {
    // What a ship's every frame reads comes first, next to the behaviour's
    // own fields, so that it takes a few cache lines rather than many: with
    // a thousand ships the frame waits on memory more than it computes.
public:
    // Set by the match director right after the ship is created.
    bool Bot = false;
    bool AutoAttack = false;

private:
    bool dead_ = false;
    // The battery was given a target that may still be there. Cannons off
    // screen sleep with a target; when it goes, this ship wakes them.
    bool batteryAimed_ = false;
    bool headingKnown_ = false;  // see steeringHeading
    // The bar said it rests (InfoBar::keepUp) while the ship was slowed or not, as barRestedSlowed_ says.
    bool barRests_ = false;
    bool barRestedSlowed_ = false;

public:
    // Statistics (with more below): the ship template sets them, the
    // fitting adds to them and the level-up skills raise some during a match.
    float speed = 0;

    float atkDelayTemp = 0;     // seconds since the last fire order
    float findTargetTimer = 0;  // seconds since the last target scan
    float zoneTimer = 0;        // seconds since the last danger-zone check
    float slowCoef = 1;         // 0.65 while slowed
    float slowEffectTime = 0;   // remaining slow, seconds

    // What steering reads, each frame and fixed step, between fields the
    // frame reads first: no cache line of it is left for steering to wait on.
    float mobility = 0;

private:
    // Worked out again only when they change: a bot steers by the same
    // vector for frames on end, and nothing else turns the ship meanwhile.
    float heading_ = 0;
    platform::Vec2 headingFor_{};
    YawMemo yaw_;

    platform::Handle<AI> pilot_;  // a bot's, run from here every frame
    // targetPlayer as last seen there, and the count of controllers gone
    // then if it had one of its own, kNotSailing if not (see targetThere).
    platform::ObjectRef targetSeen_;
    std::uint64_t targetSeenAt_ = kNotSailing;
    static constexpr std::uint64_t kNotSailing = ~std::uint64_t{0};  // a count never reached

public:
    platform::ObjectRef targetPlayer;  // the enemy ship the cannons aim at

private:
    platform::Handle<InfoBar> bar_;  // kept up to date from here while it does not rest

public:
    float attackDelay = 0;
    float maxHp = 0;
    float attackRange = 0;
    // cnippel: the ship carries chain shot at all (OnCannon::Cnippel marks
    // one cannon as a chain-shot cannon); backMine likewise for mines.
    bool cnippel = false;
    int maxCnippel = 0;
    int cnippelCount = 0;
    bool backMine = false;
    int maxBackMine = 0;
    int backMineCount = 0;
    int cannons = 0;  // how many main cannons fire; Cannons (below) is the battery object
    int maxCannons = 0;
    int numberShots = 0;
    float bulletSpeed = 0;
    float damage = 0;
    float accuracy = 0;
    int typeShip = 0;    // editable in the template; nothing reads it
    int numCapitan = 0;  // editable in the template; nothing reads it

    platform::ObjectRef Cannons;  // child carrying the cannon battery; cannons is a count
    platform::ObjectRef Body;     // hull model parent with the "death" animator
    platform::ObjectRef Capitan;  // captain mount point
    platform::ObjectRef infoBar;  // the status bar registers itself here
    platform::ObjectRef Model;    // hull model instance, set by the fitting

    float curHp = 0;
    ShipList allPlayers;                         // candidate targets: the director's list, shared
    platform::ObjectRef MovementArrow;           // player's steering arrow
    platform::ObjectRef attackRangeObj;          // player's range marker
    platform::Handle<platform::PhysicsBody> rb;  // trigger contacts only
    float coef = 0;                              // player throttle, 0 to 1
    std::string killerName = kNoKiller;          // shell hitting the ship right now

    void onStart() override;
    void onFixedStep() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;
    void onTriggerEnter(platform::SceneObject& other) override;

    // Turns the ship toward the heading of `move` (x = world x, y = world z)
    // by one physics step's worth of turning; never moves it forward.
    void MovePlayer(platform::Vec2 move);
    // A fire order, if reloaded.
    void DoFire();
    // Damage; a negative amount heals, never above maxHp.
    void DoDamage(float dmg);
    // Takes the nearest eligible ship closer than tempDist as the target; of
    // equally near ships the one earlier in allPlayers. In a crowd the
    // candidates come from the physics grid rather than the whole list; the
    // choice is the same.
    void FindTarget(float tempDist);
    // From this many candidates on, FindTarget asks the physics grid.
    static constexpr std::size_t kGridScanFrom = 32;
    // Range marker scale and the main camera's field of view follow attackRange.
    void SetAttackRange();
    // Sinks the ship; runs at most once.
    void Death();
    // The looks the fitting gives a ship (ship_skin.cpp): hull model `num`
    // under Body with its cannon limits, captain model `num` on the mount.
    void SetShipSkin(int num);
    void SetCapitanSkin(int num);

    bool dead() const { return dead_; }
    // The sphere colliders under Model, solid and trigger alike, in tree order.
    const std::vector<platform::SphereCollider*>& hullSpheres() const { return hullSpheres_.of(Model); }
    // The match director, found once.
    GameManager* director();

private:
    // The frame proper; a bot's pilot runs straight after it.
    void runFrame();
    void keepUpBar();
    bool targetThere();
    [[gnu::noinline]] bool targetLookedUp();
    [[gnu::noinline]] void refreshBar(bool slowed);
    void setUpPlayer(GameManager* dm);
    // The rare paths of a bot's frame and step are kept out of them, so that
    // the common ones save and restore no registers for them: every ship
    // runs these every frame.
    [[gnu::noinline]] void fixedStepPlayer();
    void sailAhead(float distance);
    void zoneCheck();
    [[gnu::noinline]] void zoneDamage();
    void targetScan();
    [[gnu::noinline]] void scanForTarget();
    void hitByShell(platform::SceneObject& shell);
    void pickUp(platform::SceneObject& barrel);
    void spawnEffect(EffectKind kind, platform::Vec3 at);
    void playPickupSound();
    void parkArrow();
    std::size_t nearestInList(platform::Vec3 here, float tempDist) const;
    std::size_t nearestInGrid(platform::Vec3 here, float tempDist);

    float steeringHeading(platform::Vec2 move);

    platform::Handle<GameManager> director_;
    // Counts the controllers of all engines torn down: while it stands still
    // no ship has gone, and a ship whose controller is there is there.
    static inline std::uint64_t controllersGone_ = 0;
    [[gnu::noinline]] void wakeCannonsAfterTargetGone();
    // Where each ship stands in allPlayers (its first entry), for the grid scan.
    // Shared with the director while the list is a copy of its own.
    std::shared_ptr<const ShipIndex> listIndex_;
    std::size_t listIndexedSize_ = 0;  // allPlayers.size() when it was indexed
    std::vector<platform::Collider*> nearby_;
    mutable HullSpheres hullSpheres_;
};

}  // namespace game
