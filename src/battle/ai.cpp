#include "battle/ai.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/heading.h"
#include "content/balance.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

// Each ray has its own weight, so the sum tells which rays hit (1 and 8
// cannot occur).
constexpr int kAheadHit = 3, kLeftHit = 2, kRightHit = 4;
constexpr int kAllBlocked = kAheadHit + kLeftHit + kRightHit;
constexpr float kAheadLength = 9, kSideLength = 5;
constexpr float kSideSpread = 0.7f;  // sideways share of the two side rays
constexpr float kTurnStrength = 0.7f * 100;
constexpr float kProbeGate = -0.5f;  // below 0, so the probe runs every frame
constexpr float kBattlePause = -5;   // after 10 s of battle, 5 s of roaming
constexpr float kBattleLength = 10;
constexpr float kMarkerSpread = 4.51f;

// Escape. Steering 150 degrees off the bow makes the controller swing the
// ship about as fast as it can, and toward the chosen side (a full 180 would
// leave the side to the controller). 135 degrees round with open water
// ahead means the bow points back out of the blockage.
constexpr float kEscapeSwing = 150;
constexpr float kEscapeTurned = 135;
// Sailing out long enough to leave a bay of two hull lengths behind.
constexpr float kEscapeLeaveTime = 2.5f;
// Not round after this long: the pocket is tighter on this side.
constexpr float kEscapeTurnLimit = 8;
// Before swinging, feelers to each side (from abeam-forward to abeam-aft)
// tell which way round has more open water. The two short side rays alone
// mislead in a corner, where the one pointing into it can run the farther.
constexpr float kFeelerAngles[] = {60, 90, 135};
constexpr float kFeelerLength = 12;
// Away from a hull it is held against, a bot takes the nearest heading
// with open water for a feeler's length: between a hull and a shore that
// is along the shore, not onto it.
constexpr float kOpenWayTurns[] = {0, 45, -45, 90, -90, 135, -135, 180};
// The physics grid holds colliders where they stood at its last pass, so
// it is asked this much wider than the reach.
constexpr float kGridSlack = 4;
// Coming this much nearer the waypoint counts as progress. Stalling takes
// seconds, so a few looks a second tell it in time.
constexpr float kProgressStep = 1;
constexpr float kProgressLook = 0.25f;
// Held: sailing under a quarter of its way, look after look, for this long:
// a shore or another hull has it. Sliding along either keeps most of the way.
constexpr float kHeldShare = 0.6f;
constexpr float kHeldTime = 1.5f;
// Circling: sailing on but no farther than this from where it was this long
// ago. A bot sliding round a shore or a hull toward a goal behind it would
// circle there for ever.
constexpr float kLoopWindow = 4;
constexpr float kLoopReach = 3.5f;

float signedDegrees(float degrees) {
    const float w = platform::wrapDegrees(degrees);
    return w > 180 ? w - 360 : w;
}

Vec2 headingVector(float yaw) {
    float s, c;
    platform::steadySinCos(yaw / platform::kDegPerRad, s, c);
    return {s * 100, c * 100};
}

bool aheadBlocked(int code) { return code == kAheadHit || code >= kAheadHit + kLeftHit; }

}  // namespace

void AI::onStart() {
    ship_ = object().get<Controll>();
    physics_ = engine().service<platform::PhysicsWorld>();
    if (GameManager* director = ship_ ? ship_->director() : nullptr) {
        const auto& waypoints = director->waypoints();
        Pivots.insert(Pivots.end(), waypoints.begin(), waypoints.end());
    } else {
        for (platform::SceneObject* pivot : engine().findAllWithTag("Pivot")) Pivots.emplace_back(pivot);
    }
    pivotHero = &engine().createObject("PivotAI");
}

void AI::onDestroy() {
    // Nothing reads a sunk bot's marker; leaving it would only pile up objects.
    if (pivotHero && !pivotHero->destroyQueued()) engine().destroy(*pivotHero);
}

void AI::FindTarget() {
    timer = static_cast<float>(engine().random().rangeInt(6, 20));
    // A scene without waypoints leaves the goal empty: the bot sails on.
    if (Pivots.empty()) return;
    Target = Pivots[static_cast<std::size_t>(engine().random().rangeInt(0, static_cast<int>(Pivots.size())))];
}

void AI::learnPlayer() {
    if (platform::SceneObject* director = engine().find("GameManager"))
        if (auto* gm = director->get<GameManager>()) Character = gm->Character;
}

void AI::onFrame() {
    if (drive_.firstIn(engine().frameCount())) think();
    else if (drive_.driverRunning()) sleepFrames();
}

