#include "battle/controll.h"

#include <algorithm>
#include <cmath>

#include "battle/ai.h"
#include "battle/bullet.h"
#include "battle/camera_movement.h"
#include "battle/cannons.h"
#include "battle/game_manager.h"
#include "battle/heading.h"
#include "battle/info_bar.h"
#include "battle/on_cannon.h"
#include "content/balance.h"
#include "content/physics_layers.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/components.h"
#include "profile/nickname_text.h"
#include "profile/profile_access.h"
#include "profile/profile_keys.h"
#include "services/event_system.h"
#include "services/match_report.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr float kThrottleRise = 2.2f;   // per second while steering
constexpr float kThrottleDecay = 0.8f;  // per second, always
constexpr float kScanInterval = 0.7f;
constexpr float kKeepRange = 1.25f;  // a target farther than this times the range is dropped
constexpr float kTakeRange = 1.15f;  // a new target must be nearer than this times the range
constexpr float kWreckSeconds = 3;
const Vec3 kParked{0, 9999, 0};

// A ship that has sunk this frame still has its object until the sweep.
bool afloat(const platform::ObjectRef& ship) { return ship && !ship->destroyQueued(); }

void destroyIfAny(platform::Engine& engine, const platform::ObjectRef& ref) {
    if (ref) engine.destroy(*ref);
}

}  // namespace

// ---- set-up ------------------------------------------------------------------

void Controll::onStart() {
    curHp = maxHp;
    killerName = kNoKiller;
    InfoBar* bar = infoBar ? infoBar->get<InfoBar>() : nullptr;
    if (bar) bar->SetHp(maxHp, curHp);
    bar_ = bar;
    barRests_ = false;
    if (bar) bar->drivenBy(this);
    atkDelayTemp = 99;  // the first fire order goes out at once
    // Spreads the target scans of all ships over different frames.
    findTargetTimer = engine().random().range(0.001f, 0.699f);
    rb = object().get<platform::PhysicsBody>();

    const auto children = object().children();
    for (SceneObject* child : children) {
        if (child->name() == "MovementArrow") MovementArrow = child;
        else if (child->name() == "Capitan") Capitan = child;
        else if (child->name() == "attackRange") {
            if (Bot) engine().destroy(*child);
            else attackRangeObj = child;
        }
    }
    GameManager* dm = director();
    if (dm) allPlayers = dm->allPlayers;

    if (!Bot) {
        setUpPlayer(dm);
        return;
    }
    if (bar) {
        object().setName(bar->RandomNickname());
        bar->setNick(object().name());
    }
    destroyIfAny(engine(), MovementArrow);
    AI& pilot = object().add<AI>();
    pilot_ = &pilot;
    pilot.drivenBy(this);
}

void Controll::setUpPlayer(GameManager* dm) {
    if (attackRangeObj) {
        if (SceneObject* arc = attackRangeObj->findChild("atk_forward"); arc && !cnippel) engine().destroy(*arc);
        if (SceneObject* arc = attackRangeObj->findChild("atk_back"); arc && !backMine) engine().destroy(*arc);
    }
    if (dm) {
        dm->Character = &object();
        dm->CheckAuto();
    }
    if (MovementArrow) {
        MovementArrow->setParent(nullptr);
        parkArrow();
    }
    SetAttackRange();
    if (auto* camera = platform::Camera::main(engine()))
        if (auto* follow = camera->object().get<CameraMovement>()) follow->hero = &object();
    object().setName(nicknameAsShown(profileStore(engine())));
    if (InfoBar* bar = infoBar ? infoBar->get<InfoBar>() : nullptr) bar->setNick(object().name());
}

// ---- movement ----------------------------------------------------------------

void Controll::onFixedStep() {
    if (dead_) return;
    if (Bot) {
        // Bots always sail at full throttle; their pilot only steers.
        sailAhead(speed * engine().fixedDeltaTime() * slowCoef);
        return;
    }
    fixedStepPlayer();
}

void Controll::fixedStepPlayer() {
    const float fdt = engine().fixedDeltaTime();
    const auto* input = engine().service<platform::Input>();
    if (input) {
        const float h = input->axis("Horizontal");
        const float v = input->axis("Vertical");
        if (input->pointerHeld() && (h != 0 || v != 0)) {
            coef = std::min(coef + kThrottleRise * fdt, 1.0f);
            MovePlayer({h * 100, v * 100});
            if (MovementArrow) {
                MovementArrow->setPosition(object().position());
                MovementArrow->setEulerAngles({0, platform::yawToward(h, v), 0});
            }
        }
        if (input->pointerReleasedSinceFixedStep()) parkArrow();
    }
    sailAhead(speed * fdt * coef * slowCoef);
    // May end a hair below 0; the next step then clamps it.
    coef = coef > 0 ? coef - kThrottleDecay * fdt : 0;
    if (input && input->keyDownSinceFixedStep("space")) DoFire();
}

