#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/skill_card_choice.h"
#include "battle/controll.h"
#include "battle/game_manager.h"
#include "content/physics_layers.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec3;

constexpr int kShipLayer = layers::kShip;
// How far around its ship a player can see on the screen.
constexpr float kSightRadius = 60;
// Open water it wants ahead before committing to a heading: about four
// seconds at full speed, since a ship needs a while to come round.
constexpr float kLookAhead = 24;
// It looks along both sides of its hull as well as down the middle.
constexpr float kHullHalfBeam = 2;
// Turns off the wanted heading tried, nearest first, when islands are in the way.
constexpr float kDetours[] = {20, 40, 60, 90, 120, 150, 180};

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
float yawOf(Vec3 v) { return platform::yawToward(v.x, v.z); }
Vec3 headingVector(float yaw) {
    float s, c;
    platform::steadySinCos(yaw / platform::kDegPerRad, s, c);
    return {s, 0, c};
}

}  // namespace

// What one look at the screen takes in.
struct Autopilot::Seen {
    SceneObject* enemy = nullptr;  // nearest enemy ship in sight
    float enemyDistance = 0;
    Vec3 threat{};  // sum of directions from enemies close by, weighted by nearness
    SceneObject* expBarrel = nullptr;
    SceneObject* hpBarrel = nullptr;
};

Autopilot::Style Autopilot::drawStyle(platform::Random& random) {
    Style style;
    // Most players of an early arena match are new to the game, so the
    // population leans hard toward beginners.
    const float skill = style.skill = std::pow(random.value(), 3.0f);
    style.manualFire = random.value() < 0.7f - 0.5f * skill;
    style.fireGap = 4 - 3.5f * skill;
    style.aggression = random.range(0.8f, 1.3f) + (1 - skill) * 0.6f;
    style.keepRange = 0.35f + 0.4f * skill;
    style.aimNoise = 28 - 22 * skill;
    style.thinkMin = 0.75f - 0.55f * skill;
    style.thinkMax = style.thinkMin * 1.8f;
    style.zoneMargin = 18 * skill - 10;       // a beginner notices the zone only once it hurts
    style.cautiousHp = 0.5f * skill - 0.05f;  // and never runs
    style.wanderChance = 0.04f * (1 - skill);
    // The commonest beginner's mistake: stopping to trade shots, which is
    // what a crowd of bots punishes.
    style.standChance = 0.9f * (1 - skill) * (1 - skill);
    // A first match's player may sail about for a while before finding out
    // how to shoot at all; bots pick on such a ship.
    style.firesAfter = (1 - skill) * (1 - skill) * random.range(0, 60);
    return style;
}

Autopilot::Autopilot(platform::Engine& engine, platform::Input& input, std::uint64_t seed)
    : engine_(engine), input_(input), random_(seed ^ 0xA5A5F00Dull), screens_(seed), hangar_(seed) {
    style_ = drawStyle(random_);
    engine_.addSystem(this);
}

Autopilot::Autopilot(platform::Engine& engine, platform::Input& input, std::uint64_t seed, const Style& style)
    : engine_(engine), input_(input), random_(seed ^ 0xA5A5F00Dull), style_(style), screens_(seed), hangar_(seed) {
    engine_.addSystem(this);
}

Autopilot::~Autopilot() { engine_.removeSystem(this); }

void Autopilot::afterFrame(platform::Engine& engine) {
    if (spaceDown_) {  // a key press lasts one frame, as a tap does
        input_.releaseKey("space");
        spaceDown_ = false;
    }
    if (engine.sceneLoadCount() != scene_) {
        scene_ = engine.sceneLoadCount();
        sceneStart_ = engine.preciseTime();
        // A first look at a new screen takes a moment.
        nextThink_ = sceneStart_ + random_.range(0.5f, 1.5f);
        nextAutoCheck_ = sceneStart_ + random_.range(1.5f, 4);
        skillPanelSeen_ = -1;
        director_.reset();
        nextDirectorLook_ = 0;
        letGo();
    }
    screens_.afterFrame(engine);
    hangar_.afterFrame(engine);
    // Looking the director up walks the scene, so it is done once a second at most.
    if (!director_ && engine.preciseTime() >= nextDirectorLook_) {
        SceneObject* directorObject = engine.find("GameManager");
        director_ = directorObject ? directorObject->get<GameManager>() : nullptr;
        nextDirectorLook_ = engine.preciseTime() + 1;
    }
    GameManager* director = director_.get();
    if (!director || !director->GameScene) return;
    SceneObject* ship = director->Character.get();
    Controll* own = own_.get();
    if (ship && (!own || &own->object() != ship)) own = (own_ = ship->get<Controll>()).get();
    if (!ship) own = nullptr;
    if (!own || own->dead() || director->endStart) {
        letGo();
        return;
    }
    playMatch(engine, *director, *ship, *own);
}

