#include "battle/on_cannon.h"

#include <charconv>
#include <cmath>

#include "battle/bullet.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "platform/core/engine.h"
#include "services/match_report.h"

namespace game {
namespace {

constexpr float kShellHeight = 1.7f;      // shells leave at deck height whatever the cannon's
constexpr float kMuzzleOffset = 0.7f;     // clear of the hull before they start to fly
constexpr float kFirstShotMin = 0.001f, kFirstShotMax = 0.299f;  // a ragged broadside
constexpr float kNextShotMin = 0.351f, kNextShotMax = 0.599f;
constexpr float kVolumeMin = 0.2f, kVolumeMax = 0.45f;
constexpr float kChainShotDamage = 0.4f, kChainShotSpeed = 1.5f, kMineDamage = 1.5f;
constexpr float kGravityScale = 12;       // a shell sinks to the water at about its range
constexpr float kReturnRate = 2;          // idle main cannons swing home at this fraction per second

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
    sound_ = object().get<platform::AudioSource>();
    if (platform::SceneObject* gm = engine().find("GameManager")) director_ = gm->get<GameManager>();
    if (!controll_ || !keptOn(*controll_)) engine().destroy(object());
}

// Cannons the fitted ship does not provide for leave on their first frame.
bool OnCannon::keptOn(const Controll& c) const {
    if (Cnippel) return c.cnippel && NumOtherCannon <= c.cnippelCount;
    if (BackMine) return c.backMine && NumOtherCannon <= c.backMineCount;
    const int n = cannonNumber(object().name());
    return n >= 0 && n <= c.cannons;
}

void OnCannon::onFrame() {
    const float dt = engine().deltaTime();
    aim(dt);
    runVolley(dt);
}

void OnCannon::aim(float dt) {
    platform::SceneObject& self = object();
    shotWide = true;
    if (platform::SceneObject* target = targetPlayer.get()) {
        const platform::Vec3 from = self.position(), to = target->position();
        self.setRotation(platform::Quat::yaw(platform::yawToward(to.x - from.x, to.z - from.z)));
        const float localYaw = self.localEulerAngles().y;
        if (Cnippel && localYaw > angleCannon && localYaw < 360 - angleCannon) {
            shotWide = false;
            self.setLocalRotation(platform::Quat::identity());
        } else if (BackMine && (localYaw > 180 + angleCannon || localYaw < 180 - angleCannon)) {
            shotWide = false;
            self.setLocalRotation(platform::Quat::yaw(180));
        }
        return;
    }
    if (!isMain()) {
        shotWide = false;
        return;
    }
    // Idle main cannons swing back to their rest position by the short way.
    const float yaw = self.localEulerAngles().y;
    float delta = platform::wrapDegrees(-yaw);
    if (delta > 180) delta -= 360;
    self.setLocalRotation(platform::Quat::yaw(yaw + delta * std::fmin(kReturnRate * dt, 1.0f)));
}

void OnCannon::runVolley(float dt) {
    shotTimer -= dt;
    if (!(shotTimer < 0)) return;
    --numShot;
    if (numShot >= 1 && isMain()) shotTimer = engine().random().range(kNextShotMin, kNextShotMax);
    else shotTimer = kCannonIdle;
    DoShot();
}

void OnCannon::Fire() {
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
        b->Damage = Cnippel ? c->damage * kChainShotDamage : c->damage;
        if (BackMine) b->Damage = c->damage * kMineDamage;
        b->speed = Cnippel ? c->bulletSpeed * kChainShotSpeed : c->bulletSpeed;
        b->bulletGravity = bulletGravity;
        b->director = director_;
    }
    if (sounds)
        if (auto* s = sound_.get()) {
            s->volume = e.random().range(kVolumeMin, kVolumeMax);
            s->play();
        }
    shell.setName(owner->name());
    const platform::Vec3 euler = shell.eulerAngles();
    shell.setEulerAngles({euler.x, euler.y + e.random().range(-accuracy, accuracy), euler.z});
    if (GameManager* gm = director_.get(); gm && gm->Effects.size() > 1) {
        platform::SceneObject& flash = e.instantiate(gm->Effects[1], shell.position());
        flash.setParent(&self, true);
    }
    if (auto* report = e.service<MatchReporter>()) report->shellFired();
}

}  // namespace game
