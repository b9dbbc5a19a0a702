/*
 * Turns a table of shell kinds into templates and fits a battery with the cannons that fire them.
 * registerShellTemplates chooses a mesh for each row and stores it in that row's builder, so
 * shells of a kind share one mesh. addCannon fetches its shell's template by name, so the
 * templates must be registered before a battery is built.
 */
#include "content/shell_catalog.h"

#include <string>

#include "battle/bullet.h"
#include "battle/on_cannon.h"
#include "content/balance.h"
#include "content/models/prop_models.h"
#include "content/physics_layers.h"
#include "content/sound_clips.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Engine;
using platform::MeshPtr;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

struct ShellValues {
    const char* name;
    float radius;  // of the trigger
    bool mine;
    float liveTime;
    // Also picks the look: above 0 the shell gets the chain-shot model, so a chain shot with no
    // slowing time would look like a cannonball.
    float slowTime;
};

constexpr ShellValues kShells[] = {
    {kCannonballTemplate, balance::cannonballRadius, false, 0, 0},
    {kChainShotTemplate, balance::chainShotRadius, false, 0, balance::chainShotSlowTime},
    {kMineTemplate, balance::mineRadius, true, balance::mineFloatTime, 0},
};

MeshPtr shellMesh(const ShellValues& values) {
    // Mines are tested first, as their slowTime of 0 would otherwise give them the cannonball
    // model.
    if (values.mine) return shellModel(ShellKind::Mine);
    return shellModel(values.slowTime > 0 ? ShellKind::ChainShot : ShellKind::Cannonball);
}

SceneObject& buildShell(Engine& engine, const ShellValues& values, const MeshPtr& mesh) {
    SceneObject& o = engine.createObject(values.name);
    o.setTag("Bullet");
    // Of the game's layers, setUpContacts lets this one meet only ships and land, so shells pass
    // through barrels and one another.
    o.setLayer(layers::kShell);
    auto& b = o.add<Bullet>();
    b.Static = values.mine;
    b.liveTime = values.liveTime;
    b.slowEffectTime = values.slowTime;
    auto& trigger = o.add<platform::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = values.radius;
    o.add<platform::MeshRenderer>().mesh = mesh;
    return o;
}

// ---- the battery ---------------------------------------------------------------

enum class Kind { Main, Cnippel, Mine };

// `ordinal` counts from 1 within each kind. Main cannons are named by the bare number; the others
// leave the number off the first, giving "mineCannon" and then "mineCannon2".
void addCannon(Engine& engine, SceneObject& battery, Kind kind, int ordinal, Vec3 rest) {
    std::string name;
    switch (kind) {
        case Kind::Main:
            name = std::to_string(ordinal);
            break;
        case Kind::Cnippel:
            name = ordinal == 1 ? "cnippelCannon" : "cnippelCannon" + std::to_string(ordinal);
            break;
        case Kind::Mine:
            name = ordinal == 1 ? "mineCannon" : "mineCannon" + std::to_string(ordinal);
            break;
    }
    SceneObject& o = engine.createObject(std::move(name), &battery);
    o.setLocalPosition(rest);
    auto& cannon = o.add<OnCannon>();
    cannon.Cnippel = kind == Kind::Cnippel;
    cannon.BackMine = kind == Kind::Mine;
    cannon.angleCannon = balance::bowAndSternArc;
    cannon.NumOtherCannon = ordinal;
    const char* shell = kind == Kind::Main      ? kCannonballTemplate
                        : kind == Kind::Cnippel ? kChainShotTemplate
                                                : kMineTemplate;
    cannon.bullet = engine.templates().get(shell);
    // Cannon models aim along +z, so the mine chute is turned half round to face astern.
    if (kind == Kind::Mine) o.setLocalRotation(Quat::yaw(180));
    // A cannon is heard only while it is seen, so with no window it has
    // neither its sound nor its model.
    if (!engine.presenting()) return;
    auto& sound = o.add<platform::AudioSource>();
    sound.clip = std::string(kind == Kind::Main      ? clips::kCannon
                             : kind == Kind::Cnippel ? clips::kChainShot
                                                     : clips::kMineDrop);
    // The cannon's own model: its visibility decides whether the shot is heard.
    o.add<platform::MeshRenderer>().mesh = cannonModel(kind == Kind::Main      ? CannonKind::Broadside
                                                       : kind == Kind::Cnippel ? CannonKind::ChainShot
                                                                               : CannonKind::MineDropper);
}

}  // namespace

void registerShellTemplates(Engine& engine) {
    for (const ShellValues& values : kShells) {
        const MeshPtr mesh = shellMesh(values);
        // Row and mesh are captured by value: the builder runs after this loop has ended, and its
        // copy of the pointer keeps the mesh alive.
        engine.templates().add(values.name,
                               [values, mesh](Engine& e) -> SceneObject& { return buildShell(e, values, mesh); });
    }
}

void addBatteryCannons(Engine& engine, SceneObject& battery) {
    // Rest places for a hull that has no marker for a cannon: along the sides,
    // at the bow and at the stern of the smallest hull.
    for (int k = 1; k <= kMaxMainCannons; ++k) {
        // Odd numbers go to +x and even ones to -x. The integer division puts each pair on one
        // row, 0.5 further aft than the last: k = 1 and 2 rest at z = 1.2, k = 3 and 4 at 0.7.
        const float side = k % 2 == 1 ? 1.0f : -1.0f;
        addCannon(engine, battery, Kind::Main, k, {side * 0.9f, 0, 1.2f - 0.5f * static_cast<float>((k - 1) / 2)});
    }
    // All cannons of one kind rest on the same spot here, the chain-shot guns at the bow and the
    // mine chutes at the stern.
    for (int k = 1; k <= kMaxOtherCannons; ++k) addCannon(engine, battery, Kind::Cnippel, k, {0, 0, 2.6f});
    for (int k = 1; k <= kMaxOtherCannons; ++k) addCannon(engine, battery, Kind::Mine, k, {0, 0, -2.7f});
}

}  // namespace game