// translateSelf({0, 0, distance}), the rotation being level as a ship's is.
void Controll::sailAhead(float distance) {
    SceneObject& ship = object();
    const platform::Quat turn = ship.rotation();
    if (levelTurn(turn)) ship.setPosition(ship.position() + aheadOnLevel(turn, distance));
    else ship.translateSelf({0, 0, distance});
}

void Controll::MovePlayer(platform::Vec2 move) {
    const float target = steeringHeading(move);
    const float t = std::clamp(engine().fixedDeltaTime() * 0.1f * mobility, 0.0f, 1.0f);
    // The ship's heading is the angle it was last turned to, so each turn
    // starts from it rather than reading it back out of the rotation.
    object().setRotation(yaw_.turnToward(object().rotation(), target, t));
}

float Controll::steeringHeading(platform::Vec2 move) {
    if (headingKnown_ && sameBits(move, headingFor_)) return heading_;
    headingFor_ = move;
    headingKnown_ = true;
    // Bringing both components into [-1, 1] first would keep the direction
    // and so the heading: the arc tangent takes the vector as it is, which
    // spares every bot two divisions it would wait on every frame.
    heading_ = platform::steadyAtan2(move.x, move.y) * platform::kDegPerRad;  // (0, 0) gives 0
    return heading_;
}

void Controll::parkArrow() {
    if (MovementArrow) MovementArrow->setPosition(kParked);
}

// ---- per frame -----------------------------------------------------------------

void Controll::onFrame() {
    runFrame();
    if (AI* pilot = pilot_.get()) pilot->keepUp(*this);
}

void Controll::runFrame() {
    if (batteryAimed_ && !targetThere()) wakeCannonsAfterTargetGone();
    keepUpBar();
    if (dead_) return;
    // DoFire gives no order before the reload is over.
    if (AutoAttack && atkDelayTemp > attackDelay)
        if (const SceneObject* target = targetPlayer.get(); target && !target->destroyQueued()) DoFire();
    const float dt = engine().deltaTime();
    atkDelayTemp += dt;
    findTargetTimer += dt;
    zoneTimer += dt;
    zoneCheck();
    if (dead_) return;
    if (slowEffectTime > 0) {
        slowEffectTime -= dt;
        slowCoef = balance::slowedSpeed;
    } else {
        slowCoef = 1;
    }
    targetScan();
}

// Whether targetPlayer is there, as targetPlayer.get() would tell, without
// reading the target, which in a crowd is a wait on another ship's memory
// every frame: a ship whose controller is still there is there itself (an
// object outlives its behaviours), so while no controller has gone since
// the target was last seen with one, it still is.
bool Controll::targetThere() {
    if (targetSeenAt_ == controllersGone_ && targetSeen_ == targetPlayer) return true;
    return targetLookedUp();
}

bool Controll::targetLookedUp() {
    const SceneObject* target = targetPlayer.get();
    targetSeen_ = targetPlayer;
    targetSeenAt_ = target && target->get<Controll>() ? controllersGone_ : kNotSailing;
    return target != nullptr;
}

void Controll::onDestroy() { ++controllersGone_; }

// A resting bar is left alone (not even looked up) until the slowed state it rested with changes.
void Controll::keepUpBar() {
    const bool slowed = slowEffectTime > 0;
    if (barRests_ && barRestedSlowed_ == slowed && !engine().presenting()) return;
    refreshBar(slowed);
}

void Controll::refreshBar(bool slowed) {
    InfoBar* bar = bar_.get();
    barRests_ = bar && bar->keepUp(*this);
    barRestedSlowed_ = slowed;
}

// Its bar looks after itself again.
void Controll::onDisable() {
    barRests_ = false;  // enabled again, it drives the bar, which then sleeps again
    if (InfoBar* bar = bar_.get()) bar->wakeFrames();
    if (AI* pilot = pilot_.get()) pilot->wakeFrames();
}

// The ship runs before its cannons, so they wake in the frame they would
// first have found the target gone.
void Controll::wakeCannonsAfterTargetGone() {
    batteryAimed_ = false;
    if (platform::SceneObject* battery = Cannons.get())
        for (platform::SceneObject* child : battery->children())
            if (auto* cannon = child->get<OnCannon>()) cannon->targetGone();
}