void Autopilot::playMatch(platform::Engine& engine, GameManager& director, SceneObject& ship, Controll& own) {
    const double now = engine.preciseTime();
    if (now >= nextThink_) {
        think(engine, director, ship, own);
        nextThink_ = now + random_.range(style_.thinkMin, style_.thinkMax);
    }
    if (holding_) {
        // The thumb drifts a little around the chosen heading between looks.
        wobble_ = std::clamp(wobble_ + random_.range(-1.5f, 1.5f), -6.0f, 6.0f);
        const Vec3 stick = headingVector(heading_ + wobble_);
        input_.setAxis("Horizontal", stick.x);
        input_.setAxis("Vertical", stick.z);
        input_.setPointer(true, input_.pointerPosition());
    }
    handleFire(engine, own);
    if (now >= nextPanelLook_) {
        pickSkillCard(engine);
        nextPanelLook_ = now + 0.25;
    }
}

void Autopilot::think(platform::Engine& engine, GameManager& director, SceneObject& ship, Controll& own) {
    Seen seen;
    const Vec3 pos = ship.position();
    std::vector<platform::Collider*> around;
    if (auto* physics = engine.service<platform::PhysicsWorld>())
        physics->overlapSphere(pos, kSightRadius, ~platform::layerBit(layers::kHull),
                               around);  // ships by their triggers
    float expDistance = 1e9f, hpDistance = 1e9f;
    for (platform::Collider* c : around) {
        SceneObject& o = c->object();
        if (&o == &ship || o.destroyQueued()) continue;
        const Vec3 to = flat(o.position() - pos);
        const float d = to.length();
        if (o.compareTag("Player")) {
            const Controll* other = o.get<Controll>();
            if (!other || other->dead()) continue;
            if (!seen.enemy || d < seen.enemyDistance) {
                seen.enemy = &o;
                seen.enemyDistance = d;
            }
            if (d < 30 && d > 0.01f) seen.threat += to.normalized() * ((30 - d) / 30);
        } else if (o.compareTag("Item")) {
            if (o.name() == "ExpBarrel" && d < expDistance) expDistance = d, seen.expBarrel = &o;
            if (o.name() == "HpBarrel" && d < hpDistance) hpDistance = d, seen.hpBarrel = &o;
        }
    }
    const Vec3 want = wantedDirection(seen, director, ship, own);
    float yaw = want.lengthSquared() > 1e-6f ? yawOf(want) : heading_;
    // A beginner's attention drifts: off somewhere else for a few seconds.
    const double now = engine.preciseTime();
    if (now < wanderUntil_) {
        yaw = wanderYaw_;
    } else if (random_.value() < style_.wanderChance) {
        wanderYaw_ = random_.range(0, 360);
        wanderUntil_ = now + random_.range(2, 6);
    }
    yaw += random_.range(-style_.aimNoise, style_.aimNoise);
    heading_ = clearHeading(engine, pos, yaw);
    holding_ = true;
    // Now and then a player lets go of the stick for a moment.
    const bool fighting = seen.enemy && seen.enemyDistance < own.attackRange;
    if (fighting && random_.value() < style_.standChance) {
        letGo();
        nextThink_ = now + random_.range(2, 5);
    } else if (random_.value() < 0.03f) {
        letGo();
        nextThink_ = now + random_.range(0.4f, 1.0f);
    }
}

Vec3 Autopilot::wantedDirection(const Seen& seen, GameManager& director, SceneObject& ship, Controll& own) {
    const Vec3 pos = flat(ship.position());
    const float hp = own.maxHp > 0 ? own.curHp / own.maxHp : 1;
    const float now = static_cast<float>(engine_.preciseTime());
    Vec3 want{};

    // The zone's edge: head in before it arrives, harder the closer it is.
    const float r = pos.length();
    const float inner = director.zoneRadial - style_.zoneMargin;
    if (r > inner && r > 0.01f) want += (pos * -1).normalized() * (3 * std::min((r - inner) / 8, 2.0f));

    const bool cautious = hp < style_.cautiousHp;
    if (seen.enemy) {
        const Vec3 to = flat(seen.enemy->position()) - pos;
        const Vec3 dir = to.normalized();
        if (cautious) {
            want += seen.threat.normalized() * -1.5f;
        } else {
            // Close to a comfortable firing distance, then circle there.
            const float keep = own.attackRange * style_.keepRange;
            if (now > orbitUntil_) {
                orbitSide_ = random_.value() < 0.5f ? -1.0f : 1.0f;
                orbitUntil_ = now + random_.range(4, 9);
            }
            const Vec3 around{dir.z * orbitSide_, 0, -dir.x * orbitSide_};
            if (seen.enemyDistance > keep + 3) want += dir * (1.2f * style_.aggression);
            else if (seen.enemyDistance < keep - 3) want += dir * -0.8f + around * 0.6f;
            else want += around * style_.aggression;
        }
    }
    // Barrels catch a practised eye more often.
    if (seen.hpBarrel && hp < 0.4f + 0.4f * style_.skill)
        want += flat(seen.hpBarrel->position() - pos).normalized() * (cautious ? 2.5f : 1.5f * (1 - hp));
    if (seen.expBarrel)
        want +=
            flat(seen.expBarrel->position() - pos).normalized() * ((seen.enemy ? 0.3f : 0.9f) + 0.5f * style_.skill);
    // Nothing in sight: drift toward the middle, where the fights end up.
    if (want.lengthSquared() < 0.04f && r > 15) want += (pos * -1).normalized() * 0.5f;
    return want;
}

