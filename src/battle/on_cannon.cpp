#include "battle/on_cannon.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "battle/bullet.h"
#include "battle/cannons.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "battle/heading.h"
#include "content/balance.h"
#include "platform/core/engine.h"
#include "services/match_report.h"

namespace game {
namespace {

constexpr float kShellHeight = 1.7f;                             // shells leave at deck height whatever the cannon's
constexpr float kMuzzleOffset = 0.7f;                            // clear of the hull before they start to fly
constexpr float kFirstShotMin = 0.001f, kFirstShotMax = 0.299f;  // a ragged broadside
constexpr float kNextShotMin = 0.351f, kNextShotMax = 0.599f;
constexpr float kVolumeMin = 0.2f, kVolumeMax = 0.45f;
constexpr float kGravityScale = 12;  // a shell sinks to the water at about its range
constexpr float kReturnRate = 2;     // idle main cannons swing home at this fraction per second
constexpr float kRestSnap = 0.01f;   // degrees

// A turn about the vertical axis; cheaper than a full Euler build.
platform::Quat yawTurn(float degrees) { return turnAboutVertical(degrees); }

// The yaw of a local rotation in [0, 360). Ships never pitch or roll, so
// a cannon's rotation is a pure turn about the vertical and its yaw comes
// straight from the quaternion; anything else takes the general way.
float localYawOf(const platform::SceneObject& o) {
    const platform::Quat q = o.localRotation();
    if (std::fabs(q.x) > 1e-6f || std::fabs(q.z) > 1e-6f) return o.localEulerAngles().y;
    return platform::wrapDegrees(2 * platform::steadyAtan2(q.y, q.w) * platform::kDegPerRad);
}

// A level direction in a cannon's parent frame, as a unit vector: x along
// the parent's right, z along its forward.
struct Bearing {
    float x = 0, z = 1;
};

// The turn about the vertical that faces `b`, from the half-angle formulas,
// with no trigonometry.
platform::Quat yawFacing(Bearing b) {
    // Below 0 only by rounding, and never -0, as one plus or minus a number is not.
    const float w = std::sqrt(std::max(0.0f, (1 + b.z) * 0.5f));
    const float y = std::copysign(std::sqrt(std::max(0.0f, (1 - b.z) * 0.5f)), b.x);
    return {0, y, 0, w};
}

// Turns the cannon to face `to` level (pitch and roll 0 in the world) and
// returns that bearing in its parent's frame. Under a level parent, as
// every live ship is, this is worked out in the parent's frame directly.
Bearing faceTarget(platform::SceneObject& cannon, platform::Vec3 to) {
    const platform::SceneObject* parent = cannon.parent();
    const platform::Quat up = parent ? parent->rotation() : platform::Quat::identity();
    const platform::Vec3 from = cannon.position();
    if (std::fabs(up.x) > 1e-6f || std::fabs(up.z) > 1e-6f) {
        cannon.setRotation(yawTurn(platform::yawToward(to.x - from.x, to.z - from.z)));
        Bearing b;
        platform::steadySinCos(localYawOf(cannon) / platform::kDegPerRad, b.x, b.z);
        return b;
    }
    const platform::Vec3 local = up.inverse().rotate(to - from);
    const float length = std::sqrt(local.x * local.x + local.z * local.z);
    // A target straight above or below counts as dead ahead.
    const Bearing bearing = length > 1e-6f ? Bearing{local.x / length, local.z / length} : Bearing{};
    cannon.setLocalRotation(yawFacing(bearing));
    return bearing;
}

// A main cannon's number, or -1 when its name is not a whole number.
int cannonNumber(const std::string& name) {
    int n = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    return ec == std::errc() && end == name.data() + name.size() ? n : -1;
}

}  // namespace

void OnCannon::onStart() {
    shotTimer = kCannonIdle;
    platform::SceneObject* battery = object().parent();
    platform::SceneObject* owner = battery ? battery->parent() : nullptr;
    ship = owner;
    controll_ = owner ? owner->get<Controll>() : nullptr;
    if (!controll_ || !keptOn(*controll_)) {
        engine().destroy(object());
        return;
    }
    sound_ = object().get<platform::AudioSource>();
    if (auto* cannons = battery->get<Cannons>()) director_ = cannons->director();
    else if (platform::SceneObject* gm = engine().find("GameManager")) director_ = gm->get<GameManager>();
}

// Cannons the fitted ship does not provide for leave on their first frame.
bool OnCannon::keptOn(const Controll& c) const {
    if (Cnippel) return c.cnippel && NumOtherCannon <= c.cnippelCount;
    if (BackMine) return c.backMine && NumOtherCannon <= c.backMineCount;
    const int n = cannonNumber(object().name());
    return n >= 0 && n <= c.cannons;
}

// A cannon on screen turns toward its target every frame, for all to see.
// Off screen nobody sees it turn, so it aims only when that decides
// something: when an order comes, before each shot, and when its target
// changes. Aiming depends only on where cannon and target are now, so the
// orders it takes and the shots it fires are the same either way. An idle
// main cannon's swing home builds up frame by frame, so it always runs.
//
// Most cannons spend most frames with nothing of that to do: no volley
// under way, and off screen with a target or at rest without one. Those
// sleep until an order, a new target, the target's going or coming on
// screen wakes them. The idle countdown then pauses; it is a day long, and
// an order starts it afresh.
void OnCannon::onFrame() {
    const float dt = engine().deltaTime();
    if (sounds || !targetPlayer) aim(dt);
    runVolley(dt);
    if (waitsForOrders()) sleepFrames();
}

bool OnCannon::waitsForOrders() const {
    if (!(shotTimer > kCannonIdle * 0.5f)) return false;  // a volley is under way
    if (targetPlayer) return !sounds;
    if (!isMain()) return true;
    const platform::Quat rest = object().localRotation();
    return rest.x == 0 && rest.y == 0 && rest.z == 0;
}

void OnCannon::SetTarget(platform::ObjectRef target) {
    if (target == targetPlayer) return;
    wakeFrames();
    if (targetPlayer && !sounds) aim(0);  // where the old target left it
    targetPlayer = target;
}

void OnCannon::aim(float dt) {
    platform::SceneObject& self = object();
    shotWide = true;
    if (platform::SceneObject* target = targetPlayer.get()) {
        const Bearing b = faceTarget(self, target->position());
        // Outside the arc is more than angleCannon off the bow (or the
        // stern), that is a smaller cosine than the arc's.
        if (arcAngle_ != angleCannon) {
            arcAngle_ = angleCannon;
            float arcSin = 0;
            platform::steadySinCos(angleCannon / platform::kDegPerRad, arcSin, arcCos_);
        }
        if (Cnippel && b.z < arcCos_) {
            shotWide = false;
            self.setLocalRotation(platform::Quat::identity());
        } else if (BackMine && -b.z < arcCos_) {
            shotWide = false;
            self.setLocalRotation(yawTurn(180));
        }
        return;
    }
    if (!isMain()) {
        shotWide = false;
        return;
    }
    // Idle main cannons swing back to their rest position by the short way;
    // most cannons are idle most of the time, so one at rest costs nothing.
    const platform::Quat rest = self.localRotation();
    if (rest.x == 0 && rest.y == 0 && rest.z == 0) return;
    const float yaw = localYawOf(self);
    float delta = platform::wrapDegrees(-yaw);
    if (delta > 180) delta -= 360;
    const float step = delta * std::min(kReturnRate * dt, 1.0f);
    // The easing never quite arrives; a hundredth of a degree short is home.
    if (std::fabs(delta - step) < kRestSnap) self.setLocalRotation(platform::Quat::identity());
    else self.setLocalRotation(yawTurn(yaw + step));
}

void OnCannon::runVolley(float dt) {
    shotTimer -= dt;
    if (!(shotTimer < 0)) return;
    --numShot;
    if (numShot >= 1 && isMain()) shotTimer = engine().random().range(kNextShotMin, kNextShotMax);
    else shotTimer = kCannonIdle;
    if (targetPlayer && !sounds) aim(dt);
    DoShot();
}

void OnCannon::Fire() {
    wakeFrames();
    if (targetPlayer && !sounds) aim(0);
    if (!shotWide) return;
    const Controll* c = controll_.get();
    if (!c) return;
    auto& random = engine().random();
    shotTimer = random.range(kFirstShotMin, kFirstShotMax);
    numShot = c->numberShots;
    accuracy = c->accuracy;
    bulletGravity = kGravityScale / c->attackRange;
}

void OnCannon::DoShot() {
    Controll* c = controll_.get();
    platform::SceneObject* owner = ship.get();
    if (!c || !owner) return;
    platform::Engine& e = engine();
    platform::SceneObject& self = object();
    const platform::Vec3 at = self.position();
    platform::SceneObject& shell = e.instantiate(bullet, platform::Vec3{at.x, kShellHeight, at.z}, self.rotation());
    shell.translateSelf({0, 0, kMuzzleOffset});
    if (auto* b = shell.get<Bullet>()) {
        b->Damage = Cnippel ? c->damage * balance::chainShotDamageFactor : c->damage;
        if (BackMine) b->Damage = c->damage * balance::mineDamageFactor;
        b->speed = Cnippel ? c->bulletSpeed * balance::chainShotSpeedFactor : c->bulletSpeed;
        b->bulletGravity = bulletGravity;
        b->director = director_;
    }
    if (sounds)
        if (auto* s = sound_.get()) {
            s->volume = soundRandom_.range(kVolumeMin, kVolumeMax);
            s->play();
        }
    shell.setName(owner->name());
    const platform::Vec3 euler = shell.eulerAngles();
    shell.setEulerAngles({euler.x, euler.y + e.random().range(-accuracy, accuracy), euler.z});
    const GameManager* gm = director_.get();
    if (const platform::Template* muzzle = gm ? gm->effect(EffectKind::MuzzleFlash) : nullptr) {
        platform::SceneObject& flash = e.instantiate(*muzzle, shell.position());
        flash.setParent(&self, true);
    }
    if (auto* report = e.service<MatchReporter>()) report->shellFired();
}

}  // namespace game