void Controll::zoneCheck() {
    if (zoneTimer <= 1) return;
    zoneDamage();
}

void Controll::zoneDamage() {
    zoneTimer = 0;  // the overshoot past one second is dropped
    GameManager* dm = director();
    if (!dm) return;
    const float d = object().position().length();
    if (d <= dm->zoneRadial) return;  // exactly on the edge is inside
    DoDamage(balance::zoneBaseDamage);
    for (const balance::ZoneBand& band : balance::zoneBands)
        if (d > band.beyond) DoDamage(band.damage);
}

void Controll::targetScan() {
    if (findTargetTimer <= kScanInterval) return;
    scanForTarget();
}

void Controll::scanForTarget() {
    findTargetTimer = 0;
    if (afloat(targetPlayer)) {
        const float d = platform::distance(targetPlayer->position(), object().position());
        if (d > attackRange) {
            if (d > kKeepRange * attackRange) {
                targetPlayer.reset();
                batteryAimed_ = false;
                if (auto* battery = Cannons ? Cannons->get<game::Cannons>() : nullptr) battery->SetTargetCannons({});
            } else {
                FindTarget(d);
            }
        }
    }
    if (!afloat(targetPlayer)) FindTarget(999);
}

void Controll::FindTarget(float tempDist) {
    if (allPlayers.size() <= 1) {
        allPlayers.clear();
        for (SceneObject* ship : engine().findAllWithTag("Player")) allPlayers.emplace_back(ship);
        listIndex_.reset();
    }
    const Vec3 here = object().position();
    const std::size_t pick =
        allPlayers.size() >= kGridScanFrom ? nearestInGrid(here, tempDist) : nearestInList(here, tempDist);
    if (pick >= allPlayers.size()) return;
    targetPlayer = allPlayers[pick];
    batteryAimed_ = true;
    if (auto* battery = Cannons ? Cannons->get<game::Cannons>() : nullptr) battery->SetTargetCannons(targetPlayer);
}

std::size_t Controll::nearestInList(Vec3 here, float tempDist) const {
    std::size_t pick = allPlayers.size();
    for (std::size_t i = 0; i < allPlayers.size(); ++i) {
        const auto& ship = allPlayers[i];
        if (!afloat(ship) || ship == &object()) continue;
        const float e = platform::distance(ship->position(), here);
        // Strictly nearer: of equally near ships the earlier in the list wins.
        if (e < tempDist && e < kTakeRange * attackRange) {
            pick = i;
            tempDist = e;
        }
    }
    return pick;
}

// The same choice from the ships whose colliders lie near: the nearest, and
// of equally near ones the earliest in the list. The grid holds colliders
// where they stood at the last physics pass, so it is asked a few units
// wider than the reach; the distances themselves are measured afresh.
std::size_t Controll::nearestInGrid(Vec3 here, float tempDist) {
    constexpr float kStaleSlack = 4;
    const auto* physics = engine().service<platform::PhysicsWorld>();
    if (!physics) return nearestInList(here, tempDist);
    if (!listIndex_ || listIndexedSize_ != allPlayers.size()) {
        GameManager* dm = director();
        listIndex_ = dm ? dm->shipIndex(allPlayers) : indexShips(allPlayers.ships());
        listIndexedSize_ = allPlayers.size();
    }
    const ShipIndex& listIndex = *listIndex_;
    const float reach = std::min(tempDist, kTakeRange * attackRange);
    // Ships by their triggers: the hulls' solids, tested one by one as they
    // move, would only be turned away below.
    physics->overlapSphere(here, reach + kStaleSlack, ~platform::layerBit(layers::kHull), nearby_);
    std::size_t pick = allPlayers.size();
    float best = reach;
    for (const platform::Collider* c : nearby_) {
        const auto it = listIndex.find(&c->object());
        if (it == listIndex.end()) continue;
        const auto& ship = allPlayers[it->second];
        if (!(ship == &c->object()) || !afloat(ship) || ship == &object()) continue;
        const float e = platform::distance(ship->position(), here);
        if (e < best || (e == best && pick < allPlayers.size() && it->second < pick)) {
            pick = it->second;
            best = e;
        }
    }
    return pick;
}

// ---- fire, damage, sinking -----------------------------------------------------------

void Controll::DoFire() {
    if (dead_ || !(atkDelayTemp > attackDelay)) return;
    atkDelayTemp = 0;
    if (auto* bar = infoBar ? infoBar->get<InfoBar>() : nullptr) bar->SetAttackDelay(attackDelay);
    if (auto* battery = Cannons ? Cannons->get<game::Cannons>() : nullptr) battery->Fire();
}