float Autopilot::roomAlong(platform::Engine& engine, Vec3 from, float yaw) const {
    const auto* physics = engine.service<platform::PhysicsWorld>();
    if (!physics) return kLookAhead;
    const std::uint32_t islandsOnly = ~(platform::layerBit(kShipLayer) | platform::layerBit(layers::kHull));
    const Vec3 ahead = headingVector(yaw);
    const Vec3 side{ahead.z, 0, -ahead.x};
    float room = kLookAhead;
    for (float offset : {0.0f, -kHullHalfBeam, kHullHalfBeam})
        if (const auto hit = physics->raycast(from + side * offset, ahead, kLookAhead, islandsOnly))
            room = std::min(room, hit->distance);
    return room;
}

// Goes round an island on one side: once it has picked a side it sticks to
// it while that side offers a way, as a player does, instead of dithering
// between the two.
float Autopilot::clearHeading(platform::Engine& engine, Vec3 from, float yaw) {
    if (roomAlong(engine, from, yaw) >= kLookAhead) {
        detourSide_ = 0;
        return yaw;
    }
    if (detourSide_ == 0) detourSide_ = random_.value() < 0.5f ? -1.0f : 1.0f;
    float best = yaw, bestRoom = -1;
    for (float side : {detourSide_, -detourSide_})
        for (float turn : kDetours) {
            const float y = yaw + side * turn;
            const float room = roomAlong(engine, from, y);
            if (room >= kLookAhead) {
                detourSide_ = side;
                return y;
            }
            if (room > bestRoom) bestRoom = room, best = y;
        }
    return best;
}

void Autopilot::handleFire(platform::Engine& engine, Controll& own) {
    const double now = engine.preciseTime();
    if (now < sceneStart_ + style_.firesAfter) return;
    if (!style_.manualFire) {
        // Switches automatic fire on once it has found the button.
        if (now >= nextAutoCheck_) {
            if (!own.AutoAttack) clickButton(engine, "ButtonAuto");
            nextAutoCheck_ = now + random_.range(5, 10);
        }
        return;
    }
    if (!own.targetPlayer || now < nextFire_) return;
    // The target pointer shows an enemy in range: tap fire, by key or button.
    if (random_.value() < 0.5f) {
        input_.pressKey("space");
        spaceDown_ = true;
    } else {
        clickButton(engine, "ButtonFire");
    }
    nextFire_ = now + random_.range(0.4f, 1.6f) * style_.fireGap;
}

void Autopilot::pickSkillCard(platform::Engine& engine) {
    SceneObject* panel = engine.find("SkillPanel");
    if (!panel) {
        skillPanelSeen_ = -1;
        return;
    }
    const double now = engine.preciseTime();
    if (skillPanelSeen_ < 0) skillPanelSeen_ = now + random_.range(0.8f, 2.5f);  // reading the cards
    if (now < skillPanelSeen_) return;
    // Like a player: mostly the skills that hit harder, now and then another;
    // a beginner has not yet learnt which those are.
    platform::Button* card = chooseSkillCard(engine, random_, style_.skill);
    if (!card) return;
    card->click();
    skillPanelSeen_ = -1;
}

void Autopilot::letGo() {
    if (holding_ || input_.pointerHeld()) input_.setPointer(false, input_.pointerPosition());
    input_.setAxis("Horizontal", 0);
    input_.setAxis("Vertical", 0);
    holding_ = false;
}

bool Autopilot::clickButton(platform::Engine& engine, const char* objectName) {
    SceneObject* o = engine.find(objectName);
    auto* button = o ? o->get<platform::Button>() : nullptr;
    return button && button->click();
}

}  // namespace game