void AI::drivenBy(Controll* driver) {
    drive_.drivenBy(driver, &object());
    wakeFrames();  // to sleep, or to carry on alone
}

void AI::keepUp(const Controll& ship) {
    if (!drive_.drives(ship) || !started() || destroyQueued() || !isActiveAndEnabled()) return;
    if (drive_.firstIn(engine().frameCount())) think();
}

// Each handle is looked up once, and the ship's position read once (nothing
// here moves it): every bot does all this every frame.
void AI::think() {
    const platform::SceneObject* character = Character.get();
    if (!character) {
        learnPlayer();
        return;  // waits this frame even when it has just learnt it
    }
    const float dt = engine().deltaTime();
    timer -= dt;
    timerMove -= dt;
    timerBattle += dt;
    timerRay -= dt;

    const Vec3 here = object().position();
    const bool near = (character->position() - here).lengthSquared() < kBattleDistanceSquared;
    if (!Target) FindTarget();
    chooseGoal(near);

    Controll* ship = ship_.get();
    if (ship) ship->AutoAttack = near;
    const platform::SceneObject* goal = Target.get();
    if (!goal) return;
    if (timerRay < 0) {
        Probe probe;
        castProbe(probe, here);
        steerByProbe(probe, *goal, here);
        trackSpots(probe, dt);
        if (escaping()) steerEscape(probe, dt);
        else watchProgress(probe, dt, *goal);
        if (!escaping() && ship) watchHeld(probe, dt, *ship);
        timerRay = kProbeGate;
        wayway = probe.code;
    }
    if (ship) ship->MovePlayer(targetPos);
}

void AI::chooseGoal(bool playerNear) {
    if (playerNear && timerBattle > 0) {
        if (!(Target == pivotHero)) timerBattle = 0;
        if (timerMove < 0) placeBattleMarker();
        if (timerBattle > kBattleLength) timerBattle = kBattlePause;
    } else if (timer <= 0) {
        FindTarget();
    }
}

void AI::placeBattleMarker() {
    Target = pivotHero;
    platform::SceneObject* anchor = Character.get();
    if (const Controll* ship = ship_.get())
        if (ship->targetPlayer) anchor = ship->targetPlayer.get();
    auto& random = engine().random();
    Vec3 at = anchor->position();
    at.x += random.range(-kMarkerSpread, kMarkerSpread);
    at.z += random.range(-kMarkerSpread, kMarkerSpread);
    if (pivotHero) pivotHero->setPosition(at);
    timerMove = random.range(1.01f, 3.99f);
}

// Filled in place: returned, its three fields came back half in one
// register and half in another, and were put together through memory.
void AI::castProbe(Probe& probe, Vec3 origin) const {
    probe = Probe{0, kSideLength, kSideLength};
    const platform::PhysicsWorld* physics = physics_;
    if (!physics) return;
    if (nearSolids_.clearOfSolids(*physics, origin, kAheadLength, kProbeMask)) return;
    // Both axes from one read of the rotation, the short way for a level one.
    const platform::Quat turn = object().rotation();
    const bool level = levelTurn(turn);
    const Vec3 forward = level ? aheadOnLevel(turn, 1) : turn.forward();
    const Vec3 right = level ? rightOnLevel(turn) : turn.right();
    // Ahead, then left and right: cast together, from what the last look
    // found round the ship. In open water that settles all three at once.
    const platform::PhysicsWorld::Probe rays[] = {{forward, kAheadLength},
                                                  {forward - right * kSideSpread, kSideLength},
                                                  {forward + right * kSideSpread, kSideLength}};
    float runs[3];  // how far each ray runs before it hits; infinite when it does not
    nearSolids_.raycastFanDistances(*physics, origin, rays, kProbeMask, runs);
    auto room = [&](int i, int weight) -> float {
        if (!std::isfinite(runs[i])) return rays[i].length;
        probe.code += weight;
        return runs[i];
    };
    room(0, kAheadHit);
    probe.leftRoom = room(1, kLeftHit);
    probe.rightRoom = room(2, kRightHit);
}

platform::Vec2 AI::turnVector(float side) const {
    const Vec3 right = object().right();
    return Vec2{right.x, right.z} * (kTurnStrength * side);
}

bool AI::shyFromSide(int code) {
    if (code == kLeftHit || code == kLeftHit + kAheadHit) targetPos = turnVector(1);
    else if (code == kRightHit || code == kRightHit + kAheadHit) targetPos = turnVector(-1);
    else return false;
    return true;
}