void Controll::DoDamage(float dmg) {
    if (dead_) return;
    curHp = std::min(maxHp, curHp - dmg);
    if (curHp < 1) {
        Death();
        curHp = 0;
    }
    if (auto* bar = infoBar ? infoBar->get<InfoBar>() : nullptr) bar->SetHp(maxHp, curHp);
    killerName = kNoKiller;  // only the hit that sinks the ship may credit a kill
}

void Controll::SetAttackRange() {
    if (attackRangeObj) attackRangeObj->setLocalScale({attackRange, attackRange, attackRange});
    if (auto* camera = platform::Camera::main(engine())) camera->fieldOfView = attackRange + 5;
}

void Controll::Death() {
    if (dead_) return;
    dead_ = true;
    platform::Engine& e = engine();
    EventSystem::Instance(e).AdsEvents().HideBanner.raise();

    GameManager* dm = director();
    if (dm && killerName == nicknameAsShown(profileStore(e))) {
        dm->SetKills(1);
        dm->GetExp(100);
    }
    if (dm) dm->SetPlayers(-1);

    destroyIfAny(e, Cannons);
    destroyIfAny(e, MovementArrow);
    if (rb) e.destroy(*rb);
    destroyIfAny(e, infoBar);
    destroyIfAny(e, Capitan);
    if (Model) {
        std::vector<platform::SphereCollider*> spheres;
        Model->getAllInChildren(spheres);
        for (auto* sphere : spheres) e.destroy(*sphere);
    }

    // The wreck: the body leaves the ship before the ship goes, and sinks.
    const Vec3 at = object().position();
    SceneObject& wreck = e.createObject("fake");
    wreck.setPosition(at);
    wreck.setEulerAngles(object().eulerAngles());
    if (Body) {
        Body->setParent(&wreck);
        if (auto* animator = Body->getInChildren<platform::Animator>()) animator->setBool("death", true);
    }
    e.destroy(object());
    e.destroy(wreck, kWreckSeconds);
    spawnEffect(EffectKind::Sinking, at + Vec3{0, 3, 0});

    if (Bot) {
        if (auto* pilot = object().get<AI>()) e.destroy(*pilot);
    } else {
        destroyIfAny(e, attackRangeObj);
        if (dm) dm->timerEnd = 0.01f;  // the director takes the end of the match from here
    }
    e.destroy(*this);
}

// ---- contacts ---------------------------------------------------------------------

void Controll::onTriggerEnter(SceneObject& other) {
    if (dead_) return;
    if (other.compareTag("Bullet")) {
        // Our own shells fly on untouched.
        if (other.name() != object().name()) hitByShell(other);
    } else if (other.compareTag("Item")) {
        pickUp(other);
    }
}

void Controll::hitByShell(SceneObject& shell) {
    const auto* bullet = shell.get<Bullet>();
    if (auto* report = engine().service<MatchReporter>()) report->shellHit();
    killerName = shell.name();
    DoDamage(bullet ? bullet->Damage : 0);
    spawnEffect(EffectKind::Hit, shell.position() + Vec3{0, 0.5f, 0});
    // A second slowing shell restarts the slow at its own length.
    if (bullet && bullet->slowEffectTime > 0) slowEffectTime = bullet->slowEffectTime;
    engine().destroy(shell);
}

void Controll::pickUp(SceneObject& barrel) {
    if (barrel.name() == "ExpBarrel") {
        if (!Bot) {
            if (GameManager* dm = director()) dm->GetExp(40);
            playPickupSound();
        }
    } else if (barrel.name() == "HpBarrel") {
        if (!Bot) playPickupSound();
        DoDamage(-0.25f * maxHp);
    } else {
        return;
    }
    // A bot that sails over a barrel only takes it away.
    spawnEffect(EffectKind::Pickup, barrel.position() + Vec3{0, 0.5f, 0});
    engine().destroy(barrel);
}

void Controll::spawnEffect(EffectKind kind, Vec3 at) {
    GameManager* dm = director();
    const platform::Template* effect = dm ? dm->effect(kind) : nullptr;
    if (effect && *effect) engine().instantiate(*effect, at);  // the template's own rotation
}

void Controll::playPickupSound() {
    if (SceneObject* o = engine().find("s_pickItem"))
        if (auto* source = o->get<platform::AudioSource>()) source->play();
}

GameManager* Controll::director() {
    if (GameManager* dm = director_.get()) return dm;
    if (SceneObject* o = engine().find("GameManager")) director_ = o->get<GameManager>();
    return director_.get();
}

}  // namespace game
