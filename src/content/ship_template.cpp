// The ship template: one tree for the player's ship and every bot. The match
// director marks bots and the fitting adds the hull, captain and profile
// bonuses on top of the base statistics set here.
#include "battle/cannons.h"
#include "battle/controll.h"
#include "battle/info_bar.h"
#include "content/battle_templates.h"
#include "content/placeholder_meshes.h"
#include "content/shell_catalog.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::Vec3;

// The bots' obstacle rays ignore this layer, so ships never steer around
// each other as if they were islands.
constexpr int kShipLayer = 8;

// ---- base statistics, before fitting ----------------------------------------------

// The zone costs 5 per second just outside its edge and 55 per second past
// 100 units: 100 hit points give a ship caught by the edge 20 s to get back
// in, and kill a ship stranded far out in two checks.
constexpr float kMaxHp = 100;
// World units per second at full throttle: the zone's damage bands start at
// 85 units from the centre, so 6 crosses the arena in about half a minute.
constexpr float kSpeed = 6;
// Turning factor: 6 turns a ship 1.2% of the remaining angle per 0.02 s step,
// halfway to a new heading in a little over a second. The player's fitting
// replaces it with the fitted speed.
constexpr float kMobility = 6;
// Targeting radius. The camera's field of view follows it (range + 5 degrees),
// so 20 keeps the ship and everything it can shoot on one screen.
constexpr float kAttackRange = 20;
// One main cannon and one shell per order in the template: the hulls' bonuses
// add cannons, and more shots per volley is what level-up skills offer.
constexpr int kCannons = 1;
constexpr int kNumberShots = 1;
// Shell speed factor. The player's fitting adds a tenth of its speed (2.0 for
// a fresh ship) and the bullet-speed skill stops at 3, so 1.4 leaves room
// for both to be felt.
constexpr float kBulletSpeed = 1.4f;
// Ten per ball: a fresh two-cannon ship needs five volleys to sink another,
// about ten seconds of steady fire at the reload below.
constexpr float kDamage = 10;
// Seconds between fire orders: a broadside rhythm the player can feel.
constexpr float kAttackDelay = 2;
// Spread in degrees either way: about 1.4 units off at full range, half a
// hull, so long shots sometimes miss and close ones rarely.
constexpr float kAccuracy = 4;

// The flat range marker is a ring of radius 1; the ship scales it to its range.
void addRangeMarker(Engine& engine, SceneObject& ship) {
    SceneObject& marker = engine.createObject("attackRange", &ship);
    marker.setLocalPosition({0, 0.05f, 0});
    marker.add<platform::MeshRenderer>().mesh = placeholderRing(0.97f, 1, 64, {1, 1, 1, 0.6f});
    // The bow arc (chain shot) and the stern arc (mines), kept only when fitted.
    SceneObject& forward = engine.createObject("atk_forward", &marker);
    forward.setLocalPosition({0, 0, 0.85f});
    forward.add<platform::MeshRenderer>().mesh = placeholderBox({0.3f, 0.001f, 0.3f}, {0.4f, 0.7f, 1, 0.5f});
    SceneObject& back = engine.createObject("atk_back", &marker);
    back.setLocalPosition({0, 0, -0.85f});
    back.add<platform::MeshRenderer>().mesh = placeholderBox({0.3f, 0.001f, 0.3f}, {1, 0.5f, 0.3f, 0.5f});
}

void addBody(Engine& engine, SceneObject& ship, Controll& controll) {
    SceneObject& body = engine.createObject("Body", &ship);
    // Until the hull models land: a plain hull and a mast.
    SceneObject& hull = engine.createObject("PlaceholderHull", &body);
    hull.setLocalPosition({0, 0.5f, 0});
    hull.add<platform::MeshRenderer>().mesh = placeholderBox({2, 1, 6}, {0.55f, 0.36f, 0.2f, 1});
    SceneObject& mast = engine.createObject("PlaceholderMast", &body);
    mast.setLocalPosition({0, 3, 0});
    mast.add<platform::MeshRenderer>().mesh = placeholderBox({0.25f, 4, 0.25f}, {0.9f, 0.88f, 0.8f, 1});
    // A sinking hull heels over and goes down within the wreck's three seconds.
    auto& animator = body.add<platform::Animator>();
    animator.poses["death"] = platform::AnimatorPose{{0, -4, 0}, {25, 0, 15}, 2.5f, 0.2f};
    controll.Body = &body;
}

SceneObject& buildShip(Engine& engine) {
    SceneObject& ship = engine.createObject(kShipTemplate);
    ship.setTag("Player");
    ship.setLayer(kShipLayer);

    auto& c = ship.add<Controll>();
    c.maxHp = kMaxHp;
    c.speed = kSpeed;
    c.mobility = kMobility;
    c.attackRange = kAttackRange;
    c.cannons = kCannons;
    c.numberShots = kNumberShots;
    c.bulletSpeed = kBulletSpeed;
    c.damage = kDamage;
    c.attackDelay = kAttackDelay;
    c.accuracy = kAccuracy;

    ship.add<platform::PhysicsBody>();
    auto& trigger = ship.add<platform::SphereCollider>();
    trigger.isTrigger = true;
    trigger.center = {0, 1, 0};
    trigger.radius = 2.6f;  // reaches bow and stern of the smallest hull

    SceneObject& arrow = engine.createObject("MovementArrow", &ship);
    SceneObject& arrowLook = engine.createObject("ArrowMesh", &arrow);
    arrowLook.setLocalPosition({0, 0.2f, 6});
    arrowLook.add<platform::MeshRenderer>().mesh = placeholderBox({0.6f, 0.05f, 3}, {1, 1, 1, 0.8f});

    SceneObject& capitan = engine.createObject("Capitan", &ship);
    capitan.setLocalPosition({0, 1.2f, -1.5f});

    addRangeMarker(engine, ship);

    SceneObject& battery = engine.createObject("Cannons", &ship);
    battery.setLocalPosition({0, 1, 0});
    battery.add<Cannons>();
    addBatteryCannons(engine, battery);
    c.Cannons = &battery;

    addBody(engine, ship, c);

    // The bar registers itself with the controller as it is created.
    SceneObject& bar = engine.createObject("InfoBar", &ship);
    bar.setLocalPosition({0, 5, 0});
    bar.add<InfoBar>();
    return ship;
}

}  // namespace

void registerShipTemplate(Engine& engine) { engine.templates().add(kShipTemplate, buildShip); }

}  // namespace game
