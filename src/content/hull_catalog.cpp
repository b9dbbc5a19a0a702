// The six hull models, from a small sloop to a man-of-war. Each is authored
// with its bow along +x: the fitting turns it a quarter (local yaw -90) under
// the ship's body, so the bow ends up along the ship's forward axis.
#include <algorithm>
#include <cstddef>
#include <string>

#include "battle/on_model_ship.h"
#include "content/balance.h"
#include "content/models/hull_models.h"
#include "content/models/prop_models.h"
#include "content/physics_layers.h"
#include "content/skin_catalog.h"
#include "platform/physics/collider.h"
#include "platform/render/components.h"

namespace game {
namespace {

using platform::Engine;
using platform::MeshPtr;
using platform::Quat;
using platform::SceneObject;
using platform::Vec3;

constexpr const char* kSailNames[] = {"Sail", "Sail (1)", "Sail (2)"};

SceneObject& marker(Engine& engine, SceneObject& parent, const std::string& name, Vec3 at, float yaw,
                    const MeshPtr& mesh) {
    SceneObject& o = engine.createObject(name, &parent);
    o.setLocalPosition(at);
    o.setLocalRotation(Quat::yaw(yaw));
    if (engine.presenting()) o.add<platform::MeshRenderer>().mesh = mesh;  // seen in the hangar only
    return o;
}

// The hull's solid outline: spheres of its beam along its length (bow
// along +x here). Sinking removes them, so a wreck blocks nothing.
void addSolidHull(SceneObject& root, const HullModel& model) {
    root.setLayer(layers::kHull);
    const float radius = model.beam * 0.5f;
    const float end = std::max(model.length * 0.5f - radius, 0.0f);
    constexpr int n = balance::hullSolidSpheres;
    for (int i = 0; i < n; ++i) {
        auto& sphere = root.add<platform::SphereCollider>();
        sphere.radius = radius;
        const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.5f;
        sphere.center = {-end + 2 * end * t, radius * 0.5f, 0};
    }
}

SceneObject& buildHull(Engine& engine, int index) {
    const HullModel& model = hullModel(index);
    const balance::HullValues& values = balance::hulls[index];
    SceneObject& root = engine.createObject(hullTemplateName(index));
    // With no window a hull is its measurements, its cannon positions and
    // its solids: no hull or sail to draw, three objects fewer a ship.
    if (engine.presenting()) root.add<platform::MeshRenderer>().mesh = model.body;

    for (std::size_t i = 0; i < model.sails.size() && i < 3 && engine.presenting(); ++i) {
        SceneObject& sail = engine.createObject(kSailNames[i], &root);
        sail.setLocalPosition(model.sails[i].position);
        sail.add<platform::MeshRenderer>().mesh = model.sails[i].mesh;
    }

    auto& hull = root.add<OnModelShip>();
    hull.maxCannons = values.maxCannons;
    hull.maxCnippel = values.maxCnippel;
    hull.maxBackMine = values.maxBackMine;
    hull.Price = values.price;
    hull.hitRadius = values.hitRadius;
    hull.Icon = "hull" + std::to_string(index);

    // Each marker shows its cannon in the hangar, facing outboard, forward or aft.
    SceneObject& spots = engine.createObject("CannonsPos", &root);
    hull.CannonsPos = &spots;
    const MeshPtr broadside = cannonModel(CannonKind::Broadside);
    for (int k = 1; k <= values.maxCannons; ++k) {
        const Vec3 at = model.mainCannons[static_cast<std::size_t>(k - 1)];
        hull.c[static_cast<std::size_t>(k - 1)] =
            &marker(engine, spots, std::to_string(k), at, at.z > 0 ? 0 : 180, broadside);
    }
    for (int k = 1; k <= values.maxCnippel; ++k) {
        const std::string name = k == 1 ? "cnippelCannon" : "cnippelCannon" + std::to_string(k);
        hull.cnippelCannon[static_cast<std::size_t>(k - 1)] =
            &marker(engine, spots, name, model.cnippelCannons[static_cast<std::size_t>(k - 1)], 90,
                    cannonModel(CannonKind::ChainShot));
    }
    for (int k = 1; k <= values.maxBackMine; ++k) {
        const std::string name = k == 1 ? "mineCannon" : "mineCannon" + std::to_string(k);
        hull.mineCannon[static_cast<std::size_t>(k - 1)] =
            &marker(engine, spots, name, model.mineCannons[static_cast<std::size_t>(k - 1)], -90,
                    cannonModel(CannonKind::MineDropper));
    }

    SceneObject& seat = engine.createObject("Capitan", &root);
    seat.setLocalPosition(model.capitan);
    hull.Capitan = &seat;
    addSolidHull(root, model);
    return root;
}

}  // namespace

std::string hullTemplateName(int hull) { return "HullModel" + std::to_string(hull); }

void registerHullTemplates(Engine& engine) {
    for (int i = 0; i < balance::hullCount; ++i)
        engine.templates().add(hullTemplateName(i), [i](Engine& e) -> SceneObject& { return buildHull(e, i); });
}

}  // namespace game