void AI::steerByProbe(const Probe& probe, const platform::SceneObject& goal, Vec3 own) {
    if (escaping()) return;  // the escape steers until it is over
    switch (probe.code) {
        case 0: {
            const Vec3 to = goal.position();
            targetPos = {(to.x - own.x) * 100, (to.z - own.z) * 100};
            break;
        }
        case kAllBlocked:
            startEscape(probe);
            break;
        default:  // only ahead, or both sides: the last steering stands
            shyFromSide(probe.code);
            break;
    }
}

void AI::startEscape(const Probe& probe) {
    const float yaw = yawOf(object().rotation());
    const platform::ObjectRef goal = escaping() ? escape_.goal : Target;
    dropEscape();
    escapePhase_ = EscapePhase::Turning;
    escape_.side = openSide(probe);
    escape_.blockedYaw = escape_.lastYaw = yaw;
    escape_.goal = goal;
}

float AI::openSide(const Probe& probe) const {
    float room[2] = {0, 0};  // port, starboard
    if (const platform::PhysicsWorld* physics = physics_) {
        const Vec3 origin = object().position();
        const float yaw = yawOf(object().rotation());
        const std::uint32_t mask = kProbeMask;
        for (int s = 0; s < 2; ++s)
            for (float angle : kFeelerAngles) {
                const float r = (yaw + (s == 0 ? -angle : angle)) / platform::kDegPerRad;
                float sine, cosine;
                platform::steadySinCos(r, sine, cosine);
                const auto hit = physics->raycast(origin, {sine, 0, cosine}, kFeelerLength, mask);
                room[s] += hit ? hit->distance : kFeelerLength;
            }
    }
    if (room[0] != room[1]) return room[0] > room[1] ? -1.0f : 1.0f;
    return probe.leftRoom > probe.rightRoom ? -1.0f : 1.0f;
}

void AI::steerEscape(const Probe& probe, float dt) {
    if (escapePhase_ == EscapePhase::Clearing) {
        steerClearing(probe, dt);
        return;
    }
    const float yaw = yawOf(object().rotation());
    escape_.turned += escape_.side * signedDegrees(yaw - escape_.lastYaw);
    escape_.lastYaw = yaw;
    escape_.clock += dt;
    if (escapePhase_ == EscapePhase::Turning) {
        if (escape_.turned >= kEscapeTurned && !aheadBlocked(probe.code)) {
            escapePhase_ = EscapePhase::Leaving;
            escape_.clock = 0;
        } else {
            if (escape_.clock > kEscapeTurnLimit) {
                escape_.side = -escape_.side;
                escape_.turned = 0;
                escape_.clock = 0;
            }
            targetPos = headingVector(yaw + escape_.side * kEscapeSwing);
            return;
        }
    }
    // Leaving: back out along the way in, still shying from what the side rays see.
    switch (probe.code) {
        case kAllBlocked:
            startEscape(probe);
            targetPos = headingVector(yaw + escape_.side * kEscapeSwing);
            return;
        default:
            if (!shyFromSide(probe.code)) targetPos = headingVector(escape_.blockedYaw + 180);
            break;
    }
    if (escape_.clock > kEscapeLeaveTime) endEscape();
}

void AI::endEscape() {
    const platform::ObjectRef goal = escape_.goal;
    dropEscape();
    // The goal that led into the blockage probably lies behind it.
    if (goal && Target == goal && !(goal == pivotHero)) pickOtherWaypoint(goal);
}

// Other ships are found by their triggers, which stand in the physics grid
// (a hull's solids are tested one by one as they move, which a crowd of
// bots asking every few looks cannot afford); the hulls themselves are then
// measured sphere by sphere.
std::optional<float> AI::awayFromHulls() const {
    const Controll* ship = ship_.get();
    const platform::PhysicsWorld* physics = physics_;
    if (!ship || !physics || !ship->Model) return std::nullopt;
    // Each sphere's place and size are worked out once a call, not once a pair.
    struct Solid {
        Vec3 at;
        float radius;
    };
    thread_local std::vector<Solid> mine, theirs;
    thread_local std::vector<platform::Collider*> near;
    auto solid = [](const platform::SphereCollider& s) {
        return !s.isTrigger && s.object().layer() == kIgnoredHullLayer;
    };
    const Vec3 centre = object().position();
    float extent = 0;  // of its own hull, from its centre
    mine.clear();
    for (const platform::SphereCollider* hull : ship->hullSpheres()) {
        const Vec3 at = hull->worldCenter();
        const float radius = hull->worldRadius();
        const Vec3 d = at - centre;
        extent = std::max(extent, std::sqrt(d.x * d.x + d.z * d.z) + radius);
        if (solid(*hull)) mine.push_back({at, radius});
    }
    if (mine.empty()) return std::nullopt;  // nothing of its own to touch with
    physics->overlapSphere(centre, extent + balance::pilotHullTouch + kGridSlack, platform::layerBit(kIgnoredLayer),
                           near);
    Vec2 away{};
    bool touched = false;
    for (const platform::Collider* found : near) {
        const platform::SceneObject& other = found->object().root();
        if (&other == &object()) continue;
        const Controll* them = other.get<Controll>();
        if (!them || them->dead() || !them->Model) continue;
        theirs.clear();
        for (const platform::SphereCollider* hull : them->hullSpheres())
            if (solid(*hull)) theirs.push_back({hull->worldCenter(), hull->worldRadius()});
        for (const Solid& m : mine) {
            for (const Solid& h : theirs) {
                const Vec2 off{m.at.x - h.at.x, m.at.z - h.at.z};
                const float length = off.length();
                if (length > m.radius + h.radius + balance::pilotHullTouch) continue;
                if (length > 0) away = away + off * (1 / length);
                touched = true;
            }
        }
    }
    if (!touched) return std::nullopt;
    // Hemmed in evenly on every side: back out the way it came.
    if (away.length() < 1e-3f) return yawOf(object().rotation()) + 180;
    return platform::yawToward(away.x, away.y);
}

float AI::openWayNear(float yaw) const {
    const platform::PhysicsWorld* physics = physics_;
    if (!physics) return yaw;
    const Vec3 origin = object().position();
    if (nearSolids_.clearOfSolids(*physics, origin, kFeelerLength, kProbeMask)) return yaw;
    float best = yaw, bestRun = -1;
    for (float turn : kOpenWayTurns) {
        const float r = (yaw + turn) / platform::kDegPerRad;
        float sine, cosine;
        platform::steadySinCos(r, sine, cosine);
        const auto hit = physics->raycast(origin, {sine, 0, cosine}, kFeelerLength, kProbeMask);
        if (!hit) return yaw + turn;
        if (hit->distance > bestRun) {
            bestRun = hit->distance;
            best = yaw + turn;
        }
    }
    return best;
}

void AI::startClearing(float awayYaw) {
    const platform::ObjectRef goal = Target;
    dropEscape();
    escapePhase_ = EscapePhase::Clearing;
    escape_.awayYaw = openWayNear(awayYaw);
    escape_.heldAt = object().position();
    escape_.goal = goal;
}

void AI::steerClearing(const Probe& probe, float dt) {
    const float yaw = yawOf(object().rotation());
    escape_.clock += dt;
    escape_.sinceLook += dt;
    if (probe.code == kAllBlocked) {  // the way out runs into a shore
        startEscape(probe);
        targetPos = headingVector(yaw + escape_.side * kEscapeSwing);
        return;
    }
    const float off = signedDegrees(escape_.awayYaw - yaw);
    if (std::fabs(off) <= balance::pilotClearAligned) {
        escape_.swinging = false;
        if (!shyFromSide(probe.code)) targetPos = headingVector(escape_.awayYaw);
    } else {
        // Round the shorter way, unless a side ray sees land that way: then
        // round the other, rather than swing onto the shore and be turned
        // back off it frame after frame.
        if (!escape_.swinging) escape_.side = off > 0 ? 1.0f : -1.0f;
        escape_.swinging = true;
        const int c = probe.code;
        const bool landLeft = c == kLeftHit || c == kLeftHit + kAheadHit;
        const bool landRight = c == kRightHit || c == kRightHit + kAheadHit;
        if ((escape_.side > 0 && landRight) || (escape_.side < 0 && landLeft)) escape_.side = -escape_.side;
        targetPos = headingVector(yaw + escape_.side * kEscapeSwing);
    }
    if (escape_.clock > balance::pilotClearLimit) {
        dropEscape();
        return;
    }
    if (escape_.sinceLook < kProgressLook) return;
    escape_.sinceLook = 0;
    // Hulls that shove it turn it, so the way out is felt for again.
    if (const std::optional<float> away = awayFromHulls()) {
        escape_.awayYaw = openWayNear(*away);
        return;
    }
    const Vec3 at = object().position();
    const float dx = at.x - escape_.heldAt.x, dz = at.z - escape_.heldAt.z;
    const float reach = balance::pilotClearDistance;
    if (dx * dx + dz * dz >= reach * reach) dropEscape();  // clear: the goal it had is still good
}

void AI::pickOtherWaypoint(const platform::ObjectRef& avoid) {
    std::size_t avoidAt = Pivots.size();
    for (std::size_t i = 0; i < Pivots.size(); ++i)
        if (Pivots[i] == avoid) avoidAt = i;
    if (Pivots.size() < 2 || avoidAt == Pivots.size()) {
        FindTarget();
        return;
    }
    timer = static_cast<float>(engine().random().rangeInt(6, 20));
    auto pick = static_cast<std::size_t>(engine().random().rangeInt(0, static_cast<int>(Pivots.size()) - 1));
    if (pick >= avoidAt) ++pick;
    Target = Pivots[pick];
}

void AI::watchHeld(const Probe& probe, float dt, const Controll& ship) {
    clocks_.held += dt;
    clocks_.expected += ship.speed * ship.slowCoef * dt;  // bots sail at full throttle
    if (clocks_.held < kHeldLook) return;
    const Vec3 at = object().position();
    if (confined()) {
        if (const std::optional<float> away = awayFromHulls()) {
            restartHeldWatch(at);
            startClearing(*away);
            return;
        }
        if (spots_.land != 0) {
            restartHeldWatch(at);
            startEscape(probe);
            return;
        }
    }
    const float dx = at.x - held_.from.x, dz = at.z - held_.from.z;
    const float sailed = std::sqrt(dx * dx + dz * dz);
    const bool held = sailed < kHeldShare * clocks_.expected;
    held_.seconds = held ? held_.seconds + clocks_.held : 0;
    held_.windowClock += clocks_.held;
    held_.from = at;
    clocks_.held = 0;
    clocks_.expected = 0;
    bool circling = false;
    if (held_.windowClock >= kLoopWindow) {
        const float wx = at.x - held_.windowFrom.x, wz = at.z - held_.windowFrom.z;
        circling = wx * wx + wz * wz < kLoopReach * kLoopReach;
        held_.windowFrom = at;
        held_.windowClock = 0;
    }
    if (held_.seconds >= kHeldTime || circling) {
        restartHeldWatch(at);
        if (const std::optional<float> away = awayFromHulls()) startClearing(*away);
        else startEscape(probe);
    }
}

void AI::restartHeldWatch(Vec3 at) {
    held_ = Held{};
    held_.from = held_.windowFrom = at;
    spots_ = Spots{};
    clocks_ = LookClocks{};
}

void AI::trackSpots(const Probe& probe, float dt) {
    clocks_.spots += dt;
    clocks_.landNow = clocks_.landNow || probe.code != 0;
    if (clocks_.spots < kHeldLook) return;
    clocks_.spots = 0;
    const Vec3 at = object().position();
    spots_.at[static_cast<std::size_t>(spots_.next)] = {at.x, at.z};
    spots_.land =
        static_cast<std::uint32_t>((spots_.land << 1 | (clocks_.landNow ? 1u : 0u)) & ((1u << kSpotLooks) - 1));
    clocks_.landNow = false;
    spots_.next = (spots_.next + 1) % kSpotLooks;
    spots_.count = std::min(spots_.count + 1, kSpotLooks);
}

bool AI::confined() const {
    if (spots_.count < kSpotLooks) return false;
    const Vec2 from = spots_.at[static_cast<std::size_t>(spots_.next)];  // the oldest look
    const float reach = balance::pilotConfinedReach;
    for (const Vec2& p : spots_.at)
        if ((p - from).length() > reach) return false;
    return true;
}

void AI::watchProgress(const Probe& probe, float dt, const platform::SceneObject& goal) {
    if (Target == pivotHero) {
        progress_ = Progress{};  // the battle marker moves by itself every few seconds
        return;
    }
    if (probe.code != 0) progress_.blocked = true;
    progress_.sinceLook += dt;
    const bool sameGoal = progress_.goal == Target;
    if (sameGoal && progress_.sinceLook < kProgressLook) return;
    const float waited = progress_.sinceLook;
    const Vec3 to = goal.position() - object().position();
    const float d = std::sqrt(to.x * to.x + to.z * to.z);
    if (!sameGoal || d < progress_.best - kProgressStep) {
        progress_ = Progress{.goal = Target, .best = d};
        return;
    }
    progress_.sinceLook = 0;
    progress_.stalled += waited;
    if (progress_.stalled > kStallTime && progress_.blocked) {
        const platform::ObjectRef stalledOn = Target;
        pickOtherWaypoint(stalledOn);
        progress_ = Progress{};
    }
}

}  // namespace game
